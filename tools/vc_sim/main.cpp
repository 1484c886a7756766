// vc-sim: plays autoplay games on a Round alone, in the round's own time, and checks the board's
// rules after every movement tick. Prints one line per game, then the totals and the simulation's
// speed. It links the rules library only: no screens, no stores, no platform.
//
//   vc-sim [--games N] [--seed N] [--power-fruits] [--wide] [--rotten] [--mouse] [--levels]
//          [--food-count N] [--max-speed MPS] [--max-ticks N] [--quiet]
//
// A broken rule is printed with the seed and tick that reproduce it, and the exit code is 1.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/round.hpp"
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

  // The game seeds its round once, from the platform's seed, and every game after draws on.
  Round round;
  round.seed(opt.seed);
  round.options.power_fruits_enabled = opt.power_fruits;
  round.options.wide_fruit_enabled = opt.wide;
  round.options.rotten_fruits_enabled = opt.rotten;
  round.options.mouse_hunt_enabled = opt.mouse;
  round.options.levels_enabled = opt.levels;
  round.options.food_count = opt.food_count;
  round.options.max_speed_mps = opt.max_speed;
  round.options.auto_play = true;

  InvariantChecker checker;
  std::vector<RoundEvent> events;  // drained and let go of: nobody here listens
  long total_ticks = 0, violations = 0;
  long long total_score = 0;
  const auto started = std::chrono::steady_clock::now();

  for (long g = 0; g < opt.games && violations == 0; ++g) {
    round._start_new_game();
    long ticks = 0;
    while (!round.game_over && ticks < opt.max_ticks) {
      const double next = round.next_deadline();
      if (!(next < 1e300)) break;  // nothing left to happen
      const bool is_tick = round.move_timer.running() && round.move_timer.deadline() <= next;
      if (is_tick) checker.before_tick(round);
      round.fire_next_due(next);
      round.take_events(events);
      if (!is_tick) continue;
      ++ticks;
      for (const std::string& what : checker.after_tick(round)) {
        std::printf("VIOLATION seed=%llu game=%ld tick=%ld: %s\n", opt.seed, g + 1, ticks,
                    what.c_str());
        ++violations;
      }
      if (violations) break;
    }
    total_ticks += ticks;
    total_score += round.score;
    if (!opt.quiet) {
      std::printf("game %ld: score %d length %zu level %d cause %s ticks %ld\n", g + 1, round.score,
                  round.snake.size(), round.current_level,
                  round.game_over
                      ? death_cause_name(round.last_end_game_cause.value_or(DeathCause::WALL))
                      : "none (tick limit)",
                  ticks);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("games %ld ticks %ld mean score %.2f violations %ld ticks/s %.0f\n", opt.games,
              total_ticks, opt.games ? static_cast<double>(total_score) / opt.games : 0.0,
              violations, seconds > 0 ? total_ticks / seconds : 0.0);
  return violations == 0 ? 0 : 1;
}
