/*
 * Shrinks a surface by area averaging. average_down() brings the source to RGBA bytes, then for
 * each output pixel takes one Span per axis and sums the source pixels under both, weighted by
 * covered area and opacity. The source is left unchanged, and the result is a new surface.
 */
#include "platform/sdl_image_scaling.hpp"

#include <algorithm>
#include <cmath>

namespace {
// The source pixels under [i * ratio, (i + 1) * ratio) along one axis, and how much of the
// pixel at `j` lies in that span.
struct Span {
  double start, end;
  int first, last;  // last is one past the end
  // Shrinking 5 pixels to 2 gives a ratio of 2.5: pixel 1 spans 2.5 to 5, so first is 2, last is 5
  // and the parts are 0.5, 1 and 1. The limit n keeps a rounding error in end from reaching past
  // the row.
  Span(int i, double ratio, int n)
      : start(i * ratio),
        end((i + 1) * ratio),
        first(static_cast<int>(start)),
        last(std::min(n, static_cast<int>(std::ceil(end)))) {}
  double part(int j) const { return std::min(end, j + 1.0) - std::max(start, double(j)); }
};

Uint8 to_byte(double v) {
  return static_cast<Uint8>(std::clamp(std::lround(v), 0l, 255l));
}
}  // namespace

SDL_Surface* average_down(SDL_Surface* src, int w, int h) {
  if (!src || w < 1 || h < 1 || w > src->w || h > src->h) return nullptr;
  SDL_Surface* rgba = src->format->format == SDL_PIXELFORMAT_RGBA32
                          ? src
                          : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (out && SDL_LockSurface(rgba) == 0) {
    const double rx = static_cast<double>(rgba->w) / w, ry = static_cast<double>(rgba->h) / h;
    const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < h; ++y) {
      const Span sy(y, ry, rgba->h);
      Uint8* o = static_cast<Uint8*>(out->pixels) + static_cast<std::size_t>(y) * out->pitch;
      for (int x = 0; x < w; ++x, o += 4) {
        const Span sx(x, rx, rgba->w);
        // Colours summed multiplied by their opacity, so that a transparent pixel adds nothing.
        double r = 0, g = 0, b = 0, a = 0;
        for (int j = sy.first; j < sy.last; ++j) {
          const double wy = sy.part(j);
          const Uint8* row = pixels + static_cast<std::size_t>(j) * rgba->pitch;
          for (int i = sx.first; i < sx.last; ++i) {
            const Uint8* p = row + 4 * i;
            const double weight = wy * sx.part(i) * p[3];
            r += weight * p[0];
            g += weight * p[1];
            b += weight * p[2];
            a += weight;
          }
        }
        o[0] = a > 0 ? to_byte(r / a) : 0;
        o[1] = a > 0 ? to_byte(g / a) : 0;
        o[2] = a > 0 ? to_byte(b / a) : 0;
        // Opacity is averaged over the full area, colour over the opaque share: one opaque red
        // pixel among three transparent ones gives red 255 at opacity 255 / 4, rounded to 64.
        o[3] = to_byte(a / (rx * ry));
      }
    }
    SDL_UnlockSurface(rgba);
  } else if (out) {
    SDL_FreeSurface(out);
    out = nullptr;
  }
  // Frees the converted copy only; a source already in RGBA32 still belongs to the caller.
  if (rgba != src) SDL_FreeSurface(rgba);
  return out;
}
