/*
 * Works out the key and text events that bring a field from one state to another by simulating the
 * caret and selection as events are queued. Events come in a fixed order: end the old composition,
 * replace the changed middle of the text, settle caret or selection, then start the new
 * composition. Each step relies on the state the previous one left. Positions are counted in code
 * points, and bytes appear only when text is cut.
 */
#include "core/text_field.hpp"

#include <algorithm>

#include "core/utf8.hpp"

namespace {

InputEvent key(Key k) {
  InputEvent ev;
  ev.type = InputType::KEY_PRESS;
  ev.key = k;
  return ev;
}

InputEvent text_event(InputType type, std::string text) {
  InputEvent ev;
  ev.type = type;
  ev.text = std::move(text);
  return ev;
}

void repeat(std::vector<InputEvent>& out, Key k, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out.push_back(key(k));
}

void move_caret(std::vector<InputEvent>& out, std::size_t from, std::size_t to) {
  if (to > from) repeat(out, Key::RIGHT, to - from);
  if (from > to) repeat(out, Key::LEFT, from - to);
}

// The code points two texts share at their start, and then at their end (not overlapping).
void common_ends(std::string_view a, std::string_view b, std::size_t& prefix, std::size_t& suffix) {
  std::size_t i = 0;
  prefix = 0;
  while (i < a.size() && i < b.size()) {
    const std::size_t n = utf8_char_len(a, i);
    if (n != utf8_char_len(b, i) || a.compare(i, n, b.substr(i, n)) != 0) break;
    i += n;
    ++prefix;
  }
  // The suffix is sought only in what the prefix left over, so the two never overlap: for "aa" and
  // "a" the prefix is 1 and the suffix 0, not 1 and 1. This keeps the Backspace count in
  // text_field_edits from going below zero.
  const std::string_view ra = a.substr(i), rb = b.substr(i);
  // From the end, only whole code points of both rests count.
  const std::size_t la = utf8_length(ra), lb = utf8_length(rb);
  suffix = 0;
  while (suffix < la && suffix < lb) {
    const std::size_t oa = utf8_offset(ra, la - suffix - 1), ob = utf8_offset(rb, lb - suffix - 1);
    if (ra.substr(oa, utf8_char_len(ra, oa)) != rb.substr(ob, utf8_char_len(rb, ob))) break;
    ++suffix;
  }
}

}  // namespace

// From "abcd" to "abxd" the prefix is 2 and the suffix 1: the caret goes to 3, one Backspace
// removes "c", and "x" is typed. With `moves_cursor` false the suffix counts as 0, so two
// Backspaces are followed by "xd".
std::vector<InputEvent> text_field_edits(const TextFieldState& from, const TextFieldState& to,
                                         bool moves_cursor) {
  std::vector<InputEvent> out;
  std::string composition = from.composition;
  // While composing, a field takes no Backspace of its own: the composition goes first.
  if (!composition.empty() && (from.text != to.text || composition != to.composition)) {
    out.push_back(text_event(InputType::TEXT_EDITING, ""));
    composition.clear();
  }
  const std::size_t from_len = utf8_length(from.text), to_len = utf8_length(to.text);
  // A cursor past the end is clamped, so the arrow counts below match real positions.
  std::size_t cursor = std::min(from.cursor, from_len);
  bool selected = from.all_selected && from_len > 0;
  if (from.text != to.text) {
    std::size_t prefix = 0, suffix = 0;
    common_ends(from.text, to.text, prefix, suffix);
    if (!moves_cursor) suffix = 0;
    if (selected && moves_cursor) {
      out.push_back(key(Key::RIGHT));  // ends the selection, the caret at the end
      cursor = from_len;
      selected = false;
    }
    // Backspace removes what is before the caret, so the caret must first stand at the end of the
    // changed part.
    if (moves_cursor) move_caret(out, cursor, from_len - suffix);
    repeat(out, Key::BACKSPACE, from_len - suffix - prefix);
    const std::size_t begin = utf8_offset(to.text, prefix);
    const std::size_t end = utf8_offset(to.text, to_len - suffix);
    if (end > begin) {
      out.push_back(text_event(InputType::TEXT_INPUT, to.text.substr(begin, end - begin)));
    }
    // The caret is now just before the kept suffix, whether or not new text was typed.
    cursor = to_len - suffix;
  }
  if (moves_cursor) {
    const std::size_t want = std::min(to.cursor, to_len);
    if (to.all_selected && to_len > 0) {
      if (!selected) {
        InputEvent select_all = key(Key::CHARACTER);
        select_all.ctrl = true;
        select_all.text = "a";
        out.push_back(select_all);
      }
    } else if (selected || cursor != want) {
      if (selected) cursor = from_len;  // an arrow ends the selection from the end
      // The caret is already where it should be, so move_caret would send nothing and the
      // selection would stay; a step left and back ends it.
      if (selected && cursor == want) {
        out.push_back(key(Key::LEFT));
        out.push_back(key(Key::RIGHT));
      } else {
        move_caret(out, cursor, want);
      }
    }
  }
  // Sent last because the composition sits at the caret. It is also sent when an unchanged
  // composition had to be ended above for a text edit.
  if (composition != to.composition) {
    out.push_back(text_event(InputType::TEXT_EDITING, to.composition));
  }
  return out;
}
