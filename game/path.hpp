// Shortest 4-neighbour paths on the board around blocked cells (A* with the Manhattan estimate).
#pragma once

#include <cstdint>
#include <vector>

#include "core/cell.hpp"

// The cells of one shortest path from `from` to `to`, both included; {from} when they are equal,
// empty when no path exists. Blocked cells outside the board are ignored, and `from` and `to` are
// always passable. Nothing outside the board is ever part of a path.
std::vector<Cell> astar_path(Cell from, Cell to, const std::vector<Cell>& blocked);

// The same search writing into `out`, reusing its storage: the hot paths call this form.
void astar_path_into(Cell from, Cell to, const std::vector<Cell>& blocked, std::vector<Cell>& out);
