/*
 * Checks a round's rules around one tick of the simulation. before_tick saves the fruits and the
 * cells the snake covers, and after_tick compares the new state with them, so before_tick must run
 * ahead of every tick that is checked. after_tick collects the broken rules as lines of text
 * instead of stopping at the first, and an empty list means that every check passed.
 */
#include "tools/vc_sim/invariants.hpp"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {
// printf's formatting into a string, for the lines that describe a broken rule.
std::string printed(const char* format, ...) {
  // A longer line is cut to 159 characters plus the terminating zero.
  char buf[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  return buf;
}

// The spawn time is compared too, so a fruit eaten and placed again on the same cell at a later
// time counts as new.
bool same_fruit(const FoodItem& a, const FoodItem& b) {
  return a.pos == b.pos && a.spawn_time == b.spawn_time;
}

// Neighbouring segments touch, or lie across a ghost-mode wrap of the board's edge.
bool segments_join(Cell a, Cell b) {
  const int dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
  // A sum of 0 lets two segments share a cell. A diagonal step gives 2 and fails unless it matches
  // a wrap.
  if (dx + dy <= 1) return true;
  // A wrap changes one coordinate by the full board width or height less one, with the other
  // unchanged: from column 0 to column GRID_W - 1 in the same row.
  return (dx == GRID_W - 1 && dy == 0) || (dy == GRID_H - 1 && dx == 0);
}
}  // namespace

void InvariantChecker::before_tick(const Round& round) {
  food_before_ = round.food_list;
  round._fill_snake_occupied_mask(covered_before_);
}

std::vector<std::string> InvariantChecker::after_tick(const Round& round) const {
  std::vector<std::string> bad;
  auto fail = [&](const std::string& what) { bad.push_back(what); };

  if (round.score < 0) fail(printed("score is negative (%d)", round.score));
  if (round.direction_queue.size() > 2) fail("the direction queue holds more than two turns");

  // A fruit placed during this tick never lands on a cell the snake covered before and after it.
  BoardMask covered_now;
  round._fill_snake_occupied_mask(covered_now);
  for (const FoodItem& f : round.food_list) {
    if (!in_board(f.pos)) fail(printed("fruit off the board at (%d, %d)", f.pos.x, f.pos.y));
    if (round._is_obstacle(f.pos))
      fail(printed("fruit on an obstacle at (%d, %d)", f.pos.x, f.pos.y));
    bool old = false;
    for (const FoodItem& b : food_before_) old = old || same_fruit(f, b);
    // Both masks are needed because the snake moves within the tick: a new fruit on a cell it has
    // just left or just entered is not reported.
    if (!old && covered_before_.test(f.pos) && covered_now.test(f.pos)) {
      fail(printed("new fruit placed on the snake at (%d, %d)", f.pos.x, f.pos.y));
    }
  }
  for (std::size_t i = 0; i < round.food_list.size(); ++i) {
    // Starting at i + 1 compares each pair once, so three fruits on one cell give three lines.
    for (std::size_t j = i + 1; j < round.food_list.size(); ++j) {
      if (round.food_list[i].pos == round.food_list[j].pos) fail("two fruits share a cell");
    }
  }
  if (round.power_fruit) {
    if (!in_board(round.power_fruit->pos) || round._is_obstacle(round.power_fruit->pos)) {
      fail("the power fruit lies off the board or on an obstacle");
    }
  }
  if (round.mouse && !in_board(round.mouse->pos)) fail("the mouse is off the board");

  for (std::size_t i = 1; i < round.snake.size(); ++i) {
    if (!segments_join(round.snake[i - 1], round.snake[i])) {
      fail(printed("the snake is broken between segments %d and %d", static_cast<int>(i - 1),
                   static_cast<int>(i)));
      // Only the first gap is reported.
      break;
    }
  }
  // During a door crossing or the pause that belongs to it, the head may be off the board, so its
  // position is not checked then.
  const bool crossing = round.door_crossing_active || round.door_crossing_paused;
  if (!crossing && !round.game_over) {
    // Off the board only while it re-enters behind its head.
    if (!round.snake.empty() && !in_board(round.snake.front())) fail("the head is off the board");
  }

  // Timers agree with the state they stand for.
  if (!round.game_over) {
    // The timer must run exactly when the level pause is off, so equal values are the fault: both
    // true means it runs during the pause, both false that it stopped during play.
    if (round.move_timer.running() == round.door_crossing_paused) {
      fail("the movement timer runs during the level pause, or stopped during play");
    }
    // This and the following checks pair a timer with the state it times. Each must be on exactly
    // when the other is, so either one alone is reported.
    if (round.mouse_move_timer.running() != round.mouse.has_value()) {
      fail("the mouse's timer and the mouse disagree");
    }
    if (round.power_fruit_despawn_timer.running() != round.power_fruit.has_value()) {
      fail("the power fruit's lifetime and the power fruit disagree");
    }
    if (round.phase_mode_timer.running() != round.phase_mode_active)
      fail("ghost mode and its timer disagree");
    if (round.speed_boost_timer.running() != round.speed_boost_active)
      fail("the boost and its timer disagree");
    if (round.wide_timer.running() != (round.wide_level > 0))
      fail("the wide level and its timer disagree");
  } else if (round.move_timer.running()) {
    fail("the movement timer runs after the game ended");
  }
  // Holds after the game has ended as well, unlike the timer pairs above.
  if (round.wide_level < 0 || round.wide_level > WIDE_MAX_LEVEL) fail("wide level out of range");
  return bad;
}
