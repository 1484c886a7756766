// The game's hot paths: the pilot's choice on a crowded board, one movement tick, and the heap
// allocations of a thousand ticks once the game's containers have grown.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/alloc_counter.hpp"
#include "bench/bench_game.hpp"
#include "bench/bfs_floor.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// The pilot's whole choice on the crowded board (mouse, power fruit, eight fruits, two rotten).
void BM_AutoDirection(benchmark::State& state) {
  BenchGame b(false);
  set_up_crowded_board(b.game);
  Round& r = b.game.mutable_round();
  Cell d{};
  for (auto _ : state) {
    d = r._compute_auto_direction();
    benchmark::DoNotOptimize(d);
  }
  state.SetLabel("crowded board: snake 173, 20 obstacles, mouse, power fruit, 8 fruits");
}
BENCHMARK(BM_AutoDirection);

// Its reference: one breadth-first search from the head to the mouse around the same cells.
void BM_AutoDirectionFloor(benchmark::State& state) {
  BenchGame b(false);
  set_up_crowded_board(b.game);
  const Main& g = b.game;
  BfsFloor bfs;
  std::vector<Cell> out;
  out.reserve(BOARD_CELLS);
  std::vector<Cell> blocked;
  for (auto _ : state) {
    blocked.assign(g.round().snake.begin(), g.round().snake.end());
    blocked.insert(blocked.end(), g.round().obstacles.begin(), g.round().obstacles.end());
    for (const FoodItem& f : g.round().food_list) {
      if (g.round()._is_food_rotten(f)) blocked.push_back(f.pos);
    }
    bfs.path(g.round().snake.front(), g.round().mouse->pos, blocked, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetLabel("one breadth-first search, head to mouse");
}
BENCHMARK(BM_AutoDirectionFloor);

// One movement tick of a classic game steered by hand, the snake turning in a square.
void BM_OnTickClassic(benchmark::State& state) {
  BenchGame b(true);
  Main& game = b.game;
  game._on_start_game_pressed();
  const Cell turns[4] = {DIR_DOWN, DIR_LEFT, DIR_UP, DIR_RIGHT};
  long n = 0;
  for (auto _ : state) {
    if (n % 4 == 0) game.mutable_round().direction = turns[(n / 4) % 4];
    game._on_tick();
    if (game.mutable_round().game_over) {
      state.PauseTiming();
      game._start_new_game();
      state.ResumeTiming();
    }
    ++n;
  }
  state.SetLabel("classic game, widgets built");
}
BENCHMARK(BM_OnTickClassic);

// One movement tick of an autoplay game with every option on, timed by hand around the tick
// while the other timers (spawns, the mouse, effects) run untimed in their order.
void BM_OnTickAutoplay(benchmark::State& state) {
  BenchGame b(true, 3);
  Main& game = b.game;
  b.every_option_on();
  game._on_autoplay_menu_pressed();
  Clock::time_point t0;
  for (auto _ : state) {
    double elapsed = 0;
    const bool ticked =
        b.step_to_tick([&] { t0 = Clock::now(); },
                       [&] { elapsed = std::chrono::duration<double>(Clock::now() - t0).count(); });
    if (!ticked) {
      game._start_new_game();
      b.step_to_tick([&] { t0 = Clock::now(); },
                     [&] { elapsed = std::chrono::duration<double>(Clock::now() - t0).count(); });
    }
    state.SetIterationTime(elapsed);
  }
  state.SetLabel("autoplay, every option on, widgets built");
}
BENCHMARK(BM_OnTickAutoplay)->UseManualTime();

// Allocations in 1000 movement ticks of an autoplay game with every option on, after 3000 ticks
// of warm-up in which the containers grow. A plain move (nothing eaten, nothing spawned, nothing
// ended) must allocate nothing; the other ticks are counted apart.
void BM_TickAllocations(benchmark::State& state) {
  BenchGame b(true, 5);
  Main& game = b.game;
  b.every_option_on();
  game._on_autoplay_menu_pressed();
  auto next_tick = [&](auto&& before, auto&& after) {
    if (b.step_to_tick(before, after)) return;
    game._start_new_game();
    b.step_to_tick(before, after);
  };
  for (int i = 0; i < 3000; ++i) next_tick([] {}, [] {});

  std::uint64_t plain_ticks = 0, plain_allocs = 0, plain_allocating = 0;
  std::uint64_t event_ticks = 0, event_allocs = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      std::uint64_t a0 = 0;
      TickSignature s0{};
      next_tick(
          [&] {
            s0 = TickSignature::of(game);
            a0 = alloc_counter::count();
          },
          [&] {
            const std::uint64_t n = alloc_counter::count() - a0;
            if (TickSignature::of(game) == s0) {
              ++plain_ticks;
              plain_allocs += n;
              plain_allocating += n > 0;
            } else {
              ++event_ticks;
              event_allocs += n;
            }
          });
    }
  }
  state.counters["plain_ticks"] = static_cast<double>(plain_ticks);
  state.counters["plain_allocs"] = static_cast<double>(plain_allocs);
  state.counters["plain_allocating_ticks"] = static_cast<double>(plain_allocating);
  state.counters["event_ticks"] = static_cast<double>(event_ticks);
  state.counters["event_allocs"] = static_cast<double>(event_allocs);
}
BENCHMARK(BM_TickAllocations)->Iterations(1);

}  // namespace
