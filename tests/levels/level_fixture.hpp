// Helpers for the level and door tests: snakes laid out behind a head, an open door, and a run
// out through it.
#pragma once

#include <functional>
#include <vector>

#include "tests/game/game_fixture.hpp"

namespace vc_levels_test {

// A snake of `length` cells whose head is at `head` moving along its row in `dir` (left or
// right): the body trails straight back and, on reaching a wall, folds into the next row down.
inline std::vector<Cell> snake_behind(Cell head, Cell dir, int length) {
  std::vector<Cell> out{head};
  Cell c = head;
  int step = -dir.x;
  while (static_cast<int>(out.size()) < length) {
    const Cell next{c.x + step, c.y};
    if (next.x < 0 || next.x >= GRID_W) {
      c = {c.x, c.y + 1};
      step = -step;
    } else {
      c = next;
    }
    out.push_back(c);
  }
  return out;
}

inline void open_door(Main& m, Cell exit_dir, int row) {
  m.mutable_round().door_open = true;
  m.mutable_round().door_exit_dir = exit_dir;
  m.mutable_round().door_row = row;
}

// Puts a snake of `length` cells on the exit cell of the open door, in row door_row +
// `row_offset`, heading out, and runs movement ticks until the level-load pause begins (at most
// length + 1 ticks). `after_each` runs after every tick. Returns the number of ticks run.
inline int run_out_through_door(Main& m, int length = 3, int row_offset = 0,
                                const std::function<void()>& after_each = {}) {
  const Cell dir = m.mutable_round().door_exit_dir;
  m.mutable_round().snake = snake_behind(
      {dir.x < 0 ? 0 : GRID_W - 1, m.mutable_round().door_row + row_offset}, dir, length);
  m.mutable_round().direction = dir;
  m.mutable_round().direction_queue.clear();
  int ticks = 0;
  while (!m.mutable_round().door_crossing_paused && !m.mutable_round().game_over &&
         ticks <= length) {
    m._on_tick();
    ++ticks;
    if (after_each) after_each();
  }
  return ticks;
}

}  // namespace vc_levels_test
