// A text label: font size, colour, opacity, alignment, and optional word wrap. What it lays out
// and draws is the bounded form of its text (text_layout.hpp); text() is the text as given.
#pragma once

#include <string>
#include <vector>

#include "ui/widgets/theme.hpp"
#include "ui/widgets/widget.hpp"

class Label : public Widget {
 public:
  Label() = default;
  explicit Label(std::string text, int font_size = 24)
      : text_(std::move(text)), font_size_(font_size) {}
  const char* type_name() const override { return "Label"; }

  void set_text(const std::string& text);
  const std::string& text() const { return text_; }
  void set_font_size(int size);
  int font_size() const { return font_size_; }
  // Wraps at word boundaries (between characters in Japanese and Chinese) to the label's width:
  // its minimum width when it has one, else the width its container offers. A centred label
  // balances its lines; in a label aligned at the start, a list item ("– ", "・") wraps under its
  // text.
  void set_wrap(bool wrap);
  // Wraps at `width` whatever the container offers, and takes only the width of its longest line
  // (0: as above): a title that fits stays on one line and close to the icon beside it.
  // `smallest` > 0: a text that would wrap at that width is set smaller first, down to that font
  // size, when it then fits on one line.
  void set_wrap_width(double width, int smallest = 0);

  // Storage for texts of up to `bytes` bytes in up to `lines` lines, taken now, so that a label
  // whose text keeps changing (a score) allocates nothing when one is set and laid out.
  void reserve(std::size_t lines, std::size_t bytes);

  Size measure(TextMetrics& m, double avail_w) override;
  void arrange(TextMetrics& m, const Rect& r) override;
  void draw(Canvas& c) override;
  std::string text_content() const override { return text_; }

  Align align = Align::BEGIN;  // horizontal alignment of the lines inside the label
  Color color = theme::TEXT;
  float opacity = 1.0f;

  // The language whose line-breaking rules every label uses.
  static void set_language(const std::string& lang);

 private:
  // Lays the lines out when needed; returns how many there are.
  std::size_t lines(TextMetrics& m, double width);
  std::string text_;
  int font_size_ = 24;
  bool wrap_ = false;
  double wrap_width_ = 0;
  int smallest_size_ = 0;
  int shown_size_ = 24;  // the font size the lines are set in
  // The lines for the last width and alignment asked, kept until the text, size, width or
  // alignment changes; each with its indent and its width. The first line_count_ are the text's:
  // the list never shrinks, so that a text set again lays out into the storage it had.
  std::vector<std::string> lines_;
  std::size_t line_count_ = 0;
  double lines_width_ = -1;
  Align lines_align_ = Align::BEGIN;
  bool lines_valid_ = false;
  std::vector<double> indents_;
  std::vector<double> line_widths_;
  double line_height_cache_ = 0;
};
