// An image that keeps its aspect, centred in its box (its minimum size, or its natural size).
#pragma once

#include <string>

#include "ui/widgets/widget.hpp"

class Image : public Widget {
 public:
  Image() = default;
  explicit Image(std::string asset) : asset_(std::move(asset)) {}
  const char* type_name() const override { return "Image"; }
  void set_asset(const std::string& asset);
  const std::string& asset() const { return asset_; }
  // Room for an asset name of `n` bytes: a later set_asset of one as long allocates nothing.
  void reserve_asset(std::size_t n) { asset_.reserve(n); }

  Size measure(TextMetrics& m, double avail_w) override;
  void arrange(TextMetrics& m, const Rect& r) override;
  void draw(Canvas& c) override;
  float opacity = 1.0f;

 private:
  std::string asset_;
  double nat_w_ = 0, nat_h_ = 0;
  bool has_image_ = false;
};
