// What the loop's step (app/loop_step.hpp) and the window's loop (app/window_loop.hpp) run: the
// game (Main) or the track editor, each with its timers, its frame, its widgets and its input.
#pragma once

#include "core/input_event.hpp"
#include "ui/canvas.hpp"

class LoopApp {
 public:
  virtual ~LoopApp() = default;

  // Fires every due timer in deadline order; a repeating timer more than `resync_after` seconds
  // behind (the process was stalled) is re-anchored to now instead of firing a burst.
  virtual void fire_due_timers(double resync_after) = 0;
  // The earliest timer deadline on the application's clock; +infinity when none runs.
  virtual double next_deadline() const = 0;
  // The per-frame callback, then the board's drawing if one was requested; true when the board
  // picture changed.
  virtual bool run_frame() = 0;
  // Whether the next frame has something to do: a drawing requested, widgets changed, or
  // something that moves from frame to frame.
  virtual bool frame_wanted() const = 0;
  // Whether the widgets changed since their last drawing.
  virtual bool ui_needs_redraw() const = 0;
  // Lays the widgets out (when something changed) with the given text metrics.
  virtual void layout_ui(TextMetrics& m) = 0;
  // Paints the board picture, then the widgets over it.
  virtual void paint(Canvas& c) = 0;
  // An input event from the window, in layout pixels.
  virtual void handle_input(const InputEvent& ev) = 0;
  // The window now measures w x h layout pixels.
  virtual void _on_window_resized(double w, double h) = 0;
};
