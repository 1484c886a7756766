#include "ui/widgets/text_edit.hpp"

#include <algorithm>

#include "ui/widgets/text_layout.hpp"
#include "ui/widgets/utf8.hpp"

namespace {
constexpr double PAD = 12;
}

void TextEdit::set_text(const std::string& text) {
  text_ = utf8_sanitize(text);
  composition_.clear();
  scroll_ = 0;
  mark_dirty();
}

void TextEdit::set_placeholder(const std::string& text) {
  if (text == placeholder_) return;
  placeholder_ = text;
  mark_dirty();
}

void TextEdit::insert_text(const std::string& text) {
  text_ += utf8_sanitize(text);
  mark_dirty();
}

void TextEdit::backspace() {
  if (text_.empty()) return;
  std::size_t i = 0, last = 0;
  while (i < text_.size()) {
    last = i;
    i += utf8_char_len(text_, i);
  }
  text_.erase(last);
  mark_dirty();
}

Size TextEdit::measure(TextMetrics& m, double avail_w) {
  (void)avail_w;
  return {std::max(min_size.w, 200.0), std::max(min_size.h, m.line_height(font_size) * 3 + 2 * PAD)};
}

void TextEdit::arrange(TextMetrics& m, const Rect& r) {
  rect = r;
  dirty = false;
  line_h_ = m.line_height(font_size);
  const std::string shown = text_ + composition_;
  lines_ = wrap_text(m, shown.empty() ? placeholder_ : shown, font_size, r.w - 2 * PAD, "en");
  // Keep the end of a long text in view, where typing happens.
  const double content_h = line_h_ * static_cast<double>(lines_.size());
  scroll_ = std::max(0.0, content_h - (r.h - 2 * PAD));
}

void TextEdit::draw(Canvas& c) {
  c.fill_rect(rect.x, rect.y, rect.w, rect.h, theme::FIELD);
  const Color edge = focused ? theme::FIELD_FOCUS_EDGE : theme::FIELD_EDGE;
  c.fill_rect(rect.x, rect.y + rect.h - 2, rect.w, 2, edge);
  c.push_clip({rect.x + PAD / 2, rect.y + PAD / 2, rect.w - PAD, rect.h - PAD});
  const bool placeholder = text_.empty() && composition_.empty();
  double y = rect.y + PAD - scroll_;
  for (const std::string& line : lines_) {
    if (y + line_h_ >= rect.y && y <= rect.y + rect.h && !line.empty()) {
      c.draw_text(rect.x + PAD, y, line, font_size, placeholder ? theme::TEXT_DIM : theme::TEXT,
                  placeholder ? 0.8f : 1.0f);
    }
    y += line_h_;
  }
  c.pop_clip();
}

bool TextEdit::on_pointer(const InputEvent& ev) {
  (void)ev;
  return true;
}

bool TextEdit::on_key(const InputEvent& ev) {
  switch (ev.type) {
    case InputType::TEXT_INPUT:
      composition_.clear();
      insert_text(ev.text);
      return true;
    case InputType::TEXT_EDITING:
      composition_ = utf8_sanitize(ev.text);
      mark_dirty();
      return true;
    case InputType::KEY_PRESS:
      break;
    default:
      return false;
  }
  switch (ev.key) {
    case Key::BACKSPACE:
      if (composition_.empty()) backspace();
      return true;
    case Key::ENTER:
    case Key::KP_ENTER:
      insert_text("\n");
      return true;
    case Key::CHARACTER:
      if (ev.ctrl && (ev.text == "v" || ev.text == "V") && paste_source) insert_text(paste_source());
      return true;
    case Key::UP:
    case Key::DOWN:
    case Key::LEFT:
    case Key::RIGHT:
      return true;
    default:
      return false;
  }
}
