// The door crossing: the snake runs out through the open door, the next level is set up during a
// one-second pause, and the snake comes back in along the door's middle row from the other wall.
#include "game/round.hpp"

void Round::_tick_door_crossing() {
  if (snake.empty()) return;
  snake.push_front(snake.front() + door_exit_dir);
  snake.pop_back();
  ++door_crossing_ticks_elapsed;
  if (door_crossing_ticks_elapsed >= static_cast<int>(snake.size())) _start_level_load_pause();
  _apply_effective_speed();
  emit(RoundEventKind::BOARD_CHANGED);
}

void Round::_start_level_load_pause() {
  move_timer.stop();
  door_open = false;
  door_crossing_active = false;
  door_crossing_ticks_elapsed = 0;
  door_crossing_paused = true;
  pending_reentry_length = static_cast<int>(snake.size());
  snake.clear();
  if (active_track) {
    _advance_track_phase();
  } else {
    ++current_level;
    next_level_score =
        score + (options.debug_test_mode ? DEBUG_LEVEL_UP_SCORE_STEP : LEVEL_UP_SCORE_STEP);
    emit(RoundEventKind::LEVEL_UP);
  }
  _reset_round_state(true);
  emit(RoundEventKind::SCORE_CHANGED);
  emit(RoundEventKind::BOARD_CHANGED);
  start_timer(door_reenter_timer);
}

void Round::_on_door_reenter_timeout() {
  const Cell dir = door_exit_dir;
  const int head_x = dir.x > 0 ? 0 : GRID_W - 1;
  snake.clear();
  for (int i = 0; i < pending_reentry_length; ++i) snake.push_back({head_x - i * dir.x, door_row});
  direction = dir;
  direction_queue.clear();
  door_crossing_paused = false;
  start_timer(move_timer);
  _apply_effective_speed();
  emit(RoundEventKind::BOARD_CHANGED);
}
