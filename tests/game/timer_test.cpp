// Timer and TimerQueue on a clock the test moves by hand.
#include "core/timer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

class TimerTest : public ::testing::Test {
 protected:
  double clock = 0.0;
  TimerQueue queue{[this] { return clock; }};
  std::vector<std::string> fired;

  // Moves the clock to `t` and fires whatever is due.
  void run_at(double t, double resync_after = std::numeric_limits<double>::infinity()) {
    clock = t;
    queue.run_due(resync_after);
  }
  std::function<void()> record(const std::string& name) {
    return [this, name] { fired.push_back(name); };
  }
};

TEST_F(TimerTest, StartRestartsTheFullPeriodEvenWhenRunning) {
  Timer t(queue, "t", 1.0, false, record("t"));
  t.start();
  run_at(0.6);
  EXPECT_NEAR(t.time_left(), 0.4, 1e-12);
  t.start();
  EXPECT_NEAR(t.time_left(), 1.0, 1e-12);
  run_at(1.0);
  EXPECT_TRUE(fired.empty()) << "the first countdown must have been replaced";
  run_at(1.6);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_FALSE(t.running());
}

TEST_F(TimerTest, StopCancelsWithoutFiring) {
  Timer once(queue, "once", 0.5, false, record("once"));
  Timer rep(queue, "rep", 0.5, true, record("rep"));
  once.start();
  rep.start();
  clock = 2.0;  // both overdue
  once.stop();
  rep.stop();
  queue.run_due();
  EXPECT_TRUE(fired.empty());
  EXPECT_FALSE(once.running());
  EXPECT_FALSE(rep.running());
  EXPECT_EQ(once.time_left(), 0.0);
}

TEST_F(TimerTest, PeriodChangeTakesEffectAtTheNextExpiry) {
  Timer t(queue, "t", 1.0, true, record("t"));
  t.start();
  run_at(0.5);
  t.set_period(0.25);
  EXPECT_NEAR(t.time_left(), 0.5, 1e-12) << "the countdown in progress is not altered";
  run_at(0.99);
  EXPECT_TRUE(fired.empty());
  run_at(1.0);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_NEAR(t.deadline(), 1.25, 1e-12);
  run_at(1.25);
  EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimerTest, TimeLeftCountsDownAndIsZeroWhenStopped) {
  Timer t(queue, "t", 2.0, false, record("t"));
  EXPECT_EQ(t.time_left(), 0.0);
  clock = 3.0;
  t.start();
  clock = 3.5;
  EXPECT_NEAR(t.time_left(), 1.5, 1e-12);
  clock = 4.75;
  EXPECT_NEAR(t.time_left(), 0.25, 1e-12);
}

TEST_F(TimerTest, OneShotStopsAfterFiringAndMayRestartItselfInItsHandler) {
  int calls = 0;
  Timer* self = nullptr;
  Timer t(queue, "t", 1.0, false, [&] {
    ++calls;
    if (calls == 1) self->start();
  });
  self = &t;
  t.start();
  run_at(1.3);  // fired late: the restart counts from the moment of the handler
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(t.running());
  EXPECT_NEAR(t.deadline(), 2.3, 1e-12);
  run_at(2.3);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(t.running());
  run_at(10.0);
  EXPECT_EQ(calls, 2);
}

TEST_F(TimerTest, RepeatingDeadlinesNeverDrift) {
  Timer t(queue, "t", 0.1, true, record("t"));
  t.start();
  for (int k = 1; k <= 100; ++k) {
    run_at(k * 0.1 + 0.05);  // every expiry handled half a period late
    ASSERT_EQ(fired.size(), static_cast<std::size_t>(k));
    ASSERT_NEAR(t.deadline(), (k + 1) * 0.1, 1e-9) << "after expiry " << k;
  }
  // Handled more than a period late, the missed expiries are caught up on the original grid.
  fired.clear();
  run_at(10.1 + 0.35);
  EXPECT_EQ(fired.size(), 4u);
  EXPECT_NEAR(t.deadline(), 10.5, 1e-9);
}

TEST_F(TimerTest, DueTimersFireInDeadlineOrderAndEqualDeadlinesInStartOrder) {
  Timer a(queue, "a", 1.0, false, record("a"));
  Timer b(queue, "b", 1.0, true, record("b"));
  Timer c(queue, "c", 0.5, false, record("c"));
  Timer d(queue, "d", 2.0, false, record("d"));
  d.start();  // deadline 2.0, started first
  b.start();  // deadline 1.0
  a.start();  // deadline 1.0, started after b
  c.start();  // deadline 0.5
  run_at(1.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"c", "b", "a"}));

  // A timer started later with a shorter period can share a deadline: start order decides.
  fired.clear();
  Timer e(queue, "e", 1.0, false, record("e"));
  e.start();  // deadline 2.0, like d, but started after it
  run_at(2.0);
  EXPECT_EQ(fired, (std::vector<std::string>{"d", "b", "e"}));
}

TEST_F(TimerTest, RunDueResyncsARepeatingTimerAfterAStall) {
  Timer stalled(queue, "stalled", 0.1, true, record("stalled"));
  stalled.start();
  run_at(5.0, 0.5);  // far more than 0.5 s behind: one expiry, then on a grid from now
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_NEAR(stalled.deadline(), 5.1, 1e-9);

  fired.clear();
  run_at(5.1 + 0.25, 0.5);  // behind by less than the limit: ordinary catch-up
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_NEAR(stalled.deadline(), 5.4, 1e-9);

  fired.clear();
  run_at(9.95);  // no limit: every missed expiry fires, 5.4 s to 9.9 s
  EXPECT_EQ(fired.size(), 46u);
}

}  // namespace
