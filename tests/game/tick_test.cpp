// The movement tick: the move, deaths, eating, growth, score and the speed step, in their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/game_fixture.hpp"

namespace {

using vc_test::classic_snake;
using vc_test::GameTest;

// Looks at the position only, so a new fruit on the same cell would count as well as the one
// placed by the test.
bool has_fruit_at(const Main& m, Cell c) {
  return std::any_of(m.round().food_list.begin(), m.round().food_list.end(),
                     [c](const FoodItem& f) { return f.pos == c; });
}

TEST_F(GameTest, FirstTickMovesTheHeadOneCellRight) {
  game.start();
  // Without fruit the snake cannot eat on the first move, which would keep its tail and spoil the
  // comparison below.
  m.mutable_round().food_list.clear();
  ASSERT_EQ(m.mutable_round().snake, classic_snake());
  // Stops 1 ms short of the first period of 0.160 s; the second call brings the total to the full
  // period and the timer fires once.
  game.runner.advance(START_SPEED - 0.001);
  EXPECT_EQ(m.mutable_round().snake, classic_snake()) << "no tick before the first full period";
  game.runner.advance(0.001);
  EXPECT_EQ(m.mutable_round().snake, (std::vector<Cell>{{10, 15}, {9, 15}, {8, 15}}));
  EXPECT_EQ(m.mutable_round().direction, DIR_RIGHT);
}

// One move from a prepared board: either a death with its cause, or a move to `head`.
struct CollisionCase {
  const char* name;
  std::vector<Cell> snake;
  Cell dir;
  // 0 has no side cells, 1 adds the cell on the snake's right hand (below it when moving right,
  // left of it when moving down), and 2 adds the opposite cell too.
  int wide_level;
  bool ghost;
  std::vector<Cell> obstacles;
  std::optional<std::string> cause;  // empty: the snake survives
  Cell head;                         // the new head when it survives
  friend void PrintTo(const CollisionCase& c, std::ostream* os) { *os << c.name; }
};

// A snake moving right whose body runs under the row below the head (for side-cell tests).
const std::vector<Cell> HOOK = {{10, 10}, {9, 10}, {9, 11}, {10, 11}, {11, 11}, {11, 12}};
// A snake moving right whose body comes back leftward two rows below: the body's side cells
// (level 1, moving left: the cell above) lie in the row below the head.
const std::vector<Cell> U_TURN = {{10, 10}, {9, 10},  {8, 10},  {8, 11}, {8, 12},
                                  {9, 12},  {10, 12}, {11, 12}, {12, 12}};
// The tail at (6, 5) would leave in this very move, yet entering it counts as a hit: the body is
// checked as it stands before the move.
const std::vector<Cell> SQUARE = {{5, 5}, {5, 6}, {6, 6}, {6, 5}};  // tail right of the head
// Moving down meets (5, 6), the fourth cell of five, so the hit is on the body and not on the
// tail.
const std::vector<Cell> COIL = {{5, 5}, {6, 5}, {6, 6}, {5, 6}, {4, 6}};

class CollisionTest : public vc_test::GameTest,
                      public ::testing::WithParamInterface<CollisionCase> {};

// Runs one tick on a prepared board and compares the whole snake with its cells from before:
// unchanged after a death, or with the new head added and the tail dropped after a move.
TEST_P(CollisionTest, OneMove) {
  const CollisionCase& c = GetParam();
  game.set_board(c.snake, c.dir);
  m.mutable_round().wide_level = c.wide_level;
  m.mutable_round().phase_mode_active = c.ghost;
  m.mutable_round().obstacles = c.obstacles;
  const std::vector<Cell> before = m.mutable_round().snake.to_vector();

  m._on_tick();

  if (c.cause) {
    EXPECT_TRUE(m.mutable_round().game_over);
    ASSERT_TRUE(m.round().last_end_game_cause.has_value());
    EXPECT_STREQ(death_cause_name(*m.round().last_end_game_cause), c.cause->c_str());
    EXPECT_EQ(m.mutable_round().snake, before)
        << "a death leaves the snake as it was before the move";
    EXPECT_FALSE(m.mutable_round().move_timer.running());
  } else {
    // value_or() keeps the message valid if the game is over without a cause; WALL then fills the
    // gap.
    EXPECT_FALSE(m.mutable_round().game_over)
        << "died of " << death_cause_name(m.round().last_end_game_cause.value_or(DeathCause::WALL));
    std::vector<Cell> expected{c.head};
    expected.insert(expected.end(), before.begin(), before.end() - 1);
    EXPECT_EQ(m.mutable_round().snake, expected);
  }
}

// Snakes of three cells, head first, about to move in the direction named.
const std::vector<Cell> RIGHT_AT_RIGHT_EDGE = {{19, 7}, {18, 7}, {17, 7}};
const std::vector<Cell> LEFT_AT_LEFT_EDGE = {{0, 7}, {1, 7}, {2, 7}};
const std::vector<Cell> UP_AT_TOP_EDGE = {{4, 0}, {4, 1}, {4, 2}};
const std::vector<Cell> DOWN_AT_BOTTOM_EDGE = {{4, 29}, {4, 28}, {4, 27}};
// Moving right at level 1, the side cell falls in row 30, below the board.
const std::vector<Cell> RIGHT_ALONG_BOTTOM_ROW = {{10, 29}, {9, 29}, {8, 29}};
// The row above is entered only by the second side cell, so a death here needs level 2.
const std::vector<Cell> RIGHT_ALONG_TOP_ROW = {{10, 0}, {9, 0}, {8, 0}};
// Moving up, the level 1 side cell is on the right, at x = 20 and off the board.
const std::vector<Cell> UP_RIGHT_COLUMN = {{19, 10}, {19, 11}, {19, 12}};
// The same column the other way: moving down, the side cell is at x = 18, so the snake lives.
const std::vector<Cell> DOWN_RIGHT_COLUMN = {{19, 10}, {19, 9}, {19, 8}};
const std::vector<Cell> DOWN_LEFT_COLUMN = {{0, 10}, {0, 9}, {0, 8}};
// Turned down, the head goes to (10, 11) and its side cell to (9, 11); if the side still followed
// the old direction, the obstacle there would be missed.
const std::vector<Cell> STRAIGHT = {{10, 10}, {9, 10}, {8, 10}};  // any turn but left is free
const std::vector<Cell> CLASSIC = classic_snake();
constexpr bool GHOST = true;
constexpr bool SOLID = false;
using C = CollisionCase;

// A death row gives the cause and leaves the head as {}; a surviving row has {} for the cause and
// then the head's new cell. In WideHeadCellDecidesFirst the head cell (11, 10) holds an obstacle
// and the side cell (11, 11) a body segment, and the head cell gives the cause.
// WideSideOnABodySideCell lives, since two side cells may overlap, here at (11, 11).
INSTANTIATE_TEST_SUITE_P(
    Tick, CollisionTest,
    ::testing::Values(
        C{"WallRight", RIGHT_AT_RIGHT_EDGE, DIR_RIGHT, 0, SOLID, {}, "wall", {}},
        C{"WallLeft", LEFT_AT_LEFT_EDGE, DIR_LEFT, 0, SOLID, {}, "wall", {}},
        C{"WallTop", UP_AT_TOP_EDGE, DIR_UP, 0, SOLID, {}, "wall", {}},
        C{"WallBottom", DOWN_AT_BOTTOM_EDGE, DIR_DOWN, 0, SOLID, {}, "wall", {}},
        C{"IntoTheTailCell", SQUARE, DIR_RIGHT, 0, SOLID, {}, "self", {}},
        C{"IntoTheBody", COIL, DIR_DOWN, 0, SOLID, {}, "self", {}},
        C{"IntoAnObstacle", CLASSIC, DIR_RIGHT, 0, SOLID, {{10, 15}}, "obstacle", {}},
        C{"ClearCellAhead", CLASSIC, DIR_RIGHT, 0, SOLID, {{10, 16}}, {}, {10, 15}},
        // A wide head: its side cells meet walls, body centre cells and obstacles too.
        C{"WideSideBelowTheBoard", RIGHT_ALONG_BOTTOM_ROW, DIR_RIGHT, 1, SOLID, {}, "wall", {}},
        C{"DoubleWideSideAboveTheBoard", RIGHT_ALONG_TOP_ROW, DIR_RIGHT, 2, SOLID, {}, "wall", {}},
        C{"WideUpAlongTheRightEdge", UP_RIGHT_COLUMN, DIR_UP, 1, SOLID, {}, "wall", {}},
        C{"WideDownAlongTheRightEdge", DOWN_RIGHT_COLUMN, DIR_DOWN, 1, SOLID, {}, {}, {19, 11}},
        C{"DoubleWideDownAlongTheLeftEdge", DOWN_LEFT_COLUMN, DIR_DOWN, 2, SOLID, {}, "wall", {}},
        C{"WideSideOnABodyCentreCell", HOOK, DIR_RIGHT, 1, SOLID, {}, "self", {}},
        C{"WideSideOnABodySideCell", U_TURN, DIR_RIGHT, 1, SOLID, {}, {}, {11, 10}},
        C{"WideSideOnAnObstacle", CLASSIC, DIR_RIGHT, 1, SOLID, {{10, 16}}, "obstacle", {}},
        C{"WideHeadCellDecidesFirst", HOOK, DIR_RIGHT, 1, SOLID, {{11, 10}}, "obstacle", {}},
        C{"WideSideFollowsTheTurn", STRAIGHT, DIR_DOWN, 1, SOLID, {{9, 11}}, "obstacle", {}},
        // Ghost mode wraps at the edges and passes through everything.
        C{"GhostWrapsRightToLeft", RIGHT_AT_RIGHT_EDGE, DIR_RIGHT, 0, GHOST, {}, {}, {0, 7}},
        C{"GhostWrapsLeftToRight", LEFT_AT_LEFT_EDGE, DIR_LEFT, 0, GHOST, {}, {}, {19, 7}},
        C{"GhostWrapsTopToBottom", UP_AT_TOP_EDGE, DIR_UP, 0, GHOST, {}, {}, {4, 29}},
        C{"GhostWrapsBottomToTop", DOWN_AT_BOTTOM_EDGE, DIR_DOWN, 0, GHOST, {}, {}, {4, 0}},
        C{"GhostPassesThroughTheBody", COIL, DIR_DOWN, 0, GHOST, {}, {}, {5, 6}},
        C{"GhostPassesThroughAnObstacle", CLASSIC, DIR_RIGHT, 0, GHOST, {{10, 15}}, {}, {10, 15}},
        C{"GhostSkipsWideWalls", RIGHT_ALONG_BOTTOM_ROW, DIR_RIGHT, 1, GHOST, {}, {}, {11, 29}}),
    [](const ::testing::TestParamInfo<CollisionCase>& info) { return info.param.name; });

TEST_F(GameTest, EndOfGameStopsThePlayTimersAndClearsTheEffects) {
  // Ghost mode must stay off here: a ghost would wrap from (19, 7) to (0, 7) and the game would
  // not end.
  game.set_board({{19, 7}, {18, 7}, {17, 7}}, DIR_RIGHT);
  Round& r = m.mutable_round();
  RoundTimer* stopped[] = {
      &r.move_timer,        &r.power_fruit_spawn_timer, &r.power_fruit_despawn_timer,
      &r.phase_mode_timer,  &r.speed_boost_timer,       &r.wide_timer,
      &r.mouse_spawn_timer, &r.mouse_move_timer};
  // All eight run beforehand, so a stopped timer afterwards is the work of the end of the game.
  for (RoundTimer* t : stopped) r.start_timer(*t);
  m.mutable_round().start_timer(m.mutable_round().door_reenter_timer);
  m.mutable_round().power_fruit = PowerFruit{{3, 3}, PowerFruitKind::YELLOW};
  m.mutable_round().mouse = MouseState{{0, 0}};
  m.mutable_round().speed_boost_active = true;

  m._on_tick();

  ASSERT_TRUE(m.mutable_round().game_over);
  for (RoundTimer* t : stopped) EXPECT_FALSE(t->running()) << t->name();
  EXPECT_TRUE(m.mutable_round().door_reenter_timer.running())
      << "the end of a game leaves the re-entry timer alone";
  EXPECT_FALSE(m.mutable_round().power_fruit.has_value());
  EXPECT_FALSE(m.mutable_round().mouse.has_value());
  EXPECT_FALSE(m.mutable_round().speed_boost_active);
  EXPECT_FALSE(m.mutable_round().phase_mode_active);
  EXPECT_EQ(m.mutable_round().wide_level, 0);

  const std::vector<Cell> after = m.mutable_round().snake.to_vector();
  m._on_tick();
  EXPECT_EQ(m.mutable_round().snake, after) << "a tick after the end of the game does nothing";
}

// The two turns make a U-turn: up to (9, 14), then left to (8, 14). If the tick used up both and
// kept the last, the head would go left onto its own neck at (8, 15).
TEST_F(GameTest, TakesOneQueuedTurnPerTick) {
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().direction_queue = {DIR_UP, DIR_LEFT};
  m._on_tick();
  EXPECT_EQ(m.mutable_round().direction, DIR_UP);
  EXPECT_EQ(m.mutable_round().snake.front(), (Cell{9, 14}));
  EXPECT_EQ(m.mutable_round().direction_queue, std::vector<Cell>{DIR_LEFT});
  m._on_tick();
  EXPECT_EQ(m.mutable_round().direction, DIR_LEFT);
  EXPECT_EQ(m.mutable_round().snake.front(), (Cell{8, 14}));
  EXPECT_TRUE(m.mutable_round().direction_queue.empty());
  m._on_tick();
  EXPECT_EQ(m.mutable_round().snake.front(), (Cell{7, 14}))
      << "with an empty queue the direction stays";
}

struct FreshFruitCase {
  bool levels_enabled;
  int wide_level;
  // One point, times the wide level plus 1, doubled with levels on: level 2 gives 1 * 3 * 2 = 6.
  int points;
  friend void PrintTo(const FreshFruitCase& c, std::ostream* os) {
    *os << (c.levels_enabled ? "levels on" : "levels off") << ", wide level " << c.wide_level;
  }
};

class FreshFruitTest : public vc_test::GameTest,
                       public ::testing::WithParamInterface<FreshFruitCase> {};

// The growth comes from leaving the tail at (7, 15) in place while the head moves to (10, 15).
TEST_P(FreshFruitTest, GrowsScoresStepsTheSpeedAndReplacesTheFruit) {
  const FreshFruitCase& c = GetParam();
  m.options.levels_enabled = c.levels_enabled;
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().wide_level = c.wide_level;
  m.mutable_round().score = 4;
  game.add_fruit({10, 15});
  const double base = m.mutable_round().base_speed;

  m._on_tick();

  EXPECT_EQ(m.mutable_round().score, 4 + c.points);
  EXPECT_EQ(m.mutable_round().snake, (std::vector<Cell>{{10, 15}, {9, 15}, {8, 15}, {7, 15}}));
  EXPECT_NEAR(m.mutable_round().base_speed, base - SPEED_STEP, 1e-12);
  EXPECT_NEAR(m.mutable_round().move_timer.period(), base - SPEED_STEP, 1e-12);
  ASSERT_EQ(m.mutable_round().food_list.size(), 1u) << "one replacement fruit";
  // Asked after the tick, so the set includes the new head.
  const auto covered = m.run_rule(&Round::_snake_occupied_set);
  EXPECT_EQ(covered.count(m.mutable_round().food_list[0].pos), 0u)
      << "the replacement lies off the snake";
}

INSTANTIATE_TEST_SUITE_P(Tick, FreshFruitTest,
                         ::testing::Values(FreshFruitCase{false, 0, 1}, FreshFruitCase{true, 0, 2},
                                           FreshFruitCase{false, 1, 2},
                                           FreshFruitCase{true, 2, 6}));

TEST_F(GameTest, EatingNeverStepsTheSpeedBelowTheFloor) {
  game.set_board(classic_snake(), DIR_RIGHT);
  // Only 0.001 above the floor, less than one step of 0.004, so a plain subtraction would go under
  // it. The result must equal the floor exactly.
  m.mutable_round().base_speed = m.run_rule(&Round::_speed_floor) + 0.001;
  game.add_fruit({10, 15});
  m._on_tick();
  EXPECT_EQ(m.mutable_round().base_speed, m.run_rule(&Round::_speed_floor));
  game.add_fruit({11, 15});
  m._on_tick();
  EXPECT_EQ(m.mutable_round().base_speed, m.run_rule(&Round::_speed_floor));
}

TEST_F(GameTest, TheReplacementFruitNeverLandsOnTheNewHead) {
  // The eaten fruit's cell is the only cell not covered by the snake or an obstacle: once the
  // head stands on it, no free cell is left, so nothing may be added.
  game.set_board(classic_snake(), DIR_RIGHT);
  // With one candidate cell the result does not hang on the random draw: a place chosen as if the
  // head had not moved could only be (10, 15).
  game.fill_with_obstacles({{10, 15}});
  game.add_fruit({10, 15});
  m._on_tick();
  ASSERT_FALSE(m.mutable_round().game_over);
  EXPECT_EQ(m.mutable_round().snake.front(), (Cell{10, 15}));
  EXPECT_TRUE(m.mutable_round().food_list.empty());
}

// Only the replacement is held back: the snake still eats and scores. The single point also shows
// that levels are off here, so the open door alone is enough.
TEST_F(GameTest, AnOpenDoorStopsTheReplacement) {
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().door_open = true;
  game.add_fruit({10, 15});
  m._on_tick();
  EXPECT_EQ(m.mutable_round().score, 1);
  EXPECT_TRUE(m.mutable_round().food_list.empty());
}

struct RottenCase {
  int score_before;
  int score_after;
  friend void PrintTo(const RottenCase& c, std::ostream* os) { *os << "score " << c.score_before; }
};

class RottenFruitTest : public vc_test::GameTest,
                        public ::testing::WithParamInterface<RottenCase> {};

// The expected score is the old one less 3, but at least 0. Levels and width would turn a gain of
// 1 into 4; the loss stays at 3.
TEST_P(RottenFruitTest, CostsThreePointsNotBelowZeroGrowsAndKeepsTheSpeed) {
  m.options.rotten_fruits_enabled = true;
  m.options.levels_enabled = true;  // the penalty is not a gain: never doubled
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().wide_level = 1;  // nor multiplied
  m.mutable_round().score = GetParam().score_before;
  game.add_fruit({10, 15}, 33.0);  // rotten from 33 s, gone only at 43 s
  const double base = m.mutable_round().base_speed;

  m._on_tick();

  EXPECT_EQ(m.mutable_round().score, GetParam().score_after);
  EXPECT_EQ(m.mutable_round().snake.size(), 4u);
  EXPECT_EQ(m.mutable_round().base_speed, base);
  EXPECT_EQ(m.mutable_round().food_list.size(), 1u) << "a rotten fruit is replaced as well";
  EXPECT_FALSE(has_fruit_at(m, {10, 15}));
}

// From 3 the penalty lands exactly on 0; from 2 and 0 it would go negative and is cut off.
INSTANTIATE_TEST_SUITE_P(Tick, RottenFruitTest,
                         ::testing::Values(RottenCase{10, 7}, RottenCase{3, 0}, RottenCase{2, 0},
                                           RottenCase{0, 0}));

TEST_F(GameTest, FruitAgedBelowTheRottingAgeIsFresh) {
  m.options.rotten_fruits_enabled = true;
  game.set_board(classic_snake(), DIR_RIGHT);
  game.add_fruit({10, 15}, 32.9);
  m._on_tick();
  EXPECT_EQ(m.mutable_round().score, 1);
}

// The head goes to (10, 15) and its level 1 side cell to (10, 16). The fruit at (11, 15) is one
// move further and shows that width does not reach forward.
TEST_F(GameTest, AWideHeadEatsAFruitUnderItsSideCell) {
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().wide_level = 1;
  game.add_fruit({11, 15});  // in the row ahead, not reached
  game.add_fruit({10, 16});  // under the head's side cell
  m._on_tick();
  EXPECT_EQ(m.mutable_round().score, 2) << "one fruit, doubled by the wide snake";
  EXPECT_EQ(m.mutable_round().snake.size(), 4u);
  EXPECT_FALSE(has_fruit_at(m, {10, 16}));
  EXPECT_TRUE(has_fruit_at(m, {11, 15}));
}

// After the move the head covers (10, 14), (10, 15) and (10, 16). The list order decides, not
// closeness to the centre; one fruit at level 2 gives 3 points and one extra cell.
TEST_F(GameTest, AWideHeadOverTwoFruitsEatsOnlyTheEarlierInTheList) {
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().wide_level = 2;
  game.add_fruit({10, 14});  // under the second side cell, but first in the list
  game.add_fruit({10, 15});  // under the head cell itself
  m._on_tick();
  EXPECT_EQ(m.mutable_round().score, 3);
  EXPECT_EQ(m.mutable_round().snake.size(), 4u);
  EXPECT_FALSE(has_fruit_at(m, {10, 14}));
  EXPECT_TRUE(has_fruit_at(m, {10, 15})) << "the second fruit stays under the head";
  // One left over and one replacement.
  EXPECT_EQ(m.mutable_round().food_list.size(), 2u);
}

// After the move the segment at (8, 15) has its side cell at (8, 16), but only the head's cells
// eat, and those are (10, 15) and (10, 16).
TEST_F(GameTest, AFruitUnderABodySideCellIsNotEaten) {
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().wide_level = 1;
  game.add_fruit({8, 16});  // below a body segment
  m._on_tick();
  EXPECT_EQ(m.mutable_round().snake.size(), 3u);
  EXPECT_TRUE(has_fruit_at(m, {8, 16}));
}

}  // namespace
