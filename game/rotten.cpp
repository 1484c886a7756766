// Fruit ageing: fresh, warning, rotten and expired, and the protection of a fruit the snake is
// about to reach.
#include <algorithm>

#include "game/round.hpp"

double Round::_food_age(const FoodItem& f) const {
  return now() - f.spawn_time;
}

// The limit is inclusive: a fruit whose age equals the delay plus the warning span is already
// rotten.
bool Round::_is_food_rotten(const FoodItem& f) const {
  return options.rotten_fruits_enabled &&
         _food_age(f) >= ROTTEN_WARNING_AFTER + ROTTEN_WARNING_DURATION;
}

std::vector<Cell> Round::_rotten_food_positions() const {
  std::vector<Cell> out;
  for (const FoodItem& f : food_list) {
    if (_is_food_rotten(f)) out.push_back(f.pos);
  }
  return out;
}

// Multiplying the offset by the direction makes the distance positive ahead and negative behind:
// head x 5, direction x -1, target x 2 gives (2 - 5) * -1 = 3. The head's own cell gives 0 and
// does not count.
bool Round::_is_heading_toward(Cell head, Cell dir, Cell target, int max_dist) const {
  int ahead;
  if (dir.y == 0 && dir.x != 0) {
    if (target.y != head.y) return false;
    ahead = (target.x - head.x) * dir.x;
  } else if (dir.x == 0 && dir.y != 0) {
    if (target.x != head.x) return false;
    ahead = (target.y - head.y) * dir.y;
  } else {
    return false;
  }
  return ahead > 0 && ahead <= max_dist;
}

void Round::_expire_rotten_food() {
  if (!options.rotten_fruits_enabled) return;
  const double lifetime = ROTTEN_WARNING_AFTER + ROTTEN_WARNING_DURATION + ROTTEN_LIFETIME;
  const std::size_t before = food_list.size();
  std::erase_if(food_list, [&](const FoodItem& f) {
    if (_food_age(f) < lifetime) return false;
    // A fruit past its lifetime stays while the snake is closing on it in a straight line; a later
    // call removes it once that no longer holds.
    return snake.empty() ||
           !_is_heading_toward(snake.front(), direction, f.pos, FRUIT_PROTECT_DISTANCE);
  });
  if (food_list.size() != before) _spawn_foods_to_fill();
}
