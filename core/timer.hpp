// One-shot and repeating timers on one clock, fired in deadline order by a TimerQueue.
//
// start() (re)starts the countdown from the full current period; stop() cancels without firing;
// a period change takes effect at the next expiry; a repeating timer's next deadline is its
// previous deadline plus its period, so it never drifts however late its handler runs.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

class TimerQueue;

class Timer {
 public:
  Timer(TimerQueue& queue, std::string name, double period, bool repeating,
        std::function<void()> handler);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void start();
  void stop() { running_ = false; }
  void set_period(double period) { period_ = period; }

  double period() const { return period_; }
  bool running() const { return running_; }
  bool repeating() const { return repeating_; }
  const std::string& name() const { return name_; }
  // Seconds until the next expiry; 0 when stopped.
  double time_left() const;
  double deadline() const { return deadline_; }

 private:
  friend class TimerQueue;
  TimerQueue& queue_;
  std::string name_;
  double period_;
  bool repeating_;
  std::function<void()> handler_;
  bool running_ = false;
  double deadline_ = 0.0;
  std::uint64_t order_ = 0;  // breaks ties between equal deadlines: earlier start fires first
};

class TimerQueue {
 public:
  explicit TimerQueue(std::function<double()> clock) : clock_(std::move(clock)) {}
  TimerQueue(const TimerQueue&) = delete;
  TimerQueue& operator=(const TimerQueue&) = delete;

  double now() const { return clock_(); }
  // The earliest deadline of a running timer, or +infinity.
  double next_deadline() const;
  // Fires the earliest running timer whose deadline is at or before now. False when none is due.
  bool fire_next_due();
  // Fires every due timer in deadline order. A repeating timer more than `resync_after` seconds
  // behind (the process was stalled) is re-anchored to now instead of firing a burst of catch-ups.
  void run_due(double resync_after = std::numeric_limits<double>::infinity());
  // Re-anchors to now each repeating timer more than `resync_after` seconds behind it.
  void resync(double resync_after);

  const std::vector<Timer*>& timers() const { return timers_; }

 private:
  friend class Timer;
  Timer* earliest() const;
  std::function<double()> clock_;
  std::vector<Timer*> timers_;
  std::uint64_t next_order_ = 0;
};
