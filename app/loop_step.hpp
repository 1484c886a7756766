// One step of the game's loop, the same in the desktop window, in the browser and in the headless
// runner: the timers that fell due, then, when the front end's frame time has come and a frame is
// wanted, the per-frame callback, the layout and the painting of what changed; and the answer to
// "when must I run next": at the next frame while something changed or moves, else at the next
// timer deadline, else only when an input comes.
//
// The front ends only gather events, call the step and wait as it answers: the window sleeps in
// SDL, the browser asks for an animation frame or sets an alarm, the headless runner moves its
// virtual clock on. An idle menu thus costs no frame and no wake-up at all.
#pragma once

#include <limits>

class LoopApp;

// Where a front end shows the game.
class LoopView {
 public:
  virtual ~LoopView() = default;
  // Lays the widgets out (when they changed) with the front end's text metrics and scale.
  virtual void lay_out(LoopApp& game) = 0;
  // Paints the board picture and the widgets and shows the result.
  virtual void paint(LoopApp& game) = 0;
};

// A front end that shows nothing (the headless runner lays out on its own, after each frame).
class NoView : public LoopView {
 public:
  void lay_out(LoopApp&) override {}
  void paint(LoopApp&) override {}
};

// When the loop must run its next step.
struct NextRun {
  // At the next frame: something changed since the last painting, or moves from frame to frame.
  bool at_next_frame = false;
  // The earliest timer deadline (on the game's clock); +infinity when no timer runs.
  double deadline = std::numeric_limits<double>::infinity();
  // Nothing to do until an input comes.
  bool only_on_input() const {
    return !at_next_frame && deadline == std::numeric_limits<double>::infinity();
  }
};

// What one step did, and when the next must run.
struct StepDone {
  bool frame_ran = false;
  bool painted = false;
  NextRun next;
};

class LoopStep {
 public:
  // `resync_after`: a repeating timer further behind than this (the process was stalled, the tab
  // was in the background) starts afresh instead of firing a burst of catch-ups. `every_frame`:
  // run a frame at every frame time, wanted or not (the headless runner promises a frame every
  // 1/60 s; the window loop as it was, for comparison).
  explicit LoopStep(double resync_after, bool every_frame = false)
      : resync_after_(resync_after), every_frame_(every_frame) {}

  // The window needs painting again though the game did not change (resized, uncovered).
  void invalidate() { dirty_ = true; }

  // Fires the due timers; then, when `frame_time` (the front end's frame has come) and a frame is
  // wanted, runs it: the per-frame callback, and the layout and painting when something changed.
  StepDone run(LoopApp& game, LoopView& view, bool frame_time);

  // The answer for the game as it is now.
  NextRun next(const LoopApp& game) const;

 private:
  bool frame_wanted(const LoopApp& game) const;

  double resync_after_;
  bool every_frame_;
  bool dirty_ = true;  // the first frame paints
};
