// Path search against the floor of a plain breadth-first search on the same boards, and the cost
// of one whole movement tick.
#include <benchmark/benchmark.h>

#include <array>
#include <deque>
#include <filesystem>

#include "game/main.hpp"
#include "game/path.hpp"
#include "platform/headless_platform.hpp"

namespace {

// Boards of 20 x 30 with a share of blocked cells (never the two ends), fixed by a seed.
std::vector<Cell> blocked_board(double share, std::uint64_t seed) {
  Random rng(seed);
  std::vector<Cell> out;
  for (int x = 0; x < GRID_W; ++x) {
    for (int y = 0; y < GRID_H; ++y) {
      const Cell c{x, y};
      if (c == Cell{0, 0} || c == Cell{19, 29}) continue;
      if (rng.uniform01() < share) out.push_back(c);
    }
  }
  return out;
}

// The floor: breadth-first search with the same output, for unit-cost grids.
void bfs_path(Cell from, Cell to, const std::vector<Cell>& blocked, std::vector<Cell>& out) {
  std::array<bool, BOARD_CELLS> wall{};
  for (Cell b : blocked) if (in_board(b)) wall[cell_index(b)] = true;
  wall[cell_index(from)] = wall[cell_index(to)] = false;
  std::array<int, BOARD_CELLS> parent;
  parent.fill(-2);
  static thread_local std::vector<int> queue;
  queue.clear();
  queue.push_back(cell_index(from));
  parent[cell_index(from)] = -1;
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const int idx = queue[head];
    if (idx == cell_index(to)) break;
    const Cell c{idx / GRID_H, idx % GRID_H};
    for (Cell d : {DIR_RIGHT, DIR_LEFT, DIR_DOWN, DIR_UP}) {
      const Cell n = c + d;
      if (!in_board(n) || wall[cell_index(n)] || parent[cell_index(n)] != -2) continue;
      parent[cell_index(n)] = idx;
      queue.push_back(cell_index(n));
    }
  }
  out.clear();
  if (parent[cell_index(to)] == -2) return;
  for (int idx = cell_index(to); idx != -1; idx = parent[idx]) out.push_back({idx / GRID_H, idx % GRID_H});
}

const double SHARES[] = {0.0, 0.20, 0.35};

void BM_AStar(benchmark::State& state) {
  const auto blocked = blocked_board(SHARES[state.range(0)], 7);
  std::vector<Cell> out;
  for (auto _ : state) {
    astar_path_into({0, 0}, {19, 29}, blocked, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(std::to_string(static_cast<int>(SHARES[state.range(0)] * 100)) + "% blocked, " +
                 std::to_string(out.size()) + " cells");
}
BENCHMARK(BM_AStar)->DenseRange(0, 2);

void BM_BFS(benchmark::State& state) {
  const auto blocked = blocked_board(SHARES[state.range(0)], 7);
  std::vector<Cell> out;
  for (auto _ : state) {
    bfs_path({0, 0}, {19, 29}, blocked, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel(std::to_string(static_cast<int>(SHARES[state.range(0)] * 100)) + "% blocked, " +
                 std::to_string(out.size()) + " cells");
}
BENCHMARK(BM_BFS)->DenseRange(0, 2);

// One movement tick of a classic game, the snake turning in a square so it never dies.
void BM_OnTick(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "vc_bench_data";
  std::filesystem::create_directories(dir);
  HeadlessPlatform platform(dir.string(), VC_SOURCE_DIR, 1, 0);
  Main game(platform);
  game.start_up();
  game._on_start_game_pressed();
  const Cell turns[4] = {DIR_DOWN, DIR_LEFT, DIR_UP, DIR_RIGHT};
  long n = 0;
  for (auto _ : state) {
    if (n % 4 == 0) game.direction = turns[(n / 4) % 4];
    game._on_tick();
    if (game.game_over) {
      state.PauseTiming();
      game._start_new_game();
      state.ResumeTiming();
    }
    ++n;
  }
}
BENCHMARK(BM_OnTick);

}  // namespace

BENCHMARK_MAIN();
