#include "ui/widgets/text_layout.hpp"

#include <linebreak.h>

#include <mutex>

#include "ui/widgets/utf8.hpp"

namespace {

std::string_view trim_trailing_spaces(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

void push_line(std::vector<std::string>& lines, std::string_view line) {
  lines.emplace_back(trim_trailing_spaces(line));
}

}  // namespace

std::vector<std::string> wrap_text(TextMetrics& metrics, std::string_view text, int font_size,
                                   double max_width, const std::string& lang) {
  static std::once_flag once;
  std::call_once(once, [] { init_linebreak(); });

  std::vector<std::string> lines;
  if (text.empty()) return lines;
  std::vector<char> brks(text.size());
  set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), lang.c_str(),
                      brks.data());

  auto fits = [&](std::string_view candidate) {
    return max_width <= 0 ||
           metrics.text_width(trim_trailing_spaces(candidate), font_size) <= max_width + 0.01;
  };

  std::size_t line_start = 0;  // byte offset where the current line begins
  std::size_t line_end = 0;    // end of what the current line holds so far
  std::size_t seg_start = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = utf8_char_len(text, i);
    const std::size_t last = i + len - 1;
    i += len;
    const char brk = brks[last];
    const bool end_of_text = i >= text.size();
    if (brk != LINEBREAK_MUSTBREAK && brk != LINEBREAK_ALLOWBREAK && !end_of_text) continue;

    // [seg_start, i) is one unbreakable segment.
    std::string_view candidate = text.substr(line_start, i - line_start);
    if (line_end > line_start && !fits(candidate)) {
      push_line(lines, text.substr(line_start, line_end - line_start));
      line_start = seg_start;
    }
    // A segment too wide for a line of its own is cut between characters.
    if (!fits(text.substr(line_start, i - line_start))) {
      std::size_t j = line_start;
      while (j < i) {
        const std::size_t n = utf8_char_len(text, j);
        if (j > line_start && !fits(text.substr(line_start, j + n - line_start))) {
          push_line(lines, text.substr(line_start, j - line_start));
          line_start = j;
        }
        j += n;
      }
    }
    line_end = i;
    seg_start = i;
    if (brk == LINEBREAK_MUSTBREAK && !end_of_text) {
      push_line(lines, text.substr(line_start, line_end - line_start));
      line_start = line_end = i;
    }
  }
  if (line_end > line_start || lines.empty()) push_line(lines, text.substr(line_start, line_end - line_start));
  // A text ending in a line break ends with an empty line.
  if (!text.empty() && text.back() == '\n') lines.emplace_back();
  return lines;
}
