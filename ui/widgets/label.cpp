/*
 * Breaks a text into lines, keeps them with their indents and widths, and paints them aligned in a
 * box. Both measure and arrange go through lines(), which lays out again only when something it
 * depends on has changed, and draw just reads the result. Setters clear lines_valid_ for this,
 * while align is a public field and so is compared with the value last used. The wrapping language
 * is shared by all labels.
 */
#include "ui/widgets/label.hpp"

#include <algorithm>

#include "ui/widgets/text_layout.hpp"

namespace {
std::string& wrap_language() {
  static std::string lang = "en";
  return lang;
}

// The one-line form of a text that may be set smaller, kept between texts.
std::string& one_line_scratch() {
  static std::string s = [] {
    std::string r;
    r.reserve(256);
    return r;
  }();
  return s;
}
}  // namespace

void Label::set_language(const std::string& lang) {
  wrap_language() = lang;
}

void Label::set_text(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  lines_valid_ = false;
  mark_dirty();
}

void Label::set_font_size(int size) {
  if (size == font_size_) return;
  font_size_ = size;
  lines_valid_ = false;
  mark_dirty();
}

void Label::set_wrap(bool wrap) {
  if (wrap == wrap_) return;
  wrap_ = wrap;
  lines_valid_ = false;
  mark_dirty();
}

void Label::set_wrap_width(double width, int smallest) {
  if (wrap_ && width == wrap_width_ && smallest == smallest_size_) return;
  wrap_ = true;
  wrap_width_ = width;
  smallest_size_ = smallest;
  lines_valid_ = false;
  mark_dirty();
}

void Label::reserve(std::size_t lines, std::size_t bytes) {
  text_.reserve(bytes);
  // The lines must exist as elements, not just as capacity, since each string owns the buffer
  // reserved for it next.
  if (lines_.size() < lines) lines_.resize(lines);
  for (std::string& line : lines_) line.reserve(bytes);
  indents_.reserve(lines);
  line_widths_.reserve(lines);
}

std::size_t Label::lines(TextMetrics& m, double width) {
  // Zero stands for no wrapping, so an unwrapped label keeps its lines when its width changes.
  const double w = wrap_ ? width : 0.0;
  if (!lines_valid_ || w != lines_width_ || align != lines_align_) {
    const TextStyle style{.balanced = align == Align::CENTER,
                          .hanging_lists = align == Align::BEGIN};
    shown_size_ = font_size_;
    if (smallest_size_ > 0 && w > 0 && text_.find('\n') == std::string::npos) {
      // The largest size down to the smallest at which the text fits on one line, if any; the
      // bounded form of the text is measured, a few times at most.
      std::string& one_line = one_line_scratch();
      shown_line(text_, one_line);
      // With sizes 30 down to 24, a text that first fits at 27 is set at 27; if none fits, it
      // wraps at the full 30.
      for (int size = font_size_; size >= smallest_size_; --size) {
        if (m.text_width(one_line, size) <= w) {
          shown_size_ = size;
          break;
        }
      }
    }
    line_count_ =
        lay_out_text_kept(m, text_, shown_size_, w, wrap_language(), style, lines_, indents_);
    line_widths_.clear();
    for (std::size_t i = 0; i < line_count_; ++i) {
      line_widths_.push_back(m.text_width(lines_[i], shown_size_));
    }
    lines_width_ = w;
    lines_align_ = align;
    lines_valid_ = true;
  }
  return line_count_;
}

Size Label::measure(TextMetrics& m, double avail_w) {
  const double wrap_w = wrap_width_ > 0 ? wrap_width_ : min_size.w > 0 ? min_size.w : avail_w;
  const std::size_t count = lines(m, wrap_w);
  double w = 0;
  for (std::size_t i = 0; i < count; ++i) w = std::max(w, indents_[i] + line_widths_[i]);
  // A label wrapping at the offered 300 reports 300 even if its longest line is 220; with a wrap
  // width of 300 set, it reports 220.
  if (wrap_ && wrap_width_ <= 0) w = std::max(w, wrap_w > 0 ? wrap_w : w);
  // An empty text still takes the height of one line.
  const double h =
      m.line_height(shown_size_) * static_cast<double>(std::max<std::size_t>(1, count));
  return {std::max(w, min_size.w), std::max(h, min_size.h)};
}

void Label::arrange(TextMetrics& m, const Rect& r) {
  rect = r;
  dirty = false;
  // The box may be wider than the minimum that measure wrapped at: with a minimum of 200 and a box
  // of 300, the lines are laid out again at 300.
  lines(m, wrap_width_ > 0 ? wrap_width_ : min_size.w > 0 ? std::max(min_size.w, r.w) : r.w);
  line_height_cache_ = m.line_height(shown_size_);
}

void Label::draw(Canvas& c) {
  if (text_.empty() || !lines_valid_) return;
  const double lh = line_height_cache_;
  const double block = lh * static_cast<double>(line_count_);
  // Centres the block of lines vertically: three lines of 30 in a box of 120 start 15 down.
  double y = rect.y + (rect.h - block) / 2.0;
  for (std::size_t i = 0; i < line_count_; ++i) {
    double x = rect.x + indents_[i];
    if (align == Align::CENTER) x += (rect.w - line_widths_[i]) / 2.0;
    if (align == Align::END) x += rect.w - line_widths_[i];
    if (!lines_[i].empty()) c.draw_text(x, y, lines_[i], shown_size_, color, opacity);
    y += lh;
  }
}
