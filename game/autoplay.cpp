// The autoplay pilot: the mouse first, then the power fruit, then the nearest fresh fruit by path
// length, the door when no fruit is left, and a safe neighbouring cell when nothing is reachable.
#include <algorithm>
#include <cstdint>

#include "game/path.hpp"
#include "game/round.hpp"

namespace {

// The pilot's search: breadth-first over the whole board at once, one layer of cells per step.
//
// The board is held as 20 columns of 30 bits (bit y of column x is the cell (x, y)), with an empty
// column on each side. The next layer is the current one moved one cell in each of the four
// directions, less what was reached before: a few word operations per column instead of a queue
// entry per cell, so one search costs about as much as a few dozen cells of a plain
// breadth-first search. The layers are kept, so the first step toward any target is found by
// walking back from it, one layer per step.
constexpr int COLS = GRID_W + 4;  // the columns 1 to 20; 0, 21 and the rest stay empty
constexpr std::uint32_t COLUMN = (1u << GRID_H) - 1;
constexpr int MAX_LAYERS = BOARD_CELLS + 1;  // no path on the board is longer

using Columns = std::uint32_t[COLS];

inline bool has(const std::uint32_t* cols, Cell c) {
  return (cols[c.x + 1] >> c.y) & 1u;
}
inline void put(std::uint32_t* cols, Cell c) {
  if (in_board(c)) cols[c.x + 1] |= 1u << c.y;
}

class LayeredSearch {
 public:
  // Starts a search from `from` over the open cells; a closed cell is reached as an end but never
  // passed (the start is always passed). `targets` are the cells whose distances are asked for;
  // `storage` keeps the layers, grown once to the longest search possible and reused after.
  void start(Cell from, const std::uint32_t* open, const Cell* targets, int target_count,
             std::vector<std::uint32_t>& storage) {
    if (storage.size() < static_cast<std::size_t>(MAX_LAYERS) * COLS) {
      storage.assign(static_cast<std::size_t>(MAX_LAYERS) * COLS, 0);
    }
    layers_ = storage.data();
    from_ = from;
    std::copy(open, open + COLS, open_);
    std::fill(std::begin(remaining_), std::end(remaining_), 0u);
    for (int i = 0; i < target_count; ++i) {
      put(remaining_, targets[i]);
      dist_[slot(targets[i])] = -1;
    }
    std::fill(layers_, layers_ + COLS, 0u);
    depth_ = 0;
    done_ = !in_board(from);
    if (done_) return;
    put(layers_, from);
    std::copy(layers_, layers_ + COLS, seen_);
    std::copy(layers_, layers_ + COLS, front_);
    if (has(remaining_, from)) {
      dist_[slot(from)] = 0;
      remaining_[from.x + 1] &= ~(1u << from.y);
    }
    std::uint32_t left = 0;
    for (int x = 1; x <= GRID_W; ++x) left |= remaining_[x];
    done_ = left == 0;
  }

  // Goes on layer by layer until one of the `wanted` cells has its distance, every target has
  // one, or nothing more can be reached.
  void advance(const std::uint32_t* wanted) {
    std::uint32_t still_wanted = 0;
    for (int x = 1; x <= GRID_W; ++x) still_wanted |= wanted[x] & remaining_[x];
    if (still_wanted == 0) return;
    // Local copies, which the compiler knows stand apart, so the column loops run in vectors.
    Columns seen, front, open, remaining;
    std::copy(std::begin(seen_), std::end(seen_), seen);
    std::copy(std::begin(front_), std::end(front_), front);
    std::copy(std::begin(open_), std::end(open_), open);
    std::copy(std::begin(remaining_), std::end(remaining_), remaining);
    while (!done_) {
      if (depth_ + 1 >= MAX_LAYERS) {
        done_ = true;
        break;
      }
      Columns next;
      next[0] = 0;
      for (int x = GRID_W + 1; x < COLS; ++x) next[x] = 0;
      std::uint32_t any = 0, hit = 0;
      for (int x = 1; x <= GRID_W; ++x) {
        const std::uint32_t f = front[x];
        next[x] = (front[x - 1] | front[x + 1] | (f << 1) | (f >> 1)) & COLUMN & ~seen[x];
      }
      for (int x = 1; x <= GRID_W; ++x) {
        any |= next[x];
        hit |= next[x] & remaining[x];
        seen[x] |= next[x];
        front[x] = next[x] & open[x];
      }
      if (any == 0) {
        done_ = true;
        break;
      }
      ++depth_;
      std::copy(next, next + COLS, layers_ + depth_ * COLS);
      if (hit == 0) continue;
      std::uint32_t left = 0, wanted_hit = 0;
      for (int x = 1; x <= GRID_W; ++x) {
        std::uint32_t h = next[x] & remaining[x];
        wanted_hit |= h & wanted[x];
        remaining[x] &= ~h;
        left |= remaining[x];
        while (h != 0) {
          const int y = __builtin_ctz(h);
          h &= h - 1;
          dist_[slot({x - 1, y})] = static_cast<std::int16_t>(depth_);
        }
      }
      done_ = left == 0;
      if (wanted_hit != 0) break;
    }
    std::copy(std::begin(seen), std::end(seen), seen_);
    std::copy(std::begin(front), std::end(front), front_);
    std::copy(std::begin(remaining), std::end(remaining), remaining_);
  }

  void advance_to(Cell target) {
    Columns wanted = {};
    put(wanted, target);
    advance(wanted);
  }

  // The length of a shortest path to a target in cells (both ends included, as the path search
  // counts), or 0 when there is none. Final for a target that `advance` has asked for.
  int path_cells(Cell to) const {
    if (!in_board(to)) return 0;
    const int d = dist_[slot(to)];
    return d < 0 ? 0 : d + 1;
  }

  // The first step of a shortest path to a target that has one of more than one cell.
  Cell step_toward(Cell to) const {
    Cell at = to;
    for (int k = dist_[slot(to)] - 1; k >= 1; --k) {
      const std::uint32_t* layer = layers_ + k * COLS;
      for (Cell d : {DIR_RIGHT, DIR_LEFT, DIR_DOWN, DIR_UP}) {
        const Cell n = at + d;
        if (in_board(n) && has(layer, n) && has(open_, n)) {
          at = n;
          break;
        }
      }
    }
    return at - from_;
  }

 private:
  static int slot(Cell c) { return c.x * 32 + c.y; }

  std::uint32_t* layers_ = nullptr;
  int depth_ = 0;
  bool done_ = true;
  Cell from_;
  Columns open_, seen_, front_, remaining_;
  std::int16_t dist_[GRID_W * 32];  // valid for the targets of the last start only
};

}  // namespace

Cell Round::_compute_auto_direction() {
  if (snake.empty()) return direction;  // nothing to steer (the tick never asks then)
  const Cell head = snake.front();

  // The open cells: the board less the snake's own cells (which the snake keeps as columns of
  // bits) and the obstacles; and, for the first search, less the rotten fruit too.
  Columns taken = {};
  std::copy(snake.columns(), snake.columns() + GRID_W, taken + 1);
  for (Cell c : obstacles) put(taken, c);
  Columns open_over, open_around;
  std::fill(std::begin(open_over), std::end(open_over), 0u);
  for (int x = 1; x <= GRID_W; ++x) open_over[x] = COLUMN & ~taken[x];
  std::copy(std::begin(open_over), std::end(open_over), open_around);
  bool any_rotten = false;
  for (const FoodItem& f : food_list) {
    if (_is_food_rotten(f) && in_board(f.pos)) {
      open_around[f.pos.x + 1] &= ~(1u << f.pos.y);
      any_rotten = true;
    }
  }

  // Every target this call may look at; the searches stop once they all have a distance.
  std::vector<Cell>& targets = scratch_targets_;
  targets.clear();
  if (mouse) targets.push_back(mouse->pos);
  if (power_fruit) targets.push_back(power_fruit->pos);
  if (door_open) targets.push_back({door_exit_dir.x < 0 ? 0 : GRID_W - 1, door_row});
  for (const FoodItem& f : food_list) {
    if (!_is_food_rotten(f)) targets.push_back(f.pos);
  }
  const int n = static_cast<int>(targets.size());

  // One search from the head answers every target: first around the rotten fruit too, and only
  // for a target that this leaves unreachable, a second time over rotten fruit. So a detour that
  // avoids rotten fruit wins even when it is longer. Each search goes only as far from the head
  // as the choice needs: up to the mouse when it is hunted, up to the nearest fruit, and so on.
  LayeredSearch around, over;
  around.start(head, open_around, targets.data(), n, scratch_layers_);
  bool over_started = false;
  auto field_for = [&](Cell target) -> const LayeredSearch& {
    around.advance_to(target);
    if (around.path_cells(target) > 1 || !any_rotten) return around;
    if (!over_started) {
      over.start(head, open_over, targets.data(), n, scratch_layers_over_);
      over_started = true;
    }
    over.advance_to(target);
    return over;
  };
  auto acceptable = [&](Cell step) { return !(snake.size() > 1 && step == -direction); };
  // The first step toward a target, when a path of more than one cell leads there.
  auto step_to = [&](Cell target, Cell& step) {
    const LayeredSearch& f = field_for(target);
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
  // Without rotten fruit every fruit is measured around, and the first fruit reached is the
  // nearest: fruits not reached by then lie farther.
  if (!any_rotten) {
    Columns fresh = {};
    for (const FoodItem& f : food_list) put(fresh, f.pos);
    around.advance(fresh);
  }
  int best_cells = 0;
  Cell best_target{};
  const LayeredSearch* best_field = nullptr;
  for (const FoodItem& f : food_list) {
    if (_is_food_rotten(f)) continue;
    const LayeredSearch& field = any_rotten ? field_for(f.pos) : around;
    const int cells = field.path_cells(f.pos);
    if (cells > 1 && (best_cells == 0 || cells < best_cells)) {
      best_cells = cells;
      best_target = f.pos;
      best_field = &field;
    }
  }
  if (best_field) {
    const Cell best_step = best_field->step_toward(best_target);
    if (acceptable(best_step)) return best_step;
  }

  std::vector<Cell>& blocked = scratch_cells_;
  blocked.assign(snake.begin(), snake.end());
  blocked.insert(blocked.end(), obstacles.begin(), obstacles.end());
  std::vector<Cell>& rotten = scratch_blocked_;
  rotten.clear();
  for (const FoodItem& f : food_list) {
    if (_is_food_rotten(f)) rotten.push_back(f.pos);
  }
  return _fallback_safe_direction(blocked, head, rotten);
}

Cell Round::_fallback_safe_direction(const std::vector<Cell>& blocked, Cell head,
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
