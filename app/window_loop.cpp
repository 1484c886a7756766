#include "app/window_loop.hpp"

#include <algorithm>

#include "app/event_wait.hpp"
#include "app/loop_app.hpp"
#include "app/loop_step.hpp"
#include "app/window_view.hpp"
#include "core/platform.hpp"
#include "platform/sdl_canvas.hpp"
#include "platform/sdl_gamepad.hpp"

namespace {

constexpr double FRAME = 1.0 / 60.0;
// A timer more than this far behind (the process was stalled) starts afresh.
constexpr double RESYNC_AFTER = 0.25;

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

}  // namespace

void run_window_loop(SDL_Window* window, SDL_Renderer* renderer, SDL_Point largest,
                     Platform& platform, LoopApp& game, WindowMapping mapping,
                     const WindowLoopOptions& options) {
  SdlCanvas canvas(renderer, mapping.scale, platform);
  WindowView view(renderer, canvas, mapping);
  LoopStep step(RESYNC_AFTER, options.every_frame);
  LoopCounts* counts = options.counts;
  const auto clock = [&platform] { return platform.monotonic_seconds(); };
  double next_frame = clock();
  bool running = true;
  Gamepads gamepads;  // closed when the loop ends, before SDL is shut down

  while (running) {
    if (options.before_step && !options.before_step()) break;
    const double now = clock();
    StepDone done = step.run(game, view, now >= next_frame);
    if (options.after_step) {
      options.after_step();
      done.next = step.next(game);
    }
    if (done.frame_ran) {
      next_frame += FRAME;
      if (next_frame < now) next_frame = now + FRAME;  // fell behind, or was idle: no burst
    }
    if (counts && counts->counts(now)) {
      counts->frames += done.frame_ran;
      counts->paints += done.painted;
    }

    const NextRun& next = done.next;
    const double wake = next.at_next_frame ? std::min(next_frame, next.deadline) : next.deadline;
    SDL_Event ev;
    const bool got =
        wait_event_until(wake, options.exact_deadlines && next.deadline <= wake, ev, clock);
    if (counts && counts->counts(clock())) ++counts->wakeups;
    if (!got) continue;
    do {
      if (ev.type == SDL_QUIT) {
        running = false;
      } else if (ev.type == SDL_WINDOWEVENT) {
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            ev.window.event == SDL_WINDOWEVENT_RESIZED) {
          keep_window_within(window, largest);
          mapping = window_mapping(window, renderer, options.base_w, options.base_h);
          game._on_window_resized(mapping.layout_w, mapping.layout_h);
        }
        InputEvent left;  // the mouse leaving the window
        if (translate_input(ev, mapping, left)) game.handle_input(left);
        step.invalidate();
      } else if (options.take_input && !gamepads.on_device_event(ev)) {
        InputEvent input;
        if (gamepads.translate(ev, input) || translate_input(ev, mapping, input)) {
          game.handle_input(input);
        }
      }
    } while (running && SDL_PollEvent(&ev));
  }
}
