// The game's loop in a desktop window: it gathers SDL's events, runs the loop's step
// (app/loop_step.hpp) and sleeps as the step answers: until the next frame while something
// changed or moves, until the next timer deadline (met to a fraction of a millisecond,
// app/event_wait.hpp), or, with nothing to do, until the next event however long that takes.
#pragma once

#include <SDL.h>

#include <functional>

#include "platform/sdl_input.hpp"

class LoopApp;
class Platform;

// The layout's base size: the window lays out at least 720 x 1280 layout pixels.
inline constexpr double LAYOUT_W = 720.0;
inline constexpr double LAYOUT_H = 1280.0;

// What the loop did from `since` up to `until` (the benchmark of the idle loop reads it).
struct LoopCounts {
  double since = 0.0;  // on the platform's clock
  double until = 0.0;
  bool counts(double t) const { return t >= since && t < until; }
  long wakeups = 0;  // returns from the loop's wait: an event, a deadline or a frame's time
  long frames = 0;   // frames run
  long paints = 0;   // frames painted and shown
};

// What the benchmarks change of the loop; the game runs it as it is by default.
struct WindowLoopOptions {
  // A frame every 1/60 s whatever happens, as the loop once ran (the idle benchmark's reference).
  bool every_frame = false;
  // Deadlines met to a fraction of a millisecond; false: SDL's whole milliseconds, rounded up
  // (the tick-timing benchmark's reference).
  bool exact_deadlines = true;
  // Inputs go to the game; false: they are dropped, so that a pilot stays in charge.
  bool take_input = true;
  LoopCounts* counts = nullptr;
  // The layout's base size (window_mapping): the game's upright 720 x 1280 unless told.
  double base_w = LAYOUT_W, base_h = LAYOUT_H;
  // Called before every step; the loop ends when it answers false.
  std::function<bool()> before_step;
  // Called after every step, before the wait, which then follows what it changed.
  std::function<void()> after_step;
};

// Runs `game`, started up for `mapping`, in the window until the window is closed. `largest` is
// the largest size the window may take (a larger one is brought back within it).
void run_window_loop(SDL_Window* window, SDL_Renderer* renderer, SDL_Point largest,
                     Platform& platform, LoopApp& game, WindowMapping mapping,
                     const WindowLoopOptions& options = {});
