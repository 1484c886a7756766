// The board: the snake's start, ordinary fruit and its placement, and the cells the snake covers.
#include <algorithm>
#include <bit>
#include <cstdlib>

#include "game/round.hpp"

void Round::_place_classic_snake() {
  direction = DIR_RIGHT;
  const int cx = GRID_W / 2;
  const int cy = GRID_H / 2;
  snake = {{cx - 1, cy}, {cx - 2, cy}, {cx - 3, cy}};
}

bool Round::_is_obstacle(Cell c) const {
  return std::find(obstacles.begin(), obstacles.end(), c) != obstacles.end();
}

std::vector<Cell> Round::_food_positions() const {
  std::vector<Cell> out;
  out.reserve(food_list.size());
  for (const FoodItem& f : food_list) out.push_back(f.pos);
  return out;
}

void Round::_spawn_food() {
  // Free cells are those not covered by the snake, not a fruit and not an obstacle; they are
  // numbered column by column (x 0..19, and y 0..29 within each column) and one is drawn.
  std::uint32_t taken[GRID_W];
  _taken_columns(taken);
  int free_count = 0;
  for (std::uint32_t col : taken) free_count += GRID_H - std::popcount(col);
  if (free_count <= 0) return;
  int k = static_cast<int>(rng.uniform_int(free_count));
  for (int x = 0; x < GRID_W; ++x) {
    std::uint32_t free = ~taken[x] & BOARD_COLUMN;
    const int here = std::popcount(free);
    if (k >= here) {
      k -= here;
      continue;
    }
    for (; k > 0; --k) free &= free - 1;  // the k-th free cell of this column, counted from 0
    food_list.push_back({{x, std::countr_zero(free)}, now()});
    return;
  }
}

void Round::_snake_occupied_columns(std::uint32_t (&cols)[GRID_W]) const {
  std::copy(snake.columns(), snake.columns() + GRID_W, cols);
  if (wide_level <= 0) return;
  auto put = [&cols](Cell c) {
    if (in_board(c)) cols[c.x] |= 1u << c.y;
  };
  const int n = static_cast<int>(snake.size());
  for (int i = 0; i < n; ++i) {
    const Cell dir = _snake_segment_dir(i);
    put(snake[i]);
    if (dir.x == 0 && dir.y == 0) continue;
    const Cell perp{-dir.y, dir.x};
    put(snake[i] + perp);
    if (wide_level >= 2) put(snake[i] - perp);
  }
}

void Round::_taken_columns(std::uint32_t (&cols)[GRID_W]) const {
  _snake_occupied_columns(cols);
  for (const FoodItem& f : food_list) {
    if (in_board(f.pos)) cols[f.pos.x] |= 1u << f.pos.y;
  }
  for (Cell o : obstacles) {
    if (in_board(o)) cols[o.x] |= 1u << o.y;
  }
}

void Round::_spawn_foods_to_fill() {
  while (static_cast<int>(food_list.size()) < options.food_count) {
    const std::size_t before = food_list.size();
    _spawn_food();
    if (food_list.size() == before) return;
  }
}

int Round::_wide_perp_offsets_into(Cell dir, Cell (&out)[2]) const {
  if (wide_level <= 0 || (dir.x == 0 && dir.y == 0)) return 0;
  const Cell perp{-dir.y, dir.x};
  out[0] = perp;
  if (wide_level == 1) return 1;
  out[1] = -perp;
  return 2;
}

std::vector<Cell> Round::_wide_perp_offsets(Cell dir) const {
  Cell offsets[2];
  const int n = _wide_perp_offsets_into(dir, offsets);
  return std::vector<Cell>(offsets, offsets + n);
}

namespace {
// Walks from segment `i` toward the head until a segment differs from the one behind it; the
// way the head goes when none does.
template <class Cells>
Cell segment_dir_in(const Cells& arr, int i, Cell head_dir) {
  const int last = static_cast<int>(arr.size()) - 1;
  for (int j = i; j >= 0; --j) {
    if (j != last && arr[j] != arr[j + 1]) {
      const Cell d = arr[j] - arr[j + 1];
      // Across the seam of a ghost-mode wrap the two cells lie 19 columns or 29 rows apart; the
      // snake still travelled one cell, the other way round, so the side cells stay beside it.
      if (std::abs(d.x) + std::abs(d.y) > 1)
        return {d.x > 0 ? -1 : d.x < 0 ? 1 : 0, d.y > 0 ? -1 : d.y < 0 ? 1 : 0};
      return d;
    }
  }
  return head_dir;
}
}  // namespace

Cell Round::_segment_dir(const std::vector<Cell>& arr, int i) const {
  return segment_dir_in(arr, i, direction);
}

Cell Round::_snake_segment_dir(int i) const {
  return segment_dir_in(snake, i, direction);
}

std::vector<Cell> Round::_occupied_cells_for(const std::vector<Cell>& arr, int i) const {
  std::vector<Cell> out{arr[i]};
  if (wide_level > 0) {
    for (Cell off : _wide_perp_offsets(_segment_dir(arr, i))) out.push_back(arr[i] + off);
  }
  return out;
}

std::unordered_set<Cell, CellHash> Round::_snake_occupied_set() const {
  std::unordered_set<Cell, CellHash> out;
  for (int i = 0; i < static_cast<int>(snake.size()); ++i) {
    out.insert(snake[i]);
    if (wide_level <= 0) continue;
    Cell offsets[2];
    const int n = _wide_perp_offsets_into(_snake_segment_dir(i), offsets);
    for (int k = 0; k < n; ++k) out.insert(snake[i] + offsets[k]);
  }
  return out;
}

void Round::_fill_snake_occupied_mask(BoardMask& mask) const {
  mask.clear();
  const int n = static_cast<int>(snake.size());
  if (wide_level <= 0) {
    for (Cell c : snake) mask.set(c);
    return;
  }
  for (int i = 0; i < n; ++i) {
    const Cell dir = _snake_segment_dir(i);
    mask.set(snake[i]);
    const Cell perp{-dir.y, dir.x};
    if (dir.x == 0 && dir.y == 0) continue;
    mask.set(snake[i] + perp);
    if (wide_level >= 2) mask.set(snake[i] - perp);
  }
}

int Round::_head_cells_into(Cell pos, Cell (&out)[3]) const {
  Cell offsets[2];
  const int n = _wide_perp_offsets_into(direction, offsets);
  out[0] = pos;
  for (int i = 0; i < n; ++i) out[i + 1] = pos + offsets[i];
  return n + 1;
}

std::vector<Cell> Round::_head_occupied_cells(Cell pos) const {
  Cell cells[3];
  const int n = _head_cells_into(pos, cells);
  return std::vector<Cell>(cells, cells + n);
}

int Round::_wide_score_multiplier() const {
  if (wide_level >= 2) return 3;
  if (wide_level >= 1) return 2;
  return 1;
}
