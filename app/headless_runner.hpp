// HeadlessRunner drives a Main in virtual time with the loop's step (app/loop_step.hpp): timer
// expiries in deadline order, each handler seeing the clock at its own deadline, and a frame every
// 1/60 s, so a test or vc-driver sees exactly what the window would, only instantly.
#pragma once

#include <functional>
#include <limits>

#include "app/loop_step.hpp"
#include "platform/headless_platform.hpp"

class Main;

class HeadlessRunner {
 public:
  HeadlessRunner(Main& main, HeadlessPlatform& platform) : main_(main), platform_(platform) {}
  // Runs virtual time forward by `seconds`: timer expiries in deadline order, each handler seeing
  // the clock at its own deadline, and a frame every 1/60 s.
  void advance(double seconds);
  double now() const { return platform_.virtual_now; }
  int frames() const { return frames_; }
  // Runs after every frame (vc-driver lays its widgets out there, as the window does).
  std::function<void()> after_frame;

  static constexpr double FRAME = 1.0 / 60.0;

 private:
  Main& main_;
  HeadlessPlatform& platform_;
  // Every timer on time, however late: virtual time never stalls. A frame at every frame time,
  // as the driver's protocol promises.
  LoopStep step_{std::numeric_limits<double>::infinity(), /*every_frame=*/true};
  NoView view_;
  long next_frame_ = 1;  // index of the next frame; frame k runs at k / 60 s
  int frames_ = 0;
};
