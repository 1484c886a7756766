// Shortest 4-neighbour paths on the board around blocked cells (A* with the Manhattan estimate).
#pragma once

#include <cstdint>
#include <vector>

#include "game/cell.hpp"

// The cells of one shortest path from `from` to `to`, both included; {from} when they are equal,
// empty when no path exists. Blocked cells outside the board are ignored, and `from` and `to` are
// always passable. Nothing outside the board is ever part of a path.
std::vector<Cell> astar_path(Cell from, Cell to, const std::vector<Cell>& blocked);

// The same search writing into `out`, reusing its storage: the hot paths call this form.
void astar_path_into(Cell from, Cell to, const std::vector<Cell>& blocked, std::vector<Cell>& out);

// Distances from one cell to the cells of the board, with the first step of a shortest path to
// each: one search answers "how far, and which way" for every target at once. A blocked cell can
// still be reached as a target (it is never passed through), as the path search treats its goal.
struct PathField {
  // The board with a border of one cell on every side, so a step never needs a bounds test.
  static constexpr int PAD_H = GRID_H + 2;
  static constexpr int CELLS = (GRID_W + 2) * PAD_H;
  static constexpr int index(Cell c) { return (c.x + 1) * PAD_H + (c.y + 1); }

  std::int16_t dist[CELLS];     // steps from the start; -1 where the search did not arrive
  std::int8_t first_step[CELLS];  // 0 right, 1 left, 2 down, 3 up

  // The length of a shortest path from the start to `to` counted in cells (both ends included,
  // as astar_path's result), or 0 when there is none.
  int path_cells(Cell to) const {
    if (!in_board(to)) return 0;
    const int d = dist[index(to)];
    return d < 0 ? 0 : d + 1;
  }
  Cell step_toward(Cell to) const;
};

class BoardMask;
// Searches from `from` around the blocked cells. With targets given, the search may stop as soon
// as every target has its distance (cells it did not reach then read as unreachable).
void path_field(Cell from, const BoardMask& blocked, PathField& out, const Cell* targets = nullptr,
                int target_count = 0);
