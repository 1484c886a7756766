// What the fuzz targets share: the real string table, a private data folder emptied before each
// input, a started-up game on that folder, and checks that stop the run with a message when the
// game breaks one of its promises (docs/PROMISES.md).
//
// Each target defines LLVMFuzzerTestOneInput. Built with -DVC_FUZZ=ON it links libFuzzer; in a
// test build it links replay_main.cpp instead, which feeds it every file of the folders it is
// given (the committed corpus and the regressions), so that a crash found once stays tested.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/headless_runner.hpp"
#include "app/main.hpp"
#include "platform/headless_metrics.hpp"

namespace vc_fuzz {

using json = nlohmann::json;

// 2024-03-10 12:00:00 UTC: the Unix time of every game a target starts.
constexpr std::int64_t UNIX_NOW = 1'710'072'000;

// The string table, loaded once, back in English.
I18n& strings();

// Starts an input: the data folder emptied and the string table back in English.
void begin_input();
// The data folder (made once, removed at exit).
const std::string& data_dir();
// Writes a file of the data folder directly, as someone other than the game would.
void put_file(const std::string& name, std::string_view content);
std::optional<std::string> get_file(const std::string& name);

// Prints what broke and aborts, so that libFuzzer keeps the input and a replay fails.
[[noreturn]] void broken(const std::string& what);
inline void check(bool ok, const std::string& what) {
  if (!ok) broken(what);
}

// A game started up on the data folder, laid out with font-free metrics.
struct Game {
  Game();
  void layout();
  // A click at the centre of the visible, enabled widget with this id; false when there is none.
  bool press(const std::string& id);
  // Plays on in virtual time, the board's rules checked after every movement tick, until the
  // game ends or `max_ticks` ticks have run; then lets one second of frames and timers pass.
  void play_checked(long max_ticks);

  HeadlessPlatform platform;
  Main main;
  HeadlessMetrics metrics;
  HeadlessRunner runner;
};

// A track code of `text`, made as any producer makes one: gzip, the envelope, Base64.
std::string code_of(std::string_view text);

}  // namespace vc_fuzz
