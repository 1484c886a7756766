// A board cell or a direction (a cell of unit length), and the board's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

constexpr int GRID_W = 20;
constexpr int GRID_H = 30;
constexpr int CELL_SIZE = 34;

struct Cell {
  int x = 0;
  int y = 0;

  constexpr Cell operator+(Cell o) const { return {x + o.x, y + o.y}; }
  constexpr Cell operator-(Cell o) const { return {x - o.x, y - o.y}; }
  constexpr Cell operator-() const { return {-x, -y}; }
  constexpr bool operator==(const Cell&) const = default;
};

constexpr Cell DIR_UP{0, -1};
constexpr Cell DIR_DOWN{0, 1};
constexpr Cell DIR_LEFT{-1, 0};
constexpr Cell DIR_RIGHT{1, 0};

constexpr bool in_board(Cell c) {
  return c.x >= 0 && c.x < GRID_W && c.y >= 0 && c.y < GRID_H;
}
// Index of a board cell in a GRID_W * GRID_H array, column-major like the fruit scan.
constexpr int cell_index(Cell c) {
  return c.x * GRID_H + c.y;
}
constexpr int BOARD_CELLS = GRID_W * GRID_H;

struct CellHash {
  std::size_t operator()(Cell c) const noexcept {
    return std::hash<std::uint64_t>{}(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(c.x)) << 32) |
        static_cast<std::uint32_t>(c.y));
  }
};
