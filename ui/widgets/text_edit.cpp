/*
 * Holds a text that is edited only at its end: typing, pasting and Backspace all work there, and
 * there is no caret to move. text_ stays valid UTF-8 because set_text and insert_text replace
 * invalid bytes before storing, and backspace relies on it. An input method's unfinished
 * composition is kept apart in composition_, and arrange joins it to the text for display only.
 * Edits mark the widget dirty; arrange then rebuilds the lines and the scroll position that draw
 * uses.
 */
#include "ui/widgets/text_edit.hpp"

#include <algorithm>

#include "core/utf8.hpp"
#include "ui/widgets/text_layout.hpp"

namespace {
constexpr double PAD = 12;

bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n = utf8_char_len(s, i);
    // In UTF-8 a byte of 0x80 or above never stands alone, so a length of 1 here means an invalid
    // byte.
    if (n == 1 && static_cast<unsigned char>(s[i]) >= 0x80) return false;
    i += n;
  }
  return true;
}
}  // namespace

bool TextEdit::set_text(std::string text) {
  // Invalid bytes become U+FFFD (three bytes each), so the limit is checked again once they have.
  if (!within_limit(text.size())) return false;
  if (!valid_utf8(text)) {
    text = utf8_sanitize(text);
    if (!within_limit(text.size())) return false;
  }
  text_ = std::move(text);
  composition_.clear();
  scroll_ = 0;
  mark_dirty();
  return true;
}

void TextEdit::set_placeholder(const std::string& text) {
  if (text == placeholder_) return;
  placeholder_ = text;
  mark_dirty();
}

bool TextEdit::insert_text(std::string_view text) {
  if (!within_limit(text_.size() + text.size())) return false;
  if (valid_utf8(text)) {
    text_.append(text);
  } else {
    const std::string clean = utf8_sanitize(text);
    // With a limit of 10, 6 bytes stored and 4 new ones of which one is invalid, the first check
    // passes at 10 and this one refuses at 12.
    if (!within_limit(text_.size() + clean.size())) return false;
    text_ += clean;
  }
  mark_dirty();
  return true;
}

void TextEdit::backspace() {
  if (text_.empty()) return;
  // The text is valid UTF-8 (invalid bytes were replaced on their way in): its last code point
  // starts at the last byte that is not a continuation byte.
  std::size_t last = text_.size() - 1;
  while (last > 0 && is_continuation(text_[last])) --last;
  // Takes one code point, not a whole visible character: an "e" with a combining accent loses the
  // accent first.
  text_.erase(last);
  mark_dirty();
}

Size TextEdit::measure(TextMetrics& m, double avail_w) {
  (void)avail_w;
  return {std::max(min_size.w, 200.0),
          std::max(min_size.h, m.line_height(font_size) * 3 + 2 * PAD)};
}

void TextEdit::arrange(TextMetrics& m, const Rect& r) {
  rect = r;
  dirty = false;
  line_h_ = m.line_height(font_size);
  std::string_view shown = text_;
  if (!composition_.empty()) {
    // Only the end of the text can be shown before the composition.
    std::size_t from = text_.size() > MAX_SCANNED_BYTES ? text_.size() - MAX_SCANNED_BYTES : 0;
    while (from < text_.size() && is_continuation(text_[from])) ++from;
    // Kept in a member because `shown` is only a view of it and is still read after this block.
    composed_.assign(text_, from);
    composed_ += composition_;
    shown = composed_;
  }
  if (shown.empty()) {
    lay_out_text(m, placeholder_, font_size, r.w - 2 * PAD, "en", lines_);
  } else {
    lay_out_text(m, shown, font_size, r.w - 2 * PAD, "en", lines_, ShownPart::END);
  }
  // Keep the end of a long text in view, where typing happens.
  const double content_h = line_h_ * static_cast<double>(lines_.size());
  scroll_ = std::max(0.0, content_h - (r.h - 2 * PAD));
}

void TextEdit::draw(Canvas& c) {
  c.fill_rect(rect.x, rect.y, rect.w, rect.h, theme::FIELD);
  const Color edge = focused ? theme::FIELD_FOCUS_EDGE : theme::FIELD_EDGE;
  c.fill_rect(rect.x, rect.y + rect.h - 2, rect.w, 2, edge);
  c.push_clip({rect.x + PAD / 2, rect.y + PAD / 2, rect.w - PAD, rect.h - PAD});
  // The same condition under which arrange laid out the placeholder, so the dim colour goes with
  // the right lines.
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
      if (!insert_text(ev.text) && on_refused) on_refused();
      // A refused insert marks nothing, yet the composition has gone from the screen.
      mark_dirty();
      return true;
    case InputType::TEXT_EDITING:
      // Not counted against the limit: only the final text is, when it arrives as TEXT_INPUT.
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
      // During a composition the key must not delete stored text that lies before it.
      if (composition_.empty()) backspace();
      return true;
    case Key::ENTER:
    case Key::KP_ENTER:
      if (!insert_text("\n") && on_refused) on_refused();
      return true;
    case Key::CHARACTER:
      if (ev.ctrl && (ev.text == "v" || ev.text == "V") && paste_source) {
        if (!insert_text(paste_source()) && on_refused) on_refused();
      }
      // Plain characters are taken here without being added, as their text comes in through
      // TEXT_INPUT.
      return true;
    case Key::LEFT:
    case Key::RIGHT:
      return true;  // Up and Down leave the field for the focus to move
    default:
      return false;
  }
}
