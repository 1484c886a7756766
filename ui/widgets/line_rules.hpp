// The typesetting rules the line breaker adds to the Unicode line breaking algorithm (UAX #14):
// where Japanese and Chinese forbid a line to start or to end, and what opens a list item.
//
// UAX #14 already keeps most closing punctuation off the start of a line, but it lets a line
// start with the long-vowel mark and the small kana ("ゴーストモ" / "ード"), and the line breaker
// knows the quotation marks as closing or opening only in some languages. These rules hold in
// every language: the characters they name are the Japanese and Chinese ones and their ASCII and
// full-width forms, whose place at a line's edge is wrong in any text (a Japanese track name in an
// English screen included).
#pragma once

#include <cstddef>
#include <string_view>

// Closing brackets and punctuation (Japanese, Chinese, their ASCII and full-width forms).
bool is_closing_mark(char32_t c);
// No line starts with a closing mark, nor with a letter that leans on the one before it: the
// long-vowel mark, the small kana, the iteration marks.
bool never_starts_line(char32_t c);
// Opening brackets and quotation marks: no line ends with one.
bool never_ends_line(char32_t c);

// The bytes of the list mark that opens `paragraph` with the spaces after it ("– ", "• ", "・"),
// or 0 when the paragraph is no list item. Dots may stand right before the text (as "・" does in
// Japanese); a dash or an asterisk needs a space after it, so that "-5" or "*new*" is no item.
std::size_t list_mark_bytes(std::string_view paragraph);
