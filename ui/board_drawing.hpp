// The board as the game paints it: background, grid, fruit, power fruit, mouse and burrow,
// obstacles, the open door and the snake, in that order, from a round's state of the moment.
// The game paints its round in play with it, and the track editor the phase being drawn (a
// round laid out from the phase) and the phase being test-played, so both show the same board.
#pragma once

#include <cstdint>

#include "game/round.hpp"
#include "ui/canvas.hpp"

struct BoardScene {
  const Round& round;
  double x = 0, y = 0;                 // the board's top-left corner, in layout pixels
  double now = 0;                      // seconds on the clock the fruit's spawn times count on
  bool rotten_fruits_enabled = false;  // fruit darkens with age
};

void draw_board(Canvas& canvas, const BoardScene& scene);

// The most drawing operations a board takes: the background, the grid's lines, the door, one
// square for whatever a cell holds and two more for a wide snake's sides.
constexpr int BOARD_DRAWING_MAX_OPS = 1 + (GRID_W + 1) + (GRID_H + 1) + 1 + 4 * GRID_W * GRID_H;

// The square painted for one cell of a board standing at (x, y).
void draw_board_cell(Canvas& canvas, double x, double y, Cell c, Color color);

// The colour rules of the drawing, by the clock in whole milliseconds.
Color power_fruit_color(PowerFruitKind type, std::int64_t now_ms);
Color blink_palette_color(int offset, std::int64_t now_ms);
std::int64_t board_clock_ms(double now);
