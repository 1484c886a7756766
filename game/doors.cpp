// Levels and doors: whether levels are active, and the tests of a door ahead of the snake.
#include <cstdlib>

#include "game/main.hpp"

bool Main::_levels_active() const { return levels_enabled || active_track != nullptr; }

bool Main::_is_door_exit(Cell head, Cell dir, Cell new_head) const {
  if (!door_open || dir != door_exit_dir || std::abs(head.y - door_row) > 1) return false;
  return door_exit_dir.x < 0 ? new_head.x < 0 : new_head.x >= GRID_W;
}
