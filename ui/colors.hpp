// Colours shared by more than one way of showing the game: the real window and the driver's
// screenshots paint the same background, so they read it from here.
#pragma once

#include "ui/canvas.hpp"

// Everything of the window outside the board.
constexpr Color WINDOW_BG{0.07f, 0.07f, 0.09f};
// The board and its grid; the cards of the game-over panel and the record prompt wear them too.
constexpr Color BOARD_BG{0.13f, 0.13f, 0.16f};
constexpr Color GRID_LINE{0.2f, 0.2f, 0.24f};
