// How the window loop sleeps: until the next event or a wake-up time, whichever comes first.
//
// SDL_WaitEventTimeout counts in whole milliseconds and its wake-up comes a little after the
// timeout, so waiting the rounded-up time makes a movement tick late by up to a millisecond and
// more. The loop therefore sleeps in SDL only until about a millisecond before the wake-up, and
// covers the rest in short sleeps with a look for events between them: the deadline is met to a
// fraction of a millisecond, at the cost of a few wake-ups per tick instead of one.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

// `now` is the loop's clock in seconds. True with an event in `ev`; false once the wake-up time
// has come without one. Only a `precise` wake-up (a timer's deadline) is met to a fraction of a
// millisecond; another (the next frame) is left to SDL's whole milliseconds, rounded up. With no
// wake-up time at all (+infinity) it waits for the next event, however long that takes.
template <class Clock>
bool wait_event_until(double wake, bool precise, SDL_Event& ev, Clock&& now) {
  constexpr double EARLY = 0.0012;        // leave SDL's sleep this long before the wake-up
  constexpr double SHORT_SLEEP = 0.0002;  // then sleep in steps no longer than this
  constexpr double LONGEST = 86400.0;     // SDL counts its timeout in an int of milliseconds
  if (std::isinf(wake)) return SDL_WaitEvent(&ev) != 0;
  if (!precise) {
    const double ms = std::ceil((wake - now()) * 1000.0);
    return SDL_WaitEventTimeout(&ev, static_cast<int>(std::clamp(ms, 0.0, 1000.0))) != 0;
  }
  for (;;) {
    const double left = wake - now();
    if (left <= 0.0) return SDL_PollEvent(&ev) != 0;
    const double coarse = std::min(left - EARLY, LONGEST);
    if (coarse >= 0.001) {
      if (SDL_WaitEventTimeout(&ev, static_cast<int>(coarse * 1000.0))) return true;
      continue;
    }
    if (SDL_PollEvent(&ev)) return true;
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(left, SHORT_SLEEP)));
  }
}
