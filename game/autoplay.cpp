// The autoplay pilot: the mouse first, then the power fruit, then the nearest fresh fruit by path
// length, the door when no fruit is left, and a safe neighbouring cell when nothing is reachable.
#include <algorithm>

#include "game/main.hpp"
#include "game/path.hpp"

Cell Main::_compute_auto_direction() {
  if (snake.empty()) return direction;  // nothing to steer (the tick never asks then)
  const Cell head = snake.front();
  std::vector<Cell>& blocked = scratch_cells_;
  blocked.assign(snake.begin(), snake.end());
  blocked.insert(blocked.end(), obstacles.begin(), obstacles.end());
  std::vector<Cell>& rotten = scratch_blocked_;
  rotten.clear();
  for (const FoodItem& f : food_list) {
    if (_is_food_rotten(f)) rotten.push_back(f.pos);
  }

  // One search from the head answers every target at once: first around the rotten fruit too,
  // and only for a target that this leaves unreachable, a second time over rotten fruit. So a
  // detour that avoids rotten fruit wins even when it is longer.
  // Every target this call may look at; the searches stop once they all have a distance.
  Cell targets[4 + 600];
  int n = 0;
  if (mouse) targets[n++] = mouse->pos;
  if (power_fruit) targets[n++] = power_fruit->pos;
  if (door_open) targets[n++] = {door_exit_dir.x < 0 ? 0 : GRID_W - 1, door_row};
  for (const FoodItem& f : food_list) {
    if (n < static_cast<int>(std::size(targets))) targets[n++] = f.pos;
  }
  BoardMask& mask = scratch_mask_;
  mask.clear();
  for (Cell c : blocked) mask.set(c);
  PathField& around = *scratch_field_;
  PathField& over = *scratch_field_over_;
  bool over_ready = rotten.empty();
  for (Cell c : rotten) mask.set(c);
  path_field(head, mask, around, targets, n);
  auto field_for = [&](Cell target) -> const PathField& {
    if (around.path_cells(target) > 1 || rotten.empty()) return around;
    if (!over_ready) {
      mask.clear();
      for (Cell c : blocked) mask.set(c);
      path_field(head, mask, over, targets, n);
      over_ready = true;
    }
    return over;
  };
  auto acceptable = [&](Cell step) { return !(snake.size() > 1 && step == -direction); };
  // The first step toward a target, when a path of more than one cell leads there.
  auto step_to = [&](Cell target, Cell& step) {
    const PathField& f = field_for(target);
    if (f.path_cells(target) <= 1) return false;
    step = f.step_toward(target);
    return true;
  };

  Cell step;
  if (mouse && step_to(mouse->pos, step) && acceptable(step)) return step;
  if (power_fruit && step_to(power_fruit->pos, step) && acceptable(step)) return step;
  if (food_list.empty()) {
    if (_levels_active() && door_open) {
      const Cell target{door_exit_dir.x < 0 ? 0 : GRID_W - 1, door_row};
      if (head == target) {
        if (acceptable(door_exit_dir)) return door_exit_dir;
      } else if (step_to(target, step) && acceptable(step)) {
        return step;
      }
    }
    return direction;
  }
  int best_cells = 0;
  Cell best_step{};
  for (const FoodItem& f : food_list) {
    if (_is_food_rotten(f)) continue;
    const PathField& field = field_for(f.pos);
    const int cells = field.path_cells(f.pos);
    if (cells > 1 && (best_cells == 0 || cells < best_cells)) {
      best_cells = cells;
      best_step = field.step_toward(f.pos);
    }
  }
  if (best_cells > 0 && acceptable(best_step)) return best_step;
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
