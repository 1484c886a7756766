/*
 * Walks UTF-8 text by code point, with a strict decoder under every walk. An invalid sequence
 * advances by exactly one byte, so loops always progress, and counts, offsets and cuts agree even
 * on damaged text. Trimming and cluster search build on the same two steps, decoding at an offset
 * and then advancing by its length.
 */
#include "core/utf8.hpp"

namespace {
// Continuation bytes have the form 10xxxxxx.
bool is_cont(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// Decodes one code point; returns its length, or 0 when the sequence is invalid.
std::size_t decode(std::string_view s, std::size_t i, char32_t& out) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  std::size_t len;
  char32_t cp;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    // A stray continuation byte, or a lead byte of 0xF8 and above. On each failure `out` is left
    // unset, so callers must check the length first.
    return 0;
  }
  if (i + len > s.size()) return 0;
  // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if (!is_cont(b)) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are invalid.
  static constexpr char32_t MIN_FOR_LEN[5] = {0, 0, 0x80, 0x800, 0x10000};
  // C0 80, for example, decodes to 0, which is below the two-byte minimum 0x80.
  if (cp < MIN_FOR_LEN[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  out = cp;
  return len;
}
}  // namespace

std::size_t utf8_char_len(std::string_view s, std::size_t i) {
  if (i >= s.size()) return 0;
  char32_t cp;
  const std::size_t n = decode(s, i, cp);
  // Length 1 for an invalid sequence keeps callers moving; 0 is returned only at or past the end.
  return n == 0 ? 1 : n;
}

char32_t utf8_decode(std::string_view s, std::size_t i) {
  if (i >= s.size()) return 0;
  char32_t cp;
  return decode(s, i, cp) == 0 ? U'\uFFFD' : cp;
}

std::size_t utf8_length(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); i += utf8_char_len(s, i)) ++n;
  return n;
}

std::size_t utf8_offset(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  while (n > 0 && i < s.size()) {
    i += utf8_char_len(s, i);
    --n;
  }
  return i;
}

std::string utf8_prefix(std::string_view s, std::size_t n) {
  return std::string(s.substr(0, utf8_offset(s, n)));
}

std::string utf8_sanitize(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp;
    const std::size_t n = decode(s, i, cp);
    if (n == 0) {
      // U+FFFD takes three bytes, so the result can outgrow the reserved size. A truncated E2 82
      // becomes two of them, one per byte.
      out += "\xEF\xBF\xBD";
      i += 1;
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return out;
}

namespace {
bool is_space_or_control(char32_t c) {
  return c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}
}  // namespace

std::string trim_text(std::string_view s) {
  return std::string(trim_view(s));
}

// The result points into the storage behind `s` and is valid only as long as that is. Text of
// nothing but spaces gives an empty view. Invalid bytes decode to U+FFFD, which is not a space, so
// they are kept.
std::string_view trim_view(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size()) {
    const std::size_t n = utf8_char_len(s, begin);
    if (!is_space_or_control(utf8_decode(s, begin))) break;
    begin += n;
  }
  std::size_t end = begin;  // one past the last kept code point
  for (std::size_t i = begin; i < s.size();) {
    const std::size_t n = utf8_char_len(s, i);
    // `end` moves only past kept characters, so inner spaces survive: " a b " gives begin 1 and
    // end 4.
    if (!is_space_or_control(utf8_decode(s, i))) end = i + n;
    i += n;
  }
  return s.substr(begin, end - begin);
}

namespace {
bool stands_alone(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}
bool is_regional_indicator(char32_t c) {
  return c >= 0x1F1E6 && c <= 0x1F1FF;
}
// Emoji and pictographs, which a zero-width joiner before them joins into one picture.
bool is_pictograph(char32_t c) {
  return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2300 && c <= 0x23FF) ||
         (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2B00 && c <= 0x2BFF);
}
}  // namespace

// The return value covers the whole cluster while `kept_end` stops at the limit. For a one-byte
// letter with three two-byte combining marks and a limit of 2, the end is 7 and `kept_end` is 3. A
// limit of 0 leaves `kept_end` at `i`.
std::size_t utf8_cluster_end(std::string_view s, std::size_t i, std::size_t max_code_points,
                             std::size_t& kept_end) {
  kept_end = i;
  if (i >= s.size()) return i;
  const char32_t first = utf8_decode(s, i);
  std::size_t end = i + utf8_char_len(s, i);
  if (max_code_points > 0) kept_end = end;
  // CR LF is handled before stands_alone, which would otherwise split the pair after the CR.
  if (first == '\r' && end < s.size() && s[end] == '\n') {
    ++end;
    if (max_code_points > 1) kept_end = end;
    return end;
  }
  if (stands_alone(first)) return end;
  std::size_t count = 1;
  char32_t prev = first;
  while (end < s.size()) {
    const char32_t c = utf8_decode(s, end);
    if (stands_alone(c)) break;
    // Regional indicators pair only while `count` is 1, so four in a row form two clusters of two.
    // A pictograph joins only directly after U+200D.
    const bool joins = joins_previous_character(c) || (prev == 0x200D && is_pictograph(c)) ||
                       (count == 1 && is_regional_indicator(first) && is_regional_indicator(c));
    if (!joins) break;
    end += utf8_char_len(s, end);
    if (++count <= max_code_points) kept_end = end;
    prev = c;
  }
  return end;
}
