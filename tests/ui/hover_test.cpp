// The mouse's hover: the button under a resting mouse is lit, fingers light nothing, and what a
// press does is the same with or without it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless_metrics.hpp"
#include "tests/ui/ui_fixture.hpp"
#include "ui/recording_canvas.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/theme.hpp"
#include "ui/widgets/ui_root.hpp"

namespace hover_test {
namespace {

using vc_ui_test::pointer_event;

struct Step {
  InputType type;
  int on;  // the button at whose centre it happens, or -1 for empty space
};

class HoverTest : public ::testing::Test {
 protected:
  HoverTest() {
    root.set_size(720, 1280);
    for (int i = 0; i < 2; ++i) {
      Button* b = root.layer().add<Button>("button " + std::to_string(i));
      b->set_pos(100, 100 + 200 * i);
      b->set_min_size({200, 80});
      b->on_pressed = [this, i] { fired.push_back(i); };
      buttons.push_back(b);
    }
    layout();
  }
  void layout() { root.layout_if_needed(metrics); }
  bool send(const Step& s) {
    const Rect r = s.on < 0 ? Rect{500, 1000, 0, 0} : buttons[s.on]->rect;
    const bool taken = root.dispatch(pointer_event(s.type, r.x + r.w / 2, r.y + r.h / 2));
    layout();
    return taken;
  }
  // Which buttons are drawn lit: their fill, the first rectangle drawn at their place.
  std::vector<bool> lit() {
    RecordingCanvas canvas;
    root.draw(canvas);
    std::vector<bool> out;
    for (const Button* b : buttons) {
      bool found = false;
      if (!b->visible) {
        out.push_back(false);
        continue;
      }
      for (const auto& op : canvas.ops()) {
        if (op.kind == RecordingCanvas::Op::RECT && op.a == b->rect.x && op.b == b->rect.y &&
            op.d == b->rect.h) {
          found = op.color == theme::BUTTON_HOVER;
          break;
        }
      }
      out.push_back(found);
    }
    return out;
  }

  UiRoot root;
  HeadlessMetrics metrics;
  std::vector<Button*> buttons;
  std::vector<int> fired;
};

TEST_F(HoverTest, TheButtonUnderTheMouseIsLitAndNoneUnderAFinger) {
  using T = InputType;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<bool> lit;
  };
  const Case cases[] = {
      {"the mouse on the first", {{T::MOUSE_MOTION, 0}}, {true, false}},
      {"on to the second", {{T::MOUSE_MOTION, 0}, {T::MOUSE_MOTION, 1}}, {false, true}},
      {"off to empty space", {{T::MOUSE_MOTION, 0}, {T::MOUSE_MOTION, -1}}, {false, false}},
      {"a finger after the mouse",
       {{T::MOUSE_MOTION, 0}, {T::TOUCH_PRESS, 0}, {T::TOUCH_RELEASE, 0}},
       {false, false}},
      // While the press lasts only its button may light, and it shows the press instead.
      {"a press dragged on to the other",
       {{T::MOUSE_PRESS, 0}, {T::MOUSE_MOTION, 1}},
       {false, false}},
      {"released on the other", {{T::MOUSE_PRESS, 0}, {T::MOUSE_RELEASE, 1}}, {false, true}},
      {"a wheel turned on the second", {{T::MOUSE_WHEEL, 1}}, {false, true}},
      {"out of the window", {{T::MOUSE_MOTION, 1}, {T::MOUSE_LEAVE, 1}}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    send({T::MOUSE_MOTION, -1});
    for (const Step& s : c.steps) send(s);
    EXPECT_EQ(lit(), c.lit);
    EXPECT_EQ(buttons[0]->hovered, c.lit[0]);
    EXPECT_EQ(buttons[1]->hovered, c.lit[1]);
  }
}

TEST_F(HoverTest, ADisabledButtonUnderTheMouseStaysDisabledInLook) {
  buttons[0]->set_enabled(false);
  layout();
  send({InputType::MOUSE_MOTION, 0});
  EXPECT_EQ(lit(), (std::vector<bool>{false, false}));
}

TEST_F(HoverTest, HoverChangesNothingAPressDoes) {
  // A mouse passing over a button presses nothing, and its movement still reaches the game.
  EXPECT_FALSE(send({InputType::MOUSE_MOTION, 0}));
  EXPECT_FALSE(send({InputType::MOUSE_MOTION, 1}));
  EXPECT_TRUE(fired.empty());
  // A press and release on a lit button fires it once, as on an unlit one.
  send({InputType::MOUSE_PRESS, 1});
  send({InputType::MOUSE_RELEASE, 1});
  send({InputType::MOUSE_MOTION, -1});
  send({InputType::MOUSE_PRESS, 0});
  send({InputType::MOUSE_RELEASE, 0});
  EXPECT_EQ(fired, (std::vector<int>{1, 0}));
}

TEST_F(HoverTest, AMouseAtRestLightsWhatComesUnderIt) {
  send({InputType::MOUSE_MOTION, 0});
  // The screen changes under the resting mouse: the first button goes, the second takes its
  // place.
  buttons[0]->set_visible(false);
  buttons[1]->set_pos(100, 100);
  layout();
  EXPECT_FALSE(buttons[0]->hovered);
  EXPECT_EQ(lit(), (std::vector<bool>{false, true}));
  // Back as they were, the first is lit again: the mouse still rests on it.
  buttons[0]->set_visible(true);
  buttons[1]->set_pos(100, 300);
  layout();
  EXPECT_EQ(lit(), (std::vector<bool>{true, false}));
}

// Through the game: the menu's Play button lights under the mouse, and the click still starts
// the game.
TEST(HoverInGameTest, TheMenuLightsUnderTheMouseAndStillStartsTheGame) {
  vc_ui_test::UiGame g;
  Widget* play = g.shown("menu_play");
  ASSERT_NE(play, nullptr);
  const double x = play->rect.x + play->rect.w / 2, y = play->rect.y + play->rect.h / 2;
  g.main.handle_input(pointer_event(InputType::MOUSE_MOTION, x, y));
  g.layout();
  EXPECT_TRUE(play->hovered);
  EXPECT_EQ(g.main.app_state, AppState::MENU);
  g.click_at(x, y);
  EXPECT_EQ(g.main.app_state, AppState::PLAYING);
}

}  // namespace
}  // namespace hover_test
