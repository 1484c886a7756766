#include "ui/widgets/text_layout.hpp"

#include <linebreak.h>

#include <mutex>

#include "core/utf8.hpp"
#include "ui/widgets/line_rules.hpp"

namespace {

bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A character after which a line must break.
bool is_line_break(std::string_view cluster) {
  if (cluster.empty()) return false;
  const char32_t c = utf8_decode(cluster, 0);
  return c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0x85 || c == 0x2028 ||
         c == 0x2029;
}

std::string_view trim_trailing_spaces(std::string_view s) {
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// Appends the kept code points of every character in [from, to) of `text` to `out`.
void append_kept(std::string_view text, std::size_t from, std::size_t to, std::string& out) {
  for (std::size_t i = from; i < to;) {
    std::size_t kept = i;
    const std::size_t end = utf8_cluster_end(text, i, MAX_CLUSTER_CODE_POINTS, kept);
    out.append(text.substr(i, kept - i));
    i = end;
  }
}

void shown_start(std::string_view text, std::string& out) {
  // The scanned part ends on a code point's first byte, so no character is split.
  std::size_t scan_end = std::min(text.size(), MAX_SCANNED_BYTES);
  while (scan_end > 0 && scan_end < text.size() && is_continuation(text[scan_end])) --scan_end;
  const std::string_view scanned = text.substr(0, scan_end);
  std::size_t i = 0, chars = 0, lines = 1;
  while (i < scanned.size() && chars < MAX_SHOWN_CHARS) {
    std::size_t kept = i;
    const std::size_t end = utf8_cluster_end(scanned, i, MAX_CLUSTER_CODE_POINTS, kept);
    if (is_line_break(scanned.substr(i, end - i)) && ++lines > MAX_SHOWN_LINES) break;
    out.append(scanned.substr(i, kept - i));
    ++chars;
    i = end;
  }
  if (i < text.size()) out.append(ELLIPSIS);
}

void shown_end(std::string_view text, std::string& out) {
  std::size_t scan_begin = text.size() > MAX_SCANNED_BYTES ? text.size() - MAX_SCANNED_BYTES : 0;
  while (scan_begin < text.size() && is_continuation(text[scan_begin])) ++scan_begin;
  const std::string_view scanned = text.substr(scan_begin);
  // Counted first, so that the characters and lines to leave out at the front are known.
  std::size_t chars = 0, breaks = 0;
  for (std::size_t i = 0; i < scanned.size();) {
    std::size_t kept;
    const std::size_t end = utf8_cluster_end(scanned, i, 0, kept);
    if (is_line_break(scanned.substr(i, end - i))) ++breaks;
    ++chars;
    i = end;
  }
  std::size_t skip_chars = chars > MAX_SHOWN_CHARS ? chars - MAX_SHOWN_CHARS : 0;
  std::size_t skip_breaks = breaks + 1 > MAX_SHOWN_LINES ? breaks + 1 - MAX_SHOWN_LINES : 0;
  std::size_t from = 0;
  while (from < scanned.size() && (skip_chars > 0 || skip_breaks > 0)) {
    std::size_t kept;
    const std::size_t end = utf8_cluster_end(scanned, from, 0, kept);
    if (is_line_break(scanned.substr(from, end - from)) && skip_breaks > 0) --skip_breaks;
    if (skip_chars > 0) --skip_chars;
    from = end;
  }
  if (scan_begin > 0 || from > 0) {
    // A cut through a pile of marks leaves marks without their letter: they would pile on the
    // ellipsis instead, so they are left out with what comes before them.
    if (from < scanned.size() && joins_previous_character(utf8_decode(scanned, from))) {
      std::size_t kept;
      from = utf8_cluster_end(scanned, from, 0, kept);
    }
    out.append(ELLIPSIS);
  }
  append_kept(scanned, from, scanned.size(), out);
}

// The last index in [first, last) for which `fits` holds, `fits(first)` being known to hold. The
// search starts at `first` and doubles its steps, so that the texts it measures stay within twice
// the length of the answer, however far `last` lies.
template <class Fits>
std::size_t last_fitting(std::size_t first, std::size_t last, Fits&& fits) {
  std::size_t ok = first, bad = last, step = 1;
  while (ok + step < last) {
    if (!fits(ok + step)) {
      bad = ok + step;
      break;
    }
    ok += step;
    step *= 2;
  }
  while (bad - ok > 1) {
    const std::size_t mid = ok + (bad - ok) / 2;
    (fits(mid) ? ok : bad) = mid;
  }
  return ok;
}

// Whether the characters [from, to) of `text` (starting at `starts`) are a character or two at
// most, leaving out spaces, line breaks and closing punctuation ("10!", "上。").
bool is_runt(std::string_view text, const std::vector<std::size_t>& starts, std::size_t from,
             std::size_t to) {
  std::size_t chars = 0;
  for (std::size_t k = from; k < to && chars <= 2; ++k) {
    const char32_t c = utf8_decode(text, starts[k]);
    if (c != ' ' && c != '\t' &&
        !is_line_break(text.substr(starts[k], starts[k + 1] - starts[k])) && !is_closing_mark(c)) {
      ++chars;
    }
  }
  return chars <= 2;
}

// What laying out keeps between texts, so that laying out again allocates nothing. Its storage
// is reserved at once for the texts of the game's own screens and HUD, so that a longer one than
// any before does not make it grow in the middle of a game.
constexpr std::size_t SCRATCH_RESERVED = 1024;
struct Scratch {
  Scratch() {
    shown.reserve(SCRATCH_RESERVED);
    brks.reserve(SCRATCH_RESERVED);
    starts.reserve(SCRATCH_RESERVED + 1);
    ends.reserve(MAX_LINE_CHARS + 1);
    line_ends.reserve(MAX_BALANCED_LINES + 1);
    trial.reserve(MAX_BALANCED_LINES + 2);
  }
  std::string shown;
  std::vector<char> brks;
  std::vector<std::size_t> starts;     // the byte offset of every character, then the size
  std::vector<std::size_t> ends;       // the characters after which a line may end
  std::vector<std::size_t> line_ends;  // the ends of a paragraph's lines
  std::vector<std::size_t> trial;      // the same at a width tried while balancing
  std::vector<double> indents;         // for the callers that want no indents
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

void set_line(std::vector<std::string>& lines, std::size_t& count, std::string_view line,
              bool ellipsis = false) {
  if (count == lines.size()) lines.emplace_back();
  lines[count].assign(line);
  if (ellipsis) lines[count].append(ELLIPSIS);
  ++count;
}

// Balancing halves the range of widths between half the width and the whole width, down to half
// a pixel: at most a dozen tries, even on the widest window.
constexpr int BALANCE_STEPS = 12;
constexpr double BALANCE_PRECISION = 0.5;

// A hanging indent wider than this part of the width would leave too little for the text.
constexpr double MAX_INDENT_SHARE = 1.0 / 3.0;

// Lays the lines out into the first entries of `lines`, which never shrinks (its later strings
// keep their storage for longer texts), and returns how many they are.
std::size_t lay_out(TextMetrics& metrics, std::string_view text, int font_size, double max_width,
                    const std::string& lang, const TextStyle& style,
                    std::vector<std::string>& lines, std::vector<double>& indents, ShownPart part) {
  static std::once_flag once;
  std::call_once(once, [] { init_linebreak(); });

  Scratch& sc = scratch();
  shown_text(text, sc.shown, part);
  const std::string_view shown = sc.shown;
  std::size_t count = 0;
  indents.clear();
  auto add_line = [&](std::string_view line, double indent = 0, bool ellipsis = false) {
    set_line(lines, count, line, ellipsis);
    indents.push_back(indent);
  };
  if (shown.empty()) return 0;

  sc.starts.clear();
  bool must_break = false;
  for (std::size_t i = 0; i < shown.size();) {
    sc.starts.push_back(i);
    std::size_t kept;
    const std::size_t end = utf8_cluster_end(shown, i, 0, kept);
    must_break = must_break || is_line_break(shown.substr(i, end - i));
    i = end;
  }
  sc.starts.push_back(shown.size());
  const std::size_t n = sc.starts.size() - 1;  // characters
  auto piece = [&](std::size_t from, std::size_t to) {
    return shown.substr(sc.starts[from], sc.starts[to] - sc.starts[from]);
  };

  if (max_width <= 0 && !must_break) {
    // One line, as it stands (every HUD text): no line breaker needed.
    std::string_view line = piece(0, std::min(n, MAX_LINE_CHARS));
    if (n <= MAX_LINE_CHARS) {
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    }
    add_line(line, 0, n > MAX_LINE_CHARS);
    return count;
  }

  sc.brks.resize(shown.size());
  set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(shown.data()), shown.size(), lang.c_str(),
                      sc.brks.data());
  // The break after character k is read at its last byte.
  auto brk_after = [&](std::size_t k) -> char& { return sc.brks[sc.starts[k + 1] - 1]; };
  for (std::size_t k = 0; k + 1 < n; ++k) {
    char& b = brk_after(k);
    if (b == LINEBREAK_ALLOWBREAK && (never_ends_line(utf8_decode(shown, sc.starts[k])) ||
                                      never_starts_line(utf8_decode(shown, sc.starts[k + 1])))) {
      b = LINEBREAK_NOBREAK;
    }
  }
  auto fits = [&](std::size_t from, std::size_t to, double width) {
    return metrics.text_width(trim_trailing_spaces(piece(from, to)), font_size) <= width + 0.01;
  };
  // The ends of the greedy lines of the paragraph [from, to), its first line `width` wide and
  // the later ones `indent` narrower, into `out`: at most `most` lines.
  auto break_lines = [&](std::size_t from, std::size_t to, double width, double indent,
                         std::size_t most, std::vector<std::size_t>& out) {
    out.clear();
    for (std::size_t p = from; p < to && out.size() < most;) {
      const double w = p == from ? width : width - indent;
      // The line ends after MAX_LINE_CHARS characters at the latest; before that, where a break
      // is allowed.
      sc.ends.clear();
      std::size_t limit = p;
      while (limit < to && limit - p < MAX_LINE_CHARS) {
        if (brk_after(limit++) == LINEBREAK_ALLOWBREAK && limit < to) sc.ends.push_back(limit);
      }
      sc.ends.push_back(limit);
      std::size_t end;
      if (fits(p, sc.ends[0], w)) {
        end = sc.ends[last_fitting(0, sc.ends.size(),
                                   [&](std::size_t k) { return fits(p, sc.ends[k], w); })];
      } else if (sc.ends[0] == p + 1 || !fits(p, p + 1, w)) {
        end = p + 1;  // a line holds one character however wide it is
      } else {
        // A word too wide for a line of its own is cut between characters.
        end = last_fitting(p + 1, sc.ends[0], [&](std::size_t k) { return fits(p, k, w); });
      }
      out.push_back(end);
      p = end;
    }
  };

  std::size_t pos = 0;
  while (pos < n) {
    if (max_width <= 0) {
      // The line ends at its first forced break or after MAX_LINE_CHARS characters.
      std::size_t limit = pos;
      bool forced = false;
      while (limit < n && limit - pos < MAX_LINE_CHARS) {
        if (brk_after(limit++) == LINEBREAK_MUSTBREAK) {
          forced = true;
          break;
        }
      }
      const bool capped = !forced && limit < n;
      add_line(trim_trailing_spaces(piece(pos, limit)), 0, capped);
      if (capped) {
        // The rest of a line too long to show is left out, up to its line break.
        while (limit < n && brk_after(limit++) != LINEBREAK_MUSTBREAK) {
        }
      }
      pos = limit;
      continue;
    }
    // The paragraph: up to its forced break, which it holds.
    std::size_t end = pos;
    while (end < n && brk_after(end++) != LINEBREAK_MUSTBREAK) {
    }
    double indent = 0;
    if (style.hanging_lists) {
      const std::size_t mark = list_mark_bytes(piece(pos, end));
      if (mark > 0) indent = metrics.text_width(shown.substr(sc.starts[pos], mark), font_size);
      if (indent > MAX_INDENT_SHARE * max_width) indent = 0;
    }
    break_lines(pos, end, max_width, indent, n, sc.line_ends);
    const std::size_t greedy = sc.line_ends.size();
    if (style.balanced && greedy > 1 && count + greedy <= MAX_BALANCED_LINES) {
      // The narrowest width that keeps as many lines.
      double lo = max_width / 2, hi = max_width;
      for (int step = 0; step < BALANCE_STEPS && hi - lo > BALANCE_PRECISION; ++step) {
        const double mid = (lo + hi) / 2;
        break_lines(pos, end, mid, indent, greedy + 1, sc.trial);
        (sc.trial.size() <= greedy ? hi : lo) = mid;
      }
      if (hi < max_width) break_lines(pos, end, hi, indent, greedy, sc.line_ends);
    }
    if (const std::size_t k = sc.line_ends.size(); k > 1) {
      // Nor does any paragraph end on a line of a character or two: that line takes the last
      // piece of the line before, when both still fit.
      const std::size_t last_from = sc.line_ends[k - 2], last_to = sc.line_ends[k - 1];
      const std::size_t before_from = k > 2 ? sc.line_ends[k - 3] : pos;
      if (is_runt(shown, sc.starts, last_from, last_to)) {
        for (std::size_t c = last_from - 1; c > before_from; --c) {
          if (brk_after(c - 1) != LINEBREAK_ALLOWBREAK) continue;
          if (fits(c, last_to, max_width - indent)) sc.line_ends[k - 2] = c;
          break;
        }
      }
    }
    for (std::size_t from = pos; std::size_t to : sc.line_ends) {
      add_line(trim_trailing_spaces(piece(from, to)), from == pos ? 0 : indent);
      from = to;
    }
    pos = end;
  }
  // A text ending in a line break ends with an empty line.
  if (shown.back() == '\n') add_line({});
  return count;
}

}  // namespace

void shown_text(std::string_view text, std::string& out, ShownPart part) {
  out.clear();
  if (part == ShownPart::START) {
    shown_start(text, out);
  } else {
    shown_end(text, out);
  }
}

void shown_line(std::string_view text, std::string& out) {
  shown_text(text, out);
  std::size_t i = 0;
  for (std::size_t chars = 0; i < out.size() && chars < MAX_LINE_CHARS; ++chars) {
    std::size_t kept;
    i = utf8_cluster_end(out, i, 0, kept);
  }
  if (i < out.size() && out.compare(i, std::string::npos, ELLIPSIS) != 0) {
    out.resize(i);
    out.append(ELLIPSIS);
  }
}

void lay_out_text(TextMetrics& metrics, std::string_view text, int font_size, double max_width,
                  const std::string& lang, std::vector<std::string>& lines, ShownPart part) {
  lines.resize(
      lay_out(metrics, text, font_size, max_width, lang, {}, lines, scratch().indents, part));
}

void lay_out_text(TextMetrics& metrics, std::string_view text, int font_size, double max_width,
                  const std::string& lang, const TextStyle& style, std::vector<std::string>& lines,
                  std::vector<double>& indents, ShownPart part) {
  lines.resize(lay_out(metrics, text, font_size, max_width, lang, style, lines, indents, part));
}

std::size_t lay_out_text_kept(TextMetrics& metrics, std::string_view text, int font_size,
                              double max_width, const std::string& lang, const TextStyle& style,
                              std::vector<std::string>& lines, std::vector<double>& indents,
                              ShownPart part) {
  return lay_out(metrics, text, font_size, max_width, lang, style, lines, indents, part);
}

std::vector<std::string> wrap_text(TextMetrics& metrics, std::string_view text, int font_size,
                                   double max_width, const std::string& lang,
                                   const TextStyle& style) {
  std::vector<std::string> lines;
  std::vector<double> indents;
  lines.resize(
      lay_out(metrics, text, font_size, max_width, lang, style, lines, indents, ShownPart::START));
  return lines;
}
