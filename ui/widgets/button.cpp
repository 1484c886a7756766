/*
 * Lays out and paints a clickable box whose optional icon and text are centred as one group, and
 * turns pointer events into a call of on_pressed. The setters store a value and mark the widget
 * dirty. Text and icon sizes are then found by measure, which arrange runs again before it takes
 * the rectangle. Painting works from those stored sizes, so a layout has to come between a change
 * and the next draw.
 */
#include "ui/widgets/button.hpp"

#include <algorithm>

#include "ui/widgets/text_layout.hpp"

namespace {
constexpr double ICON_GAP = 12;
constexpr double PAD_X = 18;
constexpr double PAD_Y = 10;
}  // namespace

void Button::set_text(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  shown_stale_ = true;
  mark_dirty();
}

void Button::set_font_size(int size) {
  if (size == font_size_) return;
  font_size_ = size;
  mark_dirty();
}

void Button::set_icon(const std::string& asset, double max_width) {
  if (asset == icon_ && max_width == icon_max_width_) return;
  icon_ = asset;
  icon_max_width_ = max_width;
  mark_dirty();
}

void Button::set_enabled(bool on) {
  if (on == enabled) return;
  enabled = on;
  // Ends a press in progress, so that its release fires nothing even if the button is enabled
  // again by then.
  pressed = false;
  mark_dirty();
}

Size Button::measure(TextMetrics& m, double avail_w) {
  (void)avail_w;
  if (shown_stale_) {
    shown_line(text_, shown_);
    shown_stale_ = false;
  }
  text_w_ = shown_.empty() ? 0 : m.text_width(shown_, font_size_);
  text_h_ = m.line_height(font_size_);
  icon_w_ = icon_h_ = 0;
  double nw, nh;
  if (!icon_.empty() && m.image_size(icon_, nw, nh) && nw > 0 && nh > 0) {
    // The icon is only ever shrunk: with a limit of 40, an 80 by 60 image becomes 40 by 30, while
    // one 20 wide keeps its size.
    icon_w_ = std::min(icon_max_width_, nw);
    icon_h_ = icon_w_ * nh / nw;
  }
  // The gap counts only between an icon and a text: 40 and 100 wide give 152, and 188 with the
  // padding.
  const double content_w = text_w_ + icon_w_ + (icon_w_ > 0 && text_w_ > 0 ? ICON_GAP : 0);
  const double content_h = std::max(text_h_, icon_h_);
  return {std::max(min_size.w, content_w + 2 * PAD_X), std::max(min_size.h, content_h + 2 * PAD_Y)};
}

void Button::arrange(TextMetrics& m, const Rect& r) {
  measure(m, r.w);
  rect = r;
  dirty = false;
}

void Button::draw(Canvas& c) {
  if (!flat) {
    // The mouse resting on a button lights it and its edge; a press lights it further.
    const bool lit = enabled && hovered && !pressed;
    const Color fill = !enabled  ? theme::BUTTON_DISABLED
                       : pressed ? theme::BUTTON_PRESSED
                       : lit     ? theme::BUTTON_HOVER
                                 : theme::BUTTON;
    c.fill_rect(rect.x, rect.y, rect.w, rect.h, fill);
    if (enabled) {
      c.fill_rect(rect.x, rect.y + rect.h - 3, rect.w, 3,
                  lit ? theme::BUTTON_EDGE_HOVER : theme::BUTTON_EDGE);
    }
  } else if (pressed) {
    c.fill_rect(rect.x, rect.y, rect.w, rect.h, theme::BUTTON_PRESSED, 0.5f);
  }
  const float opacity = enabled ? 1.0f : 0.45f;
  const double content_w = text_w_ + icon_w_ + (icon_w_ > 0 && text_w_ > 0 ? ICON_GAP : 0);
  double x = rect.x + (rect.w - content_w) / 2.0;
  if (icon_w_ > 0) {
    c.draw_image(icon_, x, rect.y + (rect.h - icon_h_) / 2.0, icon_w_, icon_h_, opacity);
    x += icon_w_ + (text_w_ > 0 ? ICON_GAP : 0);
  }
  if (!shown_.empty()) {
    c.draw_text(x, rect.y + (rect.h - text_h_) / 2.0, shown_, font_size_, theme::TEXT, opacity);
  }
}

bool Button::on_pointer(const InputEvent& ev) {
  if (is_pointer_press(ev)) {
    if (enabled) {
      pressed = true;
      mark_dirty();
    }
    return true;
  }
  if (is_pointer_release(ev)) {
    const bool fire = pressed && enabled && rect.contains(ev.x, ev.y);
    if (pressed) {
      // Cleared before activate runs, so a handler that looks at the button finds the press
      // already over.
      pressed = false;
      mark_dirty();
    }
    if (fire) activate();
    return true;
  }
  return true;
}

void Button::activate() {
  if (enabled && on_pressed) on_pressed();
}
