// The mouse hunt: arming and the spawn check, the start corner, the run for the burrow with its
// thefts, the catch and the escape.
#include <algorithm>

#include "game/path.hpp"
#include "game/round.hpp"

// Does nothing while neither the mouse option nor debug mode is on. Otherwise every arming sets
// the period anew: a fixed delay in debug mode, a fresh random interval in play.
void Round::_arm_mouse_spawn_timer() {
  if (!options.mouse_hunt_enabled && !options.debug_test_mode) return;
  mouse_spawn_timer.set_period(
      options.debug_test_mode
          ? DEBUG_MOUSE_SPAWN_DELAY
          : rng.uniform_real(MOUSE_SPAWN_MIN_INTERVAL, MOUSE_SPAWN_MAX_INTERVAL));
  start_timer(mouse_spawn_timer);
}

// Returns without rearming while a mouse is out, since its catch or escape arms the timer again. A
// failed roll has no such later event, so it rearms here.
void Round::_on_mouse_spawn_check() {
  if (game_over || !(options.mouse_hunt_enabled || options.debug_test_mode) || mouse) return;
  if (options.debug_test_mode || rng.uniform01() <= MOUSE_SPAWN_PROBABILITY) {
    _spawn_mouse();
  } else {
    _arm_mouse_spawn_timer();
  }
}

void Round::_spawn_mouse() {
  Cell corners[4] = {{0, 0}, {GRID_W - 1, 0}, {0, GRID_H - 1}, {GRID_W - 1, GRID_H - 1}};
  for (int i = 3; i > 0; --i) {  // a uniform random order
    std::swap(corners[i], corners[rng.uniform_int(i + 1)]);
  }
  const Cell* start = nullptr;
  for (const Cell& c : corners) {
    if (!snake.contains(c) && !_is_obstacle(c)) {
      start = &c;
      break;
    }
  }
  // All four corners are taken: wait for another spawn check instead of giving up on the mouse.
  if (!start) {
    _arm_mouse_spawn_timer();
    return;
  }
  mouse = MouseState{*start};
  // The burrow is the diagonally opposite corner. On the 20 columns a start at x = 0 gives x = 19,
  // and 19 gives 0; y is mirrored the same way.
  mouse_burrow = {GRID_W - 1 - start->x, GRID_H - 1 - start->y};
  start_timer(mouse_move_timer);
  mouse_appeared_this_level = true;
  emit(RoundEventKind::MOUSE_APPEARED);
  emit(RoundEventKind::BOARD_CHANGED);
}

void Round::_snake_occupied_cells(std::vector<Cell>& out) const {
  out.clear();
  for (int i = 0; i < static_cast<int>(snake.size()); ++i) {
    out.push_back(snake[i]);
    if (wide_level <= 0) continue;
    Cell offsets[2];
    const int n = _wide_perp_offsets_into(_snake_segment_dir(i), offsets);
    for (int k = 0; k < n; ++k) out.push_back(snake[i] + offsets[k]);
  }
}

void Round::_on_mouse_tick() {
  if (game_over || !mouse) {
    mouse_move_timer.stop();
    return;
  }
  // The route is searched again on every tick because the snake moves in between. Both lists are
  // members, so their storage is reused.
  std::vector<Cell>& blocked = scratch_cells_;
  _snake_occupied_cells(blocked);
  blocked.insert(blocked.end(), obstacles.begin(), obstacles.end());
  std::vector<Cell>& path = scratch_path_;
  astar_path_into(mouse->pos, mouse_burrow, blocked, path);
  // path[0] is the mouse's own cell, so path[1] is the next step. With no route the path is empty
  // and the mouse waits where it is.
  if (path.size() > 1) mouse->pos = path[1];

  auto fruit = std::find_if(food_list.begin(), food_list.end(),
                            [&](const FoodItem& f) { return f.pos == mouse->pos; });
  if (fruit != food_list.end()) {
    food_list.erase(fruit);
    score = std::max(0, score - MOUSE_EAT_FRUIT_PENALTY);
    emit(RoundEventKind::SCORE_CHANGED);
    // A stolen fruit is replaced only while the door is shut.
    if (!door_open) _spawn_food();
  }
  // Tested after the theft, so a fruit lying on the burrow is still eaten before the mouse
  // escapes.
  if (mouse->pos == mouse_burrow) {
    _resolve_mouse_escaped();
    return;
  }
  emit(RoundEventKind::BOARD_CHANGED);
}

void Round::_resolve_mouse_caught() {
  emit(RoundEventKind::MOUSE_CAUGHT);
  score += MOUSE_CATCH_SCORE * _wide_score_multiplier();
  emit(RoundEventKind::SCORE_CHANGED);
  mouse.reset();
  mouse_move_timer.stop();
  _arm_mouse_spawn_timer();
}

void Round::_resolve_mouse_escaped() {
  emit(RoundEventKind::MOUSE_ESCAPED);
  // An escape during a door crossing or its pause costs no points.
  if (!door_crossing_active && !door_crossing_paused) {
    score = std::max(0, score - MOUSE_ESCAPE_PENALTY);
  }
  emit(RoundEventKind::SCORE_CHANGED);
  mouse.reset();
  mouse_move_timer.stop();
  _arm_mouse_spawn_timer();
  emit(RoundEventKind::BOARD_CHANGED);
}
