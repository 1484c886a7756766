// Text metrics without fonts, for tests: every width and height follows from the text alone.
//
// A code point is 0.55 x the font size wide (Latin, Cyrillic, and everything else narrow) or
// 1.0 x the size for CJK ideographs, kana, hangul and full-width forms; a line is
// round(1.25 x size) high. Images are sized from their PNG header, without decoding them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/canvas.hpp"

class Platform;

class HeadlessMetrics : public TextMetrics {
 public:
  using AssetResolver = std::function<std::string(const std::string&)>;

  // Without a resolver, asset names are used as file paths.
  explicit HeadlessMetrics(AssetResolver assets = {}) : assets_(std::move(assets)) {}
  // Assets resolved through the platform, which must outlive the metrics.
  explicit HeadlessMetrics(const Platform& platform);

  void set_font_face(FontFace face) override { face_ = face; }
  FontFace font_face() const { return face_; }
  double text_width(std::string_view utf8, int font_size) override;
  double line_height(int font_size) override;
  bool image_size(const std::string& asset, double& w, double& h) override;

  static constexpr double NARROW = 0.55;
  static constexpr double WIDE = 1.0;
  static constexpr double LINE = 1.25;
  // Whether a code point counts as a wide (CJK) one.
  static bool is_wide(char32_t code_point);

 private:
  AssetResolver assets_;
  FontFace face_ = FontFace::STANDARD;
};
