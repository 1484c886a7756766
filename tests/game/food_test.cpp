// Fruit placement: free cells only, uniform over them in column-major order, and the fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "tests/game/game_fixture.hpp"

namespace {

using vc_test::GameTest;

// The board's free cells in the order of the placement scan: x from 0 to 19, y from 0 to 29.
std::vector<Cell> free_cells_in_scan_order(const Main& m) {
  // The caller draws an index into this list, so the loops must keep x outside and y inside: (7,
  // 2) comes before (7, 20), and both before (10, 10). Swapping the loops would keep the same
  // cells but match the wrong ones to each index.
  const auto covered = m.round()._snake_occupied_set();
  std::vector<Cell> out;
  for (int x = 0; x < GRID_W; ++x) {
    for (int y = 0; y < GRID_H; ++y) {
      const Cell c{x, y};
      const bool fruit = std::any_of(m.round().food_list.begin(), m.round().food_list.end(),
                                     [c](const FoodItem& f) { return f.pos == c; });
      if (!covered.count(c) && !fruit && !m.round()._is_obstacle(c)) out.push_back(c);
    }
  }
  return out;
}

class FoodTest : public GameTest {
 protected:
  // A wide snake (level 1, side cells below it), two fruits, and obstacles everywhere else but
  // the cells in `free`.
  void crowd_the_board(const std::vector<Cell>& free) {
    // At level 1, moving right, the snake also covers the row below it: (5, 6), (4, 6) and (3, 6).
    game.set_board({{5, 5}, {4, 5}, {3, 5}}, DIR_RIGHT);
    m.mutable_round().wide_level = 1;
    game.add_fruit({0, 0});
    game.add_fruit({1, 0});
    // The side cells and the two fruits stay clear of obstacles on purpose. Only the snake's
    // covered set and the fruit list then bar them, so an obstacle cannot hide a failure of either
    // check.
    std::vector<Cell> keep = free;
    for (Cell c : std::vector<Cell>{{5, 6}, {4, 6}, {3, 6}, {0, 0}, {1, 0}}) keep.push_back(c);
    game.fill_with_obstacles(keep);
  }
};

TEST_F(FoodTest, FillTakesEveryFreeCellAndStopsOnAFullBoard) {
  const std::vector<Cell> free{{19, 29}, {10, 10}, {0, 29}, {15, 3}, {7, 20}};
  crowd_the_board(free);
  // Far more than the 2 + 5 = 7 fruits that fit, so the fill has to end for lack of cells, not by
  // reaching the count.
  m.options.food_count = 50;
  game.platform.virtual_now = 12.5;

  m.run_rule(&Round::_spawn_foods_to_fill);

  ASSERT_EQ(m.mutable_round().food_list.size(), 2u + free.size());
  std::vector<Cell> placed;
  // Indexes 0 and 1 are the fruits laid by crowd_the_board; new ones are appended behind them.
  for (std::size_t i = 2; i < m.mutable_round().food_list.size(); ++i) {
    placed.push_back(m.mutable_round().food_list[i].pos);
    EXPECT_EQ(m.mutable_round().food_list[i].spawn_time, 12.5);
  }
  std::vector<Cell> expected = free;
  // The fill picks cells at random, so both lists are sorted the same way before they are
  // compared.
  const auto order = [](Cell a, Cell b) { return cell_index(a) < cell_index(b); };
  std::sort(placed.begin(), placed.end(), order);
  std::sort(expected.begin(), expected.end(), order);
  EXPECT_EQ(placed, expected) << "never on the snake, its side cells, an obstacle or a fruit";

  m.run_rule(&Round::_spawn_food);
  EXPECT_EQ(m.mutable_round().food_list.size(), 2u + free.size()) << "a full board takes no fruit";
}

TEST_F(FoodTest, AFillWithNoFruitWantedAddsNothing) {
  game.set_board(vc_test::classic_snake(), DIR_RIGHT);
  for (int count : {0, -1, -5}) {
    m.options.food_count = count;
    m.run_rule(&Round::_spawn_foods_to_fill);
    EXPECT_TRUE(m.mutable_round().food_list.empty()) << "food_count " << count;
  }
}

TEST_F(FoodTest, AFillTopsUpToTheCount) {
  game.set_board(vc_test::classic_snake(), DIR_RIGHT);
  game.add_fruit({1, 1});
  // The count includes fruit already on the board: one is there, so three are added and the first
  // keeps its place.
  m.options.food_count = 4;
  m.run_rule(&Round::_spawn_foods_to_fill);
  EXPECT_EQ(m.mutable_round().food_list.size(), 4u);
  EXPECT_EQ(m.mutable_round().food_list[0].pos, (Cell{1, 1}));
}

TEST_F(FoodTest, APlacementDrawsAnIndexUniformlyOverTheFreeCellsInScanOrder) {
  // A board with a few scattered free cells, so that the scan order is visible.
  crowd_the_board({{19, 29}, {10, 10}, {0, 29}, {15, 3}, {7, 20}, {7, 2}, {2, 7}, {18, 0}});
  for (int draw = 0; draw < 60; ++draw) {
    const std::vector<Cell> free = free_cells_in_scan_order(m);
    ASSERT_EQ(free.size(), 8u);
    // A copy, so drawing from it leaves the game's own generator untouched and _spawn_food then
    // makes the same draw. An index of 2, for example, means (7, 2), after (0, 29) and (2, 7).
    Random probe = m.mutable_round().rng;  // the draw the game is about to make
    const auto index = probe.uniform_int(static_cast<std::int64_t>(free.size()));
    m.run_rule(&Round::_spawn_food);
    ASSERT_EQ(m.mutable_round().food_list.size(), 3u);
    EXPECT_EQ(m.mutable_round().food_list.back().pos, free[index]) << "draw " << draw;
    // Taking the fruit away again restores the eight free cells, while the generator moves on to a
    // new draw.
    m.mutable_round().food_list.pop_back();
  }
}

TEST_F(FoodTest, WithTwoFreeCellsBothArePicked) {
  crowd_the_board({{12, 3}, {3, 12}});
  std::map<int, int> picks;
  for (int draw = 0; draw < 400; ++draw) {
    m.run_rule(&Round::_spawn_food);
    ASSERT_EQ(m.mutable_round().food_list.size(), 3u);
    ++picks[cell_index(m.mutable_round().food_list.back().pos)];
    m.mutable_round().food_list.pop_back();
  }
  ASSERT_EQ(picks.size(), 2u);
  for (const auto& [cell, n] : picks) {
    // With 400 even draws the standard deviation is 10, so 140 lies six deviations below the mean
    // and still catches a clear bias.
    EXPECT_GT(n, 140) << "cell index " << cell;  // 200 expected
  }
}

}  // namespace
