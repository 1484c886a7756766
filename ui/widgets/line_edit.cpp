#include "ui/widgets/line_edit.hpp"

#include <algorithm>

#include "ui/widgets/utf8.hpp"

namespace {
constexpr double PAD = 14;
// Typed or pasted text becomes one line: line breaks and other control characters are dropped.
std::string one_line(const std::string& s) {
  std::string out;
  for (char ch : utf8_sanitize(s)) {
    if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) continue;
    out += ch;
  }
  return out;
}
}  // namespace

void LineEdit::set_text(const std::string& text) {
  std::string t = one_line(text);
  if (max_length_ > 0) t = utf8_prefix(t, max_length_);
  text_ = t;
  cursor_ = utf8_length(text_);
  selected_all_ = false;
  composition_.clear();
  mark_dirty();
}

void LineEdit::set_placeholder(const std::string& text) {
  if (text == placeholder_) return;
  placeholder_ = text;
  mark_dirty();
}

void LineEdit::set_max_length(std::size_t chars) {
  max_length_ = chars;
  if (max_length_ > 0 && utf8_length(text_) > max_length_) set_text(text_);
}

void LineEdit::select_all() {
  selected_all_ = true;
  cursor_ = utf8_length(text_);
  mark_dirty();
}

void LineEdit::insert_text(const std::string& raw) {
  if (selected_all_) {
    text_.clear();
    cursor_ = 0;
    selected_all_ = false;
  }
  std::string add = one_line(raw);
  if (max_length_ > 0) {
    const std::size_t have = utf8_length(text_);
    const std::size_t room = have >= max_length_ ? 0 : max_length_ - have;
    add = utf8_prefix(add, room);
  }
  const std::size_t at = utf8_offset(text_, cursor_);
  text_.insert(at, add);
  cursor_ += utf8_length(add);
  mark_dirty();
}

void LineEdit::backspace() {
  if (selected_all_) {
    text_.clear();
    cursor_ = 0;
    selected_all_ = false;
  } else if (cursor_ > 0) {
    const std::size_t from = utf8_offset(text_, cursor_ - 1);
    const std::size_t to = utf8_offset(text_, cursor_);
    text_.erase(from, to - from);
    --cursor_;
  }
  mark_dirty();
}

Size LineEdit::measure(TextMetrics& m, double avail_w) {
  (void)avail_w;
  return {std::max(min_size.w, 200.0), std::max(min_size.h, m.line_height(font_size) + 2 * 10)};
}

void LineEdit::arrange(TextMetrics& m, const Rect& r) {
  rect = r;
  dirty = false;
  line_h_ = m.line_height(font_size);
  const std::string before = text_.substr(0, utf8_offset(text_, cursor_));
  caret_x_ = m.text_width(before, font_size) + m.text_width(composition_, font_size);
  text_w_ = m.text_width(text_, font_size);
}

void LineEdit::draw(Canvas& c) {
  c.fill_rect(rect.x, rect.y, rect.w, rect.h, theme::FIELD);
  const Color edge = focused ? theme::FIELD_FOCUS_EDGE : theme::FIELD_EDGE;
  c.fill_rect(rect.x, rect.y + rect.h - 2, rect.w, 2, edge);
  c.push_clip({rect.x + 4, rect.y, rect.w - 8, rect.h});
  const double ty = rect.y + (rect.h - line_h_) / 2.0;
  const double tx = rect.x + PAD;
  if (text_.empty() && composition_.empty()) {
    c.draw_text(tx, ty, placeholder_, font_size, theme::TEXT_DIM, 0.8f);
  } else {
    if (has_selection()) c.fill_rect(tx - 2, ty, text_w_ + 4, line_h_, theme::SELECTION);
    const std::size_t at = utf8_offset(text_, cursor_);
    if (composition_.empty()) {
      c.draw_text(tx, ty, text_, font_size, theme::TEXT, 1.0f);
    } else {
      // The composition stands at the cursor, underlined, between the two halves of the text.
      const std::string shown = text_.substr(0, at) + composition_ + text_.substr(at);
      c.draw_text(tx, ty, shown, font_size, theme::TEXT, 1.0f);
      c.fill_rect(tx + caret_x_ - 1, ty + line_h_ - 3, 1, 2, theme::TEXT_DIM);
    }
  }
  if (focused) c.fill_rect(tx + caret_x_, ty + 2, 2, line_h_ - 4, theme::FIELD_FOCUS_EDGE);
  c.pop_clip();
}

bool LineEdit::on_pointer(const InputEvent& ev) {
  (void)ev;
  return true;
}

bool LineEdit::on_key(const InputEvent& ev) {
  switch (ev.type) {
    case InputType::TEXT_INPUT:
      composition_.clear();
      insert_text(ev.text);
      return true;
    case InputType::TEXT_EDITING:
      composition_ = one_line(ev.text);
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
    case Key::LEFT:
      if (cursor_ > 0) --cursor_;
      selected_all_ = false;
      mark_dirty();
      return true;
    case Key::RIGHT:
      if (cursor_ < utf8_length(text_)) ++cursor_;
      selected_all_ = false;
      mark_dirty();
      return true;
    case Key::ENTER:
    case Key::KP_ENTER:
      if (on_submit) on_submit();
      return true;
    case Key::CHARACTER:
      if (ev.ctrl && (ev.text == "v" || ev.text == "V")) {
        if (paste_source) insert_text(paste_source());
        return true;
      }
      if (ev.ctrl && (ev.text == "a" || ev.text == "A")) {
        select_all();
        return true;
      }
      return true;  // the character itself arrives as TEXT_INPUT
    case Key::UP:
    case Key::DOWN:
      return true;  // the field keeps the arrows: they must not steer a snake behind it
    default:
      return false;
  }
}
