// The options screen's rows: the step rows at and beyond their limits, the switches, the assisted
// switch's effect on the movement interval, the two-step score reset, and the screen's fit in its
// block in every language.
#include <gtest/gtest.h>

#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "i18n/i18n.hpp"
#include "tests/settings/settings_fixture.hpp"
#include "ui/widgets/scroll_area.hpp"

namespace {

using vc_settings_test::SettingsGame;
using OptionsTest = vc_settings_test::SettingsTest;

// Names the row a step case works on; row_key, file_key and value_of turn it into the widget id,
// the key in the options file and the field in memory.
enum class Value { FOOD, SPEED, VOLUME };

struct StepCase {
  const char* name;
  std::string file;     // the options file the game starts with
  Value value;          // the row pressed
  std::string presses;  // '-' and '+' in order
  double expected;      // the value afterwards
  FormatArg shown;      // the row's argument afterwards
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name;
}

// The id is also the translation key of the row's text; the step buttons add :plus or :minus to
// it.
const char* row_key(Value v) {
  switch (v) {
    case Value::FOOD:
      return "options_food_count";
    case Value::SPEED:
      return "options_max_speed";
    case Value::VOLUME:
      return "options_music_volume";
  }
  return "";
}

const char* file_key(Value v) {
  switch (v) {
    case Value::FOOD:
      return "food_count";
    case Value::SPEED:
      return "max_speed_mps";
    case Value::VOLUME:
      return "music_volume";
  }
  return "";
}

double value_of(const Main& m, Value v) {
  switch (v) {
    case Value::FOOD:
      return m.options.food_count;
    case Value::SPEED:
      return m.options.max_speed_mps;
    case Value::VOLUME:
      return m.options.music_volume;
  }
  return 0;
}

class OptionsStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(OptionsStepTest, PressesStepWithinTheLimits) {
  const StepCase& c = GetParam();
  vc_test::TempDir dir;
  SettingsGame g(dir.path(), c.file);
  ASSERT_TRUE(g.press("menu_options"));
  const std::string key = row_key(c.value);
  for (char p : c.presses) ASSERT_TRUE(g.press(key + (p == '+' ? ":plus" : ":minus")));

  // Exactly the decimal value: no binary noise piles up over the steps.
  EXPECT_EQ(value_of(g.main, c.value), c.expected);
  EXPECT_EQ(g.text(key), tr_vformat(g.main.t(key), std::vector<FormatArg>{c.shown}));
  // Only a press is expected to save, so the row without presses checks loading and display alone.
  // The -1.0 below lies outside the expected values and makes a missing key fail.
  if (!c.presses.empty()) {
    EXPECT_EQ(g.stored().value(file_key(c.value), -1.0), c.expected);
  }
}

// From the defaults of 3 fruits, 7.0 m/s and 0.8, the steps are 1, 0.5 and 0.1. Sixteen presses
// take the speed from 7.0 to 15.0 and the seventeenth stays there; 14.8 + 0.5 is cut to 15.0. A
// count of 20 drops to 8 on plus but goes to 19 on minus, since minus does not apply the upper
// limit. 0.125 is exact in binary, so 12.5 % is a true tie: rounding to even would show 12, where
// 13 is expected.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionsStepTest,
    ::testing::Values(
        StepCase{"food_20_plus", R"({"food_count": 20})", Value::FOOD, "+", 8, 8},
        StepCase{"food_20_minus", R"({"food_count": 20})", Value::FOOD, "-", 19, 19},
        StepCase{"food_0_minus", R"({"food_count": 0})", Value::FOOD, "-", 1, 1},
        StepCase{"food_0_plus", R"({"food_count": 0})", Value::FOOD, "+", 1, 1},
        StepCase{"food_huge_plus", R"({"food_count": 1e30})", Value::FOOD, "+", 8, 8},
        StepCase{"food_most_negative_minus", R"({"food_count": -1e30})", Value::FOOD, "-", 1, 1},
        StepCase{"food_stays_at_8", "{}", Value::FOOD, "++++++++", 8, 8},
        StepCase{"food_stays_at_1", "{}", Value::FOOD, "---", 1, 1},
        StepCase{"speed_off_grid_plus", R"({"max_speed_mps": 7.3})", Value::SPEED, "+", 7.8, 7.8},
        StepCase{"speed_off_grid_minus", R"({"max_speed_mps": 7.3})", Value::SPEED, "-", 6.8, 6.8},
        StepCase{"speed_up_to_the_top", "{}", Value::SPEED, std::string(17, '+'), 15.0, 15.0},
        StepCase{"speed_down_to_the_bottom", "{}", Value::SPEED, "--------", 3.5, 3.5},
        StepCase{"speed_near_the_top", R"({"max_speed_mps": 14.8})", Value::SPEED, "+", 15.0, 15.0},
        StepCase{"speed_there_and_back", "{}", Value::SPEED, "+++++---", 8.0, 8.0},
        StepCase{"volume_up_twice", "{}", Value::VOLUME, "++", 1.0, 100},
        StepCase{"volume_stays_at_100", "{}", Value::VOLUME, "++++", 1.0, 100},
        StepCase{"volume_down_eight_times", "{}", Value::VOLUME, "--------", 0.0, 0},
        StepCase{"volume_stays_at_0", "{}", Value::VOLUME, "----------", 0.0, 0},
        StepCase{"volume_down_and_up", "{}", Value::VOLUME, "---+", 0.6, 60},
        StepCase{"volume_half_shown_away_from_zero", R"({"music_volume": 0.125})", Value::VOLUME,
                 "", 0.125, 13}),
    [](const auto& info) { return std::string(info.param.name); });

// The switch rows with their fields.
struct Switch {
  const char* key;
  bool OptionsStore::*field;
};
// A switch left out of this table is skipped by the flip test and stays as it is in the fit test.
const Switch SWITCHES[] = {
    {"options_sound", &OptionsStore::sound_enabled},
    {"options_assisted", &OptionsStore::assisted_gameplay_enabled},
    {"options_power_fruits", &OptionsStore::power_fruits_enabled},
    {"options_wide_fruit", &OptionsStore::wide_fruit_enabled},
    {"options_rotten_fruits", &OptionsStore::rotten_fruits_enabled},
    {"options_mouse_hunt", &OptionsStore::mouse_hunt_enabled},
    {"options_levels", &OptionsStore::levels_enabled},
    {"options_autoplay_continuous", &OptionsStore::autoplay_auto_restart_enabled}};

TEST_F(OptionsTest, SwitchesFlipOnlyTheirOwnValue) {
  ASSERT_TRUE(g.press("menu_options"));
  for (const Switch& s : SWITCHES) {
    SCOPED_TRACE(s.key);
    const bool before = m.options.*s.field;
    // Taken before the presses and including the switch itself: two presses bring it back to its
    // first value, so the whole list must match again at the end.
    std::vector<bool> others;
    for (const Switch& o : SWITCHES) others.push_back(m.options.*o.field);
    for (bool expected : {!before, before}) {
      ASSERT_TRUE(g.press(s.key));
      EXPECT_EQ(m.options.*s.field, expected);
      EXPECT_EQ(g.text(s.key), tr_format(m.t(s.key), m.t(expected ? "word_on" : "word_off")));
    }
    for (std::size_t i = 0; i < std::size(SWITCHES); ++i) {
      EXPECT_EQ(m.options.*SWITCHES[i].field, others[i]) << SWITCHES[i].key;
    }
  }
}

TEST_F(OptionsTest, AssistedSwitchRecomputesTheIntervalAtOnce) {
  // A snake with its head against the right wall: assisted play slows it down there.
  m.mutable_round().snake = {{GRID_W - 1, 15}, {GRID_W - 2, 15}, {GRID_W - 3, 15}};
  m.mutable_round().direction = DIR_RIGHT;
  // The snake and its direction were set by hand, so the interval has to be recomputed before it
  // can be read as the assisted one.
  m.run_rule(&Round::_apply_effective_speed);
  const double assisted_interval = m.mutable_round().move_timer.period();
  // base_speed is an interval, so greater means slower. Without a real slowdown here, the two
  // comparisons after the presses could not tell assisted play from plain play.
  ASSERT_GT(assisted_interval, m.mutable_round().base_speed);
  ASSERT_TRUE(g.press("menu_options"));
  ASSERT_TRUE(g.press("options_assisted"));
  EXPECT_EQ(m.mutable_round().move_timer.period(), m.mutable_round().base_speed);
  ASSERT_TRUE(g.press("options_assisted"));
  EXPECT_EQ(m.mutable_round().move_timer.period(), assisted_interval);
}

// A score store with a classic entry, a best autoplay score and a level record.
class OptionsResetTest : public vc_settings_test::SettingsTest {
 protected:
  // Fills the store in memory before the screen opens. A failed press here is fatal in SetUp, and
  // GoogleTest then skips the test body, so no reset test runs on the wrong screen.
  void SetUp() override {
    m.score_store.all_scores = nlohmann::json::array(
        {{{"name", "Ana"}, {"score", 42}, {"time", vc_test::UNIX_TIME_AT_ZERO}, {"auto", false}}});
    m.score_store.best_autoplay_score = 77;
    m.score_store.level_scores = nlohmann::json::array(
        {{{"name", "Bo"}, {"level", 3}, {"score", 90}, {"time", vc_test::UNIX_TIME_AT_ZERO}}});
    levels_before = m.score_store.level_scores;
    ASSERT_TRUE(g.press("menu_options"));
  }

  // Checks the flag and the timer as well as what the player sees, so a row that looks disarmed
  // while the flag is still set fails.
  void expect_disarmed() {
    EXPECT_FALSE(m.reset_scores_armed);
    EXPECT_FALSE(m.reset_scores_arm_timer.running());
    EXPECT_EQ(g.text("options_reset_scores"), m.t("options_reset_scores"));
    EXPECT_EQ(g.icon("options_reset_scores"), m._icon("trash"));
  }

  void expect_armed() {
    EXPECT_TRUE(m.reset_scores_armed);
    EXPECT_EQ(g.text("options_reset_scores"), m.t("confirm_tap_again"));
    EXPECT_EQ(g.icon("options_reset_scores"), m._icon("warning"));
  }

  void expect_scores_kept() {
    EXPECT_EQ(m.score_store.all_scores.size(), 1u);
    EXPECT_EQ(m.score_store.best_autoplay_score, 77);
    EXPECT_EQ(m.score_store.level_scores, levels_before);
  }

  // The level records as seeded; a reset must leave them alone, so the kept and the deleted case
  // both compare with this copy.
  nlohmann::json levels_before;
};

TEST_F(OptionsResetTest, OnePressArmsForThreeSecondsAndDeletesNothing) {
  expect_disarmed();
  ASSERT_TRUE(g.press("options_reset_scores"));
  expect_armed();
  // The two advances stop 0.05 s before the end of the window and 0.05 s after it, which pins its
  // length from both sides.
  g.advance(RESET_SCORES_CONFIRM_WINDOW - 0.05);
  expect_armed();
  g.advance(0.1);
  expect_disarmed();
  expect_scores_kept();
}

TEST_F(OptionsResetTest, SecondPressInsideTheWindowResetsTheStore) {
  ASSERT_TRUE(g.press("options_reset_scores"));
  g.advance(RESET_SCORES_CONFIRM_WINDOW - 0.1);
  ASSERT_TRUE(g.press("options_reset_scores"));
  expect_disarmed();
  EXPECT_TRUE(m.score_store.all_scores.empty());
  EXPECT_EQ(m.score_store.best_autoplay_score, 0);
  EXPECT_EQ(m.score_store.level_scores, levels_before);
}

TEST_F(OptionsResetTest, LeavingWhileArmedShowsItDisarmedOnReturn) {
  ASSERT_TRUE(g.press("options_reset_scores"));
  ASSERT_TRUE(g.press("btn_back"));
  ASSERT_EQ(m.app_state, AppState::MENU);
  ASSERT_TRUE(g.press("menu_options"));
  // The test does not advance the clock after arming, so it is leaving for the menu that disarms
  // the row, not the end of the window.
  expect_disarmed();
  // A first press after coming back only arms again.
  ASSERT_TRUE(g.press("options_reset_scores"));
  expect_armed();
  expect_scores_kept();
}

TEST_F(OptionsResetTest, ComingBackFromTheDeveloperScreenKeepsItArmed) {
  ASSERT_TRUE(g.press("options_reset_scores"));
  ASSERT_TRUE(g.press("options_title", 3));
  ASSERT_EQ(m.app_state, AppState::DEBUG);
  ASSERT_TRUE(g.press("btn_back"));
  ASSERT_EQ(m.app_state, AppState::OPTIONS);
  expect_armed();
  g.advance(RESET_SCORES_CONFIRM_WINDOW);
  expect_disarmed();
  expect_scores_kept();
}

// Every widget of a screen's content column lies inside the column's declared block.
void expect_inside_block(Widget* column, double block_w, double block_h) {
  // A fatal assertion in a helper returns from the helper only; that is enough to keep the lines
  // below from reading through a null column.
  ASSERT_NE(column, nullptr);
  const Rect block = column->rect;
  EXPECT_LE(block.w, block_w);
  EXPECT_LE(block.h, block_h);
  // A lambda cannot name itself inside its own initialiser, so the walk receives itself as self
  // for the recursion.
  const auto check = [&](const auto& self, Widget* w) -> void {
    // A hidden widget ends the walk for its whole subtree, so its children are not measured.
    if (!w->visible) return;
    EXPECT_GE(w->rect.x, block.x - 0.01) << w->id << " " << w->type_name();
    // The edge is the declared block's, not that of the column's own rect, and 0.01 absorbs
    // rounding in the layout sums.
    EXPECT_LE(w->rect.x + w->rect.w, block.x + block_w + 0.01) << w->id << " " << w->type_name();
    EXPECT_GE(w->rect.y, block.y - 0.01) << w->id << " " << w->type_name();
    EXPECT_LE(w->rect.y + w->rect.h, block.y + block_h + 0.01) << w->id << " " << w->type_name();
    for (auto& child : w->children) self(self, child.get());
  };
  check(check, column);
}

class OptionsFitTest : public ::testing::TestWithParam<std::string_view> {};

TEST_P(OptionsFitTest, OptionsAndDeveloperScreensFitTheirBlocks) {
  vc_test::TempDir dir;
  SettingsGame g(dir.path(), nlohmann::json{{"locale", std::string(GetParam())}}.dump());
  // Without this, a locale that failed to load would be measured in the default language and could
  // pass.
  ASSERT_EQ(g.main.i18n.locale, GetParam());
  ASSERT_TRUE(g.press("menu_options"));
  // The longest texts: every switch off, the reset armed.
  for (const Switch& s : SWITCHES) {
    if (g.main.options.*s.field) {
      ASSERT_TRUE(g.press(s.key));
    }
  }
  ASSERT_TRUE(g.press("options_reset_scores"));
  expect_inside_block(g.main.options_column, 600, 1106);
  auto* list = dynamic_cast<ScrollArea*>(g.shown("options_scroll"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->max_offset(), 0) << "the twelve rows fit without scrolling";

  ASSERT_TRUE(g.press("options_title", 3));
  // The button's text differs per state: three passes measure automatic, forced desktop and forced
  // portrait, and the last press returns to automatic.
  for (int i = 0; i < 3; ++i) {
    expect_inside_block(g.main.debug_column, 600, 738);
    ASSERT_TRUE(g.press("debug_layout"));
  }
}

INSTANTIATE_TEST_SUITE_P(Options, OptionsFitTest, ::testing::ValuesIn(I18n::LOCALES),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
