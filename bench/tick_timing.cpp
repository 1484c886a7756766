// Tick timing in the real window: autoplay at the speed floor (15 m/s, 33 ms a tick) for a while,
// in the game's own window loop (app/window_loop.hpp), recording for every movement tick when it
// ran against its deadline. Prints one JSON object with the figures.
//
//   bench_tick_timing [--seconds S] [--wait exact|whole-ms]
//
// --wait exact (the default) sleeps as the game does (app/event_wait.hpp); --wait whole-ms sleeps
// in SDL_WaitEventTimeout for the rounded-up whole milliseconds, the reference.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "app/main.hpp"
#include "app/window_loop.hpp"
#include "bench/window_setup.hpp"
#include "platform/sdl_audio.hpp"
#include "platform/sdl_platform.hpp"

namespace {

struct TickRecord {
  double deadline;
  double ran_at;
  double period;  // the period in force when it fired: the next deadline is this much later
  int game;
};

void start_fast_autoplay(Main& game) {
  game._on_autoplay_menu_pressed();
  game.mutable_round().base_speed = game.run_rule(&Round::_speed_floor);
  game.run_rule(&Round::_apply_effective_speed);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 30.0;
  bool exact = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--wait") == 0 && i + 1 < argc) {
      exact = std::strcmp(argv[++i], "whole-ms") != 0;
    } else {
      std::fprintf(stderr, "usage: bench_tick_timing [--seconds S] [--wait exact|whole-ms]\n");
      return 2;
    }
  }

  BenchWindow w;
  if (!w.open("bench_tick_timing")) return 1;
  SdlPlatform platform;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) platform.sound = SdlAudio::open(platform);
  Main game(platform);
  WindowMapping mapping = window_mapping(w.window, w.renderer, 720.0, 1280.0);
  game.window_w = mapping.layout_w;
  game.window_h = mapping.layout_h;
  game.start_up();
  // The speed floor, and no slow-down at the walls: every tick 33 ms after the one before.
  game.options.max_speed_mps = MAX_SPEED_MPS;
  game.options.assisted_gameplay_enabled = false;
  start_fast_autoplay(game);

  std::vector<TickRecord> ticks;
  ticks.reserve(static_cast<std::size_t>(seconds * 40) + 16);
  int game_index = 0;
  const double started = platform.monotonic_seconds();
  LoopCounts counts;
  counts.since = started;
  counts.until = std::numeric_limits<double>::infinity();
  WindowLoopOptions options;
  options.exact_deadlines = exact;
  options.take_input = false;  // a stray pointer event must not take over from the pilot
  options.counts = &counts;
  // Before every step of the game's own loop: the movement tick the step is about to fire, noted
  // with the time it fires at; the end once the time is up. After it: a new game after a death.
  options.before_step = [&] {
    const double now = platform.monotonic_seconds();
    // Fallen behind by more than a period (a stalled process), the step fires each missed tick in
    // turn at once: every one is noted.
    const RoundTimer& move = game.round().move_timer;
    for (double d = move.deadline(); move.running() && d <= now; d += move.period()) {
      ticks.push_back({d, now, move.period(), game_index});
    }
    return now - started < seconds;
  };
  options.after_step = [&] {
    if (!game.round().game_over) return;
    ++game_index;
    start_fast_autoplay(game);
  };
  run_window_loop(w.window, w.renderer,
                  SDL_Point{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
                  platform, game, mapping, options);
  const long frames_drawn = counts.paints;

  // Lateness of every tick; the chain of deadlines (each the one before plus its period); and the
  // drift: the mean lateness of the last tenth of the run against that of the first tenth.
  std::vector<double> late;
  late.reserve(ticks.size());
  double chain_error = 0;
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    late.push_back(ticks[i].ran_at - ticks[i].deadline);
    if (i > 0 && ticks[i].game == ticks[i - 1].game) {
      chain_error = std::max(
          chain_error, std::abs(ticks[i].deadline - ticks[i - 1].deadline - ticks[i - 1].period));
    }
  }
  const std::size_t n = late.size();
  std::size_t within_1ms = 0, over_4ms = 0;
  double max_late = 0;
  for (double l : late) {
    within_1ms += l <= 0.001;
    over_4ms += l > 0.004;
    max_late = std::max(max_late, l);
  }
  const std::size_t tenth = std::max<std::size_t>(1, n / 10);
  double first = 0, last = 0;
  for (std::size_t i = 0; i < tenth && i < n; ++i) {
    first += late[i];
    last += late[n - 1 - i];
  }
  std::vector<double> sorted = late;
  std::sort(sorted.begin(), sorted.end());
  auto pct = [&](double q) {
    return sorted.empty() ? 0.0
                          : sorted[std::min(n - 1, static_cast<std::size_t>(q * (n - 1) + 0.5))];
  };
  std::printf(
      "{\"wait\": \"%s\", \"seconds\": %.3f, \"ticks\": %zu, \"games\": %d, \"frames\": %ld, "
      "\"period_ms\": %.4f, \"within_1ms\": %.6f, \"over_4ms\": %zu, \"median_late_ms\": %.4f, "
      "\"p99_late_ms\": %.4f, \"max_late_ms\": %.4f, \"drift_ms\": %.4f, \"chain_error_ms\": "
      "%.6f}\n",
      exact ? "exact" : "whole-ms", platform.monotonic_seconds() - started, n, game_index + 1,
      frames_drawn, game.run_rule(&Round::_speed_floor) * 1000.0,
      n ? static_cast<double>(within_1ms) / n : 0.0, over_4ms, pct(0.5) * 1000.0,
      pct(0.99) * 1000.0, max_late * 1000.0,
      n ? (last - first) / static_cast<double>(tenth) * 1000.0 : 0.0, chain_error * 1000.0);
  platform.sound.reset();
  w.close();
  return n > 0 ? 0 : 1;
}
