// The game in a real SDL window: creates the window, the platform and Main, and runs the loop.
//
// The loop sleeps until the earlier of the next frame and the next timer deadline, waking to a
// fraction of a millisecond (app/event_wait.hpp), so a movement tick fires on time whatever the
// frame rate, and an idle game costs nothing: a frame is presented only when the board or the
// window changed.
#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/event_wait.hpp"
#include "app/main.hpp"
#include "platform/sdl_audio.hpp"
#include "platform/sdl_canvas.hpp"
#include "platform/sdl_platform.hpp"
#include "platform/sdl_input.hpp"
#include "ui/colors.hpp"

namespace {

constexpr double LAYOUT_W = 720.0;
constexpr double LAYOUT_H = 1280.0;

// The window's starting size: 720 x 1280 shrunk to fit the display's usable area.
void initial_window_size(int& w, int& h) {
  w = static_cast<int>(LAYOUT_W);
  h = static_cast<int>(LAYOUT_H);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const double f = std::min({1.0, usable.w / LAYOUT_W, usable.h / LAYOUT_H});
    w = std::max(1, static_cast<int>(std::floor(LAYOUT_W * f)));
    h = std::max(1, static_cast<int>(std::floor(LAYOUT_H * f)));
  }
}

// The largest window the game asks its renderer to fill, in window units: 8192 x 8192 pixels, or
// the renderer's largest texture where that is smaller, on a display that may count a window unit
// as several pixels. A window of 32767 x 32767 made the software GL driver crash.
constexpr int MAX_WINDOW_PIXELS = 8192;

SDL_Point largest_window_size(SDL_Window* window, SDL_Renderer* renderer) {
  int limit_w = MAX_WINDOW_PIXELS, limit_h = MAX_WINDOW_PIXELS;
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    if (info.max_texture_width > 0) limit_w = std::min(limit_w, info.max_texture_width);
    if (info.max_texture_height > 0) limit_h = std::min(limit_h, info.max_texture_height);
  }
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer, &pw, &ph) == 0 && ww > 0 && wh > 0) {
    if (pw > ww) limit_w = static_cast<int>(static_cast<long long>(limit_w) * ww / pw);
    if (ph > wh) limit_h = static_cast<int>(static_cast<long long>(limit_h) * wh / ph);
  }
  return {std::max(1, limit_w), std::max(1, limit_h)};
}

// Brings a window grown past the largest size back within it: the size hint keeps a window
// manager from going further, but without one (or with one that ignores hints) the window can be
// given any size. True when the window had to shrink.
bool keep_window_within(SDL_Window* window, SDL_Point largest) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w <= largest.x && h <= largest.y) return false;
  SDL_SetWindowSize(window, std::min(w, largest.x), std::min(h, largest.y));
  return true;
}

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// The one line said when there is no display to open the window on; `why` ends it.
int no_display(const std::string& why) {
  std::fprintf(stderr, "velvetcrawl: no display to open a window on (%s)\n", why.c_str());
  return 1;
}

// Runs `open` with the terminal's error stream shut: the sound libraries below SDL write their
// own complaints there when no device answers, and the game then simply runs silent.
template <class F>
void with_stderr_quiet(F&& open) {
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const bool quiet = saved >= 0 && null >= 0 && ::dup2(null, STDERR_FILENO) >= 0;
  open();
  if (quiet) {
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
  }
  if (null >= 0) ::close(null);
  if (saved >= 0) ::close(saved);
}

}  // namespace

// In a sanitizer build: the system's display, sound and message-bus libraries keep memory to the
// end of the process (some of them already unloaded by then), which LeakSanitizer would report as
// leaks of the game. The game's own code is checked for leaks by the headless tests and vc-driver,
// which open none of those libraries. Other builds never call this.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

int main(int, char**) {
  // Without a display SDL would fall back to drawing off screen, a window nobody sees: say so
  // instead, before the video drivers are tried (some print complaints of their own).
  const bool driver_asked = env_set("SDL_VIDEODRIVER");
  if (!driver_asked && !env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY")) {
    return no_display("is DISPLAY set?");
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "velvetcrawl: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  // The window belongs on the display named: any other driver that SDL fell back to (off screen,
  // the console) means that display did not answer.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool on_the_display =
      driver && (!std::strcmp(driver, "x11") || !std::strcmp(driver, "wayland"));
  if (!driver_asked && !on_the_display) {
    SDL_Quit();
    const char* var = env_set("DISPLAY") ? "DISPLAY" : "WAYLAND_DISPLAY";
    return no_display(std::string(var) + "=" + std::getenv(var) + " does not answer");
  }
  int win_w, win_h;
  initial_window_size(win_w, win_h);
  SDL_Window* window =
      SDL_CreateWindow("Velvet Crawl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, win_w, win_h,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "velvetcrawl: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "velvetcrawl: cannot draw in the window: %s\n", SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }

  const SDL_Point largest = largest_window_size(window, renderer);
  SDL_SetWindowMaximumSize(window, largest.x, largest.y);

  SdlPlatform platform;
  // The snake of the menu entry as the window's icon, for desktops that take it from the window.
  if (SDL_Surface* icon = IMG_Load(platform.asset_path("assets/icons/icon_snake.png").c_str())) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  // No sound device is no reason not to play: without one the game runs silent, unannounced.
  with_stderr_quiet([&] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) platform.sound = SdlAudio::open(platform);
  });
  Main game(platform);
  WindowMapping mapping = window_mapping(window, renderer, LAYOUT_W, LAYOUT_H);
  game.window_w = mapping.layout_w;
  game.window_h = mapping.layout_h;
  game.start_up();

  SdlCanvas canvas(renderer, mapping.scale, platform);
  bool dirty = true;
  bool running = true;
  double next_frame = platform.monotonic_seconds();
  constexpr double FRAME = 1.0 / 60.0;

  while (running) {
    game.fire_due_timers(0.25);
    const double now = platform.monotonic_seconds();
    if (now >= next_frame) {
      if (game.run_frame()) dirty = true;
      canvas.set_scale(mapping.scale);
      game.layout_ui(canvas);
      if (dirty || game.ui_needs_redraw()) {
        canvas.clear(WINDOW_BG);
        game.board_picture.replay(canvas);
        game.draw_ui(canvas);
        SDL_RenderPresent(renderer);
        dirty = false;
      }
      next_frame += FRAME;
      if (next_frame < now) next_frame = now + FRAME;  // fell behind: do not burst frames
    }

    const double deadline = game.next_deadline();
    const double wake = std::min(next_frame, deadline);
    SDL_Event ev;
    if (!wait_event_until(wake, deadline <= next_frame, ev,
                          [&platform] { return platform.monotonic_seconds(); })) {
      continue;
    }
    do {
      if (ev.type == SDL_QUIT) {
        running = false;
      } else if (ev.type == SDL_WINDOWEVENT) {
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            ev.window.event == SDL_WINDOWEVENT_RESIZED) {
          keep_window_within(window, largest);
          mapping = window_mapping(window, renderer, LAYOUT_W, LAYOUT_H);
          game._on_window_resized(mapping.layout_w, mapping.layout_h);
        }
        dirty = true;
      } else {
        InputEvent input;
        if (translate_input(ev, mapping, input)) game.handle_input(input);
      }
    } while (running && SDL_PollEvent(&ev));
  }

  platform.sound.reset();  // the loop is over: nothing plays from here on
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
