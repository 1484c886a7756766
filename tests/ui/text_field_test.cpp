// The field that has the keyboard as the platform sees it: the edits that carry a text input
// element's state into a real field, and the game telling its platform where the field is.
#include "core/text_field.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/utf8.hpp"
#include "platform/headless_metrics.hpp"
#include "tests/ui/ui_fixture.hpp"
#include "ui/widgets/focused_field.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/text_edit.hpp"
#include "ui/widgets/ui_root.hpp"

// Failures show a field state readably (found by the type's namespace).
static void PrintTo(const TextFieldState& s, std::ostream* os) {
  *os << "{\"" << s.text << "\" caret " << s.cursor << (s.all_selected ? " all selected" : "")
      << " composing \"" << s.composition << "\"}";
}

namespace {

using vc_ui_test::pointer_event;

// The caret counts code points, not bytes: S("Zoé", 3) stands at the end of a text that is four
// bytes long.
TextFieldState S(const char* text, std::size_t cursor, bool all_selected = false,
                 const char* composition = "") {
  return {text, cursor, all_selected, composition};
}

// Both suites below share this type. The name becomes the end of the test's name, so it has to be
// letters and digits only and unique within its suite.
struct EditCase {
  const char* name;
  TextFieldState from, to;
};

// A focused field of each kind in a root of its own, put into a given state as typing would.
class FieldEdits : public ::testing::TestWithParam<EditCase> {
 protected:
  // Focus is gained by a touch, as a player would do it: the field covers 40..640 by 40..120, so a
  // press at (60, 60) lands on it. The layout comes first, because the touch is matched against
  // laid-out rectangles.
  template <class Field>
  Field* focused_field() {
    root.set_size(720, 1280);
    Field* f = root.layer().add<Field>();
    f->set_pos(40, 40);
    f->set_min_size({600, 80});
    root.layout_if_needed(metrics);
    root.dispatch(pointer_event(InputType::TOUCH_PRESS, 60, 60));
    root.dispatch(pointer_event(InputType::TOUCH_RELEASE, 60, 60));
    EXPECT_EQ(root.focused(), f);
    return f;
  }
  void send(const InputEvent& ev) { EXPECT_TRUE(root.dispatch(ev)) << "the field left an event"; }
  // Walks the caret back from the end of the text, so it must run right after set_text. For
  // S("Ana", 1) it sends LEFT twice, 3 to 1; a caret already at the end sends nothing. Selection
  // and composition are left to the caller.
  void put(const TextFieldState& s) {
    InputEvent ev;
    ev.type = InputType::KEY_PRESS;
    ev.key = Key::LEFT;
    for (std::size_t i = s.cursor; i < utf8_length(s.text); ++i) send(ev);
  }
  // With no field focused this records a failure and returns an empty state, so the caller's
  // comparison fails too instead of reading an empty optional.
  TextFieldState shown() {
    root.layout_if_needed(metrics);
    const auto view = focused_field_view(root);
    EXPECT_TRUE(view.has_value());
    return view ? view->state : TextFieldState{};
  }
  // The edits are sent one by one in the order given, and send expects the field to take each of
  // them.
  void apply(const TextFieldState& from, const TextFieldState& to, bool moves_cursor) {
    for (const InputEvent& ev : text_field_edits(from, to, moves_cursor)) send(ev);
  }

  UiRoot root;
  HeadlessMetrics metrics;
};

TEST_P(FieldEdits, TakeALineFieldFromOneStateToTheOther) {
  const EditCase& c = GetParam();
  LineEdit* f = focused_field<LineEdit>();
  f->set_text(c.from.text);
  put(c.from);
  // Selecting comes after the caret is placed, since a caret key would end the selection.
  if (c.from.all_selected) f->select_all();
  if (!c.from.composition.empty()) {
    InputEvent ev;
    ev.type = InputType::TEXT_EDITING;
    ev.text = c.from.composition;
    send(ev);
  }
  // The edits are computed from c.from, so the test stops here if the field did not really reach
  // that state.
  ASSERT_EQ(shown(), c.from);
  apply(c.from, c.to, true);
  EXPECT_EQ(shown(), c.to);
}

// "aaa" to "aaaa" can be read as an insertion at several places, and only the caret tells which.
// In WordTakenBackIntoAComposition the committed 本 has to go and ほん has to appear as composition,
// leaving the caret at 1.
INSTANTIATE_TEST_SUITE_P(
    LineField, FieldEdits,
    ::testing::Values(EditCase{"TypedAtTheEnd", S("Ann", 3), S("Anna", 4)},
                      EditCase{"TypedInTheMiddle", S("Ana", 1), S("Anna", 2)},
                      EditCase{"RepeatedLetterAdded", S("aaa", 3), S("aaaa", 4)},
                      EditCase{"DeletedInTheMiddle", S("Anna", 2), S("Ana", 1)},
                      EditCase{"AccentedLetterReplaced", S("éé", 2), S("eé", 1)},
                      EditCase{"SelectionTypedOver", S("Zoé", 3, true), S("M", 1)},
                      EditCase{"SelectionDeleted", S("Zoé", 3, true), S("", 0)},
                      EditCase{"AllSelected", S("Zoé", 1), S("Zoé", 3, true)},
                      EditCase{"CaretMoved", S("Zoé", 3), S("Zoé", 1)},
                      EditCase{"SelectionLeftAtTheStart", S("Zoé", 3, true), S("Zoé", 0)},
                      EditCase{"SelectionLeftAtTheEnd", S("Zoé", 3, true), S("Zoé", 3)},
                      EditCase{"CompositionStarted", S("Ab", 2), S("Ab", 2, false, "か")},
                      EditCase{"CompositionCommitted", S("Ab", 2, false, "かな"), S("Abかな", 4)},
                      // An input method takes back the word before the caret to compose it again.
                      EditCase{"WordTakenBackIntoAComposition", S("日本", 2),
                               S("日", 1, false, "ほん")},
                      EditCase{"CompositionInTheMiddle", S("AB", 1), S("AB", 1, false, "x")}),
    [](const auto& info) { return std::string(info.param.name); });

// Adds nothing to its base, but a parameterized suite belongs to its fixture class: with a class
// of its own, these cases run only against TextEdit and the line field's only against LineEdit.
class EndFieldEdits : public FieldEdits {};

TEST_P(EndFieldEdits, TakeAFieldThatTypesAtItsEndFromOneTextToTheOther) {
  const EditCase& c = GetParam();
  TextEdit* f = focused_field<TextEdit>();
  f->set_text(c.from.text);
  if (!c.from.composition.empty()) {
    InputEvent ev;
    ev.type = InputType::TEXT_EDITING;
    ev.text = c.from.composition;
    send(ev);
  }
  apply(c.from, c.to, false);
  // Only the text and the composition are compared; the caret numbers in these cases are not
  // checked on the field.
  const TextFieldState s = shown();
  EXPECT_EQ(s.text, c.to.text);
  EXPECT_EQ(s.composition, c.to.composition);
}

// In ChangedInTheMiddle the X is five characters from the end, where this field types, and no
// caret move may be used to reach it. LineBreakKept counts the break as one character, so its text
// is three long.
INSTANTIATE_TEST_SUITE_P(
    EndField, EndFieldEdits,
    ::testing::Values(EditCase{"Pasted", S("", 0), S("VCTRACK1:abc", 12)},
                      EditCase{"ChangedInTheMiddle", S("VCXRACK", 7), S("VCTRACK", 7)},
                      EditCase{"LineBreakKept", S("ab", 2), S("a\nb", 3)},
                      EditCase{"Composed", S("ab", 2, false, "か"), S("abか", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// The game tells its platform which field has the keyboard after every layout, and that none has
// it once the screen changes.
class FocusedFieldReport : public vc_ui_test::UiTest {};

TEST_F(FocusedFieldReport, FollowsTheCodeFieldAndTheNameFieldOntoAndOffTheirScreens) {
  EXPECT_FALSE(g.platform.text_field);
  m._on_import_track_pressed();
  // The report is refreshed by the layout, so each step below lays out before it looks at the
  // platform.
  g.layout();
  ASSERT_TRUE(g.platform.text_field);
  const Widget* code = g.shown("track_code_field");
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(g.platform.text_field->x, code->rect.x);
  EXPECT_EQ(g.platform.text_field->y, code->rect.y);
  EXPECT_EQ(g.platform.text_field->w, code->rect.w);
  EXPECT_TRUE(g.platform.text_field->multi_line);
  InputEvent typed;
  typed.type = InputType::TEXT_INPUT;
  typed.text = "VCTRACK1:";
  m.handle_input(typed);
  g.layout();
  EXPECT_EQ(g.platform.text_field->state.text, "VCTRACK1:");
  m._on_track_import_back_pressed();
  g.layout();
  EXPECT_FALSE(g.platform.text_field);

  // The remembered name and the score are set before the game ends: the prompt then opens with
  // that name filled in and all selected, which is the S("Zoé", 3, true) expected below.
  m.options.last_player_name = "Zoé";
  m._on_start_game_pressed();
  m.mutable_round().score = 4;
  m._end_game("wall");
  g.layout();
  ASSERT_TRUE(m.name_entry_panel_visible);
  ASSERT_TRUE(g.platform.text_field);
  EXPECT_FALSE(g.platform.text_field->multi_line);
  EXPECT_EQ(g.platform.text_field->state, S("Zoé", 3, true));
  EXPECT_EQ(g.platform.text_field->y, g.shown("name_field")->rect.y);
  m._on_skip_name_pressed();
  g.layout();
  EXPECT_FALSE(g.platform.text_field);
}

}  // namespace
