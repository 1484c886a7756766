// Colours shared by more than one way of showing the game: the real window and the driver's
// screenshots paint the same background, so they read it from here.
#pragma once

#include "ui/canvas.hpp"

// Everything of the window outside the board.
constexpr Color WINDOW_BG{0.07f, 0.07f, 0.09f};
