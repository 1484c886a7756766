#include "tools/vc_sim/invariants.hpp"

#include <cmath>
#include <cstdlib>

#include "i18n/format.hpp"

namespace {
bool same_fruit(const FoodItem& a, const FoodItem& b) {
  return a.pos == b.pos && a.spawn_time == b.spawn_time;
}

// Neighbouring segments touch, or lie across a ghost-mode wrap of the board's edge.
bool segments_join(Cell a, Cell b) {
  const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
  if (dx + dy <= 1) return true;
  return (dx == GRID_W - 1 && dy == 0) || (dy == GRID_H - 1 && dx == 0);
}
}  // namespace

void InvariantChecker::before_tick(const Main& game) {
  food_before_ = game.round().food_list;
  game.round()._fill_snake_occupied_mask(covered_before_);
}

std::vector<std::string> InvariantChecker::after_tick(const Main& game) const {
  std::vector<std::string> bad;
  auto fail = [&](const std::string& what) { bad.push_back(what); };

  if (game.round().score < 0) fail(tr_format("score is negative (%d)", game.round().score));
  if (game.round().direction_queue.size() > 2) fail("the direction queue holds more than two turns");

  // A fruit placed during this tick never lands on a cell the snake covered before and after it.
  BoardMask covered_now;
  game.round()._fill_snake_occupied_mask(covered_now);
  for (const FoodItem& f : game.round().food_list) {
    if (!in_board(f.pos)) fail(tr_format("fruit off the board at (%d, %d)", f.pos.x, f.pos.y));
    if (game.round()._is_obstacle(f.pos)) fail(tr_format("fruit on an obstacle at (%d, %d)", f.pos.x, f.pos.y));
    bool old = false;
    for (const FoodItem& b : food_before_) old = old || same_fruit(f, b);
    if (!old && covered_before_.test(f.pos) && covered_now.test(f.pos)) {
      fail(tr_format("new fruit placed on the snake at (%d, %d)", f.pos.x, f.pos.y));
    }
  }
  for (std::size_t i = 0; i < game.round().food_list.size(); ++i) {
    for (std::size_t j = i + 1; j < game.round().food_list.size(); ++j) {
      if (game.round().food_list[i].pos == game.round().food_list[j].pos) fail("two fruits share a cell");
    }
  }
  if (game.round().power_fruit) {
    if (!in_board(game.round().power_fruit->pos) || game.round()._is_obstacle(game.round().power_fruit->pos)) {
      fail("the power fruit lies off the board or on an obstacle");
    }
  }
  if (game.round().mouse && !in_board(game.round().mouse->pos)) fail("the mouse is off the board");

  for (std::size_t i = 1; i < game.round().snake.size(); ++i) {
    if (!segments_join(game.round().snake[i - 1], game.round().snake[i])) {
      fail(tr_format("the snake is broken between segments %d and %d", static_cast<int>(i - 1),
                     static_cast<int>(i)));
      break;
    }
  }
  const bool crossing = game.round().door_crossing_active || game.round().door_crossing_paused;
  if (!crossing && !game.round().game_over) {
    // Off the board only while it re-enters behind its head.
    if (!game.round().snake.empty() && !in_board(game.round().snake.front())) fail("the head is off the board");
  }

  // Timers agree with the state they stand for.
  if (!game.round().game_over) {
    if (game.round().move_timer.running() == game.round().door_crossing_paused) {
      fail("the movement timer runs during the level pause, or stopped during play");
    }
    if (game.round().mouse_move_timer.running() != game.round().mouse.has_value()) {
      fail("the mouse's timer and the mouse disagree");
    }
    if (game.round().power_fruit_despawn_timer.running() != game.round().power_fruit.has_value()) {
      fail("the power fruit's lifetime and the power fruit disagree");
    }
    if (game.round().phase_mode_timer.running() != game.round().phase_mode_active) fail("ghost mode and its timer disagree");
    if (game.round().speed_boost_timer.running() != game.round().speed_boost_active) fail("the boost and its timer disagree");
    if (game.round().wide_timer.running() != (game.round().wide_level > 0)) fail("the wide level and its timer disagree");
  } else if (game.round().move_timer.running()) {
    fail("the movement timer runs after the game ended");
  }
  if (game.round().wide_level < 0 || game.round().wide_level > WIDE_MAX_LEVEL) fail("wide level out of range");
  return bad;
}
