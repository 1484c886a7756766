// The loop's view in an SDL window, the desktop's or the browser's canvas: the widgets laid out at
// the window's scale, then the application's picture painted by the renderer and shown.
#pragma once

#include <SDL.h>

#include "app/loop_step.hpp"
#include "platform/sdl_canvas.hpp"
#include "platform/sdl_input.hpp"
#include "ui/colors.hpp"

class WindowView : public LoopView {
 public:
  // `mapping` is read at every layout: the front end keeps it current as the window changes.
  WindowView(SDL_Renderer* renderer, SdlCanvas& canvas, const WindowMapping& mapping)
      : renderer_(renderer), canvas_(canvas), mapping_(mapping) {}

  void lay_out(LoopApp& game) override {
    canvas_.set_scale(mapping_.scale);
    game.layout_ui(canvas_);
  }
  void paint(LoopApp& game) override {
    canvas_.clear(WINDOW_BG);
    game.paint(canvas_);
    SDL_RenderPresent(renderer_);
  }

 private:
  SDL_Renderer* renderer_;
  SdlCanvas& canvas_;
  const WindowMapping& mapping_;
};
