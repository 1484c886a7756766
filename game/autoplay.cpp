// The autoplay pilot: the mouse first, then the power fruit, then the nearest fresh fruit by path
// length, the door when no fruit is left, and a safe neighbouring cell when nothing is reachable.
#include <algorithm>

#include "game/main.hpp"
#include "game/path.hpp"

Cell Main::_compute_auto_direction() {
  const Cell head = snake.front();
  std::vector<Cell>& blocked = scratch_cells_;
  blocked.assign(snake.begin(), snake.end());
  blocked.insert(blocked.end(), obstacles.begin(), obstacles.end());
  const std::vector<Cell> rotten = _rotten_food_positions();
  std::vector<Cell>& with_rotten = scratch_blocked_;
  with_rotten.assign(blocked.begin(), blocked.end());
  with_rotten.insert(with_rotten.end(), rotten.begin(), rotten.end());

  // A path that avoids rotten fruit wins; over rotten fruit only when nothing else reaches.
  auto try_path = [&](Cell target, std::vector<Cell>& out) {
    astar_path_into(head, target, with_rotten, out);
    if (out.size() <= 1 && !rotten.empty()) astar_path_into(head, target, blocked, out);
  };
  auto acceptable = [&](Cell step) { return !(snake.size() > 1 && step == -direction); };

  std::vector<Cell>& path = scratch_path_;
  if (mouse) {
    try_path(mouse->pos, path);
    if (path.size() > 1 && acceptable(path[1] - head)) return path[1] - head;
  }
  if (power_fruit) {
    try_path(power_fruit->pos, path);
    if (path.size() > 1 && acceptable(path[1] - head)) return path[1] - head;
  }
  if (food_list.empty()) {
    if (_levels_active() && door_open) {
      const Cell target{door_exit_dir.x < 0 ? 0 : GRID_W - 1, door_row};
      if (head == target) {
        if (acceptable(door_exit_dir)) return door_exit_dir;
      } else {
        try_path(target, path);
        if (path.size() > 1 && acceptable(path[1] - head)) return path[1] - head;
      }
    }
    return direction;
  }
  std::vector<Cell>& best = scratch_best_;
  best.clear();
  for (const FoodItem& f : food_list) {
    if (_is_food_rotten(f)) continue;
    try_path(f.pos, path);
    if (path.size() > 1 && (best.empty() || path.size() < best.size())) best.swap(path);
  }
  if (!best.empty() && acceptable(best[1] - head)) return best[1] - head;
  return _fallback_safe_direction(blocked, head, rotten);
}

Cell Main::_fallback_safe_direction(const std::vector<Cell>& blocked, Cell head,
                                    const std::vector<Cell>& rotten_cells) const {
  const Cell candidates[] = {direction, DIR_RIGHT, DIR_LEFT, DIR_DOWN, DIR_UP};
  std::optional<Cell> rotten_choice;
  for (Cell c : candidates) {
    if (snake.size() > 1 && c == -direction) continue;
    const Cell next = head + c;
    if (!in_board(next)) continue;
    if (std::find(blocked.begin(), blocked.end(), next) != blocked.end()) continue;
    if (std::find(rotten_cells.begin(), rotten_cells.end(), next) != rotten_cells.end()) {
      if (!rotten_choice) rotten_choice = c;
      continue;
    }
    return c;
  }
  return rotten_choice ? *rotten_choice : direction;
}
