// The developer screen: opening it by three quick taps on the options title, the forced layout
// cycle and its lifetime, and what a test game started there changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/settings/settings_fixture.hpp"

namespace {

using vc_settings_test::SettingsGame;
using DebugScreenTest = vc_settings_test::SettingsTest;

// The test advances the clock by one delay, taps once and repeats, so delays holds one entry per
// tap and begins with 0.
struct TapCase {
  const char* name;
  std::vector<double> delays;  // seconds before each tap
  std::size_t opens_at;        // the tap (counted from 1) that opens the developer screen
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failure messages; without it a parameter struct is dumped as raw bytes.
void PrintTo(const TapCase& c, std::ostream* os) {
  *os << c.name;
}

class DebugTapTest : public ::testing::TestWithParam<TapCase> {};

TEST_P(DebugTapTest, ThreeTapsEachInsideTheWindowOpenTheScreen) {
  const TapCase& c = GetParam();
  vc_test::TempDir dir;
  SettingsGame g(dir.path());
  Main& m = g.main;
  ASSERT_TRUE(g.press("menu_options"));
  for (std::size_t i = 0; i < c.delays.size(); ++i) {
    g.advance(c.delays[i]);
    ASSERT_TRUE(g.press("options_title")) << "tap " << i + 1;
    // Checked after every tap, so a screen that opens too early fails as surely as one that never
    // opens. With opens_at 3, i = 2 is the first index expected to show DEBUG.
    const bool open = i + 1 == c.opens_at;
    ASSERT_EQ(m.app_state, open ? AppState::DEBUG : AppState::OPTIONS) << "tap " << i + 1;
  }
  // Catches a row whose opens_at lies beyond its taps: the loop would then expect OPTIONS
  // throughout and pass without the screen ever opening.
  EXPECT_EQ(m.app_state, AppState::DEBUG);
  // The count starts again: back on the options screen, two taps are not enough.
  EXPECT_EQ(m.options_title_tap_count, 0);
  EXPECT_FALSE(m.options_title_tap_reset_timer.running());
  ASSERT_TRUE(g.press("btn_back"));
  ASSERT_TRUE(g.press("options_title", 2));
  EXPECT_EQ(m.app_state, AppState::OPTIONS);
}

// The pause is measured from the previous tap, not the first: 1.55 + 1.55 puts the third tap 3.1 s
// after the first and still opens the screen, while 1.0 + 2.0 puts it at 3.0 s and does not. A tap
// after too long a pause counts as the first of a new run, so in pause_before_the_third taps 3, 4
// and 5 open the screen, and in pause_before_the_second taps 2, 3 and 4.
INSTANTIATE_TEST_SUITE_P(
    Debug, DebugTapTest,
    ::testing::Values(TapCase{"one_second_apart", {0, 1.0, 1.0}, 3},
                      TapCase{"just_inside_the_window", {0, 1.55, 1.55}, 3},
                      TapCase{"pause_before_the_third", {0, 1.0, 2.0, 0.3, 0.3}, 5},
                      TapCase{"pause_before_the_second", {0, 2.0, 1.0, 1.0}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The layout button's text for a state word.
std::string layout_text(const Main& m, const char* state_key) {
  return tr_format(m.t("debug_layout_template"), m.t(state_key));
}

TEST_F(DebugScreenTest, LayoutButtonCyclesAndAppliesAtOnce) {
  ASSERT_TRUE(g.open_debug());
  // Automatic layout must start as portrait here, or the press to forced desktop would change
  // nothing that the next checks could see.
  ASSERT_EQ(m.layout_mode, LayoutMode::PORTRAIT);  // a tall window
  EXPECT_EQ(g.text("debug_layout"), layout_text(m, "layout_auto"));
  EXPECT_EQ(g.icon("debug_layout"), m._icon("restart"));

  ASSERT_TRUE(g.press("debug_layout"));
  EXPECT_EQ(g.text("debug_layout"), layout_text(m, "layout_forced_desktop"));
  EXPECT_EQ(m.layout_mode, LayoutMode::DESKTOP);
  EXPECT_EQ(m.board_offset_x, (m.window_w - BOARD_PIXEL_W) / 2.0);

  // Forced portrait holds in a wide window.
  ASSERT_TRUE(g.press("debug_layout"));
  EXPECT_EQ(g.text("debug_layout"), layout_text(m, "layout_forced_portrait"));
  m._on_window_resized(1400, 1300);
  EXPECT_EQ(m.layout_mode, LayoutMode::PORTRAIT);

  ASSERT_TRUE(g.press("debug_layout"));
  EXPECT_EQ(g.text("debug_layout"), layout_text(m, "layout_auto"));
  // The window is still 1400 by 1300 and no resize follows the press, so leaving the forced state
  // must work the layout out again for the current size.
  EXPECT_EQ(m.layout_mode, LayoutMode::DESKTOP);
}

TEST_F(DebugScreenTest, ForcedLayoutOutlivesTheScreenAndALanguageChange) {
  ASSERT_TRUE(g.open_debug());
  ASSERT_TRUE(g.press("debug_layout"));
  ASSERT_TRUE(g.press("btn_back"));
  ASSERT_EQ(m.app_state, AppState::OPTIONS);
  ASSERT_TRUE(g.press("btn_back"));
  ASSERT_EQ(m.app_state, AppState::MENU);
  // A tall window, for which automatic layout would pick portrait: DESKTOP here can only come from
  // the forced setting.
  m._on_window_resized(720, 1300);
  EXPECT_EQ(m.layout_mode, LayoutMode::DESKTOP);

  const std::string before = m.i18n.locale;
  ASSERT_TRUE(g.press("menu_language"));
  ASSERT_NE(m.i18n.locale, before);
  EXPECT_EQ(m.layout_mode, LayoutMode::DESKTOP);
  ASSERT_TRUE(g.open_debug());
  EXPECT_EQ(g.text("debug_layout"), layout_text(m, "layout_forced_desktop"));
}

TEST_F(DebugScreenTest, BackLeadsToTheOptionsScreen) {
  ASSERT_TRUE(g.open_debug());
  ASSERT_TRUE(g.press("btn_back"));
  EXPECT_EQ(m.app_state, AppState::OPTIONS);
  EXPECT_NE(g.shown("options_title"), nullptr);
}

// How a game is reached, and what its round reset set up.
struct StartCase {
  const char* name;
  std::string file;
  bool through_test_button;
  bool play_again_after_death;
  bool test_mode;
  int next_level_score;
  bool power_fruit_checks;
  // Compared only when the timer should run, so the 0 in the ordinary row is a filler.
  double power_fruit_check_period;
};

void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name;
}

class TestModeStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(TestModeStartTest, RoundResetFollowsTheMode) {
  const StartCase& c = GetParam();
  vc_test::TempDir dir;
  SettingsGame g(dir.path(), c.file);
  Main& m = g.main;
  if (c.through_test_button) {
    ASSERT_TRUE(g.open_debug());
    ASSERT_TRUE(g.press("debug_test_btn"));
  } else {
    ASSERT_TRUE(g.press("menu_play"));
  }
  if (c.play_again_after_death) {
    m._end_game("wall");
    ASSERT_TRUE(g.press("gameover_play_again"));
  }
  EXPECT_EQ(m.app_state, AppState::PLAYING);
  EXPECT_FALSE(m.mutable_round().game_over);
  EXPECT_FALSE(m.auto_play);
  EXPECT_EQ(m.debug_test_mode, c.test_mode);
  EXPECT_EQ(m.mutable_round().next_level_score, c.next_level_score);
  EXPECT_EQ(m.mutable_round().power_fruit_spawn_timer.running(), c.power_fruit_checks);
  if (c.power_fruit_checks) {
    EXPECT_EQ(m.mutable_round().power_fruit_spawn_timer.period(), c.power_fruit_check_period);
  }
}

// The first row has the power fruit option off, yet the checks run: a test game does not depend on
// it. The third row turns the option on so that the timer still runs after play again, where its
// period then shows the ordinary interval and not the debug one; the level step goes back in the
// same way.
INSTANTIATE_TEST_SUITE_P(
    TestMode, TestModeStartTest,
    ::testing::Values(
        StartCase{"test_game_with_every_option_off", "{}", true, false, true,
                  DEBUG_LEVEL_UP_SCORE_STEP, true, DEBUG_POWER_FRUIT_CHECK_INTERVAL},
        StartCase{"test_game_with_power_fruits", R"({"power_fruits_enabled": true})", true, false,
                  true, DEBUG_LEVEL_UP_SCORE_STEP, true, DEBUG_POWER_FRUIT_CHECK_INTERVAL},
        StartCase{"play_again_after_a_test_game", R"({"power_fruits_enabled": true})", true, true,
                  false, LEVEL_UP_SCORE_STEP, true, POWER_FRUIT_CHECK_INTERVAL},
        StartCase{"ordinary_game", "{}", false, false, false, LEVEL_UP_SCORE_STEP, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class TestModeRestartTest : public ::testing::TestWithParam<bool> {};

// The ordinary game is the control: it shows that the option and the wait do start a new round, so
// the test game staying over is due to its mode.
TEST_P(TestModeRestartTest, ContinuousAutoplayNeverRestartsATestGame) {
  const bool test_game = GetParam();
  vc_test::TempDir dir;
  SettingsGame g(dir.path(), R"({"autoplay_auto_restart_enabled": true})");
  Main& m = g.main;
  if (test_game) {
    ASSERT_TRUE(g.open_debug());
    ASSERT_TRUE(g.press("debug_test_btn"));
    m.auto_play = true;  // the pilot driving a test game
  } else {
    ASSERT_TRUE(g.press("menu_autoplay"));
  }
  m._end_game("wall");
  g.advance(AUTOPLAY_RESTART_DELAY + 0.05);
  EXPECT_EQ(m.mutable_round().game_over, test_game)
      << "a new game started by itself: " << !m.mutable_round().game_over;
  EXPECT_EQ(m.debug_test_mode, test_game);
}

INSTANTIATE_TEST_SUITE_P(TestMode, TestModeRestartTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "test" : "ordinary"; });

}  // namespace
