// The focus model on a widget tree of its own: the stops and their order, what each focus key
// does, the ring and who sees it, screens that open and lists that are built again.
#include "ui/widgets/focus_nav.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless_metrics.hpp"
#include "tests/ui/ui_fixture.hpp"
#include "ui/recording_canvas.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/scroll_area.hpp"
#include "ui/widgets/ui_root.hpp"

namespace vc_focus_test {
namespace {

InputEvent key(Key k, bool shift = false, const std::string& text = "") {
  InputEvent ev;
  ev.type = InputType::KEY_PRESS;
  ev.key = k;
  ev.shift = shift;
  ev.text = text;
  return ev;
}

// A screen as the game builds them: a title that is a button but no stop, two buttons, a row of
// steps, a name field, a disabled button and Back; the presses are counted by id.
class FocusTest : public ::testing::Test {
 protected:
  FocusTest() {
    root.set_size(720, 1280);
    screen = root.layer().add<Panel>();
    Column* col = screen->add<Column>(10);
    col->set_pos(100, 100);
    Button* title = add_button(col, "title");
    title->focusable = false;
    add_button(col, "first");
    add_button(col, "second");
    Row* steps = col->add<Row>(8);
    steps->arrow_steps = true;
    add_button(steps, "minus");
    steps->add<Label>("3", 24);
    add_button(steps, "plus");
    field = col->add<LineEdit>();
    field->id = "field";
    field->set_min_size({300, 50});
    add_button(col, "off")->set_enabled(false);
    screen->back_button = add_button(col, "back");
    layout();
  }

  Button* add_button(Widget* parent, const std::string& id) {
    Button* b = parent->add<Button>(id, 20);
    b->id = id;
    b->set_min_size({200, 50});
    b->on_pressed = [this, id] { pressed.push_back(id); };
    return b;
  }

  void layout() { root.layout_if_needed(metrics); }
  std::string focused() {
    layout();
    return root.focused() ? root.focused()->id : "(none)";
  }
  bool send(const InputEvent& ev) {
    const bool taken = root.dispatch(ev);
    layout();
    return taken;
  }
  void click(const Widget& w) {
    const double x = w.rect.x + w.rect.w / 2, y = w.rect.y + w.rect.h / 2;
    send(vc_ui_test::pointer_event(InputType::MOUSE_PRESS, x, y));
    send(vc_ui_test::pointer_event(InputType::MOUSE_RELEASE, x, y));
  }

  UiRoot root;
  HeadlessMetrics metrics;
  Panel* screen = nullptr;
  LineEdit* field = nullptr;
  std::vector<std::string> pressed;
};

TEST_F(FocusTest, StopsAreTheEnabledFocusableWidgetsInReadingOrder) {
  std::vector<Widget*> stops;
  collect_focus_stops(*screen, stops);
  std::vector<std::string> ids;
  for (Widget* w : stops) ids.push_back(w->id);
  EXPECT_EQ(ids, (std::vector<std::string>{"first", "second", "minus", "plus", "field", "back"}));
  EXPECT_EQ(focus_scope(root.layer()), screen);
}

// Each row: the keys pressed after the screen opened (the first one only shows the ring), and
// where the focus is then.
TEST_F(FocusTest, KeysMoveTheFocus) {
  struct Case {
    const char* name;
    std::vector<InputEvent> keys;
    const char* focused;
  };
  const Case cases[] = {
      {"the screen opens on its first button", {}, "first"},
      {"the first key only shows the ring", {key(Key::TAB)}, "first"},
      {"Tab goes on", {key(Key::TAB), key(Key::TAB)}, "second"},
      {"Tab passes the title and the disabled button and wraps",
       {key(Key::TAB), key(Key::TAB), key(Key::TAB), key(Key::TAB), key(Key::TAB), key(Key::TAB),
        key(Key::TAB)},
       "first"},
      {"Shift+Tab goes back and wraps", {key(Key::TAB), key(Key::TAB, true)}, "back"},
      {"Down goes line by line onto the row's first step",
       {key(Key::DOWN), key(Key::DOWN), key(Key::DOWN)},
       "minus"},
      {"Down leaves the row as a whole",
       {key(Key::DOWN), key(Key::DOWN), key(Key::DOWN), key(Key::DOWN)},
       "field"},
      {"Up into the row lands on its first step",
       {key(Key::DOWN), key(Key::UP), key(Key::UP), key(Key::UP)},
       "minus"},
      {"Right moves outside a row of steps", {key(Key::RIGHT), key(Key::RIGHT)}, "second"},
      {"Up and Down leave the name field",
       {key(Key::UP), key(Key::UP), key(Key::UP), key(Key::DOWN)},
       "back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root.show_focus_ring(false);
    root.focus(nullptr);
    layout();  // the screen's opening focus again
    for (const InputEvent& ev : c.keys) EXPECT_TRUE(send(ev));
    EXPECT_EQ(focused(), c.focused);
  }
  EXPECT_TRUE(pressed.empty());
}

TEST_F(FocusTest, EnterSpaceAndActivatePressTheFocusedButtonEscapeTheBackButton) {
  struct Case {
    InputEvent ev;
    const char* pressed;
  };
  const Case cases[] = {{key(Key::ENTER), "first"},
                        {key(Key::KP_ENTER), "first"},
                        {key(Key::CHARACTER, false, " "), "first"},
                        {key(Key::ACTIVATE), "first"},
                        {key(Key::ESCAPE), "back"}};
  for (const Case& c : cases) {
    pressed.clear();
    EXPECT_TRUE(send(c.ev));
    EXPECT_EQ(pressed, std::vector<std::string>{c.pressed});
  }
  // Without a Back button Escape presses nothing, and still keeps the key from the game.
  screen->back_button = nullptr;
  pressed.clear();
  EXPECT_TRUE(send(key(Key::ESCAPE)));
  EXPECT_TRUE(pressed.empty());
}

TEST_F(FocusTest, LeftAndRightOnARowOfStepsPressItsEnds) {
  root.focus(root.find("plus"));
  for (Key k : {Key::LEFT, Key::LEFT, Key::RIGHT}) EXPECT_TRUE(send(key(k)));
  EXPECT_EQ(pressed, (std::vector<std::string>{"minus", "minus", "plus"}));
  EXPECT_EQ(focused(), "plus");
}

TEST_F(FocusTest, TheEnterButtonTakesEnterUnlessAFieldHasTheFocus) {
  screen->enter_button = dynamic_cast<Button*>(root.find("second"));
  root.focus(root.find("back"));
  EXPECT_TRUE(send(key(Key::ENTER)));
  EXPECT_TRUE(send(key(Key::CHARACTER, false, " ")));  // Space stays the focused button's
  EXPECT_EQ(pressed, (std::vector<std::string>{"second", "back"}));

  int submits = 0;
  field->on_submit = [&submits] { ++submits; };
  root.focus(field);
  pressed.clear();
  EXPECT_TRUE(send(key(Key::ENTER)));
  EXPECT_TRUE(send(key(Key::CHARACTER, false, " ")));
  EXPECT_EQ(submits, 1);
  EXPECT_TRUE(pressed.empty());
}

TEST_F(FocusTest, TheRingShowsForFocusKeysOnlyAndHidesAtAPress) {
  EXPECT_FALSE(root.focus_ring_shown());
  // Typing into a field (a phone's keyboard too) is not finding one's way by keys.
  root.focus(field);
  send(key(Key::CHARACTER, false, "a"));
  send(key(Key::BACKSPACE));
  EXPECT_FALSE(root.focus_ring_shown());
  send(key(Key::TAB));
  EXPECT_TRUE(root.focus_ring_shown());
  EXPECT_EQ(focused(), "back");  // the player put the focus in the field: Tab moves at once

  click(*root.find("second"));
  EXPECT_FALSE(root.focus_ring_shown());
  EXPECT_EQ(pressed, std::vector<std::string>{"second"});
  EXPECT_EQ(focused(), "back");  // a button pressed by the mouse does not take the focus
  click(*field);
  EXPECT_EQ(focused(), "field");  // a field does
}

TEST_F(FocusTest, TheRingIsDrawnAroundTheFocusedWidgetOnlyWhenShown) {
  auto ring_rects = [this] {
    RecordingCanvas c;
    layout();
    root.draw(c);
    std::vector<Rect> out;
    for (const RecordingCanvas::Op& op : c.ops()) {
      if (op.kind == RecordingCanvas::Op::RECT && op.color == theme::FOCUS_RING) {
        out.push_back({op.a, op.b, op.c, op.d});
      }
    }
    return out;
  };
  EXPECT_TRUE(ring_rects().empty());
  send(key(Key::DOWN));
  const std::vector<Rect> ring = ring_rects();
  ASSERT_EQ(ring.size(), 4u);
  // Four bars along the inside of the button's edges.
  const Rect& r = root.find("first")->rect;
  const double t = UiRoot::FOCUS_RING_WIDTH;
  EXPECT_EQ(ring[0], (Rect{r.x, r.y, r.w, t}));
  EXPECT_EQ(ring[1], (Rect{r.x, r.y + r.h - t, r.w, t}));
  EXPECT_EQ(ring[2], (Rect{r.x, r.y + t, t, r.h - 2 * t}));
  EXPECT_EQ(ring[3], (Rect{r.x + r.w - t, r.y + t, t, r.h - 2 * t}));

  // On a row of steps the row is ringed too, a little outside it.
  root.focus(root.find("plus"));
  const std::vector<Rect> both = ring_rects();
  ASSERT_EQ(both.size(), 8u);
  const Rect& row = root.find("plus")->parent->rect;
  const double gap = UiRoot::STEP_ROW_RING_GAP;
  EXPECT_EQ(both[0], (Rect{root.find("plus")->rect.x, root.find("plus")->rect.y,
                           root.find("plus")->rect.w, t}));
  EXPECT_EQ(both[4], (Rect{row.x - gap, row.y - gap, row.w + 2 * gap, t}));
}

TEST_F(FocusTest, ANewScreenOpensOnItsFirstButtonAndKeepsAFieldGivenTheFocus) {
  send(key(Key::DOWN));
  send(key(Key::DOWN));
  Panel* dialog = root.layer().add<Panel>();
  Button* ok = add_button(dialog, "ok");
  LineEdit* name = dialog->add<LineEdit>();
  name->id = "name";
  EXPECT_EQ(focused(), "ok");
  EXPECT_TRUE(root.focus_ring_shown());  // the player's keys found this screen too

  dialog->set_visible(false);
  EXPECT_EQ(focused(), "first");
  root.focus(name);  // the screen's own rule: typing goes to the field at once
  dialog->set_visible(true);
  EXPECT_EQ(focused(), "name");
  (void)ok;
}

TEST_F(FocusTest, AFocusedButtonThatIsBuiltAgainIsForgotten) {
  send(key(Key::DOWN));
  send(key(Key::DOWN));
  ASSERT_EQ(focused(), "second");
  Widget* second = root.find("second");
  second->parent->release_child(second);  // gone, as a list's rows are when it is filled again
  EXPECT_EQ(focused(), "first");
  EXPECT_TRUE(send(key(Key::ENTER)));
  EXPECT_EQ(pressed, std::vector<std::string>{"first"});
}

TEST_F(FocusTest, InPlayThereIsNoScreenAndTheKeysAreTheGames) {
  screen->set_visible(false);
  for (Key k : {Key::UP, Key::TAB, Key::ESCAPE, Key::ENTER, Key::ACTIVATE}) {
    EXPECT_FALSE(send(key(k)));
  }
  EXPECT_TRUE(pressed.empty());
  EXPECT_TRUE(root.focus_ring_shown());  // a keyboard player: the next screen shows the ring
}

TEST_F(FocusTest, ALongListScrollsToTheFocusAndAListWithoutStopsIsAStop) {
  Panel* list_screen = root.layer().add<Panel>();
  Column* col = list_screen->add<Column>(0);
  ScrollArea* area = col->add<ScrollArea>();
  area->set_min_size({400, 300});
  Column* rows = area->add<Column>(0);
  for (int i = 0; i < 10; ++i) add_button(rows, "row" + std::to_string(i));
  ScrollArea* text = col->add<ScrollArea>();
  text->id = "text";
  text->set_min_size({400, 100});
  Label* long_text = text->add<Label>("", 24);
  long_text->set_min_size({380, 400});
  layout();

  for (int i = 0; i < 8; ++i) send(key(Key::DOWN));
  ASSERT_EQ(focused(), "row7");
  const Rect& r = root.find("row7")->rect;
  EXPECT_GE(r.y, area->rect.y);
  EXPECT_LE(r.y + r.h, area->rect.y + area->rect.h);
  EXPECT_GT(area->offset(), 0);

  // The text scrolls by Down until its end, then the focus goes on (round to the first row).
  root.focus(text);
  int downs = 0;
  while (text->offset() < text->max_offset() && downs < 20) {
    send(key(Key::DOWN));
    ++downs;
    ASSERT_EQ(focused(), "text");
  }
  EXPECT_GT(downs, 1);
  send(key(Key::DOWN));
  EXPECT_EQ(focused(), "row0");
  EXPECT_EQ(area->offset(), 0);
}

}  // namespace
}  // namespace vc_focus_test
