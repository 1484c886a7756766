// The HUD during play: the score's form per layout, the level row, the one effect countdown
// shown, the speed text and the autoplay row.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "i18n/format.hpp"
#include "tests/ui/ui_fixture.hpp"
#include "ui/widgets/image.hpp"

namespace {

using vc_ui_test::UiGame;

// A game in play in the given layout.
struct PlayingGame {
  // The checks in here are EXPECT, not ASSERT: googletest's fatal assertions return from the
  // function, which a constructor cannot do. A failed press is therefore reported and the test
  // body still runs.
  explicit PlayingGame(LayoutMode mode) {
    g.main.layout_mode_override = static_cast<int>(mode);
    // The override must be set by now, and the layout applied before Play is pressed, so that the
    // round starts in the wanted layout.
    g.main._apply_layout();
    EXPECT_TRUE(g.press("menu_play"));
  }
  UiGame g;
  // Bound to the game above, so it has to stay declared after it: members are initialised in the
  // order of their declaration.
  Main& m = g.main;
};

// The path the HUD is expected to give an icon: "effect" becomes "assets/icons/icon_effect.png".
std::string icon_asset(const std::string& name) {
  return "assets/icons/icon_" + name + ".png";
}

class HudLayoutTest : public ::testing::TestWithParam<LayoutMode> {};

TEST_P(HudLayoutTest, ScoreTakesTheFormOfTheLayout) {
  PlayingGame p(GetParam());
  // The score is written straight into the round, so the label has to be refreshed by hand before
  // it is read.
  p.m.mutable_round().score = 37;
  p.m._update_score_label();
  const std::string expected =
      GetParam() == LayoutMode::DESKTOP ? tr_format(p.g.text("hud_score"), 37) : std::to_string(37);
  EXPECT_EQ(p.m.score_label->text(), expected);
}

TEST_P(HudLayoutTest, SpeedTextTakesTheFormOfTheLayout) {
  PlayingGame p(GetParam());
  p.m._update_speed_label();
  const char* key = GetParam() == LayoutMode::DESKTOP ? "speed_label_full" : "speed_label";
  // One cell per period of the move timer, taken from the running round so that no starting speed
  // is fixed here; half the period would double the expected number.
  const double mps = CELL_SIZE_METERS / p.m.mutable_round().move_timer.period();
  EXPECT_EQ(p.m.speed_label->text(), tr_format(p.g.text(key), mps));
  EXPECT_TRUE(p.m.speed_label->is_visible_in_tree());
}

// Both effects run at once with different periods, 4 and 7 seconds, so the number in the text also
// tells whose timer is shown. The test steps no time, so each countdown still stands at its full
// period.
TEST_P(HudLayoutTest, GhostModeHidesTheBoostCountdownUntilItEnds) {
  PlayingGame p(GetParam());
  Main& m = p.m;
  m.mutable_round().phase_mode_active = true;
  m.mutable_round().phase_mode_timer.set_period(4.0);
  m.mutable_round().start_timer(m.mutable_round().phase_mode_timer);
  m.mutable_round().speed_boost_active = true;
  m.mutable_round().speed_boost_timer.set_period(7.0);
  m.mutable_round().start_timer(m.mutable_round().speed_boost_timer);
  m._update_score_label();
  p.g.layout();
  EXPECT_EQ(m.effect_status_label->text(), tr_format(p.g.text("effect_ghost"), 4));
  EXPECT_EQ(m.effect_status_icon->asset(), icon_asset("rainbow_ghost"));
  EXPECT_TRUE(m.effect_status_label->is_visible_in_tree());
  EXPECT_TRUE(m.effect_status_icon->is_visible_in_tree());

  // Only the flag is cleared and the ghost timer is left as it was: the flag decides which effect
  // is shown.
  m.mutable_round().phase_mode_active = false;
  m._update_score_label();
  p.g.layout();
  EXPECT_EQ(m.effect_status_label->text(), tr_format(p.g.text("effect_boost"), 7));
  EXPECT_EQ(m.effect_status_icon->asset(), icon_asset("green_circle_2"));
  EXPECT_TRUE(m.effect_status_label->is_visible_in_tree());

  m.mutable_round().speed_boost_active = false;
  m._update_score_label();
  EXPECT_FALSE(m.effect_status_label->is_visible_in_tree());
  EXPECT_FALSE(m.effect_status_icon->is_visible_in_tree());
}

INSTANTIATE_TEST_SUITE_P(HudLayouts, HudLayoutTest,
                         ::testing::Values(LayoutMode::PORTRAIT, LayoutMode::DESKTOP),
                         [](const ::testing::TestParamInfo<LayoutMode>& info) {
                           // Becomes part of the test's name, where googletest accepts only
                           // letters, digits and underscores, and no two alike.
                           return std::string(layout_mode_name(info.param));
                         });

TEST(HudTest, PortraitLevelRowShowsOnlyWithLevels) {
  for (const bool levels : {false, true}) {
    SCOPED_TRACE(levels ? "levels on" : "levels off");
    UiGame g;
    // Set before Play, so that the round starts with the option in place.
    g.main.options.levels_enabled = levels;
    ASSERT_TRUE(g.press("menu_play"));
    // No override is set here; the row is checked in the layout the fixture starts with, which has
    // to be portrait.
    ASSERT_EQ(g.main.layout_mode, LayoutMode::PORTRAIT);
    g.main.mutable_round().current_level = 3;
    g.main._update_score_label();
    EXPECT_EQ(g.main.level_row->is_visible_in_tree(), levels);
    if (levels) {
      EXPECT_EQ(g.main.level_label->text(), tr_format(g.text("level_number"), 3));
    }
  }
}

struct CountdownCase {
  double left;
  int shown;
};

// Googletest finds this by the argument's type, so it must stay in the same namespace as the
// struct; without it a failing case would be printed as raw bytes.
void PrintTo(const CountdownCase& c, std::ostream* os) {
  *os << c.left << " s left";
}

class HudCountdownTest : public ::testing::TestWithParam<CountdownCase> {};

// 9.2 must show 10 and 0.2 must show 1, which rules out rounding to the nearest. 2.999 giving 3
// rules out cutting off the fraction, and 3.0 giving 3 rules out always adding one.
TEST_P(HudCountdownTest, SecondsLeftAreTakenUpward) {
  PlayingGame p(LayoutMode::PORTRAIT);
  p.m.mutable_round().phase_mode_active = true;
  p.m.mutable_round().phase_mode_timer.set_period(GetParam().left);
  p.m.mutable_round().start_timer(p.m.mutable_round().phase_mode_timer);
  p.m._update_score_label();
  EXPECT_EQ(p.m.effect_status_label->text(), tr_format(p.g.text("effect_ghost"), GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(HudTimeLeft, HudCountdownTest,
                         ::testing::Values(CountdownCase{9.2, 10}, CountdownCase{0.2, 1},
                                           CountdownCase{3.0, 3}, CountdownCase{2.999, 3}));

TEST(HudTest, AutoplayRowShowsOnlyInPlayWithAutoplay) {
  struct Case {
    const char* name;
    std::vector<std::string> presses;
    // Starts autoplay and ends that round before the presses above are made; with no presses the
    // game-over panel itself is looked at.
    bool die_first_in_autoplay;
    bool shown;
  };
  const Case cases[] = {
      {"play", {"menu_play"}, false, false},
      {"autoplay", {"menu_autoplay"}, false, true},
      {"autoplay game over", {}, true, true},
      {"scores from an autoplay game over", {"gameover_scores"}, true, false},
      {"menu from an autoplay game over", {"gameover_menu"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiGame g;
    if (c.die_first_in_autoplay) {
      ASSERT_TRUE(g.press("menu_autoplay"));
      g.main._end_game("wall");
    }
    for (const std::string& id : c.presses) ASSERT_TRUE(g.press(id));
    g.layout();
    EXPECT_EQ(g.main.autoplay_row->is_visible_in_tree(), c.shown);
  }
}

// The metrics of a canvas that loads each image it is asked about, noting which.
struct LoadingMetrics : HeadlessMetrics {
  explicit LoadingMetrics(const Platform& platform) : HeadlessMetrics(platform) {}
  // Notes the path, then answers as the base does, so the layout comes out the same as without the
  // recording.
  bool image_size(const std::string& asset, double& w, double& h) override {
    asked.push_back(asset);
    return HeadlessMetrics::image_size(asset, w, h);
  }
  std::vector<std::string> asked;
};

// The effect icons are loaded with the round's first layout, not when an effect first shows in
// the middle of it, and their paths fit the storage the HUD keeps for them.
TEST(HudTest, TheEffectIconsLoadWhenARoundStarts) {
  PlayingGame p(LayoutMode::PORTRAIT);
  LoadingMetrics metrics(p.g.platform);
  // A second round, so that its first layout is the one made with the recording metrics.
  p.m._start_new_game();
  p.m.layout_ui(metrics);
  auto asked_for = [&](const char* name) {
    return std::count(metrics.asked.begin(), metrics.asked.end(), icon_asset(name));
  };
  // Exactly one: none would mean the icon is left for later, two that it is asked for again within
  // the same layout.
  for (const char* name : {"rainbow_ghost", "green_circle_2", "effect"}) {
    EXPECT_EQ(asked_for(name), 1) << name;
  }
  metrics.asked.clear();
  p.m.layout_ui(metrics);  // a later layout of the same round loads them no more
  for (const char* name : {"rainbow_ghost", "green_circle_2", "effect"}) {
    EXPECT_EQ(asked_for(name), 0) << name;
  }
  // The longest of the three paths, 36 characters against 35 for the ghost's, so room for it is
  // room for each of them.
  EXPECT_GE(p.m.effect_status_icon->asset().capacity(), icon_asset("green_circle_2").size());
}

}  // namespace
