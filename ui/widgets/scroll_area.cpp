/*
 * Shows its content through a fixed rectangle, shifted up by a vertical offset. Wheel, drag and
 * arrow keys all go through scroll_by, which clamps the offset and marks the widget dirty; the
 * children move only at the next arrange. The scroll range comes from the content height that
 * arrange measured, so before the first one there is nothing to scroll.
 */
#include "ui/widgets/scroll_area.hpp"

#include <algorithm>

#include "ui/widgets/theme.hpp"

Size ScrollArea::measure(TextMetrics& m, double avail_w) {
  (void)m;
  (void)avail_w;
  return min_size;
}

void ScrollArea::arrange(TextMetrics& m, const Rect& r) {
  rect = r;
  dirty = false;
  content_h_ = 0;
  for (auto& child : children) {
    if (!child->visible) continue;
    const Size s = child->measure(m, r.w);
    content_h_ = std::max(content_h_, s.h);
  }
  // The content may have shrunk: in a 200 high area, going from 500 to 260 lowers the largest
  // offset from 300 to 60.
  offset_ = std::clamp(offset_, 0.0, max_offset());
  for (auto& child : children) {
    if (!child->visible) continue;
    const Size s = child->measure(m, r.w);
    child->arrange(m, {r.x + (r.w - s.w) / 2.0, r.y - offset_, s.w, s.h});
  }
}

void ScrollArea::draw(Canvas& c) {
  c.push_clip(rect);
  Widget::draw(c);
  c.pop_clip();
  if (content_h_ > rect.h + 0.5) {
    const double bar_h = std::max(30.0, rect.h * rect.h / content_h_);
    // max_offset() is above 0.5 here, so the division is sound.
    const double bar_y = rect.y + (rect.h - bar_h) * (offset_ / max_offset());
    c.fill_rect(rect.x + rect.w - 5, bar_y, 4, bar_h, theme::SCROLLBAR, 0.8f);
  }
}

void ScrollArea::scroll_by(double dy) {
  const double next = std::clamp(offset_ + dy, 0.0, max_offset());
  if (next == offset_) return;
  offset_ = next;
  mark_dirty();
}

void ScrollArea::scroll_to_top() {
  if (offset_ == 0) return;
  offset_ = 0;
  mark_dirty();
}

bool ScrollArea::on_pointer(const InputEvent& ev) {
  if (ev.type == InputType::MOUSE_WHEEL) {
    scroll_by(ev.wheel * WHEEL_STEP);
  } else if (is_pointer_press(ev)) {
    dragging_ = true;
    drag_y_ = ev.y;
  } else if (is_pointer_move(ev) && dragging_) {
    scroll_by(drag_y_ - ev.y);
    drag_y_ = ev.y;
  } else if (is_pointer_release(ev)) {
    dragging_ = false;
  }
  return true;
}

bool ScrollArea::on_key(const InputEvent& ev) {
  if (ev.type != InputType::KEY_PRESS) return false;
  const double before = offset_;
  if (ev.key == Key::UP) scroll_by(-KEY_STEP);
  if (ev.key == Key::DOWN) scroll_by(KEY_STEP);
  return offset_ != before;
}
