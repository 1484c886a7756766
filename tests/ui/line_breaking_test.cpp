// Where lines break, in each of the game's languages, with font-free metrics (a narrow character
// 11 px wide at size 20, a CJK one 20 px): the Japanese and Chinese rules for a line's first and
// last character, centred texts that balance their lines, list items that hang under their text,
// and the cost of all that staying bounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utf8.hpp"
#include "i18n/csv.hpp"
#include "i18n/i18n.hpp"
#include "platform/file_store.hpp"
#include "platform/headless_metrics.hpp"
#include "ui/recording_canvas.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/line_rules.hpp"
#include "ui/widgets/text_layout.hpp"
#include "ui/widgets/ui_root.hpp"

namespace line_breaking_test {
namespace {

constexpr int SIZE = 20;
constexpr double NARROW = HeadlessMetrics::NARROW * SIZE;  // 11 px
constexpr double WIDE = HeadlessMetrics::WIDE * SIZE;      // 20 px
constexpr TextStyle LEFT{.hanging_lists = true};
constexpr TextStyle CENTRED{.balanced = true};

struct Laid {
  std::vector<std::string> lines;
  std::vector<double> indents;
};

Laid lay(const std::string& text, double width, const std::string& lang, const TextStyle& style) {
  HeadlessMetrics metrics;
  Laid out;
  lay_out_text(metrics, text, SIZE, width, lang, style, out.lines, out.indents);
  return out;
}

using Lines = std::vector<std::string>;

TEST(LineBreaking, JapaneseAndChineseLinesStartAndEndWhereTypesettingAllows) {
  struct Case {
    const char* lang;
    const char* text;
    double width;
    Lines lines;
  };
  const Case cases[] = {
      // Neither the long-vowel mark nor a small kana starts a line.
      {"ja", "ゴーストモード", 5 * WIDE, {"ゴースト", "モード"}},
      {"ja", "ちょっとキャッシュ", 4 * WIDE, {"ちょっと", "キャッ", "シュ"}},
      {"ja", "ｱｰｲｰｳｰ", 3 * NARROW, {"ｱｰ", "ｲｰ", "ｳｰ"}},
      // Nor does closing punctuation, and the last line takes the character before it.
      {"zh", "转向不会丢失。", 6 * WIDE, {"转向不会", "丢失。"}},
      // No line ends with an opening bracket.
      {"zh", "一二三（四五）", 4 * WIDE, {"一二三", "（四五）"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(lay(c.text, c.width, c.lang, LEFT).lines, c.lines);
  }
}

TEST(LineBreaking, CentredTextsBalanceTheirLinesAndNoTextEndsOnALoneCharacterOrTwo) {
  struct Case {
    const char* lang;
    const char* text;
    double width;
    Lines left, centred;
  };
  const Case cases[] = {
      {"en",
       "You made the level top 10!",
       250,
       {"You made the level", "top 10!"},
       {"You made the", "level top 10!"}},
      {"pt",
       "Você entrou no top 10 de níveis!",
       300,
       {"Você entrou no top 10 de", "níveis!"},
       {"Você entrou no", "top 10 de níveis!"}},
      {"fr",
       "Vous entrez dans le top 10 des niveaux !",
       400,
       {"Vous entrez dans le top 10 des", "niveaux !"},
       {"Vous entrez dans le", "top 10 des niveaux !"}},
      {"es",
       "¡Entras en el top 10 de niveles!",
       300,
       {"¡Entras en el top 10 de", "niveles!"},
       {"¡Entras en el top", "10 de niveles!"}},
      {"ru",
       "Вы попали в топ-10 по уровням!",
       300,
       {"Вы попали в топ-10 по", "уровням!"},
       {"Вы попали в топ-10", "по уровням!"}},
      {"ja",
       "レベル別トップ10にランクイン！",
       260,
       {"レベル別トップ10にラン", "クイン！"},
       {"レベル別トップ10", "にランクイン！"}},
      {"zh",
       "你进入了关卡前十名！",
       180,
       {"你进入了关卡前", "十名！"},
       {"你进入了关", "卡前十名！"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(lay(c.text, c.width, c.lang, LEFT).lines, c.left);
    EXPECT_EQ(lay(c.text, c.width, c.lang, CENTRED).lines, c.centred);
  }
  // Each paragraph balances on its own.
  EXPECT_EQ(lay("Your score: 57\nYou made the level top 10!", 250, "en", CENTRED).lines,
            (Lines{"Your score: 57", "You made the", "level top 10!"}));
}

TEST(LineBreaking, ListItemsHangUnderTheirTextInEveryLanguage) {
  struct Case {
    const char* lang;
    const char* text;
    Lines lines;
    double indent;  // of the lines after the first: the mark and its space
  };
  const double width = 220;
  const Case cases[] = {
      {"en", "– Mouse hunt: catch the mouse.", {"– Mouse hunt: catch", "the mouse."}, 2 * NARROW},
      {"pt", "– Caça ao rato: pegue o rato.", {"– Caça ao rato:", "pegue o rato."}, 2 * NARROW},
      {"fr",
       "– Niveaux : des obstacles à éviter.",
       {"– Niveaux : des", "obstacles à", "éviter."},
       2 * NARROW},
      {"es",
       "– Niveles: obstáculos que esquivar.",
       {"– Niveles:", "obstáculos que", "esquivar."},
       2 * NARROW},
      {"ru",
       "– Уровни: препятствия на пути.",
       {"– Уровни:", "препятствия на", "пути."},
       2 * NARROW},
      {"ja",
       "・レベル：障害物をよけて次のレベルへ",
       {"・レベル：障害物をよけ", "て次のレベルへ"},
       WIDE},
      {"zh",
       "•关卡：躲开障碍物，穿过出口门进入下一关。",
       {"•关卡：躲开障碍物，穿", "过出口门进入下一关。"},
       NARROW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Laid laid = lay(c.text, width, c.lang, LEFT);
    EXPECT_EQ(laid.lines, c.lines);
    std::vector<double> indents(c.lines.size(), c.indent);
    indents[0] = 0;
    EXPECT_EQ(laid.indents, indents);
  }
  // Without the style, or without a mark (a dash needs its space), nothing hangs.
  EXPECT_EQ(lay("– Mouse hunt: catch the mouse.", width, "en", {}).indents,
            (std::vector<double>{0, 0}));
  EXPECT_EQ(lay("-5 points when the mouse gets away", width, "en", LEFT).indents,
            (std::vector<double>{0, 0}));
}

// Every text of the string table, in its language and at the widths of the screens: no line
// starts or ends where the rules forbid it, and a centred paragraph of several lines never ends
// on a character or two.
TEST(LineBreaking, EveryTextOfTheStringTableKeepsTheRules) {
  const auto csv = read_whole_file(VC_SOURCE_DIR "/locale/i18n.csv");
  ASSERT_TRUE(csv.has_value());
  const auto records = read_csv(*csv);
  I18n table(VC_SOURCE_DIR "/locale/i18n.csv");
  HeadlessMetrics metrics;
  int paragraphs = 0;
  for (std::string_view locale : I18n::LOCALES) {
    table.set_locale(locale);
    const std::string lang(locale.substr(0, 2));
    for (std::size_t r = 1; r < records.size(); ++r) {
      const std::string text = table.t(records[r][0]);
      for (double width : {380.0, 580.0}) {
        for (const std::string& paragraph : wrap_text(metrics, text, 24, 0, lang)) {
          const Lines lines = wrap_text(metrics, paragraph, 24, width, lang, CENTRED);
          SCOPED_TRACE(std::string(locale) + " " + records[r][0] + " at " + std::to_string(width));
          for (std::size_t i = 0; i < lines.size(); ++i) {
            ASSERT_FALSE(lines[i].empty());
            if (i > 0) {
              EXPECT_FALSE(never_starts_line(utf8_decode(lines[i], 0))) << lines[i];
            }
            if (i + 1 < lines.size()) {
              const std::string& l = lines[i];
              std::size_t last = l.size() - 1;
              while (last > 0 && (static_cast<unsigned char>(l[last]) & 0xC0) == 0x80) --last;
              EXPECT_FALSE(never_ends_line(utf8_decode(l, last))) << l;
            }
          }
          if (lines.size() > 1) {
            // At least three characters that are not spaces or closing marks.
            std::size_t chars = 0;
            for (std::size_t i = 0; i < lines.back().size(); i += utf8_char_len(lines.back(), i)) {
              const char32_t c = utf8_decode(lines.back(), i);
              if (c != ' ' && !is_closing_mark(c)) ++chars;
            }
            EXPECT_GE(chars, 3u) << lines.back();
            ++paragraphs;
          }
        }
      }
    }
  }
  EXPECT_GT(paragraphs, 100);
}

// The labels set their texts so: a centred label draws its lines balanced, one aligned at the
// start draws a list item's later lines at its indent.
TEST(LineBreaking, LabelsDrawBalancedLinesAndHangingIndents) {
  UiRoot root;
  root.set_size(720, 1280);
  Label* centred = root.layer().add<Label>("You made the level top 10!", SIZE);
  centred->set_wrap(true);
  centred->align = Align::CENTER;
  centred->set_min_size({250, 0});
  centred->set_pos(100, 100);
  Label* list = root.layer().add<Label>("– Mouse hunt: catch the mouse.", SIZE);
  list->set_wrap(true);
  list->set_min_size({220, 0});
  list->set_pos(100, 400);
  HeadlessMetrics metrics;
  root.layout_if_needed(metrics);
  RecordingCanvas canvas;
  root.draw(canvas);

  std::vector<RecordingCanvas::Op> texts;
  for (const auto& op : canvas.ops()) {
    if (op.kind == RecordingCanvas::Op::TEXT) texts.push_back(op);
  }
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].text, "You made the");
  EXPECT_EQ(texts[1].text, "level top 10!");
  EXPECT_DOUBLE_EQ(texts[1].a, centred->rect.x + (centred->rect.w - 13 * NARROW) / 2);
  EXPECT_EQ(texts[2].text, "– Mouse hunt: catch");
  EXPECT_DOUBLE_EQ(texts[2].a, list->rect.x);
  EXPECT_EQ(texts[3].text, "the mouse.");
  EXPECT_DOUBLE_EQ(texts[3].a, list->rect.x + 2 * NARROW);
}

// A label set to a shorter text and back draws the lines of the text it has, its earlier lines'
// storage being kept (no string of a line set again moves), and takes the height of those lines.
TEST(LineBreaking, ALabelSetAgainDrawsItsOwnLinesInTheStorageItHad) {
  UiRoot root;
  root.set_size(720, 1280);
  Label* label = root.layer().add<Label>("", SIZE);
  label->set_wrap(true);
  label->set_min_size({200, 0});
  HeadlessMetrics metrics;
  auto drawn = [&](const std::string& text) {
    label->set_text(text);
    root.layout_if_needed(metrics);
    RecordingCanvas canvas;
    root.draw(canvas);
    Lines texts;
    for (const auto& op : canvas.ops()) {
      if (op.kind == RecordingCanvas::Op::TEXT) texts.push_back(op.text);
    }
    return texts;
  };
  const std::string three = "You made the level top 10 of the wide snakes";
  ASSERT_EQ(drawn(three), (Lines{"You made the level", "top 10 of the wide", "snakes"}));
  const double three_high = label->measure(metrics, 200).h;
  EXPECT_EQ(drawn("Door open"), (Lines{"Door open"}));
  EXPECT_DOUBLE_EQ(label->measure(metrics, 200).h, three_high / 3);
  EXPECT_EQ(drawn(""), Lines{});
  EXPECT_EQ(drawn(three), (Lines{"You made the level", "top 10 of the wide", "snakes"}));

  // The same below the label: lines laid out again keep their strings.
  Lines lines;
  std::vector<double> indents;
  ASSERT_EQ(lay_out_text_kept(metrics, three, SIZE, 200, "en", LEFT, lines, indents), 3u);
  const char* second = lines[1].data();
  EXPECT_EQ(lay_out_text_kept(metrics, "Door open", SIZE, 200, "en", LEFT, lines, indents), 1u);
  EXPECT_EQ(lines.size(), 3u);
  EXPECT_EQ(indents.size(), 1u);
  EXPECT_EQ(lay_out_text_kept(metrics, three, SIZE, 200, "en", LEFT, lines, indents), 3u);
  EXPECT_EQ(lines[1], "top 10 of the wide");
  EXPECT_EQ(lines[1].data(), second);
}

// Metrics that count the measurements.
class CountingMetrics : public HeadlessMetrics {
 public:
  double text_width(std::string_view utf8, int font_size) override {
    ++widths;
    return HeadlessMetrics::text_width(utf8, font_size);
  }
  std::size_t widths = 0;
};

// Balancing tries a dozen widths for the first MAX_BALANCED_LINES lines of a text and no more:
// a centred text as long as a label shows costs little more than a left-aligned one.
TEST(LineBreaking, BalancingStaysBoundedOnAnyText) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "– a list item long enough to take two lines or three\n";
  for (const TextStyle style : {LEFT, CENTRED}) {
    CountingMetrics metrics;
    std::vector<std::string> lines;
    std::vector<double> indents;
    lay_out_text(metrics, text, SIZE, 300, "en", style, lines, indents);
    ASSERT_GT(lines.size(), 5 * MAX_BALANCED_LINES);
    EXPECT_LE(metrics.widths, 22 * lines.size() + 20 * 13 * 2 * MAX_BALANCED_LINES);
  }
}

}  // namespace
}  // namespace line_breaking_test
