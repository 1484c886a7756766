#include "platform/headless_metrics.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/platform.hpp"

namespace {

// Counts the code points of a UTF-8 text, wide and narrow; a malformed byte counts as one narrow
// code point, as a replacement character would.
void count_code_points(std::string_view s, int& narrow, int& wide) {
  narrow = wide = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      len = 1, cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      len = 2, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4, cp = b & 0x07;
    }
    bool ok = len > 0 && i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!ok) {
      ++narrow;
      ++i;
      continue;
    }
    if (HeadlessMetrics::is_wide(cp)) {
      ++wide;
    } else {
      ++narrow;
    }
    i += len;
  }
}

std::uint32_t big_endian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

}  // namespace

HeadlessMetrics::HeadlessMetrics(const Platform& platform)
    : assets_([&platform](const std::string& asset) { return platform.asset_path(asset); }) {}

bool HeadlessMetrics::is_wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) ||  // hangul jamo
         (c >= 0x2E80 && c <= 0x303E) ||  // CJK radicals, symbols and punctuation
         (c >= 0x3041 && c <= 0x33FF) ||  // kana, bopomofo, CJK compatibility
         (c >= 0x3400 && c <= 0x4DBF) ||  // CJK extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||  // CJK unified ideographs
         (c >= 0xA960 && c <= 0xA97F) ||  // hangul jamo extended A
         (c >= 0xAC00 && c <= 0xD7A3) ||  // hangul syllables
         (c >= 0xF900 && c <= 0xFAFF) ||  // CJK compatibility ideographs
         (c >= 0xFE30 && c <= 0xFE4F) ||  // CJK compatibility forms
         (c >= 0xFF00 && c <= 0xFF60) ||  // full-width forms
         (c >= 0xFFE0 && c <= 0xFFE6) ||  // full-width signs
         (c >= 0x20000 && c <= 0x3FFFD);  // CJK extensions B and beyond
}

double HeadlessMetrics::text_width(std::string_view utf8, int font_size) {
  int narrow = 0, wide = 0;
  count_code_points(utf8, narrow, wide);
  return (narrow * NARROW + wide * WIDE) * font_size;
}

double HeadlessMetrics::line_height(int font_size) {
  return std::round(LINE * font_size);
}

bool HeadlessMetrics::image_size(const std::string& asset, double& w, double& h) {
  const std::string path = assets_ ? assets_(asset) : asset;
  std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (!f) return false;
  // The signature, then the IHDR chunk: its length, its type, then width and height.
  unsigned char head[24];
  const bool read = std::fread(head, 1, sizeof head, f) == sizeof head;
  std::fclose(f);
  static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!read || std::memcmp(head, SIGNATURE, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
    return false;
  }
  const std::uint32_t width = big_endian(head + 16), height = big_endian(head + 20);
  if (width == 0 || height == 0) return false;
  w = width;
  h = height;
  return true;
}
