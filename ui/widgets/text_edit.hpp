// A multi-line text field that wraps long lines at its edge, with a placeholder and paste.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/widgets/theme.hpp"
#include "ui/widgets/widget.hpp"

class TextEdit : public Widget {
 public:
  const char* type_name() const override { return "TextEdit"; }

  void set_text(const std::string& text);
  const std::string& text() const { return text_; }
  void set_placeholder(const std::string& text);
  void insert_text(const std::string& text);  // at the end
  void backspace();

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

 private:
  std::string text_;
  std::string placeholder_;
  std::string composition_;
  std::vector<std::string> lines_;
  double line_h_ = 0;
  double scroll_ = 0;
};
