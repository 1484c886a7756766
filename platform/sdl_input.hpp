// From SDL's window pixels and events to the game's layout pixels and input events.
#pragma once

#include <SDL.h>

#include "core/input_event.hpp"

// One uniform scale maps the layout to the renderer's output: s = min(out_w / 720, out_h / 1280),
// and the layout measures the output divided by s.
struct WindowMapping {
  double scale = 1.0;  // output pixels per layout pixel
  double layout_w = 720.0, layout_h = 1280.0;
  double window_to_output = 1.0;  // output pixels per window coordinate (high-DPI displays)
  int window_w = 720, window_h = 1280;
};

WindowMapping window_mapping(SDL_Window* window, SDL_Renderer* renderer, double base_w,
                             double base_h);
// The same from the sizes: the window's in its own coordinates, the renderer's output in pixels
// (larger on a high-DPI display).
WindowMapping mapping_for_sizes(int window_w, int window_h, int out_w, int out_h, double base_w,
                                double base_h);

// False for events the game does not take (key releases, repeats of other keys, ...).
bool translate_input(const SDL_Event& ev, const WindowMapping& m, InputEvent& out);
