// Small UTF-8 helpers: counting, cutting and walking code points (invalid bytes count as one).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Length in bytes of the code point starting at s[i] (1 for an invalid or truncated sequence).
std::size_t utf8_char_len(std::string_view s, std::size_t i);
// Number of code points.
std::size_t utf8_length(std::string_view s);
// Byte offset of code point number `n` (the size when n is past the end).
std::size_t utf8_offset(std::string_view s, std::size_t n);
// The first `n` code points.
std::string utf8_prefix(std::string_view s, std::size_t n);
// Decodes the code point at s[i]; U+FFFD for invalid bytes.
char32_t utf8_decode(std::string_view s, std::size_t i);
// Replaces invalid sequences by U+FFFD, so the text can be drawn and stored safely.
std::string utf8_sanitize(std::string_view s);
// Removes white space and control characters from both ends.
std::string trim_text(std::string_view s);
// The same part of `s`, without a copy.
std::string_view trim_view(std::string_view s);

// Whether the code point joins the character before it on screen: a combining mark of any script,
// the zero-width joiner or non-joiner, a variation selector, an emoji skin-tone modifier, a tag
// character (cluster_table.cpp, made from the Unicode database).
bool joins_previous_character(char32_t cp);
// The end of the character as the player sees it (a grapheme cluster) that starts at s[i]: a code
// point with every code point that joins it, an emoji sequence joined by zero-width joiners, a
// pair of regional indicators (a flag), or CR LF. `kept_end` receives the end of its first
// `max_code_points` code points. Control characters and line breaks stand alone.
std::size_t utf8_cluster_end(std::string_view s, std::size_t i, std::size_t max_code_points,
                             std::size_t& kept_end);
