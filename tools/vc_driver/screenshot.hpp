// The window as it would look, painted off screen and saved as a PNG.
#pragma once

#include <string>

#include "app/main.hpp"

// Paints the window at its size in layout pixels (scale 1) exactly as the real window does: the
// background, the board as last drawn, then the widget layer, and saves the picture at `path`.
// The widgets must have been laid out at scale 1 before.
bool save_screenshot(Main& main, const std::string& path, std::string& err);
