// A plain move with a long snake: the round's movement tick against the floor of a ring buffer of
// cells and an occupancy bitmap, both moving the same snake along the same closed tour of the
// board (a cycle through all 600 cells), so that no move ever eats, turns back or dies.
//
// The time per iteration is one plain move of a snake of the length in the argument (4 to 590).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/round.hpp"

namespace vc_long_snake_bench {
namespace {

constexpr int LENGTHS[] = {4, 16, 64, 150, 300, 450, 590};

// A closed tour of the board: along the top row, then back and forth over the other columns row by
// row, and up the first column home. It closes because the board has an even number of rows.
const std::vector<Cell>& board_tour() {
  static const std::vector<Cell> tour = [] {
    static_assert(GRID_H % 2 == 0);
    std::vector<Cell> t;
    for (int x = 0; x < GRID_W; ++x) t.push_back({x, 0});
    for (int y = 1; y < GRID_H; ++y) {
      for (int i = 1; i < GRID_W; ++i) t.push_back({y % 2 == 1 ? GRID_W - i : i, y});
    }
    for (int y = GRID_H - 1; y >= 1; --y) t.push_back({0, y});
    return t;
  }();
  return tour;
}

bool tour_is_closed() {
  const std::vector<Cell>& t = board_tour();
  if (static_cast<int>(t.size()) != BOARD_CELLS) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const Cell a = t[i], b = t[(i + 1) % t.size()];
    if (std::abs(a.x - b.x) + std::abs(a.y - b.y) != 1) return false;
  }
  return true;
}

// The floor: the cells in a ring, the head's slot moving forward, and one bit per board cell.
struct RingSnake {
  Cell cells[BOARD_CELLS];
  std::uint64_t occupied[(BOARD_CELLS + 63) / 64] = {};
  int head = 0, length = 0;

  bool taken(Cell c) const { return (occupied[cell_index(c) >> 6] >> (cell_index(c) & 63)) & 1; }
  void flip(Cell c) { occupied[cell_index(c) >> 6] ^= std::uint64_t{1} << (cell_index(c) & 63); }

  // One plain move: false when the head would leave the board or run into the body.
  bool move(Cell dir) {
    const Cell next = cells[head] + dir;
    const int tail = (head - length + 1 + BOARD_CELLS) % BOARD_CELLS;
    if (!in_board(next)) return false;
    flip(cells[tail]);  // the tail leaves before the head arrives
    if (taken(next)) return false;
    head = head + 1 == BOARD_CELLS ? 0 : head + 1;
    cells[head] = next;
    flip(next);
    return true;
  }
};

// The snake of `length` on the tour, its head at `at` and its body the cells before it.
std::vector<Cell> snake_on_tour(int length, int at) {
  const std::vector<Cell>& t = board_tour();
  std::vector<Cell> s;
  for (int i = 0; i < length; ++i) s.push_back(t[(at - i + BOARD_CELLS) % BOARD_CELLS]);
  return s;
}

Cell step_after(int at) {
  const std::vector<Cell>& t = board_tour();
  return t[(at + 1) % BOARD_CELLS] - t[at];
}

void BM_LongSnakeMove(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  if (!tour_is_closed()) {
    state.SkipWithError("the board tour is not a closed cycle");
    return;
  }
  Round r;
  r.seed(1);
  r.options.food_count = 0;
  r._start_new_game();
  r.food_list.clear();
  r.power_fruit.reset();
  r.power_fruit_spawn_timer.stop();
  r.obstacles.clear();
  int at = length - 1;
  r.snake = snake_on_tour(length, at);
  std::vector<RoundEvent> events;
  events.reserve(64);
  for (auto _ : state) {
    r.direction = step_after(at);
    benchmark::DoNotOptimize(r._on_tick());
    r.take_events(events);
    at = (at + 1) % BOARD_CELLS;
  }
  if (r.game_over || static_cast<int>(r.snake.size()) != length ||
      r.snake.front() != board_tour()[at]) {
    state.SkipWithError("the snake did not make plain moves along the tour");
  }
  state.SetLabel("length " + std::to_string(length) + ", the round's tick");
}
BENCHMARK(BM_LongSnakeMove)->ArgsProduct({{std::begin(LENGTHS), std::end(LENGTHS)}});

void BM_LongSnakeMoveFloor(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  RingSnake s;
  int at = length - 1;
  const std::vector<Cell> start = snake_on_tour(length, at);
  s.length = length;
  s.head = length - 1;
  for (int i = 0; i < length; ++i) {
    s.cells[length - 1 - i] = start[i];
    s.flip(start[i]);
  }
  bool alive = true;
  for (auto _ : state) {
    alive &= s.move(step_after(at));
    at = (at + 1) % BOARD_CELLS;
  }
  benchmark::DoNotOptimize(alive);
  if (!alive || s.cells[s.head] != board_tour()[at]) {
    state.SkipWithError("the ring snake did not make plain moves along the tour");
  }
  state.SetLabel("length " + std::to_string(length) + ", ring buffer and occupancy bitmap");
}
BENCHMARK(BM_LongSnakeMoveFloor)->ArgsProduct({{std::begin(LENGTHS), std::end(LENGTHS)}});

}  // namespace
}  // namespace vc_long_snake_bench
