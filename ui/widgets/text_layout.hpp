// Line breaking for labels and text fields: greedy wrapping at the places Unicode allows
// (so Japanese and Chinese wrap between characters and "。" never starts a line).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/canvas.hpp"

// The lines of `text` wrapped to `max_width` at `font_size`; explicit line breaks always break.
// `lang` is a language code ("en", "ja", "zh", ...) for the breaking rules. A word longer than
// the width is cut between characters. max_width <= 0 wraps at explicit breaks only.
std::vector<std::string> wrap_text(TextMetrics& metrics, std::string_view text, int font_size,
                                   double max_width, const std::string& lang);
