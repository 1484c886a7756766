// The floor of every shortest-path figure: a plain breadth-first search on the board with the same
// inputs and the same output as the game's path search (a list of cells, both ends included).
// On a grid of unit steps it is the simplest search that still finds a shortest path.
#pragma once

#include <cstdint>
#include <vector>

#include "core/cell.hpp"

class BfsFloor {
 public:
  BfsFloor() {
    for (int i = 0; i < CELLS; ++i) {
      const int x = i / PAD_H, y = i % PAD_H;
      border_[i] = x == 0 || x == GRID_W + 1 || y == 0 || y == PAD_H - 1;
    }
  }
  void path(Cell from, Cell to, const std::vector<Cell>& blocked, std::vector<Cell>& out) {
    out.clear();
    if (!in_board(from) || !in_board(to)) return;
    if (++gen_ == 0) {
      for (auto& s : stamp_) s = 0;
      gen_ = 1;
    }
    const std::uint32_t blocked_mark = gen_;
    if (++gen_ == 0) gen_ = 1;  // wrapping here only costs a stale mark, never a wrong answer
    const std::uint32_t seen_mark = gen_;
    for (Cell b : blocked) {
      if (in_board(b)) stamp_[pad(b)] = blocked_mark;
    }
    const int start = pad(from), goal = pad(to);
    stamp_[goal] = 0;
    int head = 0, tail = 0;
    queue_[tail++] = static_cast<std::int16_t>(start);
    stamp_[start] = seen_mark;
    parent_[start] = -1;
    bool found = start == goal;
    while (head < tail && !found) {
      const int idx = queue_[head++];
      for (int step : {PAD_H, -PAD_H, 1, -1}) {
        const int n = idx + step;
        if (stamp_[n] == seen_mark || stamp_[n] == blocked_mark || border_[n]) continue;
        stamp_[n] = seen_mark;
        parent_[n] = static_cast<std::int16_t>(idx);
        if (n == goal) {
          found = true;
          break;
        }
        queue_[tail++] = static_cast<std::int16_t>(n);
      }
    }
    if (!found) return;
    for (int idx = goal; idx != -1; idx = parent_[idx]) out.push_back(unpad(idx));
    for (std::size_t i = 0, j = out.size() - 1; i < j; ++i, --j) std::swap(out[i], out[j]);
  }

 private:
  static constexpr int PAD_H = GRID_H + 2;
  static constexpr int CELLS = (GRID_W + 2) * PAD_H;
  static int pad(Cell c) { return (c.x + 1) * PAD_H + (c.y + 1); }
  static Cell unpad(int i) { return {i / PAD_H - 1, i % PAD_H - 1}; }

  std::uint32_t gen_ = 0;
  std::uint32_t stamp_[CELLS] = {};
  std::int16_t parent_[CELLS] = {};
  std::int16_t queue_[CELLS] = {};
  bool border_[CELLS] = {};
};
