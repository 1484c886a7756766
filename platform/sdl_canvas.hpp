// A Canvas over an SDL renderer: layout pixels are scaled by one uniform factor to the output.
#pragma once

#include <SDL.h>

#include "ui/canvas.hpp"

class SdlCanvas : public Canvas {
 public:
  SdlCanvas(SDL_Renderer* renderer, double scale) : renderer_(renderer), scale_(scale) {}
  void set_scale(double scale) { scale_ = scale; }
  double scale() const { return scale_; }

  void clear(Color c);
  void fill_rect(double x, double y, double w, double h, Color c) override;
  void draw_line(double x1, double y1, double x2, double y2, Color c) override;

 private:
  void set_color(Color c);
  int px(double v) const;
  SDL_Renderer* renderer_;
  double scale_;
};
