// The loop's view in an SDL window, the desktop's or the browser's canvas: the widgets laid out at
// the window's scale, then the board picture and the widgets painted by the renderer and shown.
#pragma once

#include <SDL.h>

#include "app/loop_step.hpp"
#include "app/main.hpp"
#include "platform/sdl_canvas.hpp"
#include "platform/sdl_input.hpp"
#include "ui/colors.hpp"

class WindowView : public LoopView {
 public:
  // `mapping` is read at every layout: the front end keeps it current as the window changes.
  WindowView(SDL_Renderer* renderer, SdlCanvas& canvas, const WindowMapping& mapping)
      : renderer_(renderer), canvas_(canvas), mapping_(mapping) {}

  void lay_out(Main& game) override {
    canvas_.set_scale(mapping_.scale);
    game.layout_ui(canvas_);
  }
  void paint(Main& game) override {
    canvas_.clear(WINDOW_BG);
    game.board_picture.replay(canvas_);
    game.draw_ui(canvas_);
    SDL_RenderPresent(renderer_);
  }

 private:
  SDL_Renderer* renderer_;
  SdlCanvas& canvas_;
  const WindowMapping& mapping_;
};
