// The game's start-up up to its first drawn frame (the menu), then the end: the same steps as the
// game's own main() in app/main.cpp, in the same order, stopped once the first frame is presented.
// The game binary itself takes no options, so this entry point stands in for it in the benchmark.
//
//   bench_first_frame [--phases]
//
// --phases prints, as one JSON object, how long each step took, when the sound device had decoded
// every sound (it decodes them on a thread of its own, alongside the first frame), and how long
// decoding the three music tracks takes on its own (once more after that, for the breakdown).
#include <SDL.h>
#include <unistd.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "bench/window_setup.hpp"
#include "audio/game_audio.hpp"
#include "app/main.hpp"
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
  SdlAudio* device = nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    if (std::unique_ptr<SdlAudio> opened = SdlAudio::open(platform)) {
      device = opened.get();
      platform.sound = std::move(opened);
    }
  }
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
    if (device) device->wait_decoded();
    const double t_sounds = ms_since(t0);
    const auto d0 = Clock::now();
    for (const char* track : {MENU_THEME_PATH, GAME_THEME_PATH, MOUSE_THEME_PATH}) {
      if (Mix_Chunk* c = Mix_LoadWAV(platform.asset_path(track).c_str())) Mix_FreeChunk(c);
    }
    std::printf(
        "{\"window\": %.2f, \"audio_device\": %.2f, \"main\": %.2f, \"start_up\": %.2f, "
        "\"layout\": %.2f, \"paint\": %.2f, \"sounds_decoded_at\": %.2f, "
        "\"music_decode\": %.2f}\n",
        t_window, t_audio - t_window, t_main - t_audio, t_start_up - t_main, t_layout - t_start_up,
        t_frame - t_layout, t_sounds, ms_since(d0));
  }
  // The memory figure includes every decoded sound; what the system does at exit is not part of
  // either figure.
  if (device) device->wait_decoded();
  std::fflush(nullptr);
  _exit(0);
}
