// The game's start-up up to its first drawn frame (the menu), then the end: the same steps as the
// game's own main() in app/main.cpp, in the same order, stopped once the first frame is presented.
// The game binary itself takes no options, so this entry point stands in for it in the benchmark.
//
//   bench_first_frame [--phases]
//
// --phases prints, as one JSON object, how long each step took.
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "app/main.hpp"
#include "bench/window_setup.hpp"
#include "platform/sdl_audio.hpp"
#include "platform/sdl_canvas.hpp"
#include "platform/sdl_input.hpp"
#include "platform/sdl_platform.hpp"
#include "ui/colors.hpp"

namespace {
using Clock = std::chrono::steady_clock;
double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}
}  // namespace

int main(int argc, char** argv) {
  const bool phases = argc > 1 && std::strcmp(argv[1], "--phases") == 0;
  const auto t0 = Clock::now();
  BenchWindow w;
  if (!w.open("bench_first_frame")) return 1;
  const double t_window = ms_since(t0);
  SdlPlatform platform;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) platform.sound = SdlAudio::open(platform);
  const double t_audio = ms_since(t0);
  Main game(platform);
  const double t_main = ms_since(t0);
  WindowMapping mapping = window_mapping(w.window, w.renderer, 720.0, 1280.0);
  game.window_w = mapping.layout_w;
  game.window_h = mapping.layout_h;
  game.start_up();
  const double t_start_up = ms_since(t0);

  SdlCanvas canvas(w.renderer, mapping.scale, platform);
  game.fire_due_timers(0.25);
  game.run_frame();
  canvas.set_scale(mapping.scale);
  game.layout_ui(canvas);
  const double t_layout = ms_since(t0);
  canvas.clear(WINDOW_BG);
  game.board_picture.replay(canvas);
  game.draw_ui(canvas);
  SDL_RenderPresent(w.renderer);
  const double t_frame = ms_since(t0);
  print_presented_at();
  if (game.app_state != AppState::MENU) {
    std::fprintf(stderr, "bench_first_frame: the first frame is not the menu\n");
    _exit(1);
  }
  if (phases) {
    std::printf(
        "{\"window\": %.2f, \"audio_device\": %.2f, \"main\": %.2f, \"start_up\": %.2f, "
        "\"layout\": %.2f, \"paint\": %.2f}\n",
        t_window, t_audio - t_window, t_main - t_audio, t_start_up - t_main, t_layout - t_start_up,
        t_frame - t_layout);
  }
  // What the system does at exit is not part of either figure.
  std::fflush(nullptr);
  _exit(0);
}
