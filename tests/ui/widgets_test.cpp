// The widget toolkit on its own: text fields, wrapping, buttons, scrolling and hit testing, with
// font-free metrics and a root of their own; and how presses reach the game through Main.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/headless_metrics.hpp"
#include "tests/ui/ui_fixture.hpp"
#include "ui/recording_canvas.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/scroll_area.hpp"
#include "ui/widgets/text_edit.hpp"
#include "ui/widgets/text_layout.hpp"
#include "ui/widgets/ui_root.hpp"

namespace {

using vc_ui_test::pointer_event;

// The code points of a UTF-8 text, each as its own string.
std::vector<std::string> characters(const std::string& s) {
  std::vector<std::string> out;
  for (unsigned char ch : s) {
    // A byte of the form 10xxxxxx continues the character before it, and any other byte starts a
    // new one: "é", C3 A9, gives one string. The test for an empty list keeps out.back() valid if
    // the text begins with a continuation byte.
    if ((ch & 0xC0) != 0x80 || out.empty()) out.emplace_back();
    out.back() += static_cast<char>(ch);
  }
  return out;
}

// Joins the first n parts, or all of them when n is left out or larger than the list, so
// joined(chars, 10) is the text cut to ten characters.
std::string joined(const std::vector<std::string>& parts, std::size_t n = std::string::npos) {
  std::string out;
  for (std::size_t i = 0; i < parts.size() && i < n; ++i) out += parts[i];
  return out;
}

InputEvent text_event(InputType type, const std::string& text) {
  InputEvent ev;
  ev.type = type;
  ev.text = text;
  return ev;
}

// A shortcut is Key::CHARACTER with ctrl set and the letter in text, so Ctrl+V is
// key_event(Key::CHARACTER, true, "v").
InputEvent key_event(Key key, bool ctrl = false, const std::string& text = "") {
  InputEvent ev;
  ev.type = InputType::KEY_PRESS;
  ev.key = key;
  ev.ctrl = ctrl;
  ev.text = text;
  return ev;
}

// A window-sized root with font-free metrics, for widgets placed by hand.
class WidgetRootTest : public ::testing::Test {
 protected:
  WidgetRootTest() { root.set_size(720, 1280); }
  void layout() { root.layout_if_needed(metrics); }
  // Press and release have separate points, so a test can let go somewhere other than where it
  // pressed. No layout follows; a test that reads rectangles afterwards has to ask for one.
  void click(double px, double py, double rx, double ry) {
    root.dispatch(pointer_event(InputType::MOUSE_PRESS, px, py));
    root.dispatch(pointer_event(InputType::MOUSE_RELEASE, rx, ry));
  }
  // Reads the laid-out rectangle, so layout() has to run before it.
  static void centre(const Widget& w, double& x, double& y) {
    x = w.rect.x + w.rect.w / 2;
    y = w.rect.y + w.rect.h / 2;
  }
  // The handler keeps a reference to the caller's counter, which must therefore outlive the last
  // click on the button.
  Button* add_button(Widget& parent, double x, double y, double w, double h, int& presses) {
    Button* b = parent.add<Button>("");
    b->set_pos(x, y);
    b->set_min_size({w, h});
    b->on_pressed = [&presses] { ++presses; };
    return b;
  }

  UiRoot root;
  HeadlessMetrics metrics;
};

// ---- LineEdit --------------------------------------------------------------------------------

class LineEditTest : public WidgetRootTest {
 protected:
  // The field covers 40..360 by 40..100, so the click at (60, 70) falls on it and gives it the
  // focus. Without focus the events sent by type and paste would not reach it, hence the
  // assertion.
  void SetUp() override {
    field = root.layer().add<LineEdit>();
    field->set_pos(40, 40);
    field->set_min_size({320, 60});
    field->set_max_length(10);
    layout();
    click(60, 70, 60, 70);
    ASSERT_EQ(root.focused(), field);
  }
  void type(const std::string& text) { root.dispatch(text_event(InputType::TEXT_INPUT, text)); }
  // The source captures its own copy of the text, so it stays valid after this call returns; the
  // paste itself goes through Ctrl+V like a user's.
  void paste(const std::string& clipboard) {
    field->paste_source = [clipboard] { return clipboard; };
    root.dispatch(key_event(Key::CHARACTER, true, "v"));
  }
  // The texts the field paints.
  std::vector<std::string> drawn_texts() {
    // Lays out first so that the latest edit is what gets painted. The texts come in drawing
    // order, and a placeholder would be among them.
    layout();
    RecordingCanvas canvas;
    root.draw(canvas);
    std::vector<std::string> out;
    for (const auto& op : canvas.ops()) {
      if (op.kind == RecordingCanvas::Op::TEXT) out.push_back(op.text);
    }
    return out;
  }

  LineEdit* field = nullptr;
};

// LineEditTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LineEditLengthTest : public LineEditTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(LineEditLengthTest, TenCharactersFitAndTheEleventhIsRefused) {
  const std::vector<std::string> chars = characters(GetParam());
  // Guards chars[10] below: each parameter has to be exactly eleven code points long.
  ASSERT_EQ(chars.size(), 11u);
  for (std::size_t i = 0; i < 10; ++i) type(chars[i]);
  EXPECT_EQ(field->text(), joined(chars, 10));
  // The eleventh character must leave both the text and the caret as they were, not replace the
  // tenth.
  type(chars[10]);
  EXPECT_EQ(field->text(), joined(chars, 10));
  EXPECT_EQ(field->cursor(), 10u);
}

TEST_P(LineEditLengthTest, LongerPastedOrSetTextIsCutToTenCharacters) {
  const std::vector<std::string> chars = characters(GetParam());
  paste(GetParam());
  EXPECT_EQ(field->text(), joined(chars, 10));
  // Twenty-two characters set directly are cut at the same place as the eleven that were pasted.
  field->set_text(std::string(GetParam()) + GetParam());
  EXPECT_EQ(field->text(), joined(chars, 10));
}

// Each text has eleven code points, but they take one byte each in Latin, two in Cyrillic and
// three in Japanese, and the last text ends in a four-byte emoji. A limit counted in bytes would
// cut them at different places, or in the middle of a character.
INSTANTIATE_TEST_SUITE_P(LineEditScripts, LineEditLengthTest,
                         ::testing::Values("Alexandrina", "Александрит", "東京都渋谷区神宮前一丁",
                                           "ἀλφάβητοςα😀"));

// In an empty field the caret stands before the placeholder, not over its first letter.
TEST_F(LineEditTest, TheCaretStandsBesideThePlaceholder) {
  field->set_placeholder("Your name");
  layout();
  RecordingCanvas canvas;
  root.draw(canvas);
  const RecordingCanvas::Op* caret = nullptr;
  const RecordingCanvas::Op* placeholder = nullptr;
  for (const auto& op : canvas.ops()) {
    if (op.kind == RecordingCanvas::Op::TEXT && op.text == "Your name") placeholder = &op;
    // The caret is recognised as a rectangle in the focus colour less than 4 units wide; the width
    // keeps broader rectangles of that colour out.
    if (op.kind == RecordingCanvas::Op::RECT && op.color == theme::FIELD_FOCUS_EDGE && op.c < 4)
      caret = &op;
  }
  ASSERT_TRUE(caret && placeholder);
  // a + c is the caret's right edge, so the placeholder has to start at least 4 units beyond it.
  EXPECT_GE(placeholder->a, caret->a + caret->c + 4);
}

// Only the essentials are fixed: no CR or LF is left, the text starts with "Ana" and "Bob" is
// still there. What stands in place of the breaks is left open.
TEST_F(LineEditTest, TextWithALineBreakBecomesOneLine) {
  paste("Ana\nBob\r\n");
  const std::string& t = field->text();
  EXPECT_EQ(t.find_first_of("\r\n"), std::string::npos) << t;
  EXPECT_EQ(t.rfind("Ana", 0), 0u) << t;
  EXPECT_NE(t.find("Bob"), std::string::npos) << t;
}

// Without the selection the last letter would be appended, giving "AnnaЖ".
TEST_F(LineEditTest, TypingAfterSelectAllReplacesTheText) {
  type("Anna");
  root.dispatch(key_event(Key::CHARACTER, true, "a"));
  EXPECT_TRUE(field->has_selection());
  type("Ж");
  EXPECT_EQ(field->text(), "Ж");
  EXPECT_FALSE(field->has_selection());
}

// The last characters take one to four bytes, and each must go in a single Backspace: "a😀" becomes
// "a" with the caret at 1, not a text ending in part of the emoji.
TEST_F(LineEditTest, BackspaceRemovesOneWholeCharacter) {
  for (const char* text : {"ab", "Жё", "日本", "a😀"}) {
    SCOPED_TRACE(text);
    field->set_text("");
    type(text);
    root.dispatch(key_event(Key::BACKSPACE));
    const std::vector<std::string> chars = characters(text);
    EXPECT_EQ(field->text(), joined(chars, chars.size() - 1));
    EXPECT_EQ(field->cursor(), chars.size() - 1);
  }
}

// While composing, text() holds only the committed "日", yet the field paints "日ほん" as one piece.
// The commit takes the place of the composition, so the result is "日本" and not "日ほん本".
TEST_F(LineEditTest, CompositionIsShownInPlaceAndReplacedOnCommit) {
  type("日");
  root.dispatch(text_event(InputType::TEXT_EDITING, "ほん"));
  EXPECT_EQ(field->text(), "日");
  EXPECT_EQ(field->composition(), "ほん");
  EXPECT_EQ(drawn_texts(), std::vector<std::string>{"日ほん"});

  root.dispatch(text_event(InputType::TEXT_INPUT, "本"));
  EXPECT_EQ(field->text(), "日本");
  EXPECT_EQ(field->composition(), "");
  EXPECT_EQ(drawn_texts(), std::vector<std::string>{"日本"});
}

// ---- TextEdit --------------------------------------------------------------------------------

using TextEditTest = WidgetRootTest;

TEST_F(TextEditTest, LongCodeWithoutSpacesWrapsInsideTheField) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string code = "VCTRACK1:";
  // A step of 7 shares no factor with the 64 letters of the alphabet, so all of them turn up
  // before the sequence repeats, and the 191-character code holds no space to break at.
  for (int i = 0; i < 180; ++i) code += alphabet[(i * 7) % alphabet.size()];
  code += "==";
  TextEdit* edit = root.layer().add<TextEdit>();
  edit->set_min_size({580, 220});
  edit->set_pos(70, 100);
  edit->set_text(code);
  layout();

  RecordingCanvas canvas;
  root.draw(canvas);
  std::vector<std::string> lines;
  for (const auto& op : canvas.ops()) {
    if (op.kind != RecordingCanvas::Op::TEXT) continue;
    lines.push_back(op.text);
    EXPECT_GE(op.a, edit->rect.x);
    // op.a is the line's left edge and its measured width gives the right one, so both ends of
    // every line are held inside the field.
    EXPECT_LE(op.a + metrics.text_width(op.text, op.font_size), edit->rect.x + edit->rect.w)
        << op.text;
  }
  EXPECT_GT(lines.size(), 1u);
  EXPECT_EQ(joined(lines), code);  // nothing lost, nothing added
}

// A field with a size limit takes everything up to it and refuses whole whatever would go beyond:
// set, pasted with Ctrl+V, typed, or a line break; typing and Ctrl+V say so through on_refused.
TEST_F(TextEditTest, ALimitRefusesWholeWhatWouldGoBeyondIt) {
  TextEdit* edit = root.layer().add<TextEdit>();
  edit->set_min_size({580, 220});
  edit->set_max_bytes(10);
  int refused = 0;
  edit->on_refused = [&refused] { ++refused; };
  std::string clipboard;
  // The source reads clipboard by reference, so each step below can change what Ctrl+V delivers
  // without setting it again.
  edit->paste_source = [&clipboard] { return clipboard; };
  layout();
  root.focus(edit);

  // Eleven bytes against a limit of ten: the old text stays. set_text reports this by its result
  // alone, as on_refused has not counted it when the steps begin: the first of them expects a
  // total of 1.
  EXPECT_FALSE(edit->set_text("eleven byte"));
  EXPECT_EQ(edit->text(), "");
  EXPECT_TRUE(edit->set_text("ten bytes!"));
  EXPECT_TRUE(edit->set_text("abcdefg"));
  // The steps build on each other: each starts from the text the one before it left, and refused
  // is the running total, not the count for that step. Their order therefore matters.
  struct Step {
    const char* name;
    InputEvent ev;
    const char* clipboard;
    const char* text;  // afterwards
    int refused;
  };
  // From "abcdefg", 7 bytes, four more would make 11 and nothing of them is taken, while three
  // more make exactly 10. After Backspace there is one byte free: the two-byte "ж" is refused and
  // "z" fits.
  const Step steps[] = {
      {"Ctrl+V of 4 bytes", key_event(Key::CHARACTER, true, "v"), "hijk", "abcdefg", 1},
      {"Ctrl+V of 3 bytes", key_event(Key::CHARACTER, true, "v"), "hij", "abcdefghij", 1},
      {"typing at the limit", text_event(InputType::TEXT_INPUT, "k"), "", "abcdefghij", 2},
      {"Enter at the limit", key_event(Key::ENTER), "", "abcdefghij", 3},
      {"Backspace", key_event(Key::BACKSPACE), "", "abcdefghi", 3},
      {"typing a two-byte letter", text_event(InputType::TEXT_INPUT, "ж"), "", "abcdefghi", 4},
      {"typing one byte", text_event(InputType::TEXT_INPUT, "z"), "", "abcdefghiz", 4},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    clipboard = s.clipboard;
    root.dispatch(s.ev);
    EXPECT_EQ(edit->text(), s.text);
    EXPECT_EQ(refused, s.refused);
  }
  // An invalid byte is kept as U+FFFD, three bytes: it is counted as those.
  EXPECT_FALSE(edit->set_text("abcdefgh\xFF"));
  // Seven letters and the three bytes of U+FFFD make exactly 10, while the eight letters above
  // would make 11.
  EXPECT_TRUE(edit->set_text("abcdefg\xFF"));
  EXPECT_EQ(edit->text(), "abcdefg\xEF\xBF\xBD");
}

// A long text shows its end, where typing happens, with an ellipsis in front; the text is kept.
TEST_F(TextEditTest, ATextTooLongToShowShowsItsEnd) {
  TextEdit* edit = root.layer().add<TextEdit>();
  edit->set_min_size({580, 220});
  std::string text;
  // 5001 lines are far more than a field 220 units high can show.
  for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\n";
  text += "the end";
  ASSERT_TRUE(edit->set_text(text));
  layout();
  RecordingCanvas canvas;
  root.draw(canvas);
  std::vector<std::string> drawn;
  for (const auto& op : canvas.ops()) {
    if (op.kind == RecordingCanvas::Op::TEXT) drawn.push_back(op.text);
  }
  ASSERT_FALSE(drawn.empty());
  // The lines are painted from top to bottom, so the last text drawn is the last line shown. The
  // check on text() after it makes sure that only the painting is shortened.
  EXPECT_EQ(drawn.back(), "the end");
  EXPECT_EQ(edit->text(), text);
}

// ---- wrap_text ---------------------------------------------------------------------------------

class WrapTextTest : public ::testing::Test {
 protected:
  static constexpr int SIZE = 20;
  // The width of so many narrow or wide characters under the headless metrics, so that the tests
  // can give widths in characters.
  double narrow(int chars) const { return chars * HeadlessMetrics::NARROW * SIZE; }
  double wide(int chars) const { return chars * HeadlessMetrics::WIDE * SIZE; }
  // The slack of 1e-9 absorbs floating-point rounding when a line is exactly as wide as allowed.
  void expect_fits(const std::vector<std::string>& lines, double width) {
    for (const std::string& line : lines)
      EXPECT_LE(metrics.text_width(line, SIZE), width + 1e-9) << line;
  }
  HeadlessMetrics metrics;
};

TEST_F(WrapTextTest, JapaneseWrapsBetweenCharacters) {
  const std::string text = "あいうえおかきくけこさ";
  const std::vector<std::string> chars = characters(text);
  const auto lines = wrap_text(metrics, text, SIZE, wide(4), "ja");
  std::vector<std::string> expected;
  // Eleven characters at four to a line give lines of 4, 4 and 3; the std::min stops the last
  // slice at the end of the list.
  for (std::size_t i = 0; i < chars.size(); i += 4) {
    expected.push_back(joined(std::vector<std::string>(
        chars.begin() + i, chars.begin() + std::min(i + 4, chars.size()))));
  }
  EXPECT_EQ(lines, expected);
}

TEST_F(WrapTextTest, IdeographicFullStopNeverStartsALine) {
  const std::string text = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。";
  // The widths start at two, the least that can hold a full stop together with the character
  // before it, and the widest, 12, is still far short of the 33 characters of the text, so it has
  // to wrap each time.
  for (int chars = 2; chars <= 12; ++chars) {
    SCOPED_TRACE(std::to_string(chars) + " characters wide");
    const auto lines = wrap_text(metrics, text, SIZE, wide(chars), "ja");
    EXPECT_GT(lines.size(), 1u);
    expect_fits(lines, wide(chars));
    // Joined again, the lines must give the whole text, so a full stop may not be kept off a
    // line's start by dropping it.
    EXPECT_EQ(joined(lines), text);
    for (const std::string& line : lines) EXPECT_NE(line.rfind("。", 0), 0u) << line;
  }
}

// The word has 21 letters and a line holds five, so it must be split. The places of the cuts are
// not fixed, and spaces are left out of the comparison because a break may take the place of one;
// an added hyphen would fail it.
TEST_F(WrapTextTest, WordLongerThanTheWidthIsCut) {
  const std::string word = "Donaudampfschifffahrt";
  const auto lines = wrap_text(metrics, "go " + word + " now", SIZE, narrow(5), "en");
  expect_fits(lines, narrow(5));
  std::string without_spaces;
  for (const std::string& line : lines) {
    for (char ch : line) {
      if (ch != ' ') without_spaces += ch;
    }
  }
  EXPECT_EQ(without_spaces, "go" + word + "now");
}

TEST_F(WrapTextTest, LineBreaksAlwaysBreak) {
  struct Case {
    const char* text;
    double width;
    std::vector<std::string> lines;
  };
  // A width of 0 means no limit: "one" and "two" stay whole instead of being cut. Two breaks in a
  // row keep an empty line between them.
  const Case cases[] = {
      {"one\ntwo", 0, {"one", "two"}},
      {"one\ntwo", 1000, {"one", "two"}},
      {"one\n\ntwo", 1000, {"one", "", "two"}},
      {"日本\n語", 1000, {"日本", "語"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wrap_text(metrics, c.text, SIZE, c.width, "en"), c.lines);
  }
}

// ---- Button ------------------------------------------------------------------------------------

using WidgetButtonTest = WidgetRootTest;

TEST_F(WidgetButtonTest, FiresOnlyWhenPressAndReleaseBothLandOnAnEnabledButton) {
  struct Case {
    const char* name;
    bool press_on, release_on, enabled;
    int fired;
  };
  const Case cases[] = {
      {"press and release on it", true, true, true, 1},
      {"released elsewhere", true, false, true, 0},
      {"pressed elsewhere", false, true, true, 0},
      {"disabled", true, true, false, 0},
  };
  int presses = 0;
  Button* b = add_button(root.layer(), 100, 100, 200, 80, presses);
  layout();
  double x, y;
  centre(*b, x, y);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One button serves all the cases, so the counter starts again from zero in each.
    presses = 0;
    b->set_enabled(c.enabled);
    layout();
    // The point (20, 20) lies outside the button, which covers 100..300 by 100..180.
    click(c.press_on ? x : 20, c.press_on ? y : 20, c.release_on ? x : 20, c.release_on ? y : 20);
    EXPECT_EQ(presses, c.fired);
    // The pressed look must be gone after every release, also when the pointer was let go
    // elsewhere.
    EXPECT_FALSE(b->pressed);
  }
}

// ---- ScrollArea ---------------------------------------------------------------------------------

class WidgetScrollTest : public WidgetRootTest {
 protected:
  // Ten buttons of 80 without gaps make 800 units of content in an area 200 high, so it can scroll
  // by up to 600. All the buttons raise the same counter, so a click that lands on a wrong one is
  // noticed too.
  void SetUp() override {
    area = root.layer().add<ScrollArea>();
    area->set_pos(100, 100);
    area->set_min_size({300, 200});
    Column* list = area->add<Column>(0);
    for (int i = 0; i < ITEMS; ++i) {
      Button* b = list->add<Button>("item " + std::to_string(i));
      b->set_min_size({300, ITEM_H});
      b->on_pressed = [this] { ++fired; };
      buttons.push_back(b);
    }
    layout();
  }
  static constexpr int ITEMS = 10;
  static constexpr double ITEM_H = 80;
  ScrollArea* area = nullptr;
  std::vector<Button*> buttons;
  int fired = 0;
};

// Dragging upwards by three times the threshold scrolls by the whole distance; the threshold is
// not subtracted from it. The button pressed at the start loses its pressed state and does not
// fire on release.
TEST_F(WidgetScrollTest, PressTurningIntoADragScrollsInsteadOfClicking) {
  double x, y;
  centre(*buttons[1], x, y);
  const double travel = 3 * UiRoot::DRAG_SCROLL_THRESHOLD;
  root.dispatch(pointer_event(InputType::TOUCH_PRESS, x, y));
  root.dispatch(pointer_event(InputType::TOUCH_DRAG, x, y - travel));
  root.dispatch(pointer_event(InputType::TOUCH_RELEASE, x, y - travel));
  EXPECT_DOUBLE_EQ(area->offset(), travel);
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(buttons[1]->pressed);
}

// Half the threshold is still a click: the button fires and the content has not moved at all, not
// even by the small distance of the tremor.
TEST_F(WidgetScrollTest, ShortTremorStillClicks) {
  double x, y;
  centre(*buttons[1], x, y);
  const double tremor = UiRoot::DRAG_SCROLL_THRESHOLD / 2;
  root.dispatch(pointer_event(InputType::MOUSE_PRESS, x, y));
  root.dispatch(pointer_event(InputType::MOUSE_MOTION, x, y - tremor));
  root.dispatch(pointer_event(InputType::MOUSE_RELEASE, x, y - tremor));
  EXPECT_EQ(fired, 1);
  EXPECT_DOUBLE_EQ(area->offset(), 0);
}

TEST_F(WidgetScrollTest, WheelScrollsAndStopsAtBothEnds) {
  double x, y;
  centre(*area, x, y);
  // The content height less the height of the area: 10 * 80 - 200 = 600.
  const double max_offset = ITEMS * ITEM_H - 200;
  InputEvent wheel = pointer_event(InputType::MOUSE_WHEEL, x, y);
  struct Step {
    double wheel, offset;
  };
  // The steps run on from each other. After the jump by 100 the offset rests at the maximum, and
  // one notch back takes effect at once, so no overshoot is stored up.
  for (const Step& s :
       {Step{1, ScrollArea::WHEEL_STEP}, Step{100, max_offset}, Step{1, max_offset},
        Step{-1, max_offset - ScrollArea::WHEEL_STEP}, Step{-100, 0}, Step{-1, 0}}) {
    wheel.wheel = s.wheel;
    // The wheel event counts as taken even when the area is already at an end and nothing moves.
    EXPECT_TRUE(root.dispatch(wheel));
    // Several wheel events may come between two layouts: each one is clamped on its own.
    EXPECT_DOUBLE_EQ(area->offset(), s.offset) << "after wheel " << s.wheel;
  }
  // The offset changes at once, but the rectangles of the buttons follow only with a layout.
  layout();
  EXPECT_DOUBLE_EQ(buttons[0]->rect.y, area->rect.y);  // the content is back at the top
}

// ---- Hit testing --------------------------------------------------------------------------------

using WidgetHitTest = WidgetRootTest;

TEST_F(WidgetHitTest, TopmostWidgetTakesThePressAndAnOpaquePanelSwallowsIt) {
  int under_presses = 0, over_presses = 0;
  // The two buttons overlap in 150..300 by 120..180: (160, 130) lies in both, (110, 110) only in
  // the lower one and (600, 600) in neither. The one added later is on top.
  Button* under = add_button(root.layer(), 100, 100, 200, 80, under_presses);
  Button* over = add_button(root.layer(), 150, 120, 200, 80, over_presses);
  layout();
  EXPECT_EQ(root.hit_test(160, 130), over);
  EXPECT_EQ(root.hit_test(110, 110), under);
  EXPECT_EQ(root.hit_test(600, 600), nullptr);
  EXPECT_FALSE(
      root.dispatch(pointer_event(InputType::MOUSE_PRESS, 600, 600)));  // left for the game
  root.dispatch(pointer_event(InputType::MOUSE_RELEASE, 600, 600));

  // The panel is given no size, yet it takes presses at (600, 600) as well: it covers the whole
  // layer and, being added last, lies above both buttons.
  Panel* panel = root.layer().add<Panel>();
  layout();
  EXPECT_EQ(root.hit_test(160, 130), panel);
  EXPECT_TRUE(root.dispatch(pointer_event(InputType::MOUSE_PRESS, 600, 600)));
  root.dispatch(pointer_event(InputType::MOUSE_RELEASE, 600, 600));
  click(160, 130, 160, 130);
  EXPECT_EQ(over_presses, 0);

  // A hidden panel no longer takes part in hit testing, so the same click reaches the upper button
  // again. The lower one never fires, since a press goes to one widget only.
  panel->set_visible(false);
  layout();
  click(160, 130, 160, 130);
  EXPECT_EQ(over_presses, 1);
  EXPECT_EQ(under_presses, 0);
}

// ---- Finding a widget by id ---------------------------------------------------------------------

using WidgetFindTest = WidgetRootTest;

TEST_F(WidgetFindTest, FirstInDrawingOrderAndTheShownOnesBeforeTheHidden) {
  // A hidden screen, then a shown one, each with a "title" label and an "ok" button; the shown
  // screen's button is hidden inside a shown column.
  const auto add = [](Widget& parent, const char* id) {
    Widget* w = parent.add<Label>(id);
    w->id = id;
    return w;
  };
  // The hidden screen is added first, so a plain search in drawing order meets its widgets before
  // the shown ones.
  Panel* hidden = root.layer().add<Panel>();
  hidden->set_visible(false);
  Widget* hidden_title = add(*hidden, "title");
  Widget* hidden_ok = add(*hidden, "ok");
  Panel* shown = root.layer().add<Panel>();
  Widget* shown_title = add(*shown, "title");
  Widget* inner_ok = add(*shown->add<Column>(), "ok");
  // Hidden by itself, while its column and panel stay visible: a search for shown widgets has to
  // look at the widget as well as its parents.
  inner_ok->set_visible(false);

  Widget* layer = &root.layer();
  EXPECT_EQ(find_widget(layer, "title"), hidden_title) << "hidden or not, the first one";
  EXPECT_EQ(find_widget(layer, "title", true), shown_title);
  EXPECT_EQ(find_widget(layer, "ok", true), nullptr) << "both buttons are hidden";
  EXPECT_EQ(find_widget(hidden, "title", true), nullptr) << "a hidden root hides its whole tree";
  EXPECT_EQ(find_widget(shown_title, "title"), shown_title) << "the root itself counts";
  EXPECT_EQ(find_widget(layer, "none"), nullptr);
  EXPECT_EQ(find_widget(nullptr, "title"), nullptr);

  // Unlike find_widget, which takes the first match in order, root.find prefers a shown widget and
  // falls back on a hidden one. find_shown has no such fallback and gives null.
  EXPECT_EQ(root.find("title"), shown_title) << "a shown widget before a hidden one";
  EXPECT_EQ(root.find("ok"), hidden_ok) << "with none shown, the first hidden one";
  EXPECT_EQ(root.find_shown("title"), shown_title);
  EXPECT_EQ(root.find_shown("ok"), nullptr);
}

// ---- Presses reaching the game through Main -----------------------------------------------------

TEST(UiInputRoutingTest, GameOverPanelKeepsTouchesFromTheGameButTheBoardGetsThemInPlay) {
  for (const bool game_over : {false, true}) {
    SCOPED_TRACE(game_over ? "game-over panel showing" : "in play");
    vc_ui_test::UiGame g;
    Main& m = g.main;
    // Set before the game starts, so that the restart timer is running once the autoplay game has
    // ended; the assertion below makes sure of it.
    m.options.autoplay_auto_restart_enabled = true;
    ASSERT_TRUE(g.press("menu_autoplay"));
    if (game_over) {
      m._end_game("wall");
      g.layout();
      ASSERT_TRUE(m.autoplay_restart_timer.running());
    }
    // On the board, clear of the game-over panel's buttons.
    const double x = m.board_offset_x + CELL_SIZE * 1.5, y = m.board_offset_y + CELL_SIZE * 2.5;
    // In play no widget lies over the board, so the hit test gives null and the press is passed on
    // to the game.
    EXPECT_EQ(m.ui->hit_test(x, y), game_over ? static_cast<Widget*>(m.game_over_panel) : nullptr);
    g.click_at(x, y, InputType::TOUCH_PRESS);
    // This flag shows whether the touch got through: the game sets it in play, while under the
    // panel it stays false and the restart timer runs on.
    EXPECT_EQ(m.autoplay_restart_suspended_by_touch, !game_over);
    if (game_over) {
      EXPECT_TRUE(m.autoplay_restart_timer.running());
      EXPECT_EQ(m.app_state, AppState::PLAYING);
      EXPECT_TRUE(m.game_over_panel->is_visible_in_tree());
    }
  }
}

}  // namespace
