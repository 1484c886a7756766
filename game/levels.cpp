// Levels and doors: whether levels are active, classic obstacles, the door's side and row, its
// opening, and the two tests of a door ahead of the snake.
#include <algorithm>
#include <cstdlib>

#include "game/round.hpp"

bool Round::_levels_active() const {
  return options.levels_enabled || active_track != nullptr;
}

// The door is three rows tall: with door_row 15, a head on rows 14 to 16 may leave. The step must
// also go the door's way and end past that side wall.
bool Round::_is_door_exit(Cell head, Cell dir, Cell new_head) const {
  if (!door_open || dir != door_exit_dir || std::abs(head.y - door_row) > 1) return false;
  return door_exit_dir.x < 0 ? new_head.x < 0 : new_head.x >= GRID_W;
}

// Reads the snake and food_list to keep clear of them, so both must be in their final state for
// the reset before this runs.
void Round::_spawn_level_obstacles() {
  obstacles.clear();
  if (active_track) {
    _spawn_track_phase_obstacles();
    return;
  }
  if (!options.levels_enabled) return;
  obstacles.reserve(LEVEL_OBSTACLE_MAX_COUNT);  // once: a later level's obstacles fit as they are
  const int count =
      std::min(LEVEL_OBSTACLE_BASE_COUNT + (current_level - 1) * LEVEL_OBSTACLE_PER_LEVEL,
               LEVEL_OBSTACLE_MAX_COUNT);
  BoardMask& taken = scratch_mask_;
  _fill_snake_occupied_mask(taken);
  for (const FoodItem& f : food_list) taken.set(f.pos);
  const bool has_head = !snake.empty();
  const Cell head = has_head ? snake.front() : Cell{};
  // With no snake on the board, as during a door crossing, the row kept free is the one it will
  // come back in along.
  const int protected_row = has_head ? head.y : door_row;

  // The draws are capped at 40 per obstacle, 160 for 4, so a crowded board ends with fewer
  // obstacles instead of looping forever.
  for (int draw = 0; draw < count * 40 && static_cast<int>(obstacles.size()) < count; ++draw) {
    const Cell c{static_cast<int>(rng.uniform_int(GRID_W)),
                 static_cast<int>(rng.uniform_int(GRID_H))};
    // New obstacles are not added to the mask, so _is_obstacle is what rejects a cell drawn twice.
    if (taken.test(c) || _is_obstacle(c)) continue;
    if (c.y == protected_row) continue;
    if (c.x < LEVEL_OBSTACLE_WALL_MARGIN || c.x >= GRID_W - LEVEL_OBSTACLE_WALL_MARGIN ||
        c.y < LEVEL_OBSTACLE_WALL_MARGIN || c.y >= GRID_H - LEVEL_OBSTACLE_WALL_MARGIN) {
      continue;
    }
    if (has_head && std::abs(c.x - head.x) + std::abs(c.y - head.y) < 3) continue;
    obstacles.push_back(c);
  }
}

std::pair<Cell, int> Round::_random_door_dir_and_row() {
  // A draw of 0 to 6 less 3 gives -3 to 3, so the row falls between 12 and 18 on a board of 30
  // rows.
  const int jitter =
      static_cast<int>(rng.uniform_int(2 * LEVEL_DOOR_ROW_JITTER + 1)) - LEVEL_DOOR_ROW_JITTER;
  const int row = std::clamp(GRID_H / 2 + jitter, 2, GRID_H - 3);
  const Cell dir = rng.uniform_int(2) % 2 == 0 ? DIR_LEFT : DIR_RIGHT;
  return {dir, row};
}

void Round::_open_level_door() {
  const auto [dir, row] = _random_door_dir_and_row();
  _activate_door(dir, row);
}

void Round::_activate_door(Cell dir, int row) {
  // A level that has not had its mouse yet gets it now, before the door opens.
  if (options.mouse_hunt_enabled && !mouse_appeared_this_level && !mouse) _spawn_mouse();
  door_open = true;
  door_exit_dir = dir;
  door_row = row;
  emit(RoundEventKind::DOOR_OPENED);
  emit(RoundEventKind::SCORE_CHANGED);
  emit(RoundEventKind::BOARD_CHANGED);
}
