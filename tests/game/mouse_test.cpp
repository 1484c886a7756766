// The mouse hunt: arming and the spawn check, the start corner, the run for the burrow with its
// thefts, the escape and the catch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <ostream>
#include <vector>

#include "core/random.hpp"
#include "tests/game/game_fixture.hpp"
#include "tests/game/steered_random.hpp"

namespace {

using vc_test::classic_snake;
using vc_test::GameTest;

using vc_test::HALF_DRAW;
using vc_test::LAST_DRAW;
using vc_test::seed_with_first_draw;

// Common ground for the mouse suites. Tests set up a round with hunt(), put a mouse on the board
// by hand or through a spawn rule, run a single rule or advance the clock, and then read the
// round's state.
class MouseTest : public GameTest {
 protected:
  // A game with the option on, the snake in its start place, the movement timer stopped and no
  // mouse timer running.
  void hunt() {
    m.options.mouse_hunt_enabled = true;
    game.set_board(classic_snake(), DIR_RIGHT);
    // The snake's timer is stopped once the board is set, so a test that advances the clock sees
    // the mouse run past a snake that stays where it is.
    m.mutable_round().move_timer.stop();
    m.mutable_round().mouse_spawn_timer.stop();
  }

  // Puts a mouse on the board without going through the spawn rules, so mouse_appeared_this_level
  // is not set here and the burrow can be any cell, not just the opposite corner.
  void place_mouse(Cell at, Cell burrow) {
    m.mutable_round().mouse = MouseState{at};
    m.mutable_round().mouse_burrow = burrow;
    // Needed by the test that advances the clock, and it gives the later checks that an escape or
    // a catch stops this timer something to prove.
    m.mutable_round().start_timer(m.mutable_round().mouse_move_timer);
  }

  // The spawn timer armed `ago` seconds ago with a delay of 60 to 120 s.
  void expect_armed_for_a_minute_or_two(double ago = 0.0) {
    EXPECT_TRUE(m.mutable_round().mouse_spawn_timer.running());
    EXPECT_GE(m.mutable_round().mouse_spawn_timer.period(), 60.0);
    EXPECT_LE(m.mutable_round().mouse_spawn_timer.period(), 120.0);
    // The period alone would not show when the timer was armed. With `ago` at 0.09 and a period of
    // 75 s, 74.91 s must be left.
    EXPECT_NEAR(m.time_left(m.round().mouse_spawn_timer),
                m.mutable_round().mouse_spawn_timer.period() - ago, 1e-9);
  }
};

// ---- Arming and the spawn check -----------------------------------------------------------------

struct ArmCase {
  bool option;
  bool test_mode;
  bool armed;
  // Bounds of the delay in seconds, both ends included. They are not read when `armed` is false.
  double shortest, longest;
  friend void PrintTo(const ArmCase& c, std::ostream* os) {
    *os << "option " << c.option << ", test mode " << c.test_mode;
  }
};

class MouseArmTest : public MouseTest, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(MouseArmTest, Delay) {
  const ArmCase& c = GetParam();
  hunt();
  m.options.mouse_hunt_enabled = c.option;
  m.debug_test_mode = c.test_mode;
  // Start values beyond any expected delay, so the first draw replaces both.
  double low = 1e9, high = 0.0;
  for (int i = 0; i < 40; ++i) {
    // Stopped before each call, so that running() tells what this call did and not what an earlier
    // one left behind.
    m.mutable_round().mouse_spawn_timer.stop();
    m.run_rule(&Round::_arm_mouse_spawn_timer);
    ASSERT_EQ(m.mutable_round().mouse_spawn_timer.running(), c.armed);
    if (!c.armed) continue;
    EXPECT_DOUBLE_EQ(m.time_left(m.round().mouse_spawn_timer),
                     m.mutable_round().mouse_spawn_timer.period());
    low = std::min(low, m.mutable_round().mouse_spawn_timer.period());
    high = std::max(high, m.mutable_round().mouse_spawn_timer.period());
  }
  if (!c.armed) return;
  EXPECT_GE(low, c.shortest);
  EXPECT_LE(high, c.longest);
  // For 60 to 120 s the 40 draws must spread over at least 42 s, which a constant or narrow delay
  // would fail. In test mode both bounds are 0.05, so the required spread is 0.
  EXPECT_GE(high - low, (c.longest - c.shortest) * 0.7) << "drawn over the whole range";
}

INSTANTIATE_TEST_SUITE_P(Mouse, MouseArmTest,
                         ::testing::Values(ArmCase{false, false, false, 0, 0},
                                           ArmCase{true, false, true, 60.0, 120.0},
                                           ArmCase{false, true, true, 0.05, 0.05},
                                           ArmCase{true, true, true, 0.05, 0.05}));

// One spawn check with its flags and its random draw fixed. `placed` is not read when a mouse is
// already present; `armed_again` tells whether the check leaves the spawn timer running.
struct MouseSpawnCase {
  const char* name;
  bool over;
  bool option;
  bool test_mode;
  bool mouse_present;
  std::uint64_t draw;  // k of the check's draw, k / (2^53 - 1)
  bool placed;
  bool armed_again;
};

class MouseSpawnCheckTest : public MouseTest,
                            public ::testing::WithParamInterface<MouseSpawnCase> {};

TEST_P(MouseSpawnCheckTest, OneCheck) {
  const MouseSpawnCase& c = GetParam();
  hunt();
  m.options.mouse_hunt_enabled = c.option;
  m.debug_test_mode = c.test_mode;
  m.mutable_round().game_over = c.over;
  if (c.mouse_present) place_mouse({5, 5}, {14, 24});
  // These three checks guard the test's own seeds: the first draw must be exactly 0.5, just above
  // it, and exactly 1.0. If the generator changed, the cases below would otherwise test other
  // draws than their names say.
  ASSERT_EQ(Random(seed_with_first_draw(HALF_DRAW)).uniform01(), 0.5);
  ASSERT_GT(Random(seed_with_first_draw(HALF_DRAW + 1)).uniform01(), 0.5);
  ASSERT_EQ(Random(seed_with_first_draw(LAST_DRAW)).uniform01(), 1.0);
  // Reseeded last, right before the rule runs, so that the check's draw is the first one taken
  // from this seed.
  m.mutable_round().rng.reseed(seed_with_first_draw(c.draw));

  m.run_rule(&Round::_on_mouse_spawn_check);

  if (c.mouse_present) {
    ASSERT_TRUE(m.mutable_round().mouse.has_value());
    // A fresh spawn would have put the mouse in a corner, so finding it still at (5, 5) shows that
    // it was neither moved nor replaced.
    EXPECT_EQ(m.mutable_round().mouse->pos, (Cell{5, 5})) << "the running mouse is left alone";
  } else {
    EXPECT_EQ(m.mutable_round().mouse.has_value(), c.placed);
    EXPECT_EQ(m.mutable_round().mouse_appeared_this_level, c.placed);
  }
  // Among these cases only the failed draw arms the timer again. A finished game, a disabled hunt,
  // a mouse already running and a successful spawn all leave it stopped.
  if (c.armed_again) {
    expect_armed_for_a_minute_or_two();
  } else {
    EXPECT_FALSE(m.mutable_round().mouse_spawn_timer.running());
  }
}

// The three refusals use draw 0, the lowest there is, so it is the flag and not chance that keeps
// the mouse away. HALF_DRAW and HALF_DRAW + 1 are neighbouring draws and pin the chance at one
// half with 0.5 itself included. Test mode gets the highest draw, 1.0, and still places a mouse,
// even with the option off.
INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseSpawnCheckTest,
    ::testing::Values(
        MouseSpawnCase{"GameOver", true, true, false, false, 0, false, false},
        MouseSpawnCase{"OptionOffOutsideTestMode", false, false, false, false, 0, false, false},
        MouseSpawnCase{"AMouseAlreadyRuns", false, true, false, true, 0, false, false},
        MouseSpawnCase{"DrawAtTheChance", false, true, false, false, HALF_DRAW, true, false},
        MouseSpawnCase{"DrawJustAboveTheChance", false, true, false, false, HALF_DRAW + 1, false,
                       true},
        MouseSpawnCase{"TestModeIgnoresTheChance", false, false, true, false, LAST_DRAW, true,
                       false}),
    [](const ::testing::TestParamInfo<MouseSpawnCase>& info) { return info.param.name; });

// ---- Start corner -------------------------------------------------------------------------------

TEST_F(MouseTest, StartsInEachCornerInTurnAndRunsForTheOppositeOne) {
  hunt();
  std::map<int, int> starts;
  constexpr int N = 400;
  for (int i = 0; i < N; ++i) {
    // Cleared so that the mouse found below is the one this call placed.
    m.mutable_round().mouse.reset();
    m.run_rule(&Round::_spawn_mouse);
    ASSERT_TRUE(m.mutable_round().mouse.has_value());
    const Cell at = m.mutable_round().mouse->pos;
    // The burrow is the start mirrored through the middle of the board: a mouse starting at (19,
    // 0) runs for (0, 29).
    EXPECT_EQ(m.mutable_round().mouse_burrow, (Cell{GRID_W - 1 - at.x, GRID_H - 1 - at.y}));
    ++starts[cell_index(at)];
  }
  // This has to stop the test before the loop below, because operator[] on the map would add a
  // missing corner with a count of 0.
  ASSERT_EQ(starts.size(), 4u) << "only the four corners";
  for (Cell corner : {Cell{0, 0}, Cell{19, 0}, Cell{0, 29}, Cell{19, 29}}) {
    // Each corner is expected about 100 times in 400 spawns, give or take 30, so a fixed or
    // strongly lopsided choice fails.
    EXPECT_NEAR(starts[cell_index(corner)], N / 4, N / 4 * 0.3) << corner.x << ", " << corner.y;
  }
  EXPECT_TRUE(m.mutable_round().mouse_move_timer.running());
  EXPECT_TRUE(m.mutable_round().mouse_appeared_this_level);
}

struct CornerCase {
  const char* name;
  std::vector<Cell> snake;
  Cell dir;
  int wide_level;
  std::vector<Cell> obstacles;
  bool test_mode;
  bool placed;
  // Read only when `placed` is true; the cases without a free corner leave it at its default.
  Cell start;
};

class MouseCornerTest : public MouseTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(MouseCornerTest, FirstFreeCornerInARandomOrder) {
  const CornerCase& c = GetParam();
  hunt();
  m.debug_test_mode = c.test_mode;
  game.set_board(c.snake, c.dir);
  m.mutable_round().wide_level = c.wide_level;
  m.mutable_round().obstacles = c.obstacles;
  // Every case has a fruit and the power fruit on (19, 29), which must not count as occupying the
  // corner. In the second case it is the only corner left, so the mouse has to start on top of
  // them.
  game.add_fruit({19, 29});
  m.mutable_round().power_fruit = PowerFruit{{19, 29}, PowerFruitKind::YELLOW};
  // The corners are tried in random order, so one run could hit the free corner by luck. Twenty
  // runs in a row also need the cases where blocked corners come up first and have to be passed
  // over.
  for (int i = 0; i < 20; ++i) {
    m.mutable_round().mouse.reset();
    m.mutable_round().mouse_spawn_timer.stop();
    m.run_rule(&Round::_spawn_mouse);
    ASSERT_EQ(m.mutable_round().mouse.has_value(), c.placed);
    if (c.placed) {
      EXPECT_EQ(m.mutable_round().mouse->pos, c.start);
      EXPECT_FALSE(m.mutable_round().mouse_spawn_timer.running());
    } else if (c.test_mode) {
      // With no corner free the spawn is put off, not dropped: the timer is armed again with the
      // delay of the current mode, 0.05 s here and 60 to 120 s in normal play.
      EXPECT_DOUBLE_EQ(m.time_left(m.round().mouse_spawn_timer), 0.05) << "armed again";
    } else {
      expect_armed_for_a_minute_or_two();
    }
  }
}

const std::vector<Cell> ALL_CORNERS = {{0, 0}, {19, 0}, {0, 29}, {19, 29}};

// In the first case the snake's tail lies on (0, 0) and obstacles on (19, 0) and (19, 29), which
// leaves (0, 29). The last two cases have an obstacle on each corner and differ only in test mode,
// so they show the two delays for the next try.
INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseCornerTest,
    ::testing::Values(
        CornerCase{"AvoidsTheSnakeAndObstacles",
                   {{0, 2}, {0, 1}, {0, 0}},
                   DIR_DOWN,
                   0,
                   {{19, 0}, {19, 29}},
                   false,
                   true,
                   {0, 29}},
        // (19, 29) holds a fruit, the power fruit and a side cell of the snake: still free.
        CornerCase{"ACornerUnderASideCellIsFree",
                   {{19, 28}, {18, 28}, {17, 28}},
                   DIR_RIGHT,
                   1,
                   {{0, 0}, {19, 0}, {0, 29}},
                   false,
                   true,
                   {19, 29}},
        CornerCase{
            "NoFreeCornerArmsAgain", classic_snake(), DIR_RIGHT, 0, ALL_CORNERS, false, false, {}},
        CornerCase{
            "NoFreeCornerInTestMode", classic_snake(), DIR_RIGHT, 0, ALL_CORNERS, true, false, {}}),
    [](const ::testing::TestParamInfo<CornerCase>& info) { return info.param.name; });

// ---- The run ------------------------------------------------------------------------------------

int distance(Cell a, Cell b) {
  // Manhattan distance, which is the number of steps when nothing forces a detour: 19 + 29 = 48
  // from corner to corner.
  return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

TEST_F(MouseTest, CrossesTheBoardInFortyEightStepsOfEighteenHundredths) {
  hunt();
  m.mutable_round().score = 100;
  place_mouse({0, 0}, {19, 29});
  // Half a step of lead puts each check midway between two mouse steps: step k falls at 0.18 k s
  // and is looked at 0.09 s later, so rounding in the clock cannot tip a step to the other side of
  // its check.
  game.runner.advance(0.09);
  for (int step = 1; step <= 47; ++step) {
    game.runner.advance(0.18);
    ASSERT_TRUE(m.mutable_round().mouse.has_value()) << "step " << step;
    // The distance must shrink by one on each step, so the mouse neither waits nor turns back.
    // After step 47 it stands one cell from the burrow.
    ASSERT_EQ(distance(m.mutable_round().mouse->pos, m.mutable_round().mouse_burrow), 48 - step)
        << "step " << step;
  }
  EXPECT_EQ(m.mutable_round().score, 100);
  game.runner.advance(0.18);  // 8.73 s: the 48th step came at 8.64 s
  EXPECT_FALSE(m.mutable_round().mouse.has_value()) << "escaped into its burrow";
  EXPECT_EQ(m.mutable_round().score, 70);
  EXPECT_FALSE(m.mutable_round().mouse_move_timer.running());
  expect_armed_for_a_minute_or_two(0.09);
}

// One mouse step and what it does to score and fruits. `kept` holds indexes into `fruits`, and
// `added` counts the replacements that appeared during the step.
struct TheftCase {
  const char* name;
  std::vector<Cell> fruits;
  bool power_fruit_on_the_step;
  bool boxed_in;  // no way out of the start corner
  bool door_open;
  int score_before;
  int score_after;
  std::vector<int> kept;  // indexes of the fruits still there
  std::size_t added;
};

class MouseTheftTest : public MouseTest, public ::testing::WithParamInterface<TheftCase> {};

TEST_P(MouseTheftTest, OneStep) {
  const TheftCase& c = GetParam();
  hunt();
  // Obstacles everywhere but row 0 and column 19: from (0, 0) the mouse steps to (1, 0).
  std::vector<Cell> corridor;
  for (int x = 0; x < GRID_W; ++x) corridor.push_back({x, 0});
  for (int y = 1; y < GRID_H; ++y) corridor.push_back({19, y});
  game.fill_with_obstacles(corridor);
  // Row 1 is already filled, so (1, 0) is the only way out of the corner. With it blocked the
  // mouse has to stay at (0, 0).
  if (c.boxed_in) m.mutable_round().obstacles.push_back({1, 0});
  // Each fruit gets its own age, 1 s for the first and 2 s for the second, which lets the test
  // recognise it afterwards even when two share a cell.
  for (std::size_t i = 0; i < c.fruits.size(); ++i) game.add_fruit(c.fruits[i], 1.0 + i);
  if (c.power_fruit_on_the_step)
    m.mutable_round().power_fruit = PowerFruit{{1, 0}, PowerFruitKind::BLINK};
  m.mutable_round().door_open = c.door_open;
  m.mutable_round().score = c.score_before;
  place_mouse({0, 0}, {19, 29});

  m.run_rule(&Round::_on_mouse_tick);

  ASSERT_TRUE(m.mutable_round().mouse.has_value());
  EXPECT_EQ(m.mutable_round().mouse->pos, (c.boxed_in ? Cell{0, 0} : Cell{1, 0}));
  EXPECT_EQ(m.mutable_round().score, c.score_after);
  std::vector<int> kept;
  std::size_t added = 0;
  for (const FoodItem& f : m.mutable_round().food_list) {
    // The clock has not moved, so a fruit placed during the step has spawn time 0, while those set
    // up above have negative times.
    if (f.spawn_time == 0.0) {
      ++added;
    } else {
      // Turns the age back into the index: the second fruit has spawn time -2, which gives 2 - 1 =
      // 1.
      kept.push_back(static_cast<int>(-f.spawn_time) - 1);  // placed 1 + i seconds ago
    }
  }
  EXPECT_EQ(kept, c.kept);
  EXPECT_EQ(added, c.added);
  EXPECT_EQ(m.mutable_round().power_fruit.has_value(), c.power_fruit_on_the_step) << "never taken";
}

// A theft costs 2 points and stops at zero, so 5 becomes 3 and 1 becomes 0. It normally brings one
// new fruit, but none while a door is open. The last two cases belong together: a fruit on the
// start cell is left when the mouse moves on, but taken when it is boxed in, because the theft
// looks at the cell where the step ends.
INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseTheftTest,
    ::testing::Values(
        TheftCase{"TakesTheFruitItStepsOn", {{1, 0}}, false, false, false, 5, 3, {}, 1},
        TheftCase{"NotBelowZero", {{1, 0}}, false, false, false, 1, 0, {}, 1},
        TheftCase{"OneFruitPerStep", {{1, 0}, {1, 0}}, false, false, false, 5, 3, {1}, 1},
        TheftCase{"NoReplacementWithADoorOpen", {{1, 0}}, false, false, true, 5, 3, {}, 0},
        TheftCase{"NeverThePowerFruit", {}, true, false, false, 5, 5, {}, 0},
        TheftCase{"LeavesTheFruitOnItsStartCorner", {{0, 0}}, false, false, false, 5, 5, {0}, 0},
        TheftCase{"BoxedInItTakesTheFruitWhereItStays", {{0, 0}}, false, true, false, 5, 3, {}, 1}),
    [](const ::testing::TestParamInfo<TheftCase>& info) { return info.param.name; });

TEST_F(MouseTest, AFruitOnTheBurrowIsTakenBeforeTheEscape) {
  hunt();
  m.mutable_round().score = 40;
  // The age of 5 s gives this fruit a spawn time of -5, which tells it apart from a replacement
  // with spawn time 0.
  game.add_fruit({19, 29}, 5.0);
  place_mouse({19, 28}, {19, 29});
  m.run_rule(&Round::_on_mouse_tick);
  EXPECT_FALSE(m.mutable_round().mouse.has_value());
  EXPECT_EQ(m.mutable_round().score, 8) << "2 for the fruit, then 30 for the escape";
  ASSERT_EQ(m.mutable_round().food_list.size(), 1u);
  EXPECT_EQ(m.mutable_round().food_list[0].spawn_time, 0.0) << "the fruit was taken and replaced";
}

struct EscapeCase {
  const char* name;
  bool crossing;
  bool paused;
  int score_after;
};

// An escape costs 30 points during play only. In a door crossing or the level pause the score
// stays at 40, yet the mouse still goes, its move timer stops and the next spawn is armed.
class MouseEscapeTest : public MouseTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(MouseEscapeTest, ReachingTheBurrow) {
  const EscapeCase& c = GetParam();
  hunt();
  m.mutable_round().score = 40;
  m.mutable_round().door_crossing_active = c.crossing;
  m.mutable_round().door_crossing_paused = c.paused;
  place_mouse({19, 28}, {19, 29});
  m.run_rule(&Round::_on_mouse_tick);
  EXPECT_FALSE(m.mutable_round().mouse.has_value()) << "the mouse is gone in every case";
  EXPECT_EQ(m.mutable_round().score, c.score_after);
  EXPECT_FALSE(m.mutable_round().mouse_move_timer.running());
  expect_armed_for_a_minute_or_two();
}

INSTANTIATE_TEST_SUITE_P(Mouse, MouseEscapeTest,
                         ::testing::Values(EscapeCase{"DuringPlay", false, false, 10},
                                           EscapeCase{"DuringADoorCrossing", true, false, 40},
                                           EscapeCase{"DuringTheLevelPause", false, true, 40}),
                         [](const ::testing::TestParamInfo<EscapeCase>& info) {
                           return info.param.name;
                         });

// The loss of 30 is more than the 20 points held, so the score must end at zero and not at -10.
TEST_F(MouseTest, AnEscapeFromTwentyPointsLeavesZero) {
  hunt();
  m.mutable_round().score = 20;
  place_mouse({19, 28}, {19, 29});
  m.run_rule(&Round::_on_mouse_tick);
  EXPECT_EQ(m.mutable_round().score, 0);
}

// ---- The way around the snake ------------------------------------------------------------------

// The mouse's step around the cells the snake covers: its body, and a wide snake's side cells too.
struct WayCase {
  const char* name;
  std::vector<Cell> snake;
  Cell dir;
  int wide_level;
  std::vector<Cell> obstacles;
  Cell mouse, burrow;
  Cell next;  // the mouse's cell after one step; the burrow means it escaped
  friend void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }
};

class MouseWayTest : public MouseTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(MouseWayTest, OneStep) {
  const WayCase& c = GetParam();
  hunt();
  game.set_board(c.snake, c.dir);
  m.mutable_round().wide_level = c.wide_level;
  m.mutable_round().obstacles = c.obstacles;
  place_mouse(c.mouse, c.burrow);

  m.run_rule(&Round::_on_mouse_tick);

  // An escape removes the mouse, so there is no position left to compare with the burrow.
  if (c.next == c.burrow) {
    EXPECT_FALSE(m.mutable_round().mouse.has_value()) << "escaped";
  } else {
    ASSERT_TRUE(m.mutable_round().mouse.has_value());
    EXPECT_EQ(m.mutable_round().mouse->pos, c.next);
  }
}

// Heading down column 1, the snake's right-hand side cells lie in column 0; heading down column
// 17, in column 16 and, at level 2, in column 18 as well.
const std::vector<Cell> DOWN_COLUMN_1{{1, 3}, {1, 2}, {1, 1}};
// Body cells are listed head first: the head is at (17, 2) and the tail at (17, 0) on the top
// edge.
const std::vector<Cell> DOWN_COLUMN_17{{17, 2}, {17, 1}, {17, 0}};

// In the first case (0, 1) and (1, 0) are equally short ways, and the smaller x is expected. A
// side cell on (0, 1) then forces (1, 0). From (19, 0) the mouse goes left at level 1, but at
// level 2 column 18 is covered too and it must go down. With both exits blocked it stays put. A
// burrow under a side cell can still be entered, as the goal itself does not block.
INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseWayTest,
    ::testing::Values(
        WayCase{"ANarrowSnakeBlocksItsOwnCells",
                DOWN_COLUMN_1,
                DIR_DOWN,
                0,
                {},
                {0, 0},
                {19, 29},
                {0, 1}},
        WayCase{
            "ASideCellBlocksLikeTheBody", DOWN_COLUMN_1, DIR_DOWN, 1, {}, {0, 0}, {19, 29}, {1, 0}},
        WayCase{"OneSideAtLevelOne", DOWN_COLUMN_17, DIR_DOWN, 1, {}, {19, 0}, {0, 29}, {18, 0}},
        WayCase{"BothSidesAtLevelTwo", DOWN_COLUMN_17, DIR_DOWN, 2, {}, {19, 0}, {0, 29}, {19, 1}},
        WayCase{"BoxedInBySideCellAndObstacle",
                DOWN_COLUMN_1,
                DIR_DOWN,
                1,
                {{1, 0}},
                {0, 0},
                {19, 29},
                {0, 0}},
        WayCase{"ABurrowUnderASideCellIsReached",
                DOWN_COLUMN_1,
                DIR_DOWN,
                1,
                {},
                {0, 4},
                {0, 3},
                {0, 3}}),
    [](const ::testing::TestParamInfo<WayCase>& info) { return info.param.name; });

// ---- The catch ----------------------------------------------------------------------------------

struct CatchCase {
  const char* name;
  int wide_level;
  Cell mouse;
  // Points for the catch alone, added to the 4 the test starts with.
  int points;
};

class MouseCatchTest : public MouseTest, public ::testing::WithParamInterface<CatchCase> {};

TEST_P(MouseCatchTest, ByACellOfTheNewHead) {
  const CatchCase& c = GetParam();
  hunt();
  m.mutable_round().wide_level = c.wide_level;
  m.mutable_round().score = 4;
  // The burrow is the opposite corner's mirror rule applied to any cell: a mouse at (10, 16) gets
  // (9, 13), far enough away to play no part in this tick.
  place_mouse(c.mouse, {19 - c.mouse.x, 29 - c.mouse.y});
  // A fruit and the power fruit under the new head cell as well: only the mouse is taken.
  game.add_fruit({10, 15});
  m.mutable_round().power_fruit = PowerFruit{{10, 15}, PowerFruitKind::YELLOW};

  // One snake tick takes the head from (9, 15) to (10, 15). The side cells of the new head catch
  // as well: (10, 16) from level 1 on and (10, 14) at level 2.
  m._on_tick();

  ASSERT_FALSE(m.mutable_round().game_over);
  EXPECT_FALSE(m.mutable_round().mouse.has_value());
  EXPECT_EQ(m.mutable_round().score, 4 + c.points);
  // Three cells again, with the tail moved up, so neither the mouse nor the fruit under the head
  // made the snake longer.
  EXPECT_EQ(m.mutable_round().snake, (std::vector<Cell>{{10, 15}, {9, 15}, {8, 15}}))
      << "no growth";
  // The fruit and the power fruit both outlast the tick although the head now covers them, because
  // the mouse is what this tick takes.
  ASSERT_EQ(m.mutable_round().food_list.size(), 1u);
  EXPECT_EQ(m.mutable_round().food_list[0].pos, (Cell{10, 15}));
  EXPECT_TRUE(m.mutable_round().power_fruit.has_value());
  EXPECT_FALSE(m.mutable_round().mouse_move_timer.running());
  expect_armed_for_a_minute_or_two();
}

// The catch is worth 30 points for each cell of the snake's width: 30 when narrow, 60 at level 1
// and 90 at level 2. The mouse sits on a different cell of the new head each time, so each one is
// shown to catch.
INSTANTIATE_TEST_SUITE_P(Mouse, MouseCatchTest,
                         ::testing::Values(CatchCase{"HeadCell", 0, {10, 15}, 30},
                                           CatchCase{"SideCellAtLevelOne", 1, {10, 16}, 60},
                                           CatchCase{"SecondSideCellAtLevelTwo", 2, {10, 14}, 90}),
                         [](const ::testing::TestParamInfo<CatchCase>& info) {
                           return info.param.name;
                         });

}  // namespace
