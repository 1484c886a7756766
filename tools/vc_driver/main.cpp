// vc-driver: the game's controller without a window, in virtual time, steered by JSON lines.
//
// It performs the game's start-up, then answers each command line on standard input with one
// answer line on standard output. Bad input is answered, never fatal; the driver ends at the end
// of its input or on `quit`.
#include "app/main.hpp"

#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "platform/headless_platform.hpp"
#include "tools/vc_driver/commands.hpp"
#include "tools/vc_driver/options.hpp"

namespace {

// A new empty folder under $TMPDIR (or /tmp); empty text when none can be made.
std::string make_temp_folder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/vc-driver-XXXXXX";
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

std::uint64_t random_seed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// Reads command lines and answers them until the input ends or `quit`. False when the answers
// can no longer be written.
bool serve(Driver& driver) {
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const json answer = driver.execute_line(line);
    std::cout << answer.dump(-1, ' ', false, json::error_handler_t::replace) << '\n' << std::flush;
    if (!std::cout) return false;
    if (driver.quit_requested()) break;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  DriverOptions opts;
  std::string err;
  if (!parse_options(argc, argv, opts, err)) {
    std::fprintf(stderr, "vc-driver: %s\n%s\n", err.c_str(), DRIVER_USAGE);
    return 2;
  }
  // A reader that goes away must not kill the driver before it has removed its folder.
  signal(SIGPIPE, SIG_IGN);

  std::string data_dir;
  bool temporary = false;
  if (opts.data_dir) {
    data_dir = *opts.data_dir;
    std::error_code ec;
    std::filesystem::create_directories(data_dir, ec);
    if (!std::filesystem::is_directory(data_dir, ec)) {
      std::fprintf(stderr, "vc-driver: cannot use the data folder %s\n", data_dir.c_str());
      return 2;
    }
  } else {
    data_dir = make_temp_folder();
    if (data_dir.empty()) {
      std::fprintf(stderr, "vc-driver: cannot make a temporary data folder\n");
      return 1;
    }
    temporary = true;
  }

  bool served = false;
  try {
    const std::int64_t unix_time = opts.unix_time ? *opts.unix_time : std::time(nullptr);
    HeadlessPlatform platform(data_dir, opts.assets_dir, opts.seed ? *opts.seed : random_seed(),
                              unix_time);
    platform.web = opts.web;
    if (opts.version) platform.version_text = *opts.version;

    Main game(platform);
    game.window_w = opts.width;
    game.window_h = opts.height;
    game.start_up();

    Driver driver(game, platform);
    served = serve(driver);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vc-driver: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "vc-driver: the game failed to start\n");
  }

  if (temporary) {
    std::error_code ec;
    std::filesystem::remove_all(data_dir, ec);
  }
  return served ? 0 : 1;
}
