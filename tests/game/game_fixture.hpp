// A headless game for behaviour tests: a temporary data folder, a platform with a fixed seed and
// the source tree's assets, a started-up Main, and a runner that moves virtual time forward.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/headless_runner.hpp"
#include "app/main.hpp"

namespace vc_test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vc-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

constexpr std::uint64_t DEFAULT_SEED = 20240611;
constexpr std::int64_t UNIX_TIME_AT_ZERO = 1'700'000'000;

// One game on the headless platform. Members are declared in the order they must be built.
struct HeadlessGame {
  explicit HeadlessGame(std::uint64_t seed = DEFAULT_SEED)
      : platform(dir.path(), VC_SOURCE_DIR, seed, UNIX_TIME_AT_ZERO),
        main(platform),
        runner(main, platform) {
    main.start_up();
  }

  // A classic game in play, as the menu's Play button starts it.
  void start() { main._on_start_game_pressed(); }

  // A running game whose board holds exactly this snake moving in `dir`: no fruit, no obstacle,
  // an empty queue, score 0.
  void set_board(std::vector<Cell> snake, Cell dir) {
    if (main.app_state != AppState::PLAYING || main.mutable_round().game_over) start();
    main.mutable_round().snake = std::move(snake);
    main.mutable_round().direction = dir;
    main.mutable_round().direction_queue.clear();
    main.mutable_round().food_list.clear();
    main.mutable_round().obstacles.clear();
    main.mutable_round().score = 0;
  }

  // Adds a fruit at `c` placed `age` seconds ago.
  void add_fruit(Cell c, double age = 0.0) {
    main.mutable_round().food_list.push_back({c, main.now() - age});
  }

  // Makes every board cell an obstacle except the snake's cells and `keep_free`.
  void fill_with_obstacles(const std::vector<Cell>& keep_free) {
    main.mutable_round().obstacles.clear();
    for (int x = 0; x < GRID_W; ++x) {
      for (int y = 0; y < GRID_H; ++y) {
        const Cell c{x, y};
        const auto in = [c](const auto& v) { return std::find(v.begin(), v.end(), c) != v.end(); };
        if (!in(main.mutable_round().snake) && !in(keep_free))
          main.mutable_round().obstacles.push_back(c);
      }
    }
  }

  TempDir dir;
  HeadlessPlatform platform;
  Main main;
  HeadlessRunner runner;
};

// The classic start: head (9, 15), body (8, 15) and (7, 15), moving right.
inline std::vector<Cell> classic_snake() {
  return {{9, 15}, {8, 15}, {7, 15}};
}

inline InputEvent key_press(Key k) {
  InputEvent ev;
  ev.type = InputType::KEY_PRESS;
  ev.key = k;
  return ev;
}

inline InputEvent pointer(InputType type, double x, double y) {
  InputEvent ev;
  ev.type = type;
  ev.x = x;
  ev.y = y;
  return ev;
}

// A test with one fresh headless game `game` and its controller `m`.
class GameTest : public ::testing::Test {
 protected:
  HeadlessGame game;
  Main& m = game.main;
};

}  // namespace vc_test

// Readable cells and directions in failure messages.
inline void PrintTo(const Cell& c, std::ostream* os) {
  *os << "(" << c.x << ", " << c.y << ")";
}
