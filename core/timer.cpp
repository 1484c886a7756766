/*
 * Keeps timers in a queue of raw pointers and fires those whose deadline has passed. A timer
 * enters the queue when constructed and leaves it when destroyed, so the queue must outlive its
 * timers. Each firing searches again for the earliest running timer, so handlers may start or stop
 * timers in between.
 */
#include "core/timer.hpp"

#include <algorithm>

namespace {
// A repeating timer never fires more often than this, so a zero period cannot lock the game.
constexpr double MIN_REPEAT_PERIOD = 1e-4;
}  // namespace

Timer::Timer(TimerQueue& queue, std::string name, double period, bool repeating,
             std::function<void()> handler)
    : queue_(queue),
      name_(std::move(name)),
      period_(period),
      repeating_(repeating),
      handler_(std::move(handler)) {
  queue_.timers_.push_back(this);
}

Timer::~Timer() {
  auto& v = queue_.timers_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Restarting takes a new order number, so the timer goes behind others with the same deadline. A
// negative period counts as zero.
void Timer::start() {
  running_ = true;
  deadline_ = queue_.now() + std::max(0.0, period_);
  order_ = queue_.next_order_++;
}

double Timer::time_left() const {
  if (!running_) return 0.0;
  return std::max(0.0, deadline_ - queue_.now());
}

Timer* TimerQueue::earliest() const {
  Timer* best = nullptr;
  for (Timer* t : timers_) {
    if (!t->running_) continue;
    if (!best || t->deadline_ < best->deadline_ ||
        (t->deadline_ == best->deadline_ && t->order_ < best->order_)) {
      best = t;
    }
  }
  return best;
}

double TimerQueue::next_deadline() const {
  Timer* t = earliest();
  return t ? t->deadline_ : std::numeric_limits<double>::infinity();
}

bool TimerQueue::fire_next_due() {
  Timer* t = earliest();
  if (!t || t->deadline_ > now()) return false;
  // The timer is rescheduled or stopped before its handler runs, so a start() or stop() made
  // inside the handler holds. A deadline of 10 with period 1, handled at 10.3, moves to 11.
  if (t->repeating_) {
    t->deadline_ += std::max(MIN_REPEAT_PERIOD, t->period_);
    t->order_ = next_order_++;
  } else {
    t->running_ = false;
  }
  t->handler_();
  return true;
}

void TimerQueue::resync(double resync_after) {
  const double t_now = now();
  for (Timer* t : timers_) {
    // With now 12 and `resync_after` 2, a deadline of 5 is before 10 and becomes 12, so the timer
    // fires once instead of catching up. One-shot timers keep their deadline, and an infinite
    // `resync_after` changes nothing.
    if (t->running_ && t->repeating_ && t->deadline_ < t_now - resync_after) t->deadline_ = t_now;
  }
}

void TimerQueue::run_due(double resync_after) {
  resync(resync_after);
  // The clock is read again on each pass, so timers that fall due while handlers run are fired
  // too.
  while (fire_next_due()) {
  }
}
