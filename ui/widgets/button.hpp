// A button: text (shown in the bounded form of text_layout.hpp), an optional icon of limited
// width, a disabled state and a flat style (which shows no hover: it passes for a title). It fires
// when a press that began on it is released on it, whatever the mouse did before.
#pragma once

#include <functional>
#include <string>

#include "ui/widgets/theme.hpp"
#include "ui/widgets/widget.hpp"

class Button : public Widget {
 public:
  Button() = default;
  explicit Button(std::string text, int font_size = 28)
      : text_(std::move(text)), font_size_(font_size) {}
  const char* type_name() const override { return "Button"; }

  void set_text(const std::string& text);
  const std::string& text() const { return text_; }
  void set_font_size(int size);
  // The icon's asset path ("assets/icons/icon_play.png"); empty for none.
  void set_icon(const std::string& asset, double max_width = 40);
  const std::string& icon() const { return icon_; }
  void set_enabled(bool on);

  Size measure(TextMetrics& m, double avail_w) override;
  void arrange(TextMetrics& m, const Rect& r) override;
  void draw(Canvas& c) override;
  bool takes_pointer() const override { return true; }
  bool takes_focus() const override { return enabled && focusable; }
  bool on_pointer(const InputEvent& ev) override;
  std::string text_content() const override { return text_; }

  // Fires the button as a completed click would.
  void activate();

  std::function<void()> on_pressed;
  bool flat = false;
  bool focusable = true;  // false: the focus keys pass it by (a title that is also a button)
  bool pressed = false;   // a press began on it and has not ended yet

 private:
  std::string text_;
  std::string shown_;  // what is drawn of the text, made again when the text changes
  bool shown_stale_ = true;
  int font_size_ = 28;
  std::string icon_;
  double icon_max_width_ = 40;
  // Measured in the last layout.
  double text_w_ = 0, text_h_ = 0, icon_w_ = 0, icon_h_ = 0;
};
