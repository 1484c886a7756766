/*
 * Edits one line of UTF-8 text and paints it with its caret, selection and composition. Events
 * change the text, cursor and composition and mark the widget dirty; arrange then derives the
 * drawn strings, the caret position and the widths that draw uses. The cursor counts characters,
 * so it goes through utf8_offset before the text is cut at it. A selection covers the whole text
 * or nothing.
 */
#include "ui/widgets/line_edit.hpp"

#include <algorithm>
#include <limits>

#include "core/utf8.hpp"
#include "ui/widgets/text_layout.hpp"

namespace {
constexpr double PAD = 14;
// The caret's width, and the gap that keeps the placeholder clear of the caret before it.
constexpr double CARET_W = 2;
constexpr double PLACEHOLDER_GAP = 6;
// Typed or pasted text becomes one line: line breaks and other control characters are dropped,
// invalid bytes become U+FFFD. Reading stops after `max_chars` characters kept, so a huge paste
// into a short field costs no more than the part that is kept.
std::string one_line(std::string_view s,
                     std::size_t max_chars = std::numeric_limits<std::size_t>::max()) {
  std::string out;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < s.size() && kept < max_chars;) {
    const std::size_t n = utf8_char_len(s, i);
    const char32_t c = utf8_decode(s, i);
    if (c >= 0x20 && c != 0x7F) {
      // A real U+FFFD in the input takes this path too and comes out unchanged.
      if (c == U'\uFFFD') {
        out += "\xEF\xBF\xBD";
      } else {
        out.append(s.substr(i, n));
      }
      ++kept;
    }
    i += n;
  }
  return out;
}
}  // namespace

void LineEdit::set_text(const std::string& text) {
  // For one_line a limit of 0 means to keep nothing, but here it means no limit, so the two cases
  // are split.
  text_ = max_length_ > 0 ? one_line(text, max_length_) : one_line(text);
  cursor_ = utf8_length(text_);
  selected_all_ = false;
  composition_.clear();
  mark_dirty();
}

void LineEdit::set_placeholder(const std::string& text) {
  if (text == placeholder_) return;
  placeholder_ = text;
  shown_line(placeholder_, shown_placeholder_);
  mark_dirty();
}

void LineEdit::set_max_length(std::size_t chars) {
  max_length_ = chars;
  // Cutting through set_text also moves the cursor to the end and drops the selection and
  // composition. Handing it text_ itself works because one_line builds a new string before the
  // assignment.
  if (max_length_ > 0 && utf8_length(text_) > max_length_) set_text(text_);
}

void LineEdit::select_all() {
  selected_all_ = true;
  cursor_ = utf8_length(text_);
  mark_dirty();
}

void LineEdit::insert_text(const std::string& raw) {
  // The selection goes first, so its characters no longer count against the maximum length.
  if (selected_all_) {
    text_.clear();
    cursor_ = 0;
    selected_all_ = false;
  }
  std::string add;
  if (max_length_ > 0) {
    const std::size_t have = utf8_length(text_);
    // The subtraction is unsigned, so a full field is tested first: a limit of 10 with 8
    // characters leaves room for 2, with 10 for none.
    add = one_line(raw, have >= max_length_ ? 0 : max_length_ - have);
  } else {
    add = one_line(raw);
  }
  const std::size_t at = utf8_offset(text_, cursor_);
  text_.insert(at, add);
  // Advances by what was kept, not by what was passed in, so the cursor stands right after the
  // insertion.
  cursor_ += utf8_length(add);
  mark_dirty();
}

void LineEdit::backspace() {
  if (selected_all_) {
    text_.clear();
    cursor_ = 0;
    selected_all_ = false;
  } else if (cursor_ > 0) {
    // A character may take several bytes: in "aé" with the cursor at 2, the offsets are 1 and 3,
    // and two bytes go.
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
  // The composition stands at the cursor, between the two halves of the text.
  const std::size_t at = utf8_offset(text_, cursor_);
  const std::string_view before = std::string_view(text_).substr(0, at);
  if (composition_.empty()) {
    shown_line(text_, shown_);
    shown_line(before, shown_before_);
  } else {
    // The caret stands after the composition.
    composed_.assign(before);
    composed_ += composition_;
    shown_line(composed_, shown_before_);
    // With "abcd", the cursor at 2 and "X" being composed, the part before the caret is "abX" and
    // the whole line "abXcd".
    composed_.append(text_, at);
    shown_line(composed_, shown_);
  }
  caret_x_ = m.text_width(shown_before_, font_size);
  text_w_ = m.text_width(shown_, font_size);
}

void LineEdit::draw(Canvas& c) {
  c.fill_rect(rect.x, rect.y, rect.w, rect.h, theme::FIELD);
  const Color edge = focused ? theme::FIELD_FOCUS_EDGE : theme::FIELD_EDGE;
  c.fill_rect(rect.x, rect.y + rect.h - 2, rect.w, 2, edge);
  // Keeps a long line from painting outside the field; the pop_clip at the end pairs with it.
  c.push_clip({rect.x + 4, rect.y, rect.w - 8, rect.h});
  const double ty = rect.y + (rect.h - line_h_) / 2.0;
  const double tx = rect.x + PAD;
  if (text_.empty() && composition_.empty()) {
    c.draw_text(tx + CARET_W + PLACEHOLDER_GAP, ty, shown_placeholder_, font_size, theme::TEXT_DIM,
                0.8f);
  } else {
    if (has_selection()) c.fill_rect(tx - 2, ty, text_w_ + 4, line_h_, theme::SELECTION);
    c.draw_text(tx, ty, shown_, font_size, theme::TEXT, 1.0f);
    if (!composition_.empty())
      c.fill_rect(tx + caret_x_ - 1, ty + line_h_ - 3, 1, 2, theme::TEXT_DIM);
  }
  if (focused) c.fill_rect(tx + caret_x_, ty + 2, CARET_W, line_h_ - 4, theme::FIELD_FOCUS_EDGE);
  c.pop_clip();
}

bool LineEdit::on_pointer(const InputEvent& ev) {
  (void)ev;
  return true;
}

bool LineEdit::on_key(const InputEvent& ev) {
  switch (ev.type) {
    case InputType::TEXT_INPUT:
      // The committed text takes the place of the composition, which would otherwise still be
      // drawn beside it.
      composition_.clear();
      insert_text(ev.text);
      return true;
    case InputType::TEXT_EDITING:
      // The maximum length is not applied here, only when the text is committed through
      // insert_text.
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
      // During a composition the key is taken but the text around it stays as it is.
      if (composition_.empty()) backspace();
      return true;
    case Key::LEFT:
      // Select-all put the cursor at the end, so Left from a selection lands before the last
      // character.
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
        // Without a paste source the shortcut does nothing but still counts as handled.
        if (paste_source) insert_text(paste_source());
        return true;
      }
      if (ev.ctrl && (ev.text == "a" || ev.text == "A")) {
        select_all();
        return true;
      }
      return true;  // the character itself arrives as TEXT_INPUT
    default:
      return false;
  }
}
