#include "app/headless_runner.hpp"

#include <algorithm>

#include "app/main.hpp"

void HeadlessRunner::advance(double seconds) {
  if (!(seconds > 0.0)) return;  // also refuses NaN
  const double target = platform_.virtual_now + seconds;
  for (;;) {
    const double next_timer = main_.next_deadline();
    const double next_frame = static_cast<double>(next_frame_) * FRAME;
    const double t = std::min(next_timer, next_frame);
    if (t > target) break;
    if (t > platform_.virtual_now) platform_.virtual_now = t;
    // The timers due at this instant fire first, in deadline order, then the frame if it is due.
    if (step_.run(main_, view_, next_frame <= t).frame_ran) {
      ++next_frame_;
      ++frames_;
      if (after_frame) after_frame();
    }
  }
  platform_.virtual_now = target;
}
