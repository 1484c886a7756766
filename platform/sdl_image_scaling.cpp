#include "platform/sdl_image_scaling.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Averages `count` rows (or columns) of `n` source samples, 4 channels each, `stride` floats
// apart, down to `d` samples: out[i] is the covered-part-weighted mean of the source samples
// under [i * n / d, (i + 1) * n / d).
void average_axis(const float* in, std::size_t in_step, std::size_t n, float* out,
                  std::size_t out_step, std::size_t d) {
  const double ratio = static_cast<double>(n) / static_cast<double>(d);
  for (std::size_t i = 0; i < d; ++i) {
    const double start = i * ratio, end = (i + 1) * ratio;
    float acc[4] = {0, 0, 0, 0};
    const std::size_t first = static_cast<std::size_t>(start);
    const std::size_t last = std::min(n, static_cast<std::size_t>(std::ceil(end)));
    for (std::size_t j = first; j < last; ++j) {
      const float w = static_cast<float>(std::min(end, j + 1.0) - std::max(start, double(j)));
      for (int c = 0; c < 4; ++c) acc[c] += w * in[j * in_step + c];
    }
    for (int c = 0; c < 4; ++c) out[i * out_step + c] = acc[c] / static_cast<float>(ratio);
  }
}

Uint8 to_byte(float v) {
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
    const std::size_t sw = static_cast<std::size_t>(rgba->w),
                      sh = static_cast<std::size_t>(rgba->h);
    const std::size_t dw = static_cast<std::size_t>(w), dh = static_cast<std::size_t>(h);
    // The source with its colours multiplied by their opacity, then averaged along each row,
    // then down each column of that.
    std::vector<float> source(sw * sh * 4), rows(dw * sh * 4), both(dw * dh * 4);
    for (std::size_t y = 0; y < sh; ++y) {
      const Uint8* p =
          static_cast<const Uint8*>(rgba->pixels) + y * static_cast<std::size_t>(rgba->pitch);
      for (std::size_t x = 0; x < sw; ++x, p += 4) {
        float* s = &source[(y * sw + x) * 4];
        const float a = p[3] / 255.0f;
        s[0] = p[0] * a;
        s[1] = p[1] * a;
        s[2] = p[2] * a;
        s[3] = p[3];
      }
    }
    SDL_UnlockSurface(rgba);
    for (std::size_t y = 0; y < sh; ++y)
      average_axis(&source[y * sw * 4], 4, sw, &rows[y * dw * 4], 4, dw);
    for (std::size_t x = 0; x < dw; ++x)
      average_axis(&rows[x * 4], dw * 4, sh, &both[x * 4], dw * 4, dh);
    for (std::size_t y = 0; y < dh; ++y) {
      Uint8* p = static_cast<Uint8*>(out->pixels) + y * static_cast<std::size_t>(out->pitch);
      for (std::size_t x = 0; x < dw; ++x, p += 4) {
        const float* s = &both[(y * dw + x) * 4];
        const float a = s[3] / 255.0f;
        for (int c = 0; c < 3; ++c) p[c] = a > 0 ? to_byte(s[c] / a) : 0;
        p[3] = to_byte(s[3]);
      }
    }
  } else if (out) {
    SDL_FreeSurface(out);
    out = nullptr;
  }
  if (rgba != src) SDL_FreeSurface(rgba);
  return out;
}
