#include "ui/rounded_rect.hpp"

#include <algorithm>
#include <cmath>

namespace {
// Half a layout pixel: a full window pixel at twice the scale, so corners stay smooth on high-DPI
// displays too.
constexpr double STRIP = 0.5;
}  // namespace

void fill_rounded_rect(Canvas& canvas, const Rect& r, double radius, Color color, float alpha) {
  if (r.w <= 0 || r.h <= 0) return;
  const double rad = std::clamp(radius, 0.0, std::min(r.w, r.h) / 2);
  // The top and bottom bands never overlap, however the radius falls.
  const int strips = std::min(static_cast<int>(std::ceil(rad / STRIP)),
                              static_cast<int>(std::floor(r.h / (2 * STRIP))));
  const double band = strips * STRIP;  // the corner bands' height, a whole number of strips
  for (int i = 0; i < strips; ++i) {
    // How far the curve stands in from the side at the strip's middle.
    const double dy = rad - (i + 0.5) * STRIP;
    const double inset = dy > 0 ? rad - std::sqrt(rad * rad - dy * dy) : 0.0;
    const double y_top = r.y + i * STRIP;
    const double y_bottom = r.y + r.h - (i + 1) * STRIP;
    canvas.fill_rect(r.x + inset, y_top, r.w - 2 * inset, STRIP, color, alpha);
    canvas.fill_rect(r.x + inset, y_bottom, r.w - 2 * inset, STRIP, color, alpha);
  }
  if (r.h > 2 * band) canvas.fill_rect(r.x, r.y + band, r.w, r.h - 2 * band, color, alpha);
}
