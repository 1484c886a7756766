// Fruit placement reads the board as columns of bits; here it is held against the plain rules
// cell by cell (the snake's occupied set, the fruit, the obstacles, and _is_safe_for_wide_spawn
// for a wide fruit) on many seeded boards: the same random state must give the same cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/random.hpp"
#include "game/round.hpp"

namespace free_cells_test {

constexpr std::uint64_t BOARDS_SEED = 7031;
constexpr int BOARDS = 400;
constexpr Cell DIRS[] = {DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT};

int draw(Random& gen, int n) {
  return static_cast<int>(gen.uniform_int(n));
}
Cell any_cell(Random& gen) {
  return {draw(gen, GRID_W), draw(gen, GRID_H)};
}

// A snake laid backwards from its head: straight runs and turns, crossing itself at times, a few
// stacked cells at the tail as after eating. In ghost mode it wraps across the edges; part-way
// through an open door its head is off the board beyond the door's row.
void lay_snake(Random& gen, Round& r) {
  const bool through_door = draw(gen, 4) == 0;
  const bool ghost = !through_door && draw(gen, 2) == 0;
  Cell dir = DIRS[draw(gen, 4)];
  Cell head = any_cell(gen);
  if (through_door) {
    r.door_open = true;
    r.door_row = 2 + draw(gen, GRID_H - 4);
    r.door_exit_dir = dir = draw(gen, 2) == 0 ? DIR_LEFT : DIR_RIGHT;
    head = {dir.x < 0 ? -1 - draw(gen, 3) : GRID_W + draw(gen, 3), r.door_row};
  }
  r.phase_mode_active = ghost;
  r.direction = dir;
  r.snake = {head};
  const int length = 1 + draw(gen, 60);
  for (int i = 1; i < length; ++i) {
    if (draw(gen, 4) == 0 && !(through_door && !in_board(r.snake.back()))) {
      dir = dir.x == 0 ? DIRS[2 + draw(gen, 2)] : DIRS[draw(gen, 2)];  // a turn
    }
    Cell next = r.snake.back() - dir;
    if (ghost) next = {(next.x + GRID_W) % GRID_W, (next.y + GRID_H) % GRID_H};
    r.snake.push_back(next);
  }
  for (int stacked = draw(gen, 3); stacked > 0; --stacked) r.snake.push_back(r.snake.back());
}

// Obstacles: none, a scatter (duplicates and cells under a ghost snake included), or every cell
// but a small rectangle, where a wide fruit fits only inside a rectangle of 3 x 3 or more.
void lay_obstacles(Random& gen, Round& r) {
  const int kind = draw(gen, 4);
  if (kind == 0) return;
  if (kind < 3) {
    const int count = 1 + draw(gen, kind == 1 ? 20 : 300);
    for (int i = 0; i < count; ++i) r.obstacles.push_back(any_cell(gen));
    return;
  }
  const Cell corner = any_cell(gen);
  const int w = 1 + draw(gen, 5), h = 1 + draw(gen, 5);
  for (int x = 0; x < GRID_W; ++x) {
    for (int y = 0; y < GRID_H; ++y) {
      const bool open = x >= corner.x && x < corner.x + w && y >= corner.y && y < corner.y + h;
      if (!open) r.obstacles.push_back({x, y});
    }
  }
}

Round random_board(Random& gen) {
  Round r;
  r.seed(gen.next());
  r.options.wide_fruit_enabled = draw(gen, 4) != 0;
  r.wide_level = draw(gen, 3);
  lay_snake(gen, r);
  lay_obstacles(gen, r);
  for (int n = draw(gen, 9); n > 0; --n) r.food_list.push_back({any_cell(gen), 0.0});
  return r;
}

// The board's free cells by the plain rule, in the scan order: x from 0 to 19, y from 0 to 29.
std::vector<Cell> free_cells(const Round& r) {
  const auto covered = r._snake_occupied_set();
  std::vector<Cell> out;
  for (int x = 0; x < GRID_W; ++x) {
    for (int y = 0; y < GRID_H; ++y) {
      const Cell c{x, y};
      const bool fruit = std::any_of(r.food_list.begin(), r.food_list.end(),
                                     [c](const FoodItem& f) { return f.pos == c; });
      if (!covered.count(c) && !fruit && !r._is_obstacle(c)) out.push_back(c);
    }
  }
  return out;
}

Cell pick(Random& rng, const std::vector<Cell>& pool) {
  return pool[static_cast<std::size_t>(rng.uniform_int(static_cast<std::int64_t>(pool.size())))];
}

struct Tally {
  int wide = 0, other = 0, no_safe_cell = 0, full = 0;
};

// The power fruit the plain rules place on `r`, drawing from its random source as the game does.
std::optional<PowerFruit> plain_power_fruit(Round& r, Tally& tally) {
  const std::vector<Cell> free = free_cells(r);
  std::vector<Cell> safe;
  std::copy_if(free.begin(), free.end(), std::back_inserter(safe),
               [&r](Cell c) { return r._is_safe_for_wide_spawn(c); });
  if (free.empty()) {
    ++tally.full;
    return std::nullopt;
  }
  if (safe.empty()) ++tally.no_safe_cell;
  const bool wide_allowed = r.options.wide_fruit_enabled && !safe.empty();
  const PowerFruitKind type = r._pick_power_fruit_type(wide_allowed);
  ++(type == PowerFruitKind::WIDE ? tally.wide : tally.other);
  return PowerFruit{pick(r.rng, type == PowerFruitKind::WIDE ? safe : free), type};
}

TEST(FreeCells, TheColumnScanPlacesWhereThePlainRulesDo) {
  Random gen(BOARDS_SEED);
  Tally tally;
  for (int board = 0; board < BOARDS; ++board) {
    SCOPED_TRACE(::testing::Message() << "board " << board);
    Round r = random_board(gen);
    for (int round = 0; round < 2; ++round) {
      Round plain = r;
      const std::optional<PowerFruit> want = plain_power_fruit(plain, tally);
      r.power_fruit.reset();
      r._spawn_power_fruit();
      ASSERT_EQ(r.power_fruit.has_value(), want.has_value());
      if (want) {
        EXPECT_EQ(r.power_fruit->pos, want->pos);
        EXPECT_EQ(r.power_fruit->type, want->type);
        EXPECT_EQ(r.power_fruit_despawn_timer.period(),
                  plain.rng.uniform_real(POWER_FRUIT_MIN_LIFETIME, POWER_FRUIT_MAX_LIFETIME));
      }

      // An ordinary fruit, which stays: the next round sees one free cell fewer.
      const std::vector<Cell> free = free_cells(plain);
      const std::size_t before = r.food_list.size();
      r._spawn_food();
      ASSERT_EQ(r.food_list.size(), before + (free.empty() ? 0 : 1));
      if (!free.empty()) {
        EXPECT_EQ(r.food_list.back().pos, pick(plain.rng, free));
      }
      EXPECT_EQ(r.rng.next(), plain.rng.next()) << "as many draws taken";
    }
  }
  // The boards reached every branch of the placement.
  EXPECT_GT(tally.wide, 20);
  EXPECT_GT(tally.other, 200);
  EXPECT_GT(tally.no_safe_cell, 20);
  EXPECT_GT(tally.full, 0);
}

}  // namespace free_cells_test
