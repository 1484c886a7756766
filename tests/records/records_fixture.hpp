// A headless game for the records tests: a data folder that may hold files before start-up, a
// Unix clock fixed where the test wants it, and small builders of stored entries.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/main.hpp"
#include "core/json_values.hpp"
#include "platform/headless_platform.hpp"
#include "tests/game/game_fixture.hpp"

namespace vc_records_test {

using nlohmann::json;

constexpr std::int64_t DAY = 86400;
constexpr std::int64_t WEEK = 7 * DAY;
// 2024-03-10 00:00:00 UTC.
constexpr std::int64_t MARCH_10_2024 = 1'710'028'800;
// Midday, so that entries a few hours old or new stay on the same UTC date.
constexpr std::int64_t NOON = MARCH_10_2024 + DAY / 2;

struct RecordsGame {
  // `highscores`, when given, is the content of highscores.json before start-up.
  explicit RecordsGame(std::int64_t unix_now = NOON,
                       const std::optional<std::string>& highscores = std::nullopt)
      : platform(dir.path(), VC_SOURCE_DIR, vc_test::DEFAULT_SEED, unix_now), main(platform) {
    if (highscores) write_file("highscores.json", *highscores);
    main.start_up();
  }

  void write_file(const std::string& name, const std::string& content) const {
    std::ofstream(dir.path() + "/" + name, std::ios::binary) << content;
  }

  std::optional<std::string> read_file(const std::string& name) const {
    std::ifstream in(dir.path() + "/" + name, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  // The file parsed; null when it is missing or not JSON.
  json file_json(const std::string& name) const {
    const std::optional<std::string> text = read_file(name);
    return text ? json::parse(*text, nullptr, false) : json();
  }

  std::int64_t now() const { return platform.unix_time(); }

  vc_test::TempDir dir;
  HeadlessPlatform platform;
  Main main;
};

inline json score_entry(const std::string& name, int score, std::int64_t time,
                        bool is_auto = false) {
  return {{"name", name}, {"score", score}, {"time", time}, {"auto", is_auto}};
}

inline json level_entry(const std::string& name, int level, int score, std::int64_t time) {
  return {{"name", name}, {"level", level}, {"score", score}, {"time", time}};
}

// The scores of a leaderboard, in its order, read as the game reads them (-1 for none).
inline std::vector<int> scores_of(const json& board) {
  std::vector<int> out;
  for (const json& e : board) out.push_back(json_int(e.value("score", json())).value_or(-1));
  return out;
}

class RecordsTest : public ::testing::Test {
 protected:
  RecordsGame game;
  Main& m = game.main;
};

}  // namespace vc_records_test
