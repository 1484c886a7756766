/*
 * Sorts code points into classes by table lookup, and measures the list mark that opens a
 * paragraph. The line breaker asks never_ends_line about the character before a possible break and
 * never_starts_line about the one after it, and withdraws the break when either holds.
 * list_mark_bytes works on UTF-8 bytes instead: the width of the prefix it returns becomes the
 * hanging indent of the paragraph's later lines.
 */
#include "ui/widgets/line_rules.hpp"

#include <algorithm>
#include <iterator>

#include "core/utf8.hpp"

namespace {

// Sorted, for a binary search.
constexpr char32_t CLOSING_MARKS[] = {
    U'!',   U')',   U',',   U'.',   U':',   U';',   U'?',   U']',   U'}',
    0x2019,                                                                  // ’
    0x201D,                                                                  // ”
    0x203C, 0x2047, 0x2048, 0x2049,                                          // ‼ ⁇ ⁈ ⁉
    0x3001, 0x3002,                                                          // 、。
    0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B,  // 〉》」』】〕〗〙〛
    0x301F,                                                                  // 〟
    0x30FB,                                                                  // ・
    0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D,
    0xFF60,                          // ！）,．：；？］｝｠
    0xFF61, 0xFF63, 0xFF64, 0xFF65,  // half-width ｡｣､･
};

// Letters that lean on the one before them.
constexpr char32_t LEANING_KANA[] = {
    0x3005,  // 々
    0x303B,  // 〻
    0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095,
    0x3096,          // ぁぃぅぇぉっゃゅょゎゕゖ
    0x309D, 0x309E,  // ゝゞ
    0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5,
    0x30F6,          // ァィゥェォッャュョヮヵヶ
    0x30FC,          // ー
    0x30FD, 0x30FE,  // ヽヾ
};

// Sorted as well. The straight quotes ' and " are in neither this table nor CLOSING_MARKS, since
// the same character both opens and closes.
constexpr char32_t NO_LINE_END[] = {
    U'(',   U'[',   U'{',
    0x2018,                                                                  // ‘
    0x201C,                                                                  // “
    0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0x301A,  // 〈《「『【〔〖〘〚
    0x301D,                                                                  // 〝
    0xFF08, 0xFF3B, 0xFF5B, 0xFF5F,                                          // （［｛｟
    0xFF62,                                                                  // half-width ｢
};

// std::binary_search misses entries in an unsorted table, so a character added out of order stops
// the build here.
static_assert(std::is_sorted(std::begin(CLOSING_MARKS), std::end(CLOSING_MARKS)));
static_assert(std::is_sorted(std::begin(LEANING_KANA), std::end(LEANING_KANA)));
static_assert(std::is_sorted(std::begin(NO_LINE_END), std::end(NO_LINE_END)));

bool listed(const char32_t* first, const char32_t* last, char32_t c) {
  return std::binary_search(first, last, c);
}

// "・" (0x30FB) is a closing mark too. The two do not clash: it may not start a wrapped line, but
// it may open a paragraph, because forced breaks are not withdrawn.
bool is_dot_mark(char32_t c) {
  return c == 0x2022 || c == 0x30FB || c == 0x00B7 || c == 0x2027 || c == 0x25E6 || c == 0x25AA ||
         c == 0x25CF || c == 0x2023;  // • ・ · ‧ ◦ ▪ ● ‣
}

bool is_dash_mark(char32_t c) {
  return c == 0x2013 || c == 0x2014 || c == U'-' || c == U'*';  // – — - *
}

// Line breaks are left out, so that the loop in list_mark_bytes stops at one and the check after
// it sees a mark without text.
bool is_space(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}

}  // namespace

bool is_closing_mark(char32_t c) {
  return listed(std::begin(CLOSING_MARKS), std::end(CLOSING_MARKS), c);
}

bool never_starts_line(char32_t c) {
  return is_closing_mark(c) || listed(std::begin(LEANING_KANA), std::end(LEANING_KANA), c) ||
         (c >= 0x31F0 && c <= 0x31FF) ||  // small katakana for Ainu
         (c >= 0xFF67 && c <= 0xFF70);    // half-width small kana and long-vowel mark
}

bool never_ends_line(char32_t c) {
  return listed(std::begin(NO_LINE_END), std::end(NO_LINE_END), c);
}

std::size_t list_mark_bytes(std::string_view paragraph) {
  if (paragraph.empty()) return 0;
  const char32_t mark = utf8_decode(paragraph, 0);
  if (!is_dot_mark(mark) && !is_dash_mark(mark)) return 0;
  std::size_t i = utf8_char_len(paragraph, 0);
  const std::size_t after_mark = i;
  while (i < paragraph.size() && is_space(utf8_decode(paragraph, i))) {
    i += utf8_char_len(paragraph, i);
  }
  // No space was skipped: "-5" leaves i at 1 and is no item, while "- 5" moves it to 2.
  if (is_dash_mark(mark) && i == after_mark) return 0;
  // A mark with nothing after it is no item.
  if (i == paragraph.size() || paragraph[i] == '\n' || paragraph[i] == '\r') return 0;
  // Counted in bytes, not characters: "– a" gives 4, three for the dash and one for the space.
  return i;
}
