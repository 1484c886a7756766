// vc-sim: plays autoplay games headless in virtual time and checks the board's rules after every
// movement tick. Prints one line per game, then the totals and the simulation's speed.
//
//   vc-sim [--games N] [--seed N] [--power-fruits] [--wide] [--rotten] [--mouse] [--levels]
//          [--food-count N] [--max-speed MPS] [--max-ticks N] [--quiet]
//
// A broken rule is printed with the seed and tick that reproduce it, and the exit code is 1.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/main.hpp"
#include "platform/headless_platform.hpp"
#include "tools/vc_sim/invariants.hpp"

namespace {

struct Options {
  long games = 10;
  unsigned long long seed = 1;
  bool power_fruits = false, wide = false, rotten = false, mouse = false, levels = false;
  int food_count = DEFAULT_FOOD_COUNT;
  double max_speed = DEFAULT_MAX_SPEED_MPS;
  long max_ticks = 200000;
  bool quiet = false;
};

[[noreturn]] void usage(const char* why) {
  std::fprintf(stderr,
               "vc-sim: %s\nusage: vc-sim [--games N] [--seed N] [--power-fruits] [--wide] "
               "[--rotten] [--mouse] [--levels] [--food-count N] [--max-speed MPS] "
               "[--max-ticks N] [--quiet]\n",
               why);
  std::exit(2);
}

bool parse_long(const char* s, long& out) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s, &end, 10);
  if (errno != 0 || end == s || *end != '\0') return false;
  out = v;
  return true;
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) usage(("missing value after " + a).c_str());
      return argv[++i];
    };
    long n = 0;
    if (a == "--games") {
      if (!parse_long(value(), n) || n < 0) usage("--games takes a whole number >= 0");
      o.games = n;
    } else if (a == "--seed") {
      if (!parse_long(value(), n) || n < 0) usage("--seed takes a whole number >= 0");
      o.seed = static_cast<unsigned long long>(n);
    } else if (a == "--food-count") {
      if (!parse_long(value(), n) || n < 0 || n > 600) usage("--food-count takes 0 to 600");
      o.food_count = static_cast<int>(n);
    } else if (a == "--max-speed") {
      char* end = nullptr;
      const char* v = value();
      const double d = std::strtod(v, &end);
      if (end == v || *end != '\0' || !(d >= MIN_SPEED_MPS && d <= MAX_SPEED_MPS)) {
        usage("--max-speed takes 3.5 to 15");
      }
      o.max_speed = d;
    } else if (a == "--max-ticks") {
      if (!parse_long(value(), n) || n < 1) usage("--max-ticks takes a whole number >= 1");
      o.max_ticks = n;
    } else if (a == "--power-fruits") {
      o.power_fruits = true;
    } else if (a == "--wide") {
      o.wide = true;
    } else if (a == "--rotten") {
      o.rotten = true;
    } else if (a == "--mouse") {
      o.mouse = true;
    } else if (a == "--levels") {
      o.levels = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else {
      usage(("unknown option " + a).c_str());
    }
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options opt = parse(argc, argv);
  const auto data_dir = std::filesystem::temp_directory_path() /
                        ("vc-sim-" + std::to_string(static_cast<long>(::getpid())));
  std::error_code ec;
  std::filesystem::create_directories(data_dir, ec);

  HeadlessPlatform platform(data_dir.string(), VC_SOURCE_DIR, opt.seed, 1700000000);
  platform.fail_writes = true;  // simulated games store nothing
  Main game(platform);
  game.build_widgets = false;
  game.start_up();
  game.power_fruits_enabled = opt.power_fruits;
  game.wide_fruit_enabled = opt.wide;
  game.rotten_fruits_enabled = opt.rotten;
  game.mouse_hunt_enabled = opt.mouse;
  game.levels_enabled = opt.levels;
  game.food_count = opt.food_count;
  game.max_speed_mps = opt.max_speed;

  InvariantChecker checker;
  long total_ticks = 0, violations = 0;
  long long total_score = 0;
  const auto started = std::chrono::steady_clock::now();

  for (long g = 0; g < opt.games && violations == 0; ++g) {
    game._on_autoplay_menu_pressed();
    long ticks = 0;
    while (!game.round().game_over && ticks < opt.max_ticks) {
      const double next = game.next_deadline();
      if (!(next < 1e300)) break;  // nothing left to happen
      if (next > platform.virtual_now) platform.virtual_now = next;
      const bool is_tick = game.round().move_timer.running() && game.round().move_timer.deadline() <= next;
      if (is_tick) checker.before_tick(game);
      game.fire_next_due_timer();
      if (!is_tick) continue;
      ++ticks;
      for (const std::string& what : checker.after_tick(game)) {
        std::printf("VIOLATION seed=%llu game=%ld tick=%ld: %s\n", opt.seed, g + 1, ticks, what.c_str());
        ++violations;
      }
      if (violations) break;
    }
    total_ticks += ticks;
    total_score += game.round().score;
    if (!opt.quiet) {
      std::printf("game %ld: score %d length %zu level %d cause %s ticks %ld\n", g + 1, game.round().score,
                  game.round().snake.size(), game.round().current_level,
                  game.round().game_over ? death_cause_name(game.round().last_end_game_cause.value_or(DeathCause::WALL)) : "none (tick limit)",
                  ticks);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("games %ld ticks %ld mean score %.2f violations %ld ticks/s %.0f\n", opt.games,
              total_ticks, opt.games ? static_cast<double>(total_score) / opt.games : 0.0, violations,
              seconds > 0 ? total_ticks / seconds : 0.0);
  std::filesystem::remove_all(data_dir, ec);
  return violations == 0 ? 0 : 1;
}
