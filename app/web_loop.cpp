#include "app/web_loop.hpp"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double PAD_POLL = 1.0 / 60.0;  // the longest a plugged-in gamepad goes unasked

// The canvas's size in CSS pixels, as the page laid it out; half the base size when it has none.
void canvas_css_size(double base_w, double base_h, int& w, int& h) {
  double cw = 0, ch = 0;
  if (emscripten_get_element_css_size("#canvas", &cw, &ch) != EMSCRIPTEN_RESULT_SUCCESS || cw < 1 ||
      ch < 1) {
    cw = base_w / 2;
    ch = base_h / 2;
  }
  w = std::max(1, static_cast<int>(std::floor(cw)));
  h = std::max(1, static_cast<int>(std::floor(ch)));
}

}  // namespace

bool WebLoop::open_window(const char* program, const char* title, double base_w, double base_h) {
  base_w_ = base_w;
  base_h_ = base_h;
  int w, h;
  canvas_css_size(base_w, base_h, w, h);
  window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "%s: cannot draw in the page: %s\n", program, SDL_GetError());
    return false;
  }
  mapping = window_mapping(window, renderer, base_w_, base_h_);
  return true;
}

void WebLoop::start(LoopApp& app) {
  app_ = &app;
  canvas = std::make_unique<SdlCanvas>(renderer, mapping.scale, platform);
  view_ = std::make_unique<WindowView>(renderer, *canvas, mapping);
  SDL_AddEventWatch(wake_on_event, this);
  ask_frame();  // the first frame
}

void WebLoop::handle_events() {
  LoopApp& app = *app_;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_WINDOWEVENT) {
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          ev.window.event == SDL_WINDOWEVENT_RESIZED) {
        mapping = window_mapping(window, renderer, base_w_, base_h_);
        app._on_window_resized(mapping.layout_w, mapping.layout_h);
      }
      InputEvent left;  // the mouse leaving the page's canvas
      if (translate_input(ev, mapping, left)) app.handle_input(left);
      step_.invalidate();
      continue;
    }
    if (platform.text_mark_type() != 0 && ev.type == platform.text_mark_type()) {
      // What the player did in the page's text input element, for the focused field.
      for (const InputEvent& input : platform.take_text_events(ev.user.code)) {
        app.handle_input(input);
      }
      // Laid out again even when the field refused it all (a full field): the element is then
      // told the field as it is.
      step_.invalidate();
      continue;
    }
    if (gamepads.on_device_event(ev)) continue;
    InputEvent input;
    if (gamepads.translate(ev, input) || translate_input(ev, mapping, input)) {
      app.handle_input(input);
    }
  }
}

int WebLoop::on_animation_frame(double, void* loop) {
  WebLoop& l = *static_cast<WebLoop*>(loop);
  l.frame_asked_ = false;
  ++l.frames;
  l.run(true);
  return EM_FALSE;  // one frame; the next is asked for when it is wanted
}

void WebLoop::on_alarm(void* loop) {
  WebLoop& l = *static_cast<WebLoop*>(loop);
  l.alarm_ = 0;
  l.alarm_at_ = NEVER;
  ++l.wakeups;
  l.run(false);
}

int WebLoop::wake_on_event(void* loop, SDL_Event*) {
  static_cast<WebLoop*>(loop)->wake();
  return 1;
}

void WebLoop::ask_frame() {
  if (frame_asked_) return;
  frame_asked_ = true;
  emscripten_request_animation_frame(on_animation_frame, this);
}

// Sets the one alarm of the loop to ring at `at` (on the program's clock), or none for NEVER.
void WebLoop::set_alarm(double at) {
  if (at == alarm_at_) return;
  if (alarm_) emscripten_clear_timeout(alarm_);
  alarm_ = 0;
  alarm_at_ = at;
  if (at == NEVER) return;
  // setTimeout counts whole milliseconds: rounded up, a deadline is never woken for too early.
  const double ms = std::max(0.0, std::ceil((at - platform.monotonic_seconds()) * 1000.0));
  alarm_ = emscripten_set_timeout(on_alarm, ms, this);
}

void WebLoop::wake() {
  idle_left_ = true;
  if (alarm_at_ > platform.monotonic_seconds()) set_alarm(platform.monotonic_seconds());
}

void WebLoop::run(bool frame_time) {
  handle_events();
  if (before_step) before_step();
  platform.set_css_scale(mapping.scale / mapping.window_to_output);
  const StepDone done = step_.run(*app_, *view_, frame_time);
  const bool idle_due = idle_work && presented > 0 && idle_left_;
  if (done.painted) {
    if (presented++ == 0) {
      first_frame_ms = emscripten_get_now();
      platform.first_frame_shown();
    }
  } else if (idle_due) {
    idle_left_ = idle_work();
  }
  // Waits as the step answers: an animation frame while one is wanted; the alarm at the next
  // deadline, or at once while idle work is left and no frame comes to do it. The browser tells
  // of a gamepad's buttons only when asked (SDL asks as it gathers the events): while one is
  // plugged in, the alarm rings a frame's time later at the latest.
  if (done.next.at_next_frame) ask_frame();
  const double now = platform.monotonic_seconds();
  const bool idle_next = idle_work && presented > 0 && idle_left_ && !frame_asked_;
  double at = idle_next ? now : done.next.deadline;
  if (gamepads.open_count() > 0 && !frame_asked_) at = std::min(at, now + PAD_POLL);
  set_alarm(at);
}
