// A timer of a round as a plain value: the round keeps its own and fires them itself, so that a
// copy of a round carries its timers with it. The semantics are those of core/timer.hpp: start()
// counts the full current period from now, a period change counts from the next expiry, and a
// repeating timer's next deadline is the previous one plus its period.
#pragma once

#include <algorithm>
#include <cstdint>

enum class RoundTimerId {
  MOVE,
  POWER_FRUIT_SPAWN,
  POWER_FRUIT_DESPAWN,
  PHASE_MODE,
  SPEED_BOOST,
  WIDE,
  MOUSE_SPAWN,
  MOUSE_MOVE,
  DOOR_REENTER,
};

struct RoundTimer {
  RoundTimerId id;
  const char* name_;  // the name the driver's snapshot shows
  double period_;
  bool repeating_;
  bool running_ = false;
  double deadline_ = 0.0;
  std::uint64_t order_ = 0;  // breaks ties between equal deadlines: earlier start fires first

  const char* name() const { return name_; }
  double period() const { return period_; }
  bool repeating() const { return repeating_; }
  bool running() const { return running_; }
  double deadline() const { return deadline_; }
  void stop() { running_ = false; }
  void set_period(double p) { period_ = p; }
  // Seconds from `now` to the next expiry; 0 when stopped.
  double time_left(double now) const { return running_ ? std::max(0.0, deadline_ - now) : 0.0; }
};
