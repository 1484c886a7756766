// A scrolling area of a fixed size around one content widget: mouse wheel, drag and touch drag.
#pragma once

#include "ui/widgets/widget.hpp"

class ScrollArea : public Widget {
 public:
  const char* type_name() const override { return "ScrollArea"; }
  Size measure(TextMetrics& m, double avail_w) override;
  void arrange(TextMetrics& m, const Rect& r) override;
  void draw(Canvas& c) override;
  bool takes_pointer() const override { return true; }
  bool on_pointer(const InputEvent& ev) override;
  // A focus stop while its content overflows (focus_nav.hpp); Up and Down then scroll it until
  // its end, and move the focus on from there.
  bool takes_focus() const override { return max_offset() > 0.5; }
  bool on_key(const InputEvent& ev) override;

  void scroll_by(double dy);
  void scroll_to_top();
  double offset() const { return offset_; }
  double max_offset() const { return std::max(0.0, content_h_ - rect.h); }

  static constexpr double WHEEL_STEP = 60;
  static constexpr double KEY_STEP = 120;

 private:
  double offset_ = 0;
  double content_h_ = 0;
  double drag_y_ = 0;
  bool dragging_ = false;
};
