// Rotten fruit: the states by age, eating a fruit at each age, and the expiry at 43 s with its
// protection and the refill.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "tests/game/game_fixture.hpp"

namespace {

using vc_test::classic_snake;
using vc_test::GameTest;

class RottenTest : public GameTest {
 protected:
  // Runs before the test body, so a parameterised test can still overwrite the option from its
  // case.
  void SetUp() override { m.options.rotten_fruits_enabled = true; }

  // Whether a fruit placed `age` seconds ago (at the start of the test) is still in the list.
  bool has_fruit_of_age(double age) const {
    // The comparison is exact, which works because the spawn time of a fruit placed at clock 0 is
    // its age negated: age 43.0 is found as -43.0.
    return std::any_of(m.mutable_round().food_list.begin(), m.mutable_round().food_list.end(),
                       [&](const FoodItem& f) { return f.spawn_time == -age; });
  }
};

// ---- Eating at each age ------------------------------------------------------------------------

struct AgeCase {
  double age;
  bool option;
  bool rotten;
  friend void PrintTo(const AgeCase& c, std::ostream* os) {
    *os << c.age << " s, option " << (c.option ? "on" : "off");
  }
};

class RottenEatTest : public RottenTest, public ::testing::WithParamInterface<AgeCase> {};

// Asks the two rules about rotten fruit before the tick, while the fruit still lies at (10, 15),
// then lets the head at (9, 15) move onto it and eat it.
TEST_P(RottenEatTest, ScoresUntilThirtyThreeSecondsThenCostsThree) {
  const AgeCase& c = GetParam();
  m.options.rotten_fruits_enabled = c.option;
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().score = 2;
  game.add_fruit({10, 15}, c.age);
  EXPECT_EQ(m.run_rule(&Round::_is_food_rotten, m.mutable_round().food_list[0]), c.rotten);
  const std::vector<Cell> rotten_cells =
      c.rotten ? std::vector<Cell>{{10, 15}} : std::vector<Cell>{};
  EXPECT_EQ(m.run_rule(&Round::_rotten_food_positions), rotten_cells);
  const double base = m.mutable_round().base_speed;

  m._on_tick();

  // From 2 points a fresh fruit gives 3, while a rotten one would give -1 and is held at 0.
  EXPECT_EQ(m.mutable_round().score, c.rotten ? 0 : 3) << "3 points less, not below 0";
  EXPECT_EQ(m.mutable_round().snake.size(), 4u) << "every fruit makes the snake grow";
  if (c.rotten) {
    EXPECT_EQ(m.mutable_round().base_speed, base);
  } else {
    EXPECT_NEAR(m.mutable_round().base_speed, base - SPEED_STEP, 1e-12);
  }
}

// The change lies between 32.9 and 33.0, so 33 s itself counts as rotten; with the option off even
// 600 s stays fresh.
INSTANTIATE_TEST_SUITE_P(Rotten, RottenEatTest,
                         ::testing::Values(AgeCase{29.9, true, false},
                                           AgeCase{30.0, true, false},  // warning: still fresh
                                           AgeCase{32.9, true, false}, AgeCase{33.0, true, true},
                                           AgeCase{42.9, true, true},
                                           AgeCase{600.0, false, false}));

// ---- Expiry -------------------------------------------------------------------------------------

struct ExpiryCase {
  const char* name;
  Cell fruit;
  double age;
  std::vector<Cell> queue;
  bool option;
  bool stays;
};

class RottenExpiryTest : public RottenTest, public ::testing::WithParamInterface<ExpiryCase> {};

// The protection is measured from the head at (9, 15) before it moves: a fruit at (13, 15) is four
// cells ahead then and goes, though after the move it would be three ahead.
TEST_P(RottenExpiryTest, AtTheStartOfTheTick) {
  const ExpiryCase& c = GetParam();
  m.options.rotten_fruits_enabled = c.option;
  game.set_board(classic_snake(), DIR_RIGHT);  // head (9, 15)
  // More than the single fruit placed, so that a refill shows in the list size: 1 means nothing
  // was topped up, 3 means the removal caused a fill.
  m.options.food_count = 3;
  m.mutable_round().direction_queue = c.queue;
  game.add_fruit(c.fruit, c.age);

  m._on_tick();

  ASSERT_FALSE(m.mutable_round().game_over);
  EXPECT_EQ(has_fruit_of_age(c.age), c.stays);
  EXPECT_EQ(m.mutable_round().food_list.size(), c.stays ? 1u : 3u)
      << "a removal fills the list up to the count";
}

// An age of exactly 43.0 already expires. A fruit up to three cells straight ahead in the
// direction of the last move is protected; one cell ahead is not listed, since this tick would eat
// it.
INSTANTIATE_TEST_SUITE_P(
    Rotten, RottenExpiryTest,
    ::testing::Values(
        ExpiryCase{"TwoAhead", {11, 15}, 43.0, {}, true, true},
        ExpiryCase{"ThreeAhead", {12, 15}, 43.0, {}, true, true},
        ExpiryCase{"FourAhead", {13, 15}, 43.0, {}, true, false},
        ExpiryCase{"OneToTheSide", {10, 16}, 43.0, {}, true, false},
        ExpiryCase{"Behind", {5, 15}, 43.0, {}, true, false},
        ExpiryCase{"JustYoungerThanTheLifetime", {13, 15}, 42.9, {}, true, true},
        ExpiryCase{"TheLastMoveCountsNotTheQueuedTurn", {11, 15}, 43.0, {DIR_UP}, true, true},
        ExpiryCase{"AheadOfTheQueuedTurnOnly", {9, 13}, 43.0, {DIR_UP}, true, false},
        ExpiryCase{"OptionOffNeverRots", {13, 15}, 600.0, {}, false, true}),
    [](const ::testing::TestParamInfo<ExpiryCase>& info) { return info.param.name; });

struct ProtectedCase {
  const char* name;
  std::vector<Cell> turn;  // queued before the first of two ticks
  bool eaten;
};

class RottenProtectedTest : public RottenTest,
                            public ::testing::WithParamInterface<ProtectedCase> {};

// The first tick leaves the fruit at (11, 15) alone because the snake faces right. Going on, the
// head reaches (10, 15) and eats it in the next tick; after the turn the head is at (9, 14) facing
// up, so the fruit has lost its protection and expires.
TEST_P(RottenProtectedTest, TwoCellsAheadAtFortyThreeSeconds) {
  const ProtectedCase& c = GetParam();
  game.set_board(classic_snake(), DIR_RIGHT);
  m.options.food_count = 3;
  m.mutable_round().score = 5;
  game.add_fruit({11, 15}, 43.0);
  m.mutable_round().direction_queue = c.turn;

  m._on_tick();
  EXPECT_TRUE(has_fruit_of_age(43.0)) << "protected by the move just made";
  m._on_tick();

  ASSERT_FALSE(m.mutable_round().game_over);
  EXPECT_FALSE(has_fruit_of_age(43.0));
  if (c.eaten) {
    EXPECT_EQ(m.mutable_round().score, 2) << "eaten as a rotten fruit";
    EXPECT_EQ(m.mutable_round().snake.size(), 4u);
    // Eating swaps one fruit for one, so the list stays below the food_count of 3.
    EXPECT_EQ(m.mutable_round().food_list.size(), 1u) << "one replacement, no refill";
  } else {
    EXPECT_EQ(m.mutable_round().score, 5);
    EXPECT_EQ(m.mutable_round().snake.size(), 3u);
    EXPECT_EQ(m.mutable_round().food_list.size(), 3u) << "removed and filled up";
  }
}

INSTANTIATE_TEST_SUITE_P(Rotten, RottenProtectedTest,
                         ::testing::Values(ProtectedCase{"GoingOn", {}, true},
                                           ProtectedCase{"TurningAway", {DIR_UP}, false}),
                         [](const ::testing::TestParamInfo<ProtectedCase>& info) {
                           // gtest builds the test name from this, so the names must be plain
                           // identifiers and differ within the suite.
                           return info.param.name;
                         });

// The expired fruits sit at positions 0 and 2 of the list, so a removal that skipped an entry or
// reordered the rest would show. Two stay and three are added.
TEST_F(RottenTest, TwoExpiringTogetherAreFollowedByOneFill) {
  game.set_board(classic_snake(), DIR_RIGHT);
  m.options.food_count = 5;
  game.add_fruit({3, 3}, 50.0);
  game.add_fruit({4, 4}, 1.0);
  game.add_fruit({5, 5}, 43.0);
  game.add_fruit({6, 6}, 10.0);

  m._on_tick();

  ASSERT_EQ(m.mutable_round().food_list.size(), 5u) << "filled up to the count, once";
  EXPECT_EQ(m.mutable_round().food_list[0].pos, (Cell{4, 4}))
      << "the remaining fruit keep their order";
  EXPECT_EQ(m.mutable_round().food_list[1].pos, (Cell{6, 6}));
  EXPECT_FALSE(has_fruit_of_age(50.0));
  EXPECT_FALSE(has_fruit_of_age(43.0));
}

// An open door stops the single replacement after a fruit is eaten, but not this refill.
TEST_F(RottenTest, TheFillAfterAnExpiryIgnoresAnOpenDoor) {
  m.options.levels_enabled = true;
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().door_open = true;
  m.mutable_round().door_row = 15;
  // The door is on the left, behind the snake, so the tick is an ordinary move to (10, 15).
  m.mutable_round().door_exit_dir = DIR_LEFT;
  m.options.food_count = 3;
  game.add_fruit({3, 3}, 43.0);  // the last fruit left after two were eaten

  m._on_tick();

  EXPECT_FALSE(has_fruit_of_age(43.0));
  EXPECT_EQ(m.mutable_round().food_list.size(), 3u);
}

}  // namespace
