/*
 * Paints an image scaled to fit its box, using the natural size that the last layout looked up.
 */
#include "ui/widgets/image.hpp"

#include <algorithm>

void Image::set_asset(const std::string& asset) {
  if (asset == asset_) return;
  asset_ = asset;
  mark_dirty();
}

Size Image::measure(TextMetrics& m, double avail_w) {
  (void)avail_w;
  has_image_ = !asset_.empty() && m.image_size(asset_, nat_w_, nat_h_) && nat_w_ > 0 && nat_h_ > 0;
  if (min_size.w > 0 || min_size.h > 0) return min_size;
  return has_image_ ? Size{nat_w_, nat_h_} : Size{};
}

void Image::arrange(TextMetrics& m, const Rect& r) {
  measure(m, r.w);
  rect = r;
  dirty = false;
}

void Image::draw(Canvas& c) {
  if (!has_image_ || rect.w <= 0 || rect.h <= 0) return;
  // The smaller ratio fits both ways: 200 by 100 in a box of 100 by 100 is drawn 100 by 50.
  const double f = std::min(rect.w / nat_w_, rect.h / nat_h_);
  const double w = nat_w_ * f, h = nat_h_ * f;
  c.draw_image(asset_, rect.x + (rect.w - w) / 2.0, rect.y + (rect.h - h) / 2.0, w, h, opacity);
}
