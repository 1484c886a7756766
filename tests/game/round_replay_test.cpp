// A round alone, every option on and a track in play: the same seed and the same timed turns give
// the same game, and a copy taken mid-game plays on exactly as the original does.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/round.hpp"

namespace round_replay_test {

constexpr std::uint64_t SEED = 4242;
constexpr double GAME_SECONDS = 90.0;

struct Turn {
  double time;
  Cell dir;
};
// Late turns by hand: the pilot plays most of the game, then hands the snake back.
const std::vector<Turn> TURNS = {{70.0, DIR_UP}, {70.3, DIR_LEFT}, {71.1, DIR_DOWN}};

std::shared_ptr<const TrackRecord> sample_track() {
  std::ifstream in(std::string(VC_SOURCE_DIR) + "/tracks/samples/stone_maze.json");
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  return TrackRecord::from_json({{"id", "trilha_1700000000_7"},
                                 {"name", "Stone Maze"},
                                 {"phases", doc["phases"]},
                                 {"loop_enabled", true},
                                 {"scores", nlohmann::json::array()}});
}

Round started_round(std::uint64_t seed) {
  Round r;
  r.seed(seed);
  r.options.power_fruits_enabled = r.options.wide_fruit_enabled = true;
  r.options.rotten_fruits_enabled = r.options.mouse_hunt_enabled = true;
  r.options.levels_enabled = r.options.auto_play = true;
  r.active_track = sample_track();
  r.set_now(0.0);
  r._start_new_game();
  return r;
}

// Everything a player could see of a round, and the timers that decide what comes next.
std::string state_of(const Round& r) {
  std::ostringstream out;
  out.precision(17);
  out << "t " << r.now() << " score " << r.score << " over " << r.game_over << " level "
      << r.current_level << " phase " << r.active_track_phase_index << " dir " << r.direction.x
      << "," << r.direction.y << " snake";
  for (Cell c : r.snake) out << " " << c.x << "," << c.y;
  out << " food";
  for (const FoodItem& f : r.food_list)
    out << " " << f.pos.x << "," << f.pos.y << "@" << f.spawn_time;
  if (r.power_fruit) out << " power " << power_fruit_kind_name(r.power_fruit->type);
  if (r.mouse) out << " mouse " << r.mouse->pos.x << "," << r.mouse->pos.y;
  out << " wide " << r.wide_level << " ghost " << r.phase_mode_active << " door " << r.door_open;
  for (const RoundTimer* t : r.timer_list()) {
    out << " " << t->name() << (t->running() ? "@" : "-") << t->deadline() << "/" << t->period();
  }
  return out.str();
}

struct Replay {
  std::vector<std::string> states;  // after each expiry and each turn
  std::vector<RoundEvent> events;
};

// Plays `r` on from its clock to `until`: every timer expiry and every turn of TURNS in time
// order, the state noted after each.
void play(Round& r, double until, Replay& run) {
  std::vector<RoundEvent> drained;
  std::size_t turn = 0;
  while (turn < TURNS.size() && TURNS[turn].time <= r.now()) ++turn;
  for (;;) {
    const double timer = r.next_deadline();
    const double input = turn < TURNS.size() ? TURNS[turn].time : 1e300;
    if (std::min(timer, input) > until) break;
    if (input < timer) {
      r.set_now(input);
      r._set_direction(TURNS[turn++].dir);
    } else {
      r.fire_next_due(timer);
    }
    r.take_events(drained);
    run.events.insert(run.events.end(), drained.begin(), drained.end());
    run.states.push_back(state_of(r));
  }
}

std::size_t count_of(const Replay& run, RoundEventKind kind) {
  std::size_t n = 0;
  for (const RoundEvent& e : run.events) n += e.kind == kind;
  return n;
}

TEST(RoundReplay, TheSameSeedAndTurnsGiveTheSameGame) {
  Round a = started_round(SEED), b = started_round(SEED);
  Replay first, second;
  play(a, GAME_SECONDS, first);
  play(b, GAME_SECONDS, second);

  ASSERT_GT(first.states.size(), 200u);
  EXPECT_EQ(first.states, second.states);
  EXPECT_EQ(first.events, second.events);
  // The game went through the options it has on: it is no quiet replay of an empty board.
  EXPECT_GT(count_of(first, RoundEventKind::FRUIT_EATEN), 0u);
  EXPECT_GT(count_of(first, RoundEventKind::POWER_FRUIT_APPEARED), 0u);
  EXPECT_GT(count_of(first, RoundEventKind::AUTOPLAY_ENDED), 0u);

  Replay other;
  Round c = started_round(SEED + 1);
  play(c, GAME_SECONDS, other);
  EXPECT_NE(first.states, other.states) << "another seed, another game";
}

TEST(RoundReplay, ACopyTakenMidGamePlaysOnAsTheOriginal) {
  Round original = started_round(SEED);
  Replay before;
  play(original, 30.0, before);
  ASSERT_FALSE(original.game_over);

  Round copy = original;
  Replay from_original, from_copy;
  play(original, GAME_SECONDS, from_original);
  play(copy, GAME_SECONDS, from_copy);

  ASSERT_GT(from_original.states.size(), 100u);
  EXPECT_EQ(from_copy.states, from_original.states);
  EXPECT_EQ(from_copy.events, from_original.events);
  EXPECT_EQ(state_of(copy), state_of(original));
}

}  // namespace round_replay_test
