// Power fruits: the spawn check, where and what is placed, the lifetime and its protection, eating
// each type, and the ends of ghost mode and of the speed boost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/random.hpp"
#include "i18n/format.hpp"
#include "tests/game/game_fixture.hpp"
#include "tests/game/steered_random.hpp"
#include "ui/widgets/label.hpp"

namespace {

using vc_test::classic_snake;
using vc_test::GameTest;

using vc_test::first_draw;
using vc_test::LAST_DRAW;
using vc_test::seed_with_first_draw;
using vc_test::seed_with_first_output;

// The largest k whose draw is at most x.
std::uint64_t last_draw_at_most(double x) {
  // Scaling x by LAST_DRAW gives only an estimate, since the product is rounded and then
  // truncated. The two loops step to the exact boundary, up while the next draw still fits and
  // down while the current one is too large. This relies on first_draw not falling as k grows. If
  // even first_draw(0) lies above x, the result is 0, so a caller must check the draw it gets.
  auto k = static_cast<std::uint64_t>(x * static_cast<double>(LAST_DRAW));
  while (k < LAST_DRAW && first_draw(k + 1) <= x) ++k;
  while (k > 0 && first_draw(k) > x) --k;
  return k;
}

// The seeding helper is checked on its own first, because the boundary tests below mean nothing if
// a seed does not give the requested output.
TEST(PowerFruitRandom, ASteeredSeedGivesTheChosenFirstOutput) {
  for (std::uint64_t v : {std::uint64_t{0}, std::uint64_t{24}, std::uint64_t{0xDEADBEEFCAFEF00D}}) {
    Random r(seed_with_first_output(v));
    EXPECT_EQ(r.next(), v);
  }
}

class PowerFruitTest : public GameTest {
 protected:
  // A game whose snake sits at the right edge heading out of the board: no cell lies ahead of
  // it, and the movement timer is stopped so that only the timers under test run.
  void still_board() {
    // With no cell ahead of the head, no fruit can count as lying in the snake's path, so the end
    // of a lifetime removes it without the 0.2 s extension tested further down.
    game.set_board({{19, 15}, {18, 15}, {17, 15}}, DIR_RIGHT);
    m.mutable_round().move_timer.stop();
  }
};

// ---- Spawn check -------------------------------------------------------------------------------

struct PowerFruitSpawnCase {
  // Becomes the suffix of the test's name, so googletest needs it to be unique within the suite
  // and made of letters and digits.
  const char* name;
  bool over;
  bool option;
  bool test_mode;
  bool fruit_present;
  double draw;      // the check's draw: the largest value not above this...
  bool just_above;  // ...or the next one above it
  bool placed;
};

class PowerFruitSpawnCheckTest : public PowerFruitTest,
                                 public ::testing::WithParamInterface<PowerFruitSpawnCase> {};

// Runs the rule once, directly and not through its timer, on a round whose random generator is
// seeded so that the check's draw falls exactly on the wanted side of the chance.
TEST_P(PowerFruitSpawnCheckTest, OneCheck) {
  const PowerFruitSpawnCase& c = GetParam();
  still_board();
  m.options.power_fruits_enabled = c.option;
  m.debug_test_mode = c.test_mode;
  m.mutable_round().game_over = c.over;
  const PowerFruit lying{{3, 3}, PowerFruitKind::YELLOW};
  if (c.fruit_present) m.mutable_round().power_fruit = lying;
  // For 0.35, k is the last index whose draw is still at most 0.35, and k + 1 is the first whose
  // draw lies above it. The two cases are therefore neighbouring draws with no value between them.
  // just_above must not be combined with a draw of 1.0, as k would already be the last index.
  const std::uint64_t k = last_draw_at_most(c.draw) + (c.just_above ? 1 : 0);
  // Confirms the side of the boundary before the rule runs, so that a wrong index fails here and
  // does not look like a wrong chance in the game.
  if (c.just_above) {
    ASSERT_GT(first_draw(k), c.draw);
  } else {
    ASSERT_LE(first_draw(k), c.draw);
  }
  // Reseeding is the last step before the rule: a draw made in between would use up the steered
  // value.
  m.mutable_round().rng.reseed(seed_with_first_draw(k));

  m.run_rule(&Round::_on_power_fruit_spawn_check);

  // The lying fruit was put there by hand without starting its timer. A running timer afterwards
  // would mean that the check had placed a new fruit over it. The return skips the general checks,
  // whose expected value false describes a new placement, not the presence of a fruit.
  if (c.fruit_present) {
    ASSERT_TRUE(m.mutable_round().power_fruit.has_value());
    EXPECT_EQ(m.mutable_round().power_fruit->pos, lying.pos);
    EXPECT_EQ(m.mutable_round().power_fruit->type, lying.type);
    EXPECT_FALSE(m.mutable_round().power_fruit_despawn_timer.running());
    return;
  }
  EXPECT_EQ(m.mutable_round().power_fruit.has_value(), c.placed);
  // Fruit and timer go together: a fruit placed without a running timer would never disappear by
  // itself.
  EXPECT_EQ(m.mutable_round().power_fruit_despawn_timer.running(), c.placed);
}

// The first three cases use the lowest draw, 0.0, which would pass the chance, so a refusal can
// come only from the condition under test. The 0.35 pair fixes the comparison as inclusive. The
// two draws of 1.0 differ in test mode and option: test mode places the fruit even with the option
// off, while the option alone leaves it to the chance.
INSTANTIATE_TEST_SUITE_P(
    PowerFruit, PowerFruitSpawnCheckTest,
    ::testing::Values(
        PowerFruitSpawnCase{"GameOver", true, true, false, false, 0.0, false, false},
        PowerFruitSpawnCase{"OptionOffOutsideTestMode", false, false, false, false, 0.0, false,
                            false},
        PowerFruitSpawnCase{"AFruitAlreadyLies", false, true, false, true, 0.0, false, false},
        PowerFruitSpawnCase{"DrawAtTheChance", false, true, false, false, 0.35, false, true},
        PowerFruitSpawnCase{"DrawJustAboveTheChance", false, true, false, false, 0.35, true, false},
        PowerFruitSpawnCase{"DrawOfOneInTestMode", false, false, true, false, 1.0, false, true},
        PowerFruitSpawnCase{"DrawOfOneWithTheOption", false, true, false, false, 1.0, false,
                            false}),
    [](const ::testing::TestParamInfo<PowerFruitSpawnCase>& info) { return info.param.name; });

TEST_F(PowerFruitTest, TestModeChecksEverySecondAndAlwaysPlaces) {
  m._on_test_button_pressed();
  // Keeps the snake from eating a fruit or running into a wall while the clock advances over
  // several seconds.
  m.mutable_round().move_timer.stop();
  game.runner.advance(0.99);
  EXPECT_FALSE(m.mutable_round().power_fruit.has_value());
  game.runner.advance(0.02);
  ASSERT_TRUE(m.mutable_round().power_fruit.has_value()) << "the first check, 1 s after the start";
  // The clock stands at 1.01 s on entry. Each pass adds 0.98 s and then 0.02 s, so for second = 2
  // it looks at 1.99 s and at 2.01 s, just before and just after the check that is due.
  for (int second = 2; second <= 4; ++second) {
    SCOPED_TRACE(second);
    // A fruit still lying would block the next check, and its despawn timer, left running, could
    // later remove the next fruit. Both have to be cleared.
    m.mutable_round().power_fruit.reset();
    m.mutable_round().power_fruit_despawn_timer.stop();
    game.runner.advance(0.98);
    EXPECT_FALSE(m.mutable_round().power_fruit.has_value());
    game.runner.advance(0.02);
    EXPECT_TRUE(m.mutable_round().power_fruit.has_value());
  }
}

TEST_F(PowerFruitTest, TheFirstCheckComesThreeSecondsAfterTheRoundReset) {
  m.options.power_fruits_enabled = true;
  game.start();
  m.mutable_round().move_timer.stop();
  game.runner.advance(1.5);
  EXPECT_FALSE(m.mutable_round().power_fruit.has_value());
  // The clock stands at 1.5 s here, so a check still counted from the start would come at 3.0 s,
  // and one counted from the reset at 4.5 s.
  m._reset_round_state(true);                             // a level change
  m.mutable_round().rng.reseed(seed_with_first_draw(0));  // the next check places for sure
  // Brings the clock to 4.4 s, past the old due time but short of the new one. As the generator is
  // set to the lowest draw, a check left over from the start would have placed a fruit by now. The
  // next 0.2 s lead to 4.6 s.
  game.runner.advance(2.9);
  EXPECT_FALSE(m.mutable_round().power_fruit.has_value())
      << "no check 3 s after the game's start any more";
  game.runner.advance(0.2);
  EXPECT_TRUE(m.mutable_round().power_fruit.has_value()) << "the check 3 s after the reset";
}

// ---- Placement ----------------------------------------------------------------------------------

std::set<int> indexes(const std::vector<Cell>& cells) {
  // The set drops order and repeats, so many random picks can be compared with a list of cells as
  // pure coverage.
  std::set<int> out;
  for (Cell c : cells) out.insert(cell_index(c));
  return out;
}

TEST_F(PowerFruitTest, LandsOnlyOnCellsFreeOfTheSnakeItsSideCellsFruitAndObstacles) {
  game.set_board({{5, 5}, {4, 5}, {3, 5}}, DIR_RIGHT);
  m.mutable_round().wide_level = 1;  // side cells (5, 6), (4, 6), (3, 6)
  game.add_fruit({0, 0});
  game.add_fruit({1, 0});
  m.mutable_round().mouse = MouseState{{19, 0}};
  m.mutable_round().mouse_burrow = {0, 29};
  // Free: the cell in front of the head, the mouse's cell and its burrow, the cell above the
  // head (a side cell only at level 2) and one cell far away.
  const std::vector<Cell> free{{6, 5}, {19, 0}, {0, 29}, {5, 4}, {12, 20}};
  const std::vector<Cell> side_cells{{5, 6}, {4, 6}, {3, 6}};
  // The free cells must come first: the second half of the test drops them by cutting free.size()
  // entries off the front. The side cells and fruit cells are kept clear of obstacles too, so that
  // if they are refused, it is for their own reason.
  std::vector<Cell> keep = free;
  keep.insert(keep.end(), side_cells.begin(), side_cells.end());
  keep.insert(keep.end(), {{0, 0}, {1, 0}});
  game.fill_with_obstacles(keep);

  std::vector<Cell> chosen;
  // If the five free cells are equally likely, the chance that 200 picks miss a given one is 0.8
  // to the power of 200, about 4e-20, so a missing cell points to the rule and not to bad luck.
  for (int i = 0; i < 200; ++i) {
    m.mutable_round().power_fruit.reset();
    m.run_rule(&Round::_spawn_power_fruit);
    ASSERT_TRUE(m.mutable_round().power_fruit.has_value());
    chosen.push_back(m.mutable_round().power_fruit->pos);
  }
  EXPECT_EQ(indexes(chosen), indexes(free)) << "every free cell, and nothing else";

  m.mutable_round().power_fruit.reset();
  // The last placement of the loop left this timer running, which would spoil the check at the end
  // that a failed spawn does not start it.
  m.mutable_round().power_fruit_despawn_timer.stop();
  // Covers the five formerly free cells with obstacles and leaves clear only the side cells and
  // the two fruit cells, none of which may be chosen.
  game.fill_with_obstacles(std::vector<Cell>(keep.begin() + free.size(), keep.end()));
  m.run_rule(&Round::_spawn_power_fruit);
  EXPECT_FALSE(m.mutable_round().power_fruit.has_value()) << "no free cell: no power fruit";
  EXPECT_FALSE(m.mutable_round().power_fruit_despawn_timer.running());
}

struct SafeCellCase {
  Cell cell;
  std::vector<Cell> obstacles;
  bool safe;
  // googletest finds this function through the argument's type and uses it to print the parameter.
  // The cases have no names, so this text is what tells them apart in a failure.
  friend void PrintTo(const SafeCellCase& c, std::ostream* os) {
    *os << "(" << c.cell.x << ", " << c.cell.y << ") with " << c.obstacles.size() << " obstacles";
  }
};

class PowerFruitSafeCellTest : public PowerFruitTest,
                               public ::testing::WithParamInterface<SafeCellCase> {};

TEST_P(PowerFruitSafeCellTest, TheWholeBlockOnTheBoardAndFreeOfObstacles) {
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().obstacles = GetParam().obstacles;
  EXPECT_EQ(m.run_rule(&Round::_is_safe_for_wide_spawn, GetParam().cell), GetParam().safe);
}

// The first two cells are the outermost centres that fit: the block around (18, 28) reaches column
// 19 and row 29, the last ones. The next four each lie on one edge, so part of their block is off
// the board. Obstacles at the centre or at a corner of the block spoil it, while (12, 10) and (10,
// 8) are two cells from (10, 10) and lie outside it.
INSTANTIATE_TEST_SUITE_P(
    PowerFruit, PowerFruitSafeCellTest,
    ::testing::Values(SafeCellCase{{1, 1}, {}, true}, SafeCellCase{{18, 28}, {}, true},
                      SafeCellCase{{0, 10}, {}, false}, SafeCellCase{{19, 10}, {}, false},
                      SafeCellCase{{10, 0}, {}, false}, SafeCellCase{{10, 29}, {}, false},
                      SafeCellCase{{10, 10}, {{11, 11}}, false},
                      SafeCellCase{{10, 10}, {{10, 10}}, false},
                      SafeCellCase{{10, 10}, {{9, 9}}, false},
                      SafeCellCase{{10, 10}, {{12, 10}, {10, 8}}, true},
                      // the snake's own cells inside the block do not count
                      SafeCellCase{{9, 14}, {}, true}));

TEST_F(PowerFruitTest, AWideFruitLiesOnlyWhereItsBlockIsFree) {
  // Free cells: row 0 (no block fits there) and a 3 x 3 block around (10, 10) that also holds a
  // fruit and part of the snake; only (10, 10) has its whole block free of obstacles.
  m.options.wide_fruit_enabled = true;
  // The snake forms the right column of the block around (10, 10), so the block contains snake,
  // fruit and empty cells but no obstacle.
  game.set_board({{11, 9}, {11, 10}, {11, 11}}, DIR_UP);
  game.add_fruit({9, 9});
  std::vector<Cell> keep{{9, 9}, {9, 10}, {9, 11}, {10, 9}, {10, 10}, {10, 11}};
  for (int x = 0; x < GRID_W; ++x) keep.push_back({x, 0});
  game.fill_with_obstacles(keep);

  std::map<std::string, int> count;
  std::set<int> other_cells;
  // With weights of 15 for wide and 100 for the rest, about 520 of the 600 picks are other types.
  // Spread evenly over 25 cells, they miss a given cell with a chance of 0.96 to the power of 520,
  // below one in a billion.
  for (int i = 0; i < 600; ++i) {
    m.mutable_round().power_fruit.reset();
    m.run_rule(&Round::_spawn_power_fruit);
    ASSERT_TRUE(m.mutable_round().power_fruit.has_value());
    ++count[power_fruit_kind_name(m.mutable_round().power_fruit->type)];
    if (m.mutable_round().power_fruit->type == PowerFruitKind::WIDE) {
      // The parentheses around the cell are needed: the preprocessor would otherwise take the
      // comma inside the braces as the start of another macro argument.
      EXPECT_EQ(m.mutable_round().power_fruit->pos, (Cell{10, 10}));
    } else {
      other_cells.insert(cell_index(m.mutable_round().power_fruit->pos));
    }
  }
  EXPECT_GT(count["wide"], 0) << "fruit and snake cells in the block do not prevent it";
  // Six block cells and the 20 cells of row 0 make 26 kept cells. The one under the ordinary fruit
  // is not free, which leaves 25.
  EXPECT_EQ(other_cells.size(), keep.size() - 1) << "the other types use every free cell";
}

// ---- Type choice --------------------------------------------------------------------------------

struct ShareCase {
  const char* name;
  bool wide_option;
  int wide_level;
  bool border_only;  // obstacles everywhere but the border: no 3 x 3 block is free
  // The expected result: whether wide takes part in the choice and so raises the sum of the
  // weights from 100 to 115.
  bool wide_offered;
};

class PowerFruitShareTest : public PowerFruitTest,
                            public ::testing::WithParamInterface<ShareCase> {};

TEST_P(PowerFruitShareTest, TypesComeInTheirWeights) {
  const ShareCase& c = GetParam();
  m.options.wide_fruit_enabled = c.wide_option;
  // The snake lies in row 0, which is part of the border, so the same board also serves the case
  // where the interior is filled with obstacles.
  game.set_board({{5, 0}, {4, 0}, {3, 0}}, DIR_RIGHT);
  m.mutable_round().wide_level = c.wide_level;
  if (c.border_only) {
    std::vector<Cell> border;
    // The top and bottom rows already include the corners, so the loop over the side columns runs
    // from 1 to GRID_H - 2 and adds no cell twice.
    for (int x = 0; x < GRID_W; ++x) border.insert(border.end(), {{x, 0}, {x, GRID_H - 1}});
    for (int y = 1; y < GRID_H - 1; ++y) border.insert(border.end(), {{0, y}, {GRID_W - 1, y}});
    game.fill_with_obstacles(border);
  }
  // Ten times the full weight sum of 115, so with wide on offer the expected counts are simply ten
  // times the weights, for example 350 yellow and 150 wide.
  constexpr int N = 1150;
  std::map<std::string, int> count;
  for (int i = 0; i < N; ++i) {
    m.mutable_round().power_fruit.reset();
    m.run_rule(&Round::_spawn_power_fruit);
    ASSERT_TRUE(m.mutable_round().power_fruit.has_value());
    ++count[power_fruit_kind_name(m.mutable_round().power_fruit->type)];
  }
  // These two checks must come before the loop over the weights: count[type] inserts a zero entry
  // for a type that never came up, which would change both count("wide") and size().
  EXPECT_EQ(count.count("wide"), c.wide_offered ? 1u : 0u);
  EXPECT_EQ(count.size(), c.wide_offered ? 5u : 4u) << "no other type";
  const std::map<std::string, int> weight = {{"purple", 25},
                                             {"yellow", 35},
                                             {"blink", 15},
                                             {"green", 25},
                                             {"wide", c.wide_offered ? 15 : 0}};
  const double total = c.wide_offered ? 115.0 : 100.0;
  // A type's expected share depends on the total: purple is 25 / 115, about 0.217, with wide on
  // offer, and 25 / 100 without it. When wide is not offered, its weight of 0 expects a share of
  // 0.
  for (const auto& [type, w] : weight) {
    // About three standard deviations; one weight off by ten moves a share by about 0.09.
    EXPECT_NEAR(count[type] / static_cast<double>(N), w / total, 0.045) << type;
  }
}

// Three separate reasons keep wide out: the option, a wide level that is already 2, and a board
// with no fitting block. The last two cases meet all three conditions at levels 0 and 1.
INSTANTIATE_TEST_SUITE_P(
    PowerFruit, PowerFruitShareTest,
    ::testing::Values(ShareCase{"WideOptionOff", false, 0, false, false},
                      ShareCase{"WideLevelTwo", true, 2, false, false},
                      ShareCase{"NoBlockFreeOfWallsAndObstacles", true, 0, true, false},
                      ShareCase{"WideAtLevelZero", true, 0, false, true},
                      ShareCase{"WideAtLevelOne", true, 1, false, true}),
    [](const ::testing::TestParamInfo<ShareCase>& info) { return info.param.name; });

TEST_F(PowerFruitTest, TheDrawWalksTheWeightsInTheirOrder) {
  struct Boundary {
    std::uint64_t r;
    const char* type;
  };
  // The first and last value of each type's range. The ranges are running sums of the weights:
  // purple has 25 values, 0 to 24, and yellow the next 35, 25 to 59. An output of 60 is the first
  // to reach blink. Swapping two weights in the order would shift these limits even though the
  // shares stayed the same.
  for (const Boundary& b :
       {Boundary{0, "purple"}, Boundary{24, "purple"}, Boundary{25, "yellow"},
        Boundary{59, "yellow"}, Boundary{60, "blink"}, Boundary{74, "blink"}, Boundary{75, "green"},
        Boundary{99, "green"}, Boundary{100, "wide"}, Boundary{114, "wide"}}) {
    SCOPED_TRACE(b.r);
    // Each pick uses up the steered output, so the generator is seeded again for each boundary.
    m.mutable_round().rng.reseed(seed_with_first_output(b.r));
    // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
    // addresses.
    EXPECT_STREQ(power_fruit_kind_name(m.run_rule(&Round::_pick_power_fruit_type, true)), b.type);
  }
}

// ---- Lifetime and protection --------------------------------------------------------------------

TEST_F(PowerFruitTest, LiesFiveToEightSeconds) {
  still_board();
  // Both start outside the allowed range on the far side, so the first measured lifetime replaces
  // them.
  double shortest = 99.0, longest = 0.0;
  // If lifetimes are spread evenly over the 3 s range, 40 of them all miss one of the outer half
  // seconds with a chance of (5/6) to the power of 40, about 0.0007.
  for (int i = 0; i < 40; ++i) {
    m.mutable_round().power_fruit.reset();
    m.run_rule(&Round::_spawn_power_fruit);
    const double life = m.mutable_round().power_fruit_despawn_timer.period();
    EXPECT_GE(life, 5.0);
    EXPECT_LE(life, 8.0);
    shortest = std::min(shortest, life);
    longest = std::max(longest, life);
  }
  EXPECT_LT(shortest, 5.5) << "drawn anew each time";
  EXPECT_GT(longest, 7.5);

  // The loop never advances the clock, so the last fruit still has its whole lifetime ahead. The
  // two steps look 0.05 s before and 0.05 s after its end.
  const double life = m.mutable_round().power_fruit_despawn_timer.period();
  game.runner.advance(life - 0.05);
  EXPECT_TRUE(m.mutable_round().power_fruit.has_value());
  game.runner.advance(0.1);
  EXPECT_FALSE(m.mutable_round().power_fruit.has_value());
}

struct ProtectCase {
  const char* name;
  Cell dir;
  // Turns already entered but not yet carried out by a move.
  std::vector<Cell> queue;
  Cell fruit;
  bool stays;
};

class PowerFruitProtectTest : public PowerFruitTest,
                              public ::testing::WithParamInterface<ProtectCase> {};

TEST_P(PowerFruitProtectTest, AtTheEndOfTheLifetime) {
  const ProtectCase& c = GetParam();
  game.set_board(classic_snake(), c.dir);  // head (9, 15)
  m.mutable_round().direction_queue = c.queue;
  m.mutable_round().power_fruit = PowerFruit{c.fruit, PowerFruitKind::YELLOW};
  // The rule is called without the timer having been started, so a timer found running afterwards
  // was started by the rule itself to re-check the fruit 0.2 s later.
  m.run_rule(&Round::_on_power_fruit_expired);
  EXPECT_EQ(m.mutable_round().power_fruit.has_value(), c.stays);
  EXPECT_EQ(m.mutable_round().power_fruit_despawn_timer.running(), c.stays);
  if (c.stays) {
    EXPECT_DOUBLE_EQ(m.time_left(m.round().power_fruit_despawn_timer), 0.2);
  }
}

// From the head at (9, 15) the protected stretch moving right is (10, 15) to (12, 15), so a
// distance of 3 stays and 4 goes. In the last two cases a turn up is waiting in the queue, yet the
// stretch still follows the last move: (12, 15) is protected and (9, 13) is not.
INSTANTIATE_TEST_SUITE_P(
    PowerFruit, PowerFruitProtectTest,
    ::testing::Values(
        ProtectCase{"OneAhead", DIR_RIGHT, {}, {10, 15}, true},
        ProtectCase{"ThreeAhead", DIR_RIGHT, {}, {12, 15}, true},
        ProtectCase{"FourAhead", DIR_RIGHT, {}, {13, 15}, false},
        ProtectCase{"BesideTheLine", DIR_RIGHT, {}, {10, 16}, false},
        ProtectCase{"Behind", DIR_RIGHT, {}, {6, 15}, false},
        ProtectCase{"TwoAheadMovingUp", DIR_UP, {}, {9, 13}, true},
        ProtectCase{"ThreeAheadMovingDownInAnotherColumn", DIR_DOWN, {}, {10, 18}, false},
        ProtectCase{"TheLastMoveCountsNotTheQueue", DIR_RIGHT, {DIR_UP}, {12, 15}, true},
        ProtectCase{"AheadOfTheQueuedTurnOnly", DIR_RIGHT, {DIR_UP}, {9, 13}, false}),
    [](const ::testing::TestParamInfo<ProtectCase>& info) { return info.param.name; });

TEST_F(PowerFruitTest, AProtectedFruitGoesAtTheFirstRecheckAfterTheSnakeTurnsAway) {
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().move_timer.stop();
  m.mutable_round().power_fruit = PowerFruit{{12, 15}, PowerFruitKind::GREEN};
  // A fixed lifetime in place of a drawn one makes the times known: it ends at 1.0 s, and the
  // re-checks follow at 1.2, 1.4 and 1.6 s.
  m.mutable_round().power_fruit_despawn_timer.set_period(1.0);
  m.mutable_round().start_timer(m.mutable_round().power_fruit_despawn_timer);
  game.runner.advance(1.05);
  EXPECT_TRUE(m.mutable_round().power_fruit.has_value())
      << "3 cells ahead at the end of its lifetime";
  game.runner.advance(0.4);  // two re-checks, at 1.2 s and 1.4 s
  EXPECT_TRUE(m.mutable_round().power_fruit.has_value());
  m.mutable_round().direction_queue = {DIR_UP};
  // Called by hand at 1.45 s, as the movement timer is stopped. The queued turn takes the head
  // from (9, 15) to (9, 14), and the fruit at (12, 15) is no longer in line with it.
  m._on_tick();
  ASSERT_EQ(m.mutable_round().snake.front(), (Cell{9, 14}));
  game.runner.advance(0.1);  // 1.55 s: the next re-check is at 1.6 s
  EXPECT_TRUE(m.mutable_round().power_fruit.has_value());
  game.runner.advance(0.1);
  EXPECT_FALSE(m.mutable_round().power_fruit.has_value());
}

// ---- Eating -------------------------------------------------------------------------------------

struct EatCase {
  PowerFruitKind kind;
  int wide_level;
  // The points expected after multiplication, not the fruit's base value.
  int points;
  friend void PrintTo(const EatCase& c, std::ostream* os) {
    *os << power_fruit_kind_name(c.kind) << " at wide level " << c.wide_level;
  }
};

class PowerFruitEatTest : public PowerFruitTest, public ::testing::WithParamInterface<EatCase> {};

TEST_P(PowerFruitEatTest, ScoresTimesTheMultiplierBeforeItsEffect) {
  const EatCase& c = GetParam();
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().wide_level = c.wide_level;
  // Starting from a score other than zero shows that the points are added and do not replace the
  // score.
  m.mutable_round().score = 7;
  m.mutable_round().power_fruit = PowerFruit{{10, 15}, c.kind};
  // The timer has to run beforehand, or the later check that eating stops it would prove nothing.
  m.mutable_round().start_timer(m.mutable_round().power_fruit_despawn_timer);
  game.add_fruit({10, 15});  // an ordinary fruit under the power fruit
  const double base = m.mutable_round().base_speed;

  m._on_tick();

  ASSERT_FALSE(m.mutable_round().game_over);
  EXPECT_EQ(m.mutable_round().score, 7 + c.points);
  EXPECT_FALSE(m.mutable_round().power_fruit.has_value());
  EXPECT_FALSE(m.mutable_round().power_fruit_despawn_timer.running());
  EXPECT_EQ(m.mutable_round().snake.size(), 4u)
      << "grown by one (a purple fruit never cuts below 4)";
  ASSERT_EQ(m.mutable_round().food_list.size(), 1u)
      << "the ordinary fruit stays, and none is added";
  EXPECT_EQ(m.mutable_round().food_list[0].pos, (Cell{10, 15}));
  EXPECT_EQ(m.mutable_round().base_speed, base) << "no speed step";
}

// The points are the base value, 5 for purple and 10 for the others, times the wide level plus
// one: purple at level 2 gives 5 * 3 = 15. The wide fruit shows the order of steps: at level 0 it
// scores 10, so the points are counted before the fruit can raise the level.
INSTANTIATE_TEST_SUITE_P(
    PowerFruit, PowerFruitEatTest,
    ::testing::Values(EatCase{PowerFruitKind::PURPLE, 0, 5}, EatCase{PowerFruitKind::PURPLE, 2, 15},
                      EatCase{PowerFruitKind::YELLOW, 0, 10},
                      EatCase{PowerFruitKind::YELLOW, 1, 20}, EatCase{PowerFruitKind::BLINK, 0, 10},
                      EatCase{PowerFruitKind::BLINK, 2, 30}, EatCase{PowerFruitKind::GREEN, 1, 20},
                      EatCase{PowerFruitKind::WIDE, 0, 10}, EatCase{PowerFruitKind::WIDE, 1, 20}));

class PowerFruitPurpleTest : public PowerFruitTest,
                             public ::testing::WithParamInterface<std::pair<int, int>> {};

// The lengths include the cell gained by eating, so the result is the larger of 4 and before - 10:
// 15 gives 5, 14 gives 4, and a snake of 3 still grows to 4.
TEST_P(PowerFruitPurpleTest, ShortensByTenButNotBelowFour) {
  const auto [before, after] = GetParam();
  std::vector<Cell> line;  // down column 5, head at (5, 27)
  for (int i = 0; i < before; ++i) line.push_back({5, 27 - i});
  game.set_board(line, DIR_DOWN);
  m.mutable_round().power_fruit = PowerFruit{{5, 28}, PowerFruitKind::PURPLE};

  m._on_tick();

  std::vector<Cell> expected{{5, 28}};
  // Behind the new head follow the first after - 1 cells of the old snake. For 15 to 5 these are
  // (5, 27) to (5, 24), so the cut is taken from the tail.
  expected.insert(expected.end(), line.begin(), line.begin() + (after - 1));
  EXPECT_EQ(m.mutable_round().snake, expected) << "the head end is kept";
}

INSTANTIATE_TEST_SUITE_P(PowerFruit, PowerFruitPurpleTest,
                         ::testing::Values(std::pair{3, 4}, std::pair{4, 4}, std::pair{14, 4},
                                           std::pair{15, 5}, std::pair{20, 10}));

// The pointers to members let one test body check both effects, each with its own flag and timer
// in the round.
struct EffectCase {
  PowerFruitKind kind;
  bool Round::*flag;
  RoundTimer Round::*timer;
  double duration;
  friend void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << power_fruit_kind_name(c.kind);
  }
};

class PowerFruitEffectTest : public PowerFruitTest,
                             public ::testing::WithParamInterface<EffectCase> {};

TEST_P(PowerFruitEffectTest, EatenAgainItRestartsFromTheFullDuration) {
  const EffectCase& c = GetParam();
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().move_timer.stop();
  // Member access binds tighter than .*, so this reads as (round).*(c.flag). A call on the
  // selected timer needs its own parentheses, as in the line below.
  m.mutable_round().*c.flag = true;
  (m.mutable_round().*c.timer).set_period(c.duration);
  m.mutable_round().start_timer(m.mutable_round().*c.timer);
  game.runner.advance(c.duration - 2.0);  // 2 s left
  m.mutable_round().power_fruit = PowerFruit{{10, 15}, c.kind};

  m._on_tick();

  EXPECT_TRUE(m.round().*c.flag);
  EXPECT_DOUBLE_EQ(m.time_left(m.round().*c.timer), c.duration)
      << "a fresh period, not the rest added";
  // Ghost mode moves at the floor interval itself, while the speed boost divides the base interval
  // by GREEN_SPEED_MULT but may not go below that floor.
  const double floor = m.run_rule(&Round::_speed_floor);
  const double expected_interval =
      m.mutable_round().phase_mode_active
          ? floor
          : std::max(floor, m.mutable_round().base_speed / GREEN_SPEED_MULT);
  EXPECT_DOUBLE_EQ(m.mutable_round().move_timer.period(), expected_interval);
  // The old period had 2 s left, so an effect still on at this point shows that its end was
  // dropped. For blink the two looks are at 9.9 s and 10.1 s after eating.
  game.runner.advance(c.duration - 0.1);
  EXPECT_TRUE(m.round().*c.flag);
  game.runner.advance(0.2);
  EXPECT_FALSE(m.round().*c.flag);
  EXPECT_DOUBLE_EQ(m.mutable_round().move_timer.period(), m.mutable_round().base_speed)
      << "back to the normal speed";
}

INSTANTIATE_TEST_SUITE_P(
    PowerFruit, PowerFruitEffectTest,
    ::testing::Values(EffectCase{PowerFruitKind::BLINK, &Round::phase_mode_active,
                                 &Round::phase_mode_timer, 10.0},
                      EffectCase{PowerFruitKind::GREEN, &Round::speed_boost_active,
                                 &Round::speed_boost_timer, 5.0}));

// ---- End of ghost mode --------------------------------------------------------------------------

struct GhostEndCase {
  const char* name;
  std::vector<Cell> snake;
  Cell dir;
  int wide_level;
  std::vector<Cell> obstacles;
  // Whether ghost mode must go on because ending it now would leave the head, or a side cell of
  // the head, inside a body cell or an obstacle.
  bool prolonged;
};

// Head (6, 5), having passed through its own body at (6, 5).
const std::vector<Cell> HEAD_ON_BODY = {{6, 5}, {5, 5}, {5, 6}, {6, 6}, {6, 5}, {6, 4}};

class PowerFruitGhostEndTest : public PowerFruitTest,
                               public ::testing::WithParamInterface<GhostEndCase> {};

TEST_P(PowerFruitGhostEndTest, AtTheEndOfTheGhostTime) {
  const GhostEndCase& c = GetParam();
  game.set_board(c.snake, c.dir);
  m.mutable_round().move_timer.stop();
  m.mutable_round().wide_level = c.wide_level;
  m.mutable_round().obstacles = c.obstacles;
  m.mutable_round().phase_mode_active = true;
  // A short period puts the end at 0.5 s. At 0.6 s a prolonged mode has used 0.1 s of its 0.2 s
  // re-check period, which gives the 0.1 s left that is expected below.
  m.mutable_round().phase_mode_timer.set_period(0.5);
  m.mutable_round().start_timer(m.mutable_round().phase_mode_timer);
  game.runner.advance(0.6);
  EXPECT_EQ(m.mutable_round().phase_mode_active, c.prolonged);
  EXPECT_EQ(m.mutable_round().phase_mode_timer.running(), c.prolonged);
  if (c.prolonged) {
    EXPECT_DOUBLE_EQ(m.mutable_round().phase_mode_timer.period(), 0.2);
    EXPECT_NEAR(m.time_left(m.round().phase_mode_timer), 0.1, 1e-9);
  }
}

// Moving right from (9, 15), level 1 adds the side cell (9, 16) and level 2 also (9, 14). A side
// cell beyond the wall, here (10, 30), is ignored. The last case has an obstacle beside the second
// body cell, at (8, 16): only the cells at the head decide, so the mode ends.
INSTANTIATE_TEST_SUITE_P(
    PowerFruit, PowerFruitGhostEndTest,
    ::testing::Values(
        GhostEndCase{"Clear", classic_snake(), DIR_RIGHT, 0, {}, false},
        GhostEndCase{"HeadOnABodyCell", HEAD_ON_BODY, DIR_RIGHT, 0, {}, true},
        GhostEndCase{
            "HeadOnTheTailCell", {{5, 5}, {5, 6}, {6, 6}, {6, 5}, {5, 5}}, DIR_UP, 0, {}, true},
        GhostEndCase{"HeadOnAnObstacle", classic_snake(), DIR_RIGHT, 0, {{9, 15}}, true},
        GhostEndCase{"SideCellOnAnObstacle", classic_snake(), DIR_RIGHT, 1, {{9, 16}}, true},
        GhostEndCase{"SideCellOnABodyCell",
                     {{10, 10}, {9, 10}, {9, 11}, {10, 11}, {11, 11}},
                     DIR_RIGHT,
                     1,
                     {},
                     true},
        GhostEndCase{"SecondSideCellOnAnObstacle", classic_snake(), DIR_RIGHT, 2, {{9, 14}}, true},
        GhostEndCase{
            "SideCellBeyondTheWall", {{10, 29}, {9, 29}, {8, 29}}, DIR_RIGHT, 1, {}, false},
        GhostEndCase{
            "ObstacleOnlyUnderABodySideCell", classic_snake(), DIR_RIGHT, 1, {{8, 16}}, false}),
    [](const ::testing::TestParamInfo<GhostEndCase>& info) { return info.param.name; });

TEST_F(PowerFruitTest,
       ProlongedGhostModeShowsOneSecondAndEndsAtTheFirstRecheckAfterTheHeadIsClear) {
  game.set_board(HEAD_ON_BODY, DIR_RIGHT);
  m.mutable_round().move_timer.stop();
  m.mutable_round().phase_mode_active = true;
  m.mutable_round().phase_mode_timer.set_period(0.5);
  m.mutable_round().start_timer(m.mutable_round().phase_mode_timer);
  game.runner.advance(0.75);  // ended at 0.5 s, re-checked at 0.7 s, next at 0.9 s
  ASSERT_TRUE(m.mutable_round().phase_mode_active);
  // An assertion and not an expectation, so that a null label ends the test before the next line
  // dereferences it.
  ASSERT_NE(m.effect_status_label, nullptr);
  // Only 0.15 s remain until the next re-check, but the label shows 1 and not 0 while the mode is
  // still on.
  EXPECT_EQ(m.effect_status_label->text(), tr_format(m.t("effect_ghost"), 1));

  m._on_tick();  // to (7, 5): clear of the body
  ASSERT_EQ(m.mutable_round().snake.front(), (Cell{7, 5}));
  EXPECT_TRUE(m.mutable_round().phase_mode_active)
      << "ghost mode ends at a re-check, not at the move";
  // The move was made at 0.75 s, so this look is at 0.85 s, before the re-check, and the next one
  // at 0.95 s, after it.
  game.runner.advance(0.1);
  EXPECT_TRUE(m.mutable_round().phase_mode_active);
  game.runner.advance(0.1);  // past 0.9 s
  EXPECT_FALSE(m.mutable_round().phase_mode_active);
  EXPECT_FALSE(m.mutable_round().phase_mode_timer.running());
  EXPECT_DOUBLE_EQ(m.mutable_round().move_timer.period(), m.mutable_round().base_speed);
  EXPECT_FALSE(m.effect_status_label->is_visible_in_tree()) << "the HUD was refreshed";
}

}  // namespace
