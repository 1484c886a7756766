#include "platform/sdl_canvas.hpp"

#include <cmath>

namespace {
Uint8 channel(float v) {
  if (v <= 0.0f) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<Uint8>(std::lround(v * 255.0f));
}
}  // namespace

int SdlCanvas::px(double v) const { return static_cast<int>(std::lround(v * scale_)); }

void SdlCanvas::set_color(Color c) {
  SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), 255);
}

void SdlCanvas::clear(Color c) {
  set_color(c);
  SDL_RenderClear(renderer_);
}

void SdlCanvas::fill_rect(double x, double y, double w, double h, Color c) {
  // Both edges are rounded, so neighbouring rectangles meet without gaps at any scale.
  const int x0 = px(x), y0 = px(y), x1 = px(x + w), y1 = px(y + h);
  if (x1 <= x0 || y1 <= y0) return;
  set_color(c);
  const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderFillRect(renderer_, &r);
}

void SdlCanvas::draw_line(double x1, double y1, double x2, double y2, Color c) {
  set_color(c);
  SDL_RenderDrawLine(renderer_, px(x1), px(y1), px(x2), px(y2));
}
