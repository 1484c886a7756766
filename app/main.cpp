// The game in a real SDL window: creates the window, the platform and Main, and runs the loop
// (app/window_loop.hpp), which sleeps until the next frame, timer deadline or event, whichever the
// game needs: a movement tick fires on time whatever the frame rate, and an idle game costs
// nothing, not even a wake-up.
#include "app/main.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/window_loop.hpp"
#include "platform/desktop_start.hpp"
#include "platform/png_file.hpp"
#include "platform/sdl_audio.hpp"
#include "platform/sdl_platform.hpp"

namespace {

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

// The one line said when there is no display to open the window on; `why` ends it.
int no_display(const std::string& why) {
  report_fatal("no display to open a window on (" + why + ")");
  return 1;
}

}  // namespace

// In a sanitizer build: the system's display, sound and message-bus libraries keep memory to the
// end of the process (some of them already unloaded by then), which LeakSanitizer would report as
// leaks of the game. The game's own code is checked for leaks by the headless tests and vc-driver,
// which open none of those libraries. Other builds never call this.
extern "C" const char* __lsan_default_options() {
  return "detect_leaks=0";
}

int main(int, char**) {
  // Without a display SDL would fall back to drawing off screen, a window nobody sees: say so
  // instead, before the video drivers are tried (some print complaints of their own).
  if (const std::string why = display_problem(nullptr); !why.empty()) return no_display(why);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    report_fatal(std::string("cannot open a window: ") + SDL_GetError());
    return 1;
  }
  if (const std::string why = display_problem(SDL_GetCurrentVideoDriver()); !why.empty()) {
    SDL_Quit();
    return no_display(why);
  }
  int win_w, win_h;
  initial_window_size(win_w, win_h);
  SDL_Window* window =
      SDL_CreateWindow("Velvet Crawl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, win_w, win_h,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    report_fatal(std::string("cannot open a window: ") + SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    report_fatal(std::string("cannot draw in the window: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }

  const SDL_Point largest = largest_window_size(window, renderer);
  SDL_SetWindowMaximumSize(window, largest.x, largest.y);

  SdlPlatform platform;
  // The snake of the menu entry as the window's icon, for desktops that take it from the window.
  if (SDL_Surface* icon =
          load_png_file(platform.asset_path("assets/icons/icon_snake.png").c_str())) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  // No sound device is no reason not to play: without one the game runs silent, unannounced.
  with_stderr_quiet([&] {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) platform.sound = SdlAudio::open(platform);
  });
  // Gamepads are welcome but not needed: without the controller subsystem the keys still play.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  Main game(platform);
  const WindowMapping mapping = window_mapping(window, renderer, LAYOUT_W, LAYOUT_H);
  game.window_w = mapping.layout_w;
  game.window_h = mapping.layout_h;
  game.start_up();

  run_window_loop(window, renderer, largest, platform, game, mapping);

  platform.sound.reset();  // the loop is over: nothing plays from here on
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
