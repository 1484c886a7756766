// The same seed and the same timed inputs give the same game; another seed places other fruit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/game_fixture.hpp"

namespace {

using vc_test::HeadlessGame;

// Arrow keys at fixed virtual times: a loop around the middle of the board.
const std::vector<std::pair<double, Key>> INPUTS = {
    {0.50, Key::UP}, {1.20, Key::LEFT}, {2.20, Key::DOWN}, {3.40, Key::RIGHT},
    {4.40, Key::UP}, {5.30, Key::LEFT}, {6.20, Key::DOWN}, {7.30, Key::RIGHT},
    {8.20, Key::UP}, {9.00, Key::LEFT}, {9.80, Key::DOWN}, {10.70, Key::RIGHT}};
constexpr double RUN_SECONDS = 12.0;
constexpr double SAMPLE = 0.05;

std::string snapshot(const Main& m) {
  std::ostringstream out;
  out.precision(17);
  out << "score " << m.round().score << " over " << m.round().game_over << " dir "
      << m.round().direction.x << "," << m.round().direction.y << " base " << m.round().base_speed
      << " period " << m.round().move_timer.period() << " deadline "
      << m.round().move_timer.deadline() << " snake";
  for (Cell c : m.round().snake) out << " " << c.x << "," << c.y;
  out << " food";
  for (const FoodItem& f : m.round().food_list)
    out << " " << f.pos.x << "," << f.pos.y << "@" << f.spawn_time;
  return out.str();
}

// Plays the inputs, sampling the state every 50 ms of virtual time.
std::vector<std::string> play(HeadlessGame& game) {
  game.main.options.food_count = 150;
  game.start();
  std::vector<std::string> trace;
  std::size_t next_input = 0;
  for (int step = 1; step * SAMPLE <= RUN_SECONDS + 1e-9; ++step) {
    const double t = step * SAMPLE;
    while (next_input < INPUTS.size() && INPUTS[next_input].first <= t + 1e-9) {
      game.runner.advance(INPUTS[next_input].first - game.runner.now());
      game.main._on_input_event(vc_test::key_press(INPUTS[next_input].second));
      ++next_input;
    }
    game.runner.advance(t - game.runner.now());
    trace.push_back(snapshot(game.main));
  }
  return trace;
}

TEST(Determinism, SameSeedAndInputsGiveTheSameGame) {
  HeadlessGame first(99), second(99);
  const std::vector<std::string> a = play(first);
  const std::vector<std::string> b = play(second);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i], b[i]) << "at " << (i + 1) * SAMPLE << " s";
  }
  // The run must have exercised the random source mid-game, not just at the start.
  EXPECT_GE(first.main.mutable_round().score, 10) << a.back();
  EXPECT_GT(first.main.mutable_round().snake.size(), 3u);
}

TEST(Determinism, AnotherSeedPlacesOtherFruit) {
  HeadlessGame first(99), second(100);
  first.start();
  second.start();
  EXPECT_NE(first.main.run_rule(&Round::_food_positions),
            second.main.run_rule(&Round::_food_positions));
  HeadlessGame again(99);
  again.start();
  EXPECT_EQ(first.main.run_rule(&Round::_food_positions),
            again.main.run_rule(&Round::_food_positions));
}

}  // namespace
