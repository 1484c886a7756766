// The wide snake: side offsets, segment directions, the cells the snake covers, how wide it may
// become at the head, widening by a "wide" fruit, the multiplier and the end of the effect.
#include <gtest/gtest.h>

#include <ostream>
#include <unordered_set>
#include <vector>

#include "tests/game/game_fixture.hpp"
#include "ui/widgets/label.hpp"

namespace {

using vc_test::classic_snake;
using vc_test::GameTest;

// Adds nothing to GameTest. It gives the plain tests here their suite name, and the parameterised
// fixtures derive from it, so all of them reach the same `game` and `m`.
class WideTest : public GameTest {};

// ---- Side offsets ------------------------------------------------------------------------------

struct PerpCase {
  Cell dir;
  int level;
  std::vector<Cell> offsets;
  // GoogleTest finds this by argument-dependent lookup. The instantiation passes no name
  // generator, so its cases are only numbered, and this text is what tells them apart in a failure
  // report.
  friend void PrintTo(const PerpCase& c, std::ostream* os) {
    *os << "(" << c.dir.x << ", " << c.dir.y << ") at level " << c.level;
  }
};

// WithParamInterface rather than TestWithParam: the latter would bring in a second ::testing::Test
// base beside the one from GameTest.
class WidePerpOffsetsTest : public WideTest, public ::testing::WithParamInterface<PerpCase> {};

TEST_P(WidePerpOffsetsTest, RightHandSideFirst) {
  // The rule takes only a direction as argument and reads the level from the round, so the level
  // has to be in place before the call.
  m.mutable_round().wide_level = GetParam().level;
  // Vectors compare element by element, so the order counts as well: the right-hand offset must
  // come before the left-hand one.
  EXPECT_EQ(m.run_rule(&Round::_wide_perp_offsets, GetParam().dir), GetParam().offsets);
}

// y grows downwards, so the right-hand side of (dx, dy) is (-dy, dx): moving right, (1, 0), gives
// (0, 1). Level 2 appends the opposite cell. Level 0 and a zero direction both give an empty list.
INSTANTIATE_TEST_SUITE_P(Wide, WidePerpOffsetsTest,
                         ::testing::Values(PerpCase{DIR_RIGHT, 1, {{0, 1}}},
                                           PerpCase{DIR_LEFT, 1, {{0, -1}}},
                                           PerpCase{DIR_DOWN, 1, {{-1, 0}}},
                                           PerpCase{DIR_UP, 1, {{1, 0}}},
                                           PerpCase{DIR_RIGHT, 2, {{0, 1}, {0, -1}}},
                                           PerpCase{DIR_LEFT, 2, {{0, -1}, {0, 1}}},
                                           PerpCase{DIR_DOWN, 2, {{-1, 0}, {1, 0}}},
                                           PerpCase{DIR_UP, 2, {{1, 0}, {-1, 0}}},
                                           PerpCase{DIR_UP, 0, {}}, PerpCase{{0, 0}, 2, {}}));

// ---- Segment directions ------------------------------------------------------------------------

struct SegmentDirCase {
  // Becomes part of the test's name, so it must be unique within the table and hold only letters,
  // digits or underscores.
  const char* name;
  std::vector<Cell> cells;
  // Index into `cells`, where 0 is the head.
  int i;
  Cell direction;  // the current direction of travel
  Cell expected;
};

class WideSegmentDirTest : public WideTest, public ::testing::WithParamInterface<SegmentDirCase> {};

TEST_P(WideSegmentDirTest, Direction) {
  const SegmentDirCase& c = GetParam();
  // The cells are passed in but the direction of travel is read from the round. It is what the
  // rule falls back on when the cells themselves give no direction.
  m.mutable_round().direction = c.direction;
  EXPECT_EQ(m.run_rule(&Round::_segment_dir, c.cells, c.i), c.expected);
}

// Moving up into (5, 5) from a body that comes from the right.
const std::vector<Cell> BENT = {{5, 5}, {5, 6}, {6, 6}, {7, 6}};

// A segment's direction is its cell minus the next one towards the tail: segment 1 of BENT gives
// (5, 6) - (6, 6) = (-1, 0), left. The tail has nothing behind it and uses (6, 6) - (7, 6), also
// left. In the stacked case the search goes on forwards to (5, 5) - (4, 5) = (1, 0), right. At a
// seam the raw difference, such as (0, 7) - (19, 7) = (-19, 0), points the wrong way and must come
// out as (1, 0).
INSTANTIATE_TEST_SUITE_P(
    Wide, WideSegmentDirTest,
    ::testing::Values(
        SegmentDirCase{"Head", BENT, 0, DIR_UP, DIR_UP},
        SegmentDirCase{"CornerSegment", BENT, 1, DIR_UP, DIR_LEFT},
        SegmentDirCase{"TailTakesTheSegmentInFront", BENT, 3, DIR_UP, DIR_LEFT},
        SegmentDirCase{"TailOfAStraightSnake", classic_snake(), 2, DIR_RIGHT, DIR_RIGHT},
        SegmentDirCase{"StackedCellsTakeTheSegmentInFront",
                       {{5, 5}, {4, 5}, {4, 5}, {4, 5}},
                       2,
                       DIR_UP,
                       DIR_RIGHT},
        SegmentDirCase{"AOneCellSnakeTakesTheDirection", {{5, 5}}, 0, DIR_DOWN, DIR_DOWN},
        SegmentDirCase{
            "AllStackedTakeTheDirection", {{5, 5}, {5, 5}, {5, 5}}, 2, DIR_LEFT, DIR_LEFT},
        // Across a ghost-mode wrap the segment takes the unit direction of travel.
        SegmentDirCase{
            "SeamAcrossTheSideEdges", {{0, 7}, {19, 7}, {18, 7}}, 0, DIR_RIGHT, DIR_RIGHT},
        SegmentDirCase{"SeamAcrossTheTopAndBottom", {{4, 29}, {4, 0}, {4, 1}}, 0, DIR_UP, DIR_UP}),
    [](const ::testing::TestParamInfo<SegmentDirCase>& info) { return info.param.name; });

// ---- The cells the snake covers ----------------------------------------------------------------

struct CoverCase {
  const char* name;
  std::vector<Cell> snake;
  Cell dir;
  int level;
  // Includes the snake's own cells and any side cells off the board. The order is free, since the
  // cells are compared as a set.
  std::vector<Cell> covered;
};

class WideCoverTest : public WideTest, public ::testing::WithParamInterface<CoverCase> {};

// Three rules report the same cells in different containers. Checking them against one expectation
// keeps collision, reporting and placement from drifting apart.
TEST_P(WideCoverTest, EveryFormOfTheOccupiedSetAgrees) {
  const CoverCase& c = GetParam();
  game.set_board(c.snake, c.dir);
  m.mutable_round().wide_level = c.level;
  const std::unordered_set<Cell, CellHash> expected(c.covered.begin(), c.covered.end());

  // Side cells beyond the edge belong to this set, unlike in the mask further down.
  EXPECT_EQ(m.run_rule(&Round::_snake_occupied_set), expected);

  std::vector<Cell> listed;
  m.run_rule(&Round::_snake_occupied_cells, listed);  // the form vc-driver reports
  // Going through a set leaves order and repeats in the list out of the comparison; side cells of
  // neighbouring segments often coincide.
  EXPECT_EQ((std::unordered_set<Cell, CellHash>(listed.begin(), listed.end())), expected);

  BoardMask mask;  // the form fruit placement uses: board cells only
  m.run_rule(&Round::_fill_snake_occupied_mask, mask);
  // Each board cell is checked both ways, so a surplus cell fails just as a missing one does.
  // Expected cells off the board, such as (10, 30), are never visited.
  for (int x = 0; x < GRID_W; ++x) {
    for (int y = 0; y < GRID_H; ++y) {
      EXPECT_EQ(mask.test({x, y}), expected.count({x, y}) == 1) << x << ", " << y;
    }
  }
}

// At level 1 BENT has four segments but covers six cells, not eight: (5, 6) heading left adds (5,
// 5), already the head, and (6, 6) adds (6, 5), already added by the head. In the seam case an
// unreduced difference of (-19, 0) would put the side cell of (0, 7) far off instead of at (0, 8).
INSTANTIATE_TEST_SUITE_P(
    Wide, WideCoverTest,
    ::testing::Values(
        CoverCase{"Narrow", BENT, DIR_UP, 0, BENT},
        CoverCase{"OneSideCellPerSegment",
                  BENT,
                  DIR_UP,
                  1,
                  {{5, 5}, {6, 5}, {5, 6}, {6, 6}, {7, 6}, {7, 5}}},
        CoverCase{"BothSides",
                  BENT,
                  DIR_UP,
                  2,
                  {{5, 5}, {6, 5}, {4, 5}, {5, 6}, {5, 7}, {6, 6}, {6, 7}, {7, 6}, {7, 5}, {7, 7}}},
        CoverCase{"SideCellsOffTheBoardCountToo",
                  {{10, 29}, {9, 29}},
                  DIR_RIGHT,
                  1,
                  {{10, 29}, {10, 30}, {9, 29}, {9, 30}}},
        CoverCase{"TheSeamKeepsSideCellsBesideTheSnake",
                  {{0, 7}, {19, 7}, {18, 7}},
                  DIR_RIGHT,
                  1,
                  {{0, 7}, {0, 8}, {19, 7}, {19, 8}, {18, 7}, {18, 8}}}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return info.param.name; });

// ---- How wide at the head -----------------------------------------------------------------------

struct SafeLevelCase {
  const char* name;
  Cell pos;
  Cell dir;
  std::vector<Cell> obstacles;
  int expected;
};

class WideSafeLevelTest : public WideTest, public ::testing::WithParamInterface<SafeLevelCase> {};

// Level 1 uses the right-hand cell and level 2 adds the left-hand one. A blocked right side
// therefore gives 0 even when the left is free.
TEST_P(WideSafeLevelTest, RightHandSideFirst) {
  const SafeLevelCase& c = GetParam();
  // Two cells are enough: the head at `pos` and one cell behind it, so that the snake agrees with
  // the direction of travel.
  game.set_board({c.pos, c.pos - c.dir}, c.dir);
  m.mutable_round().obstacles = c.obstacles;
  EXPECT_EQ(m.run_rule(&Round::_max_safe_wide_level, c.pos, c.dir), c.expected);
}

TEST_F(WideTest, NeitherTheBodyNorAFruitBesideTheHeadLimitsTheLevel) {
  // The body comes back along the head's right-hand side; a fruit lies on its left.
  game.set_board({{10, 10}, {9, 10}, {9, 11}, {10, 11}, {11, 11}}, DIR_RIGHT);
  game.add_fruit({10, 9});
  EXPECT_EQ(m.run_rule(&Round::_max_safe_wide_level, Cell{10, 10}, DIR_RIGHT), 2);
}

// Going up at (19, 10), the right-hand cell is (20, 10), off the board, so the level is 0. Going
// down, the right-hand cell is (18, 10) and only the left one is off, which leaves 1. The diagonal
// case looks at (9, 10) and (11, 10) alone.
INSTANTIATE_TEST_SUITE_P(
    Wide, WideSafeLevelTest,
    ::testing::Values(
        SafeLevelCase{"OpenBoard", {10, 10}, DIR_RIGHT, {}, 2},
        SafeLevelCase{"RightHandObstacleEvenWithTheLeftFree", {10, 10}, DIR_RIGHT, {{10, 11}}, 0},
        SafeLevelCase{"LeftHandObstacle", {10, 10}, DIR_RIGHT, {{10, 9}}, 1},
        SafeLevelCase{"RightHandOffTheBoard", {10, 0}, DIR_LEFT, {}, 0},
        SafeLevelCase{"LeftHandOffTheBoard", {10, 0}, DIR_RIGHT, {}, 1},
        SafeLevelCase{"UpAlongTheRightEdge", {19, 10}, DIR_UP, {}, 0},
        SafeLevelCase{"DownAlongTheRightEdge", {19, 10}, DIR_DOWN, {}, 1},
        SafeLevelCase{"DiagonalObstacleDoesNotCount", {10, 10}, DIR_DOWN, {{11, 11}, {9, 9}}, 2}),
    [](const ::testing::TestParamInfo<SafeLevelCase>& info) { return info.param.name; });

// ---- Widening -----------------------------------------------------------------------------------

struct WidenCase {
  const char* name;
  std::vector<Cell> snake;
  Cell dir;
  int level;
  bool ghost;
  // Where the fruit lies: either the cell the head enters on the tick, or one that only the side
  // of a wide snake reaches.
  Cell fruit;
  int expected;
};

class WideWidenTest : public WideTest, public ::testing::WithParamInterface<WidenCase> {};

TEST_P(WideWidenTest, EatingAWideFruit) {
  const WidenCase& c = GetParam();
  game.set_board(c.snake, c.dir);
  m.mutable_round().wide_level = c.level;
  m.mutable_round().phase_mode_active = c.ghost;
  m.mutable_round().wide_timer.set_period(10.0);  // as if 10 s of the effect were left
  m.mutable_round().start_timer(m.mutable_round().wide_timer);
  m.mutable_round().power_fruit = PowerFruit{c.fruit, PowerFruitKind::WIDE};

  // One tick moves the snake by a cell, eats the fruit and applies its effect.
  m._on_tick();

  // Fatal checks, because the level and timer values below mean nothing if the snake died or
  // missed the fruit.
  ASSERT_FALSE(m.mutable_round().game_over);
  ASSERT_FALSE(m.mutable_round().power_fruit.has_value()) << "eaten";
  EXPECT_EQ(m.mutable_round().wide_level, c.expected);
  EXPECT_TRUE(m.mutable_round().wide_timer.running());
  EXPECT_DOUBLE_EQ(m.mutable_round().wide_timer.period(), 30.0);
  EXPECT_DOUBLE_EQ(m.time_left(m.round().wide_timer), 30.0) << "restarted from the full 30 s";
}

// The results fit max(level, min(level + 1, safe level at the new head)). Along row 0 the head
// reaches (10, 0) and its left side is off the board, so the safe level is 1. In NeverFalls the
// right-hand cell (9, -1) gives a safe level of 0, yet level 1 stays.
INSTANTIATE_TEST_SUITE_P(
    Wide, WideWidenTest,
    ::testing::Values(
        WidenCase{"LevelZeroToOne", classic_snake(), DIR_RIGHT, 0, false, {10, 15}, 1},
        WidenCase{"LevelOneToTwo", classic_snake(), DIR_RIGHT, 1, false, {10, 15}, 2},
        WidenCase{"LevelTwoStaysTwo", classic_snake(), DIR_RIGHT, 2, false, {10, 15}, 2},
        // Along row 0 the cell above the head is off the board: the side cell eats, no level.
        WidenCase{
            "AlongRowZeroStaysAtOne", {{9, 0}, {8, 0}, {7, 0}}, DIR_RIGHT, 1, false, {10, 1}, 1},
        WidenCase{
            "AlongRowOneReachesTwo", {{9, 1}, {8, 1}, {7, 1}}, DIR_RIGHT, 1, false, {10, 1}, 2},
        // In ghost mode the right-hand cell may lie off the board: the level does not fall.
        WidenCase{"NeverFalls", {{10, 0}, {11, 0}, {12, 0}}, DIR_LEFT, 1, true, {9, 0}, 1}),
    [](const ::testing::TestParamInfo<WidenCase>& info) { return info.param.name; });

TEST_F(WideTest, MultiplierIsOneMoreThanTheLevel) {
  for (int level : {0, 1, 2}) {
    m.mutable_round().wide_level = level;
    EXPECT_EQ(m.run_rule(&Round::_wide_score_multiplier), level + 1) << "level " << level;
  }
}

// ---- End and level change -----------------------------------------------------------------------

TEST_F(WideTest, EndsThirtySecondsAfterTheLastWideFruit) {
  game.set_board(classic_snake(), DIR_RIGHT);
  // With the move timer stopped, advancing the clock cannot move the snake; it moves only on the
  // explicit ticks.
  m.mutable_round().move_timer.stop();
  m.mutable_round().power_fruit = PowerFruit{{10, 15}, PowerFruitKind::WIDE};
  m._on_tick();
  ASSERT_EQ(m.mutable_round().wide_level, 1);
  game.runner.advance(10.0);
  m.mutable_round().power_fruit = PowerFruit{{11, 15}, PowerFruitKind::WIDE};
  m._on_tick();
  ASSERT_EQ(m.mutable_round().wide_level, 2);
  // This is 39.9 s after the first fruit but 29.9 s after the second, so an effect still timed
  // from the first would have ended already.
  game.runner.advance(29.9);
  EXPECT_EQ(m.mutable_round().wide_level, 2) << "counted from the second fruit";
  ASSERT_NE(m.effect_status_label, nullptr);
  EXPECT_TRUE(m.effect_status_label->is_visible_in_tree());
  // Passes the 30 s mark, at 30.1 s. The level goes from 2 to 0 without stopping at 1.
  game.runner.advance(0.2);
  EXPECT_EQ(m.mutable_round().wide_level, 0) << "straight back to the narrow snake";
  EXPECT_FALSE(m.effect_status_label->is_visible_in_tree()) << "the HUD was refreshed";
}

TEST_F(WideTest, TheRoundResetOfALevelChangeKeepsTheEffectAndItsCountdown) {
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().move_timer.stop();
  m.mutable_round().wide_level = 2;
  m.mutable_round().wide_timer.set_period(30.0);
  m.mutable_round().start_timer(m.mutable_round().wide_timer);
  game.runner.advance(10.0);
  // The argument `true` asks for the reset made on a level change. Ten of the 30 s have gone by,
  // so 20 must be left: the timer is neither stopped nor restarted.
  m._reset_round_state(true);
  EXPECT_EQ(m.mutable_round().wide_level, 2);
  EXPECT_TRUE(m.mutable_round().wide_timer.running());
  EXPECT_NEAR(m.time_left(m.round().wide_timer), 20.0, 1e-9);
}

}  // namespace
