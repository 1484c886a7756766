// The speed model: the base interval and its floor, the overrides, the wall slow-down and the
// speed shown in metres per second.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/game/game_fixture.hpp"

namespace {

using vc_test::classic_snake;
using vc_test::GameTest;

// Eats `n` fresh fruits, one per tick, each time from the middle of the board, so that the snake
// ends with its head far from every wall; the base interval carries over from fruit to fruit.
void eat_fresh_fruits(vc_test::HeadlessGame& game, int n) {
  // Each round puts the three-cell snake back with its head at (9, 15), one step from the fruit.
  for (int i = 0; i < n; ++i) {
    game.set_board(classic_snake(), DIR_RIGHT);
    game.add_fruit({10, 15});
    game.main._on_tick();
    // Eating takes the snake from 3 cells to 4. A failure leaves this helper but not the test that
    // called it.
    ASSERT_EQ(game.main.mutable_round().snake.size(), 4u) << "fruit " << i + 1 << " was not eaten";
  }
}

struct FruitSpeedRow {
  int fruits;
  // Seconds per move after the fruits: 0.160 less 0.004 for each, held at the floor. The shown
  // speed is 0.5 divided by it, as in 0.5 / 0.120 = 4.1667.
  double base_interval;
  double shown_mps;
  friend void PrintTo(const FruitSpeedRow& r, std::ostream* os) { *os << r.fruits << " fruits"; }
};

class DefaultMaximumSpeedTest : public GameTest,
                                public ::testing::WithParamInterface<FruitSpeedRow> {};

TEST_P(DefaultMaximumSpeedTest, FreshFruitSpeedsTheSnakeUp) {
  const FruitSpeedRow& row = GetParam();
  game.start();
  // The table's floor of 0.5 / 7.0 holds only for this maximum, so a changed default stops the
  // test here.
  ASSERT_EQ(m.options.max_speed_mps, 7.0);
  eat_fresh_fruits(game, row.fruits);
  EXPECT_NEAR(m.mutable_round().base_speed, row.base_interval, 1e-9);
  // The timer must follow the new base too, not just the stored value; the head is far enough from
  // the walls for no slow-down to apply.
  EXPECT_NEAR(m.mutable_round().move_timer.period(), row.base_interval, 1e-9);
  EXPECT_NEAR(m.round().displayed_speed_mps(), row.shown_mps, 5e-4);
}

// 22 fruits give 0.160 - 22 * 0.004 = 0.072. The 23rd would give 0.068, below 0.5 / 7 = 0.0714, so
// the interval is held at the floor and 30 fruits change nothing more.
INSTANTIATE_TEST_SUITE_P(
    Speed, DefaultMaximumSpeedTest,
    ::testing::Values(FruitSpeedRow{0, 0.160, 3.125}, FruitSpeedRow{10, 0.120, 4.1667},
                      FruitSpeedRow{20, 0.080, 6.25}, FruitSpeedRow{22, 0.072, 6.9444},
                      FruitSpeedRow{23, 0.5 / 7.0, 7.0}, FruitSpeedRow{30, 0.5 / 7.0, 7.0}));

struct FloorRow {
  double max_mps;
  // The gap from 0.160 to the floor in steps of 0.004, rounded up: for 10 m/s the floor is 0.05,
  // and 0.11 / 0.004 = 27.5 gives 28.
  int fruits_to_floor;
  friend void PrintTo(const FloorRow& r, std::ostream* os) { *os << r.max_mps << " m/s"; }
};

class SpeedFloorTest : public GameTest, public ::testing::WithParamInterface<FloorRow> {};

TEST_P(SpeedFloorTest, FruitsNeededToReachTheFloor) {
  const FloorRow& row = GetParam();
  m.options.max_speed_mps = row.max_mps;
  game.start();
  const double floor = 0.5 / row.max_mps;
  ASSERT_NEAR(m.run_rule(&Round::_speed_floor), floor, 1e-12);
  ASSERT_EQ(m.mutable_round().base_speed, START_SPEED);

  int eaten = 0;
  // The margin takes up rounding: at 5 m/s the floor of 0.1 is exactly 15 steps away, and a tiny
  // remainder would otherwise ask for a 16th fruit. The cap of 100 ends the loop if the interval
  // stops falling.
  while (m.mutable_round().base_speed > floor + 1e-12 && eaten < 100) {
    eat_fresh_fruits(game, 1);
    ++eaten;
    ASSERT_GE(m.mutable_round().base_speed, floor - 1e-12)
        << "below the floor after fruit " << eaten;
  }
  EXPECT_EQ(eaten, row.fruits_to_floor);
  eat_fresh_fruits(game, 1);
  EXPECT_NEAR(m.mutable_round().base_speed, floor, 1e-12) << "the floor holds";
}

INSTANTIATE_TEST_SUITE_P(Speed, SpeedFloorTest,
                         ::testing::Values(FloorRow{3.5, 5}, FloorRow{4.0, 9}, FloorRow{5.0, 15},
                                           FloorRow{7.0, 23}, FloorRow{10.0, 28},
                                           FloorRow{15.0, 32}));

// The effective interval from a prepared state, with the head in row 15 moving right.
struct EffectiveCase {
  const char* name;
  double base;
  int distance;  // from the head to the right wall
  bool boost;
  bool ghost;
  // Without it there is no slowing near walls.
  bool assisted;
  double interval;
  friend void PrintTo(const EffectiveCase& c, std::ostream* os) { *os << c.name; }
};

class EffectiveIntervalTest : public GameTest,
                              public ::testing::WithParamInterface<EffectiveCase> {};

TEST_P(EffectiveIntervalTest, Interval) {
  const EffectiveCase& c = GetParam();
  // Places the head so that the right wall is the wanted distance away: 3 gives x = 16, and 0
  // gives the last column, 19.
  const int x = GRID_W - 1 - c.distance;
  game.set_board({{x, 15}, {x - 1, 15}, {x - 2, 15}}, DIR_RIGHT);
  m.mutable_round().base_speed = c.base;
  m.mutable_round().speed_boost_active = c.boost;
  m.mutable_round().phase_mode_active = c.ghost;
  m.options.assisted_gameplay_enabled = c.assisted;
  m.run_rule(&Round::_apply_effective_speed);
  EXPECT_NEAR(m.mutable_round().move_timer.period(), c.interval, 1e-9);
  EXPECT_NEAR(m.round().displayed_speed_mps(), 0.5 / c.interval, 1e-6);
}

constexpr double FLOOR_7 = 0.5 / 7.0;

// The boost and the wall factor combine: 0.12 / 1.5 = 0.08, and at the wall 0.08 / 0.40 = 0.20. A
// boosted 0.09 would be 0.06 and is raised to the floor of 0.0714. The wall factor is 0.40 plus
// 0.15 per cell of distance and no longer applies at distance 4. Ghost mode overrides both and
// runs at the floor.
INSTANTIATE_TEST_SUITE_P(
    Speed, EffectiveIntervalTest,
    ::testing::Values(EffectiveCase{"Plain", 0.12, 10, false, false, true, 0.12},
                      EffectiveCase{"BoostDividesByOneAndAHalf", 0.12, 10, true, false, true, 0.08},
                      EffectiveCase{"BoostNeverBelowTheFloor", 0.09, 10, true, false, true,
                                    FLOOR_7},
                      EffectiveCase{"GhostRunsAtTheFloor", 0.15, 10, false, true, true, FLOOR_7},
                      EffectiveCase{"GhostWinsOverTheBoost", 0.15, 10, true, true, true, FLOOR_7},
                      EffectiveCase{"GhostIsNeverSlowed", 0.15, 0, false, true, true, FLOOR_7},
                      EffectiveCase{"SlowedAtDistance0", 0.12, 0, false, false, true, 0.12 / 0.40},
                      EffectiveCase{"SlowedAtDistance1", 0.12, 1, false, false, true, 0.12 / 0.55},
                      EffectiveCase{"SlowedAtDistance2", 0.12, 2, false, false, true, 0.12 / 0.70},
                      EffectiveCase{"SlowedAtDistance3", 0.12, 3, false, false, true, 0.12 / 0.85},
                      EffectiveCase{"NotSlowedAtDistance4", 0.12, 4, false, false, true, 0.12},
                      EffectiveCase{"BoostThenSlowed", 0.12, 0, true, false, true, 0.08 / 0.40},
                      EffectiveCase{"AssistedOffNeverSlows", 0.12, 0, false, false, false, 0.12}),
    [](const ::testing::TestParamInfo<EffectiveCase>& info) { return info.param.name; });

// The test does not set the assisted option, so it passes only if the fixture starts with it on.
// The interval is 0.12 / 0.40 = 0.30 s, and 0.5 / 0.30 = 1.667.
TEST_F(GameTest, SlowedAtTheWallTheSnakeShowsOnePointSevenMetresPerSecond) {
  game.set_board({{19, 15}, {18, 15}, {17, 15}}, DIR_RIGHT);
  m.mutable_round().base_speed = 0.12;
  m.run_rule(&Round::_apply_effective_speed);
  EXPECT_NEAR(m.mutable_round().move_timer.period(), 0.30, 1e-9);
  EXPECT_NEAR(m.round().displayed_speed_mps(), 1.667, 5e-4);
}

struct DistanceCase {
  Cell head;
  Cell dir;
  int distance;
  friend void PrintTo(const DistanceCase& c, std::ostream* os) {
    *os << "(" << c.head.x << ", " << c.head.y << ") toward (" << c.dir.x << ", " << c.dir.y << ")";
  }
};

class DistanceToWallTest : public GameTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(DistanceToWallTest, CellsBetweenTheHeadAndTheEdge) {
  EXPECT_EQ(m.run_rule(&Round::_distance_to_wall, GetParam().head, GetParam().dir),
            GetParam().distance);
}

// The head's own cell is not counted: from x = 5 to the last column, 19, there are 14 cells, and
// from row 7 to row 29 there are 22. Without a direction the answer is 999, far above the
// distances at which the slow-down applies.
INSTANTIATE_TEST_SUITE_P(
    Speed, DistanceToWallTest,
    ::testing::Values(DistanceCase{{5, 7}, DIR_RIGHT, 14}, DistanceCase{{5, 7}, DIR_LEFT, 5},
                      DistanceCase{{5, 7}, DIR_DOWN, 22}, DistanceCase{{5, 7}, DIR_UP, 7},
                      DistanceCase{{19, 29}, DIR_RIGHT, 0}, DistanceCase{{19, 29}, DIR_DOWN, 0},
                      DistanceCase{{0, 0}, DIR_LEFT, 0}, DistanceCase{{0, 0}, DIR_UP, 0},
                      DistanceCase{{5, 7}, Cell{0, 0}, 999}));

TEST_F(GameTest, TheSlowDownFollowsTheDirectionOfTheLastMove) {
  game.set_board({{17, 15}, {16, 15}, {15, 15}}, DIR_RIGHT);
  m.mutable_round().base_speed = 0.12;
  m._on_tick();  // head (18, 15), one cell from the wall
  EXPECT_NEAR(m.mutable_round().move_timer.period(), 0.12 / 0.55, 1e-9);
  // From row 15 the bottom is 14 cells away, so a rule that looked at the queue would give the
  // full 0.12 here.
  m.mutable_round().direction_queue = {DIR_DOWN};
  m.run_rule(&Round::_apply_effective_speed);
  EXPECT_NEAR(m.mutable_round().move_timer.period(), 0.12 / 0.55, 1e-9)
      << "queued turns are not looked at";
  m._on_tick();  // head (18, 16) moving down, far from the bottom
  EXPECT_NEAR(m.mutable_round().move_timer.period(), 0.12, 1e-9);
}

// Running at the right wall with a door open: full speed only when heading for the door with the
// head in one of its three rows.
struct DoorCase {
  const char* name;
  bool levels;
  Cell exit_dir;
  int row_offset;  // head row minus door row
  bool slowed;
  friend void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.name; }
};

class SafeDoorTest : public GameTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(SafeDoorTest, FullSpeedTowardTheOpenDoor) {
  const DoorCase& c = GetParam();
  m.options.levels_enabled = c.levels;
  const int door_row = 12;
  const int y = door_row + c.row_offset;
  // The head stands in the last column, at distance 0, where the slow-down is strongest unless the
  // door lifts it.
  game.set_board({{19, y}, {18, y}, {17, y}}, DIR_RIGHT);
  m.mutable_round().door_open = true;
  m.mutable_round().door_exit_dir = c.exit_dir;
  m.mutable_round().door_row = door_row;
  m.mutable_round().base_speed = 0.12;
  m.run_rule(&Round::_apply_effective_speed);
  // The rule is checked beside its effect on the timer, so a failure tells which of the two is
  // wrong.
  EXPECT_EQ(m.run_rule(&Round::_is_safe_door_ahead, m.mutable_round().snake.front(), DIR_RIGHT),
            !c.slowed);
  EXPECT_NEAR(m.mutable_round().move_timer.period(), c.slowed ? 0.30 : 0.12, 1e-9);
}

// The open door helps only when levels are on, its side is the one the snake heads for and the
// rows differ by at most one. DoorOnTheOtherSide and LevelsInactive have the head in the door's
// row and are still slowed.
INSTANTIATE_TEST_SUITE_P(Speed, SafeDoorTest,
                         ::testing::Values(DoorCase{"DoorRow", true, DIR_RIGHT, 0, false},
                                           DoorCase{"RowAbove", true, DIR_RIGHT, -1, false},
                                           DoorCase{"RowBelow", true, DIR_RIGHT, 1, false},
                                           DoorCase{"TwoRowsAbove", true, DIR_RIGHT, -2, true},
                                           DoorCase{"TwoRowsBelow", true, DIR_RIGHT, 2, true},
                                           DoorCase{"DoorOnTheOtherSide", true, DIR_LEFT, 0, true},
                                           DoorCase{"LevelsInactive", false, DIR_RIGHT, 0, true}),
                         [](const ::testing::TestParamInfo<DoorCase>& info) {
                           return info.param.name;
                         });

// Twelve fruits bring the interval to 0.160 - 0.048 = 0.112, so the reset has something to undo.
TEST_F(GameTest, ARoundResetBringsTheSnakeBackToTheStartInterval) {
  game.start();
  eat_fresh_fruits(game, 12);
  ASSERT_LT(m.mutable_round().base_speed, START_SPEED);
  m._reset_round_state(true);
  EXPECT_EQ(m.mutable_round().base_speed, START_SPEED);
}

}  // namespace
