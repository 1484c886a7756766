// A headless game for the benchmarks: the real string table and assets, a data folder of its own
// that nothing is written to, and a silent sound device (as a window without sound has), so that
// what is measured is the game and not the recording of sound calls the tests use.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/main.hpp"
#include "platform/headless_platform.hpp"
#include "platform/silent_audio.hpp"

class BenchPlatform : public HeadlessPlatform {
 public:
  BenchPlatform(const std::string& data_dir, std::uint64_t seed)
      : HeadlessPlatform(data_dir, VC_SOURCE_DIR, seed, 1700000000) {
    fail_writes = true;
  }
  AudioBackend& audio() override { return silent_; }

 private:
  SilentAudio silent_;
};

inline std::string bench_data_dir() {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("vc-bench-" + std::to_string(static_cast<long>(::getpid())));
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir.string();
}

struct BenchGame {
  explicit BenchGame(bool widgets, std::uint64_t seed = 1)
      : platform(bench_data_dir(), seed), game(platform) {
    game.build_widgets = widgets;
    game.start_up();
  }
  void every_option_on() {
    game.options.power_fruits_enabled = true;
    game.options.wide_fruit_enabled = true;
    game.options.rotten_fruits_enabled = true;
    game.options.mouse_hunt_enabled = true;
    game.options.levels_enabled = true;
  }
  // Fires timers in deadline order until the movement timer has fired once; returns false when the
  // game ended or nothing is left to happen. `on_tick` brackets the movement tick itself.
  template <class Before, class After>
  bool step_to_tick(Before&& before_tick, After&& after_tick) {
    for (;;) {
      if (game.mutable_round().game_over) return false;
      const double next = game.next_deadline();
      if (!(next < 1e300)) return false;
      if (next > platform.virtual_now) platform.virtual_now = next;
      const bool is_tick = game.mutable_round().move_timer.running() &&
                           game.mutable_round().move_timer.deadline() <= next;
      if (is_tick) before_tick();
      game.fire_next_due_timer();
      if (is_tick) {
        after_tick();
        return true;
      }
    }
  }
  bool step_to_tick() {
    return step_to_tick([] {}, [] {});
  }

  BenchPlatform platform;
  Main game;
};

// What a tick changes that may legitimately need memory: the fruit eaten and its replacement,
// the score and its text, a power fruit, the mouse, the wide snake, a door and its crossing, a
// level, the end.
struct TickSignature {
  int score;
  std::size_t length, fruits;
  bool power, mouse, door, crossing, paused, over;
  int wide, level;
  static TickSignature of(const Main& g) {
    const Round& r = g.round();
    return {r.score,
            r.snake.size(),
            r.food_list.size(),
            r.power_fruit.has_value(),
            r.mouse.has_value(),
            r.door_open,
            r.door_crossing_active,
            r.door_crossing_paused,
            r.game_over,
            r.wide_level,
            r.current_level};
  }
  bool operator==(const TickSignature&) const = default;
};

// A crowded board: a snake of 173 cells filling the top eight rows, then along the ninth row and
// down from its middle, twenty obstacles, a mouse in the far corner, a power fruit and eight
// fruits, two of them rotten. The pilot has every kind of target to weigh and most of the board to
// search.
inline void set_up_crowded_board(Main& g) {
  g.options.power_fruits_enabled = g.options.wide_fruit_enabled = g.options.rotten_fruits_enabled =
      true;
  g.options.mouse_hunt_enabled = g.options.levels_enabled = true;
  g.auto_play = true;
  g.mutable_round().snake.clear();
  // Tail first: the rows 0 to 7 in alternating directions, row 8 to its middle, then down.
  std::vector<Cell> tail_first;
  for (int y = 0; y < 8; ++y) {
    for (int i = 0; i < GRID_W; ++i) tail_first.push_back({y % 2 == 0 ? i : GRID_W - 1 - i, y});
  }
  for (int x = 0; x <= 10; ++x) tail_first.push_back({x, 8});
  for (int y = 9; y <= 10; ++y) tail_first.push_back({10, y});
  g.mutable_round().snake.assign(tail_first.rbegin(), tail_first.rend());
  g.mutable_round().direction = DIR_DOWN;
  g.mutable_round().direction_queue.clear();
  g.mutable_round().obstacles.clear();
  const Cell obstacles[] = {{3, 13},  {4, 13},  {5, 13},  {9, 14},  {10, 14}, {14, 12}, {14, 13},
                            {14, 14}, {6, 18},  {7, 18},  {12, 19}, {13, 19}, {3, 22},  {3, 23},
                            {9, 23},  {16, 22}, {16, 23}, {7, 26},  {12, 27}, {17, 26}};
  g.mutable_round().obstacles.assign(std::begin(obstacles), std::end(obstacles));
  const double now = g.now();
  g.mutable_round().food_list.clear();
  const Cell fresh[] = {{18, 10}, {2, 27}, {11, 21}, {5, 16}, {15, 28}, {8, 12}};
  for (Cell c : fresh) g.mutable_round().food_list.push_back({c, now});
  const Cell rotten[] = {{1, 12}, {10, 25}};
  for (Cell c : rotten) g.mutable_round().food_list.push_back({c, now - 40.0});
  g.mutable_round().power_fruit = PowerFruit{{17, 12}, PowerFruitKind::YELLOW};
  g.mutable_round().mouse = MouseState{{GRID_W - 1, GRID_H - 1}};
  g.mutable_round().mouse_burrow = {0, 0};
  g.mutable_round().door_open = false;
  g.mutable_round().wide_level = 0;
  g.mutable_round().phase_mode_active = false;
}
