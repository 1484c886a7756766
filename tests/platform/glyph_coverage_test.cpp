// Every character the game can show in a language has a glyph in the face that language uses,
// so no text of the string table ever draws a missing-glyph box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf8.hpp"
#include "i18n/csv.hpp"
#include "i18n/i18n.hpp"
#include "platform/file_store.hpp"
#include "platform/sdl_text.hpp"

namespace {

bool needs_glyph(char32_t cp) {
  return cp >= 0x20 && cp != 0x7F;
}

TEST(GlyphCoverage, EveryTextOfEveryLanguageHasItsGlyphs) {
  const auto csv = read_whole_file(VC_SOURCE_DIR "/locale/i18n.csv");
  ASSERT_TRUE(csv.has_value());
  const auto records = read_csv(*csv);
  ASSERT_GT(records.size(), 1u);
  const std::vector<std::string>& header = records[0];

  SdlText text;
  int checked = 0;
  for (std::size_t col = 1; col < header.size(); ++col) {
    const FontFace face = header[col] == "ja_JP" ? FontFace::JAPANESE : FontFace::STANDARD;
    std::string shown;  // everything this language puts on screen
    for (std::size_t r = 1; r < records.size(); ++r) {
      if (col < records[r].size()) shown += records[r][col];
    }
    for (const auto& name : I18n::LOCALE_NAMES) shown += name.name;  // the language button
    for (std::size_t i = 0; i < shown.size(); i += utf8_char_len(shown, i)) {
      const char32_t cp = utf8_decode(shown, i);
      if (!needs_glyph(cp)) continue;
      EXPECT_TRUE(text.has_glyph(cp, face))
          << header[col] << " lacks U+" << std::hex << static_cast<unsigned>(cp);
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
}

}  // namespace
