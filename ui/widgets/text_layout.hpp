// How widgets lay text out: the bounded form of a text that they show, and greedy line breaking
// at the places Unicode allows, with the Japanese and Chinese rules on top (line_rules.hpp: they
// wrap between characters, and neither "。" nor "ー" ever starts a line). Centred texts may balance
// their lines, and list items may wrap under their text (TextStyle).
//
// Texts reach the widgets from outside the game (track codes, data files, the clipboard, the
// keyboard) and may be of any length and make-up, while shaping a line costs time in its length,
// and far more for a long pile of combining marks on one letter. So a widget never lays out a text
// as it is stored, only its shown form, made here and nowhere else:
// - every character as the player sees it (a grapheme cluster) keeps its first
//   MAX_CLUSTER_CODE_POINTS code points: every emoji sequence fits, a pile of accents is cut;
// - at most MAX_SHOWN_CHARS characters and MAX_SHOWN_LINES lines of a text are shown, taken from
//   at most MAX_SCANNED_BYTES of it; a text cut there ends with "…" (or starts with it, when its
//   end is what is shown);
// - a line holds at most MAX_LINE_CHARS characters: a longer one is broken there when the text
//   wraps, and cut with "…" when it does not.
// The stored text is never changed: only what reaches the shaper and the line breaker is bounded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/canvas.hpp"

inline constexpr std::size_t MAX_CLUSTER_CODE_POINTS = 10;  // the longest emoji sequences
inline constexpr std::size_t MAX_SHOWN_CHARS = 2500;  // the longest message text has some 1,450
inline constexpr std::size_t MAX_SHOWN_LINES = 200;
inline constexpr std::size_t MAX_LINE_CHARS = 200;
inline constexpr std::size_t MAX_SCANNED_BYTES = 128 * 1024;
inline constexpr std::string_view ELLIPSIS = "\xE2\x80\xA6";  // "…"

// Which part of a text too long to show whole is shown: its start (labels, buttons, one-line
// fields) or its end (a text field, where typing happens).
enum class ShownPart { START, END };

// The shown form of `text`, into `out` (whose storage is reused).
void shown_text(std::string_view text, std::string& out, ShownPart part = ShownPart::START);
// The shown form of a text drawn as one line (buttons, one-line fields): also cut with "…" after
// MAX_LINE_CHARS characters.
void shown_line(std::string_view text, std::string& out);

// How a wrapped text is set, beyond its width and language.
struct TextStyle {
  // Each paragraph takes the narrowest width that keeps its number of lines, so that a centred
  // text ends on a line as long as the others, never on a lone word (for its first
  // MAX_BALANCED_LINES lines: past them, paragraphs wrap as they come).
  bool balanced = false;
  // A paragraph that opens with a list mark ("– ", "• ", "・") wraps with a hanging indent: its
  // later lines start where the text after the mark starts.
  bool hanging_lists = false;
  constexpr bool operator==(const TextStyle&) const = default;
};

inline constexpr std::size_t MAX_BALANCED_LINES = 12;

// The lines of the shown form of `text` wrapped to `max_width` at `font_size`, into `lines` (whose
// storage is reused); explicit line breaks always break. `lang` is a language code ("en", "ja",
// "zh", ...) for the breaking rules. A word longer than the width is cut between characters.
// No paragraph ends on a line of a character or two (closing punctuation aside): that line takes
// the last word or character of the line before, when both still fit.
// max_width <= 0 wraps at explicit breaks only. Each line is measured a few times at most
// (a search from the line's start in growing steps), never once per character; a balanced
// paragraph is broken a dozen times more, its lines measured as often.
void lay_out_text(TextMetrics& metrics, std::string_view text, int font_size, double max_width,
                  const std::string& lang, std::vector<std::string>& lines,
                  ShownPart part = ShownPart::START);
// The same, set in `style`: `indents` receives where each line starts, from the text's left edge
// (the hanging indent of a list item's later lines, else 0).
void lay_out_text(TextMetrics& metrics, std::string_view text, int font_size, double max_width,
                  const std::string& lang, const TextStyle& style, std::vector<std::string>& lines,
                  std::vector<double>& indents, ShownPart part = ShownPart::START);
// The same into storage that is kept from text to text: `lines` never shrinks, so that its
// strings keep their storage for later texts. The text's lines are the first ones, as many as
// returned; `indents` holds exactly as many.
std::size_t lay_out_text_kept(TextMetrics& metrics, std::string_view text, int font_size,
                              double max_width, const std::string& lang, const TextStyle& style,
                              std::vector<std::string>& lines, std::vector<double>& indents,
                              ShownPart part = ShownPart::START);
// The same lines, as a new list.
std::vector<std::string> wrap_text(TextMetrics& metrics, std::string_view text, int font_size,
                                   double max_width, const std::string& lang,
                                   const TextStyle& style = {});
