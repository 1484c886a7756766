// The lower floor of the path search figure: a breadth-first search over whole columns of the
// board at once, as the pilot's own search runs. A column is one 32-bit word, bit y the cell
// (x, y); a layer of the search is 20 words, and the next layer is found with shifts and ors. The
// layers are kept, so the path is read back from the goal one layer at a time.
#pragma once

#include <cstdint>
#include <vector>

#include "core/cell.hpp"

class BitBfsFloor {
 public:
  void path(Cell from, Cell to, const std::vector<Cell>& blocked, std::vector<Cell>& out) {
    out.clear();
    if (!in_board(from) || !in_board(to)) return;
    std::uint32_t open[COLS];
    for (int x = 0; x < COLS; ++x) open[x] = x == 0 || x == COLS - 1 ? 0 : COLUMN;
    for (Cell b : blocked) {
      if (in_board(b)) open[b.x + 1] &= ~(1u << b.y);
    }
    open[from.x + 1] |= 1u << from.y;
    open[to.x + 1] |= 1u << to.y;
    std::uint32_t* layer = layers_;
    std::uint32_t seen[COLS] = {};
    for (int x = 0; x < COLS; ++x) layer[x] = 0;
    layer[from.x + 1] = 1u << from.y;
    seen[from.x + 1] = layer[from.x + 1];
    int depth = 0;
    while (!((layer[to.x + 1] >> to.y) & 1u)) {
      std::uint32_t* next = layer + COLS;
      std::uint32_t any = 0;
      next[0] = next[COLS - 1] = 0;
      for (int x = 1; x < COLS - 1; ++x) {
        const std::uint32_t f = layer[x];
        next[x] = (layer[x - 1] | layer[x + 1] | (f << 1) | (f >> 1)) & open[x] & ~seen[x];
        seen[x] |= next[x];
        any |= next[x];
      }
      if (any == 0) return;  // the goal cannot be reached
      layer = next;
      ++depth;
    }
    // Back from the goal: each step to a neighbour in the layer before.
    out.resize(depth + 1);
    Cell c = to;
    out[depth] = c;
    for (int k = depth - 1; k >= 0; --k) {
      const std::uint32_t* before = layers_ + k * COLS;
      for (Cell d : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
        const Cell n = c + d;
        if (in_board(n) && ((before[n.x + 1] >> n.y) & 1u)) {
          c = n;
          break;
        }
      }
      out[k] = c;
    }
  }

 private:
  static constexpr int COLS = GRID_W + 2;  // an empty column on each side
  static constexpr std::uint32_t COLUMN = (1u << GRID_H) - 1;
  std::uint32_t layers_[(BOARD_CELLS + 1) * COLS] = {};
};
