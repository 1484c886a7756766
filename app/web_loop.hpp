// The loop of a program in a web browser (the game, the track editor), run by the loop's step
// (app/loop_step.hpp) as the browser allows: an animation frame is asked for only while the step
// wants one, a timer's deadline is met by the browser's setTimeout, and anything that comes from
// outside (an input SDL queued, a file that arrived, the sound let out) wakes the loop with a
// setTimeout of 0. An idle screen so asks for no animation frame and no wake-up at all, unless a
// gamepad is plugged in: the browser tells of its buttons only when asked, so the loop then runs
// a frame's time later at the latest.
//
// Every run handles the events SDL queued since the last one (the window's size, the page's text
// input element, the gamepads, the rest through translate_input), lets the program look at the
// page (`before_step`), then runs the step: the timers that fell due and, in an animation frame,
// the frame, presented when the picture or the widgets changed. A run that painted nothing may do
// one piece of background work (`idle_work`). The canvas fills the browser window (the page sizes
// it by CSS, and SDL follows the CSS size on every resize), and the layout takes the same uniform
// scale as on the desktop over the program's base size.
//
// One loop per page: it lives on the heap for the whole page, since main() returns to the browser
// right after starting it and its stack is reused from then on.
#pragma once

#include <SDL.h>

#include <functional>
#include <limits>
#include <memory>

#include "app/loop_app.hpp"
#include "app/loop_step.hpp"
#include "app/window_view.hpp"
#include "platform/sdl_canvas.hpp"
#include "platform/sdl_gamepad.hpp"
#include "platform/sdl_input.hpp"
#include "platform/web_platform.hpp"

class WebLoop {
 public:
  static constexpr double NEVER = std::numeric_limits<double>::infinity();

  // Opens the window on the page's canvas (its CSS size, else half the base size): false, with a
  // line on the standard error naming `program`, when the page cannot be drawn in.
  bool open_window(const char* program, const char* title, double base_w, double base_h);
  // The window measured for the program, before it starts up.
  double layout_w() const { return mapping.layout_w; }
  double layout_h() const { return mapping.layout_h; }
  // Runs `app` from now on (its widgets drawn with a canvas on the window): the first frame is
  // asked for, and SDL's events wake the loop. Returns at once; the browser calls back.
  void start(LoopApp& app);

  // Something from outside the loop (a file arrived, the sound let out): the loop runs as soon as
  // the browser lets it.
  void wake();
  // The step's painting is due again though the program did not change.
  void invalidate() { step_.invalidate(); }

  WebPlatform platform;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlCanvas> canvas;
  WindowMapping mapping;
  Gamepads gamepads;  // the browser's gamepads, through SDL's game controllers

  // Called in every run after the events, before the step.
  std::function<void()> before_step;
  // Called in a run that painted nothing, once the first frame is shown, while it answered true:
  // one piece of work that can wait for an idle moment (decoding a sound).
  std::function<bool()> idle_work;

  long frames = 0;            // animation frames run so far
  long wakeups = 0;           // runs outside an animation frame
  long presented = 0;         // frames presented so far
  double first_frame_ms = 0;  // performance.now() when the first frame was presented
  bool frame_asked() const { return frame_asked_; }
  bool alarm_set() const { return alarm_ != 0; }

 private:
  static void on_alarm(void* loop);
  static int on_animation_frame(double, void* loop);
  static int wake_on_event(void* loop, SDL_Event*);

  void run(bool frame_time);
  void handle_events();
  void ask_frame();
  void set_alarm(double at);

  LoopApp* app_ = nullptr;
  double base_w_ = 0, base_h_ = 0;
  // A tab in the background gets no frames and few timeouts: coming back, late timers start
  // afresh rather than catching up in a burst.
  LoopStep step_{0.25};
  std::unique_ptr<WindowView> view_;
  bool frame_asked_ = false;  // an animation frame is asked for
  long alarm_ = 0;            // the pending setTimeout's id, 0 when none
  double alarm_at_ = NEVER;   // when it rings, on the program's clock
  bool idle_left_ = true;     // `idle_work` may have work for a run that painted nothing
};
