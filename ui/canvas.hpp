// The drawing surface every picture of the game is painted through, in layout pixels.
//
// The board drawing and the widgets know nothing of SDL: they paint on a Canvas and measure text
// through TextMetrics. The SDL canvas maps layout pixels to the window's pixels and renders text
// with cached textures; the recording canvas keeps the calls to replay them later (the board's
// picture survives until its next drawing); the headless metrics measure text without fonts.
#pragma once

#include <string>
#include <string_view>

struct Color {
  float r = 0, g = 0, b = 0;
  constexpr bool operator==(const Color&) const = default;
};

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool contains(double px, double py) const {
    return px >= x && py >= y && px < x + w && py < y + h;
  }
  constexpr bool operator==(const Rect&) const = default;
};

// Which face of the CJK font family the texts use: Japanese forms for Japanese, the Simplified
// Chinese face (which also carries Latin and Cyrillic) for every other language.
enum class FontFace { STANDARD, JAPANESE };

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual void set_font_face(FontFace face) = 0;
  // Width of one line of UTF-8 text at a font size (in layout pixels).
  virtual double text_width(std::string_view utf8, int font_size) = 0;
  // Height of one line at a font size, line spacing included.
  virtual double line_height(int font_size) = 0;
  // The natural size of an image asset; false when the asset is absent or unreadable.
  virtual bool image_size(const std::string& asset, double& w, double& h) = 0;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  // A filled rectangle; alpha below 1 blends it over what is there.
  virtual void fill_rect(double x, double y, double w, double h, Color c, float alpha = 1.0f) = 0;
  // A line one pixel wide, without anti-aliasing.
  virtual void draw_line(double x1, double y1, double x2, double y2, Color c) = 0;
  // One line of UTF-8 text with its line box's top-left corner at (x, y).
  virtual void draw_text(double x, double y, std::string_view utf8, int font_size, Color c,
                         float opacity) {
    (void)x, (void)y, (void)utf8, (void)font_size, (void)c, (void)opacity;
  }
  // An image asset scaled into the rectangle (absent assets draw nothing).
  virtual void draw_image(const std::string& asset, double x, double y, double w, double h,
                          float opacity) {
    (void)asset, (void)x, (void)y, (void)w, (void)h, (void)opacity;
  }
  // Restricts drawing to a rectangle (intersected with the current one) until the matching pop.
  virtual void push_clip(const Rect& r) { (void)r; }
  virtual void pop_clip() {}
};
