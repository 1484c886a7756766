// The speed model: the base interval, its floor, the overrides and the wall slow-down.
#include <algorithm>
#include <cstdlib>

#include "game/round.hpp"

// Intervals are seconds per cell, so a larger value is slower: max() picks the stricter of the two
// limits.
double Round::_speed_floor() const {
  return std::max(MIN_SPEED, CELL_SIZE_METERS / options.max_speed_mps);
}

int Round::_distance_to_wall(Cell head, Cell dir) const {
  if (dir == DIR_RIGHT) return GRID_W - 1 - head.x;
  if (dir == DIR_LEFT) return head.x;
  if (dir == DIR_DOWN) return GRID_H - 1 - head.y;
  if (dir == DIR_UP) return head.y;
  return 999;
}

bool Round::_is_safe_door_ahead(Cell head, Cell dir) const {
  return _levels_active() && door_open && dir == door_exit_dir && std::abs(head.y - door_row) <= 1;
}

// The first match wins. A door crossing keeps its own interval and skips the floor, while the
// boost shortens the interval but is held to the floor.
double Round::_interval_before_walls() const {
  if (door_crossing_active) return door_crossing_speed;
  const double floor = _speed_floor();
  if (phase_mode_active) return floor;
  if (speed_boost_active) return std::max(floor, base_speed / GREEN_SPEED_MULT);
  return base_speed;
}

// At d = 0 the interval is divided by WALL_SLOWDOWN_MIN_FACTOR alone; at d =
// WALL_SLOWDOWN_DISTANCE the divisor would reach 1, so the slowdown sets in gradually.
double Round::_wall_slowed_interval(double interval, int d) {
  return interval /
         (WALL_SLOWDOWN_MIN_FACTOR + (1.0 - WALL_SLOWDOWN_MIN_FACTOR) * d / WALL_SLOWDOWN_DISTANCE);
}

bool Round::_wall_slowdown_applies() const {
  return !door_crossing_active && options.assisted_gameplay_enabled && !phase_mode_active &&
         !snake.empty();
}

// Starts from the unslowed interval each time, so repeated calls never compound the wall slowdown.
void Round::_apply_effective_speed() {
  double interval = _interval_before_walls();
  if (_wall_slowdown_applies()) {
    const Cell head = snake.front();
    const int d = _distance_to_wall(head, direction);
    if (d < WALL_SLOWDOWN_DISTANCE && !_is_safe_door_ahead(head, direction)) {
      interval = _wall_slowed_interval(interval, d);
    }
  }
  move_timer.set_period(interval);
  emit(RoundEventKind::SPEED_CHANGED);
}

double Round::displayed_speed_mps() const {
  return CELL_SIZE_METERS / move_timer.period();
}
