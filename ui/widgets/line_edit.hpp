// A one-line text field: placeholder, a maximum length in characters, a cursor, select-all,
// Backspace, paste, and an input method's composition shown in place. It draws the bounded form of
// its text (text_layout.hpp).
#pragma once

#include <functional>
#include <string>

#include "ui/widgets/theme.hpp"
#include "ui/widgets/widget.hpp"

class LineEdit : public Widget {
 public:
  const char* type_name() const override { return "LineEdit"; }

  void set_text(const std::string& text);  // cut to the maximum length
  const std::string& text() const { return text_; }
  void set_placeholder(const std::string& text);
  void set_max_length(std::size_t chars);  // 0: no limit
  void select_all();
  bool has_selection() const { return selected_all_ && !text_.empty(); }
  std::size_t cursor() const { return cursor_; }  // in characters
  // Inserts at the cursor (replacing a selection), as far as the maximum length allows.
  void insert_text(const std::string& text);
  void backspace();
  const std::string& composition() const { return composition_; }

  Size measure(TextMetrics& m, double avail_w) override;
  void arrange(TextMetrics& m, const Rect& r) override;
  void draw(Canvas& c) override;
  bool takes_pointer() const override { return true; }
  bool takes_focus() const override { return true; }
  bool on_pointer(const InputEvent& ev) override;
  bool on_key(const InputEvent& ev) override;
  std::string text_content() const override { return text_; }

  int font_size = 28;
  bool focused = false;
  std::function<void()> on_submit;            // Enter or keypad Enter
  std::function<std::string()> paste_source;  // the clipboard, for Ctrl+V

 private:
  std::string text_;
  std::string placeholder_;
  std::string composition_;
  std::size_t max_length_ = 0;
  std::size_t cursor_ = 0;
  bool selected_all_ = false;
  // What the last layout shows: the whole line, and the part before the caret.
  std::string shown_, shown_before_, shown_placeholder_;
  std::string composed_;  // the text with the composition in it, while composing
  double line_h_ = 0;
  double caret_x_ = 0, text_w_ = 0;
};
