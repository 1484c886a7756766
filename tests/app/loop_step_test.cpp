// The loop's step: an idle menu asks for nothing, not even a wake-up, and a loop that sleeps as
// the step answers shows and plays exactly what a loop running a frame every 1/60 s does.
#include "app/loop_step.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_runner.hpp"
#include "app/main.hpp"
#include "tests/ui/ui_fixture.hpp"
#include "ui/recording_canvas.hpp"

namespace vc_loop_test {

using vc_ui_test::UiGame;

constexpr double FRAME = 1.0 / 60.0;
constexpr double NEVER = std::numeric_limits<double>::infinity();

// A view that lays the widgets out with the test's metrics and keeps every picture it is asked to
// show, with the time it was shown at.
class RecordingView : public LoopView {
 public:
  explicit RecordingView(UiGame& g) : g_(g) {}
  void lay_out(LoopApp&) override { g_.main.layout_ui(g_.metrics); }
  void paint(LoopApp&) override {
    Main& game = g_.main;
    RecordingCanvas c;
    game.board_picture.replay(c);
    game.draw_ui(c);
    std::ostringstream out;
    out.precision(17);
    out << "at " << game.now() << ":";
    for (const auto& op : c.ops()) {
      out << ' ' << op.kind << ',' << op.a << ',' << op.b << ',' << op.c << ',' << op.d << ','
          << op.color.r << ',' << op.color.g << ',' << op.color.b << ',' << op.alpha << ','
          << op.font_size << ',' << op.text;
    }
    pictures.push_back(out.str());
  }
  std::vector<std::string> pictures;

 private:
  UiGame& g_;
};

// A front end in virtual time, with frames on a 1/60 s grid. Sleeping, it wakes as the step
// answers: at the next point of the grid while a frame is wanted, else at the next timer
// deadline, else not at all. Not sleeping, it runs a frame at every point of the grid, as the
// loop did before it slept. Inputs given between two runs are followed by a step, as a real front
// end runs one after the events it gathered.
class VirtualFrontEnd {
 public:
  VirtualFrontEnd(UiGame& g, bool sleeping)
      : g_(g), step_(NEVER, /*every_frame=*/!sleeping), view_(g) {
    last_ = step_.run(g_.main, view_, true);  // the first frame, at the start
    ++next_frame_;
  }

  // Runs virtual time on to `until`.
  void run_to(double until) {
    double& now = g_.platform.virtual_now;
    last_ = step_.run(g_.main, view_, false);  // after the inputs given since the last run
    for (;;) {
      const double frame_at = last_.next.at_next_frame ? next_frame_ * FRAME : NEVER;
      const double wake = std::min(frame_at, last_.next.deadline);
      if (wake > until) break;
      if (wake > now) now = wake;
      ++wakeups;
      while (next_frame_ * FRAME < now) ++next_frame_;  // the points slept through
      last_ = step_.run(g_.main, view_, next_frame_ * FRAME == now);
      if (last_.frame_ran) {
        ++frames;
        ++next_frame_;
      }
    }
    now = until;
  }

  const NextRun& answer() const { return last_.next; }
  const std::vector<std::string>& pictures() const { return view_.pictures; }
  int wakeups = 0;
  int frames = 0;

 private:
  UiGame& g_;
  LoopStep step_;
  RecordingView view_;
  StepDone last_;
  long next_frame_ = 0;
};

// What the sound device was asked, call by call, with the clock of each call.
std::vector<std::string> sound_log(UiGame& g) {
  std::vector<std::string> log;
  for (const auto& c : g.platform.recording_audio().calls()) {
    std::ostringstream out;
    out.precision(17);
    out << static_cast<int>(c.op) << ' ' << c.channel << ' ' << c.asset << ' ' << c.value << " at "
        << c.time;
    log.push_back(out.str());
  }
  return log;
}

// Where two runs' records part, or "" when they are the same.
std::string first_difference(const std::vector<std::string>& got,
                             const std::vector<std::string>& want) {
  const auto cut = [](const std::string& t) { return t.size() > 400 ? t.substr(0, 400) + "…" : t; };
  for (std::size_t i = 0; i < got.size() && i < want.size(); ++i) {
    if (got[i] != want[i]) {
      return "record " + std::to_string(i) + ":\n  " + cut(got[i]) + "\nwhere every frame has\n  " +
             cut(want[i]);
    }
  }
  if (got.size() == want.size()) return "";
  return std::to_string(got.size()) + " records where every frame has " +
         std::to_string(want.size());
}

struct Scene {
  const char* name;
  std::function<void(UiGame&)> set_up;
  double seconds;
  bool ends_idle;  // nothing left to do at the end: the loop then waits for input alone
};

const Scene SCENES[] = {
    {"the idle menu", [](UiGame&) {}, 10.0, true},
    // Armed, the reset button waits three seconds for the second press, then disarms.
    {"the options screen with the reset armed",
     [](UiGame& g) {
       ASSERT_TRUE(g.press("menu_options"));
       g.main._on_reset_scores_pressed();
     },
     6.0, true},
    // The menu music fading out for the game's: the cross-fade moves with the frames.
    {"a cross-fade on the menu",
     [](UiGame& g) { g.main._crossfade_music(Main::MusicPlayer::GAME, Main::MusicPlayer::MENU); },
     3.0, true},
    // A power fruit every second and a mouse at once: effects counting down, the mouse's music.
    {"an autoplay test game",
     [](UiGame& g) {
       OptionsStore& o = g.main.options;
       o.power_fruits_enabled = o.wide_fruit_enabled = true;
       o.rotten_fruits_enabled = o.mouse_hunt_enabled = o.levels_enabled = true;
       g.main._on_test_button_pressed();
       g.main.auto_play = true;
     },
     20.0, false},
};

void PrintTo(const Scene& scene, std::ostream* out) {
  *out << scene.name;
}

class LoopSceneTest : public ::testing::TestWithParam<Scene> {};

TEST_P(LoopSceneTest, SleepingShowsAndPlaysWhatEveryFrameDoes) {
  const Scene& scene = GetParam();
  UiGame every, sleeping;
  for (UiGame* g : {&every, &sleeping}) {
    scene.set_up(*g);
    if (::testing::Test::HasFatalFailure()) return;
  }
  VirtualFrontEnd reference(every, /*sleeping=*/false), loop(sleeping, /*sleeping=*/true);
  reference.run_to(scene.seconds);
  loop.run_to(scene.seconds);

  EXPECT_EQ(first_difference(loop.pictures(), reference.pictures()), "") << "what is shown";
  EXPECT_EQ(first_difference(sound_log(sleeping), sound_log(every)), "") << "what is played";
  EXPECT_EQ(sleeping.main.round().snake, every.main.round().snake);
  EXPECT_EQ(sleeping.main.round().score, every.main.round().score);
  EXPECT_EQ(loop.answer().only_on_input(), scene.ends_idle);
  EXPECT_LT(loop.frames, reference.frames);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LoopSceneTest, ::testing::ValuesIn(SCENES), [](const auto& info) {
  std::string n;
  for (const char* c = info.param.name; *c; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) n += *c;
  }
  return n;
});

// Once the menu is shown, nothing wakes the loop: no frame, no timer, for as long as no input
// comes; a press wakes it for the frames that show its effect and no more.
TEST(LoopStepTest, IdleMenuAsksForNoFrameAndNoWakeUp) {
  UiGame g;
  VirtualFrontEnd loop(g, /*sleeping=*/true);
  ASSERT_EQ(loop.pictures().size(), 1u);  // the first frame shows the menu
  EXPECT_TRUE(loop.answer().only_on_input());
  loop.run_to(3600.0);
  EXPECT_EQ(loop.wakeups, 0);
  EXPECT_EQ(loop.frames, 0);

  // The language button rebuilds the menu in the next language: painted once, then idle again.
  ASSERT_TRUE(g.press("menu_language"));
  loop.run_to(3601.0);
  EXPECT_EQ(loop.pictures().size(), 2u);
  EXPECT_TRUE(loop.answer().only_on_input());
  const int after_press = loop.wakeups;
  loop.run_to(7200.0);
  EXPECT_EQ(loop.wakeups, after_press);
}

// The headless runner keeps a frame every 1/60 s, wanted or not (vc-driver's protocol), and
// fires a timer at its deadline, not at the next frame.
TEST(LoopStepTest, HeadlessRunnerRunsEveryFrameAndTimersOnTime) {
  UiGame g;
  HeadlessRunner runner(g.main, g.platform);
  runner.after_frame = [&g] { g.layout(); };
  runner.advance(2.0);
  EXPECT_EQ(runner.frames(), 120);

  runner.advance(FRAME / 3);  // the game starts between two frames, and so its ticks fall
  g.main._on_start_game_pressed();
  const double tick_at = g.main.round().move_timer.deadline();
  const Cell head = g.main.round().snake.front();
  runner.advance(tick_at - runner.now() - 1e-6);
  EXPECT_EQ(g.main.round().snake.front(), head) << "moved before its tick";
  const int frames = runner.frames();
  runner.advance(2e-6);
  EXPECT_NE(g.main.round().snake.front(), head) << "did not move at its tick";
  EXPECT_EQ(runner.frames(), frames) << "the tick waited for a frame";
}

}  // namespace vc_loop_test
