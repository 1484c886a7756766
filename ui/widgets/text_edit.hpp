// A multi-line text field that wraps long lines at its edge, with a placeholder, paste, and an
// optional limit on its size. It shows the end of the bounded form of its text (text_layout.hpp),
// where typing happens.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/widgets/theme.hpp"
#include "ui/widgets/widget.hpp"

class TextEdit : public Widget {
 public:
  const char* type_name() const override { return "TextEdit"; }

  // Replaces the text; false, with the text unchanged, when the new one is beyond the limit.
  bool set_text(std::string text);
  const std::string& text() const { return text_; }
  void set_placeholder(const std::string& text);
  // Adds at the end; false, with the text unchanged, when the result would be beyond the limit.
  bool insert_text(std::string_view text);
  void backspace();
  const std::string& composition() const { return composition_; }
  // The most bytes the field holds (0: no limit). What would take it beyond is refused whole,
  // before anything of it is copied or laid out.
  void set_max_bytes(std::size_t bytes) { max_bytes_ = bytes; }
  std::size_t max_bytes() const { return max_bytes_; }

  Size measure(TextMetrics& m, double avail_w) override;
  void arrange(TextMetrics& m, const Rect& r) override;
  void draw(Canvas& c) override;
  bool takes_pointer() const override { return true; }
  bool takes_focus() const override { return true; }
  bool on_pointer(const InputEvent& ev) override;
  bool on_key(const InputEvent& ev) override;
  std::string text_content() const override { return text_; }

  int font_size = 22;
  bool focused = false;
  std::function<std::string()> paste_source;
  // Typing or a paste (Ctrl+V) was refused for the limit.
  std::function<void()> on_refused;

 private:
  bool within_limit(std::size_t bytes) const { return max_bytes_ == 0 || bytes <= max_bytes_; }
  std::string text_;
  std::string placeholder_;
  std::string composition_;
  std::string composed_;  // the end of the text with the composition after it, while composing
  std::size_t max_bytes_ = 0;
  std::vector<std::string> lines_;
  double line_h_ = 0;
  double scroll_ = 0;
};
