// Shortest 4-neighbour paths on the board around blocked cells (A* with the Manhattan estimate).
// The searches keep their working storage from one call to the next and allocate nothing but the
// growth of a caller's list.
#pragma once

#include <cstdint>
#include <vector>

#include "core/cell.hpp"

// The cells of one shortest path from `from` to `to`, both included; {from} when they are equal,
// empty when no path exists. Blocked cells outside the board are ignored, and `from` and `to` are
// always passable. Nothing outside the board is ever part of a path.
std::vector<Cell> astar_path(Cell from, Cell to, const std::vector<Cell>& blocked);

// The same search writing into `out`, reusing its storage.
void astar_path_into(Cell from, Cell to, const std::vector<Cell>& blocked, std::vector<Cell>& out);

// The second cell of the path astar_path gives, where a walker at `from` steps next; `from` itself
// when that path holds one cell or none. The blocked cells are the board's 20 columns of bits
// (bit y of column x the cell (x, y)), the form the round keeps the cells the snake covers in.
Cell astar_next_cell(Cell from, Cell to, const std::uint32_t (&blocked)[GRID_W]);
