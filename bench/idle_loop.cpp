// The idle menu in the real window: the game's own window loop (app/window_loop.hpp) runs on the
// menu with nothing pressed, and what it does over a stretch of time is counted: its frames, its
// paintings, its returns from the wait (wake-ups); and, as the system counts them, the main
// thread's wake-ups (SDL's own within its wait included) and processor time. Prints one JSON
// object.
//
//   bench_idle_loop [--seconds S] [--every-frame]
//
// --every-frame runs a frame every 1/60 s whatever happens, as the loop ran before it slept: the
// reference. The count starts a second after the start (the first frame, the sound device's
// decoding) and the loop is then closed as the window's close button would.
#include <SDL.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <string>

#include "app/main.hpp"
#include "app/window_loop.hpp"
#include "bench/window_setup.hpp"
#include "platform/sdl_audio.hpp"
#include "platform/sdl_platform.hpp"

namespace {

constexpr double SETTLE = 1.0;       // seconds before the count starts
constexpr double CLOSE_AFTER = 0.1;  // seconds after its end

// The main thread as the system sees it, read from another thread: the processor time it used,
// and how many times it went to sleep (each sleep ends in a wake-up), SDL's own included.
struct MainThread {
  clockid_t clock{};
  bool has_clock = false;
  std::string status_path = "/proc/self/task/" + std::to_string(gettid()) + "/status";
  MainThread() { has_clock = pthread_getcpuclockid(pthread_self(), &clock) == 0; }
  double cpu_seconds() const {
    timespec ts{};
    if (!has_clock || clock_gettime(clock, &ts) != 0) return 0.0;
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
  }
  long sleeps() const {
    std::ifstream in(status_path);
    std::string key;
    long value = 0;
    while (in >> key) {
      if (key == "voluntary_ctxt_switches:" && in >> value) return value;
    }
    return -1;
  }
};

struct Stretch {
  const MainThread* thread;
  double cpu_from = 0.0, cpu_to = 0.0;
  long sleeps_from = 0, sleeps_to = 0;
};

// On SDL's timer thread: the main thread's processor time at the start and at the end of the
// count; then, a little after the end (SDL's timers count whole milliseconds), the close that ends
// the loop.
Uint32 on_count_starts(Uint32, void* p) {
  auto* s = static_cast<Stretch*>(p);
  s->cpu_from = s->thread->cpu_seconds();
  s->sleeps_from = s->thread->sleeps();
  return 0;
}
Uint32 on_count_ends(Uint32, void* p) {
  auto* s = static_cast<Stretch*>(p);
  s->cpu_to = s->thread->cpu_seconds();
  s->sleeps_to = s->thread->sleeps();
  return 0;
}
Uint32 on_close(Uint32, void*) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 5.0;
  WindowLoopOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--every-frame") == 0) {
      options.every_frame = true;
    } else {
      std::fprintf(stderr, "usage: bench_idle_loop [--seconds S] [--every-frame]\n");
      return 2;
    }
  }

  BenchWindow w;
  if (!w.open("bench_idle_loop")) return 1;
  SdlPlatform platform;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) platform.sound = SdlAudio::open(platform);
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // as the game does: the loop reads the gamepads
  Main game(platform);
  const WindowMapping mapping = window_mapping(w.window, w.renderer, LAYOUT_W, LAYOUT_H);
  game.window_w = mapping.layout_w;
  game.window_h = mapping.layout_h;
  game.start_up();
  if (game.app_state != AppState::MENU) {
    std::fprintf(stderr, "bench_idle_loop: the game did not start on the menu\n");
    return 1;
  }

  const MainThread main_thread;
  Stretch stretch{&main_thread};
  LoopCounts counts;
  counts.since = platform.monotonic_seconds() + SETTLE;
  counts.until = counts.since + seconds;
  options.counts = &counts;
  SDL_AddTimer(static_cast<Uint32>(SETTLE * 1000), on_count_starts, &stretch);
  SDL_AddTimer(static_cast<Uint32>((SETTLE + seconds) * 1000), on_count_ends, &stretch);
  SDL_AddTimer(static_cast<Uint32>((SETTLE + seconds + CLOSE_AFTER) * 1000), on_close, nullptr);
  const SDL_Point no_limit{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
  run_window_loop(w.window, w.renderer, no_limit, platform, game, mapping, options);

  std::printf(
      "{\"loop\": \"%s\", \"seconds\": %.3f, \"frames\": %ld, \"paints\": %ld, "
      "\"wakeups\": %ld, \"frames_per_s\": %.2f, \"wakeups_per_s\": %.2f, "
      "\"thread_wakeups_per_s\": %.2f, \"cpu_ms\": %.3f, \"screen\": \"%s\"}\n",
      options.every_frame ? "every-frame" : "sleeping", seconds, counts.frames, counts.paints,
      counts.wakeups, counts.frames / seconds, counts.wakeups / seconds,
      (stretch.sleeps_to - stretch.sleeps_from) / seconds,
      (stretch.cpu_to - stretch.cpu_from) * 1000.0, app_state_name(game.app_state));
  platform.sound.reset();
  w.close();
  return 0;
}
