// A set of board cells as one bit per cell; cells off the board are never members.
#pragma once

#include <bitset>

#include "core/cell.hpp"

class BoardMask {
 public:
  void clear() { bits_.reset(); }
  void set(Cell c) {
    if (in_board(c)) bits_.set(static_cast<std::size_t>(cell_index(c)));
  }
  bool test(Cell c) const {
    return in_board(c) && bits_.test(static_cast<std::size_t>(cell_index(c)));
  }
  std::size_t count() const { return bits_.count(); }

 private:
  std::bitset<BOARD_CELLS> bits_;
};
