// Texts of any length and make-up, from track codes, data files, the clipboard and the keyboard,
// laid out and drawn with the real fonts (the SDL canvas on a software surface): every text that
// reaches the shaper is a bounded line, each line is measured a few times and not once per
// character, the code field never holds more than the longest valid code, and the stored texts
// stay exactly as they were.
#include <SDL.h>
#include <zlib.h>

#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.hpp"
#include "platform/sdl_canvas.hpp"
#include "tests/reliability/reliability_fixture.hpp"
#include "tests/tracks/track_fixture.hpp"
#include "tracks/track_code.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/text_edit.hpp"
#include "ui/widgets/text_layout.hpp"
#include "ui/widgets/ui_root.hpp"

namespace vc_reliability_test {
namespace {

constexpr std::size_t MEBIBYTE = 1024 * 1024;

std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

std::u32string code_points(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len && i + k < s.size(); ++k) {
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// The code points the hostile texts below pile up behind one character: the accents, Thai and
// Hebrew marks, the joiners, the skin tones and the variation selectors.
bool is_piled(char32_t c) {
  return (c >= 0x300 && c <= 0x36F) || (c >= 0xE31 && c <= 0xE4E) || (c >= 0x591 && c <= 0x5C7) ||
         c == 0x200C || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF) ||
         (c >= 0xFE00 && c <= 0xFE0F);
}

// The most code points one line laid out may hold: MAX_LINE_CHARS characters of at most
// MAX_CLUSTER_CODE_POINTS each, and an ellipsis.
constexpr std::size_t MAX_LINE_CODE_POINTS = MAX_LINE_CHARS * MAX_CLUSTER_CODE_POINTS + 1;

// The real SDL canvas and fonts on a 720 x 1280 software surface, with a record of every text that
// reaches the shaper: the longest, in code points and bytes, the longest pile behind one
// character, and how many measurements there were.
class ShaperSpy : public TextMetrics, public Canvas {
 public:
  ShaperSpy() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    real_ = std::make_unique<SdlCanvas>(renderer_, 1.0, [](const std::string& asset) {
      return std::string(VC_SOURCE_DIR) + "/" + asset;
    });
  }
  ~ShaperSpy() override {
    real_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool ready() const { return renderer_ != nullptr && real_->line_height(24) > 0; }

  void set_font_face(FontFace face) override { real_->set_font_face(face); }
  double text_width(std::string_view utf8, int font_size) override {
    note(utf8);
    ++widths;
    return real_->text_width(utf8, font_size);
  }
  double line_height(int font_size) override { return real_->line_height(font_size); }
  bool image_size(const std::string& asset, double& w, double& h) override {
    return real_->image_size(asset, w, h);
  }
  void fill_rect(double x, double y, double w, double h, Color c, float alpha) override {
    real_->fill_rect(x, y, w, h, c, alpha);
  }
  void draw_line(double x1, double y1, double x2, double y2, Color c) override {
    real_->draw_line(x1, y1, x2, y2, c);
  }
  void draw_text(double x, double y, std::string_view utf8, int font_size, Color c,
                 float opacity) override {
    note(utf8);
    ++drawn;
    real_->draw_text(x, y, utf8, font_size, c, opacity);
  }
  void draw_image(const std::string& asset, double x, double y, double w, double h,
                  float opacity) override {
    real_->draw_image(asset, x, y, w, h, opacity);
  }
  void push_clip(const Rect& r) override { real_->push_clip(r); }
  void pop_clip() override { real_->pop_clip(); }

  // Lays the game's widgets out and paints a whole frame, as the window does.
  void frame(Main& m) {
    m.layout_ui(*this);
    real_->clear({0, 0, 0});
    m.board_picture.replay(*this);
    m.draw_ui(*this);
  }

  void expect_bounded(const std::string& where) const {
    EXPECT_GT(drawn, 0u) << where << ": nothing was drawn";
    EXPECT_LE(longest_code_points, MAX_LINE_CODE_POINTS) << where;
    EXPECT_LE(longest_bytes, 4 * MAX_LINE_CODE_POINTS) << where;
    EXPECT_LE(longest_pile, MAX_CLUSTER_CODE_POINTS) << where;
  }

  std::size_t longest_code_points = 0, longest_bytes = 0, longest_pile = 0;
  std::size_t widths = 0, drawn = 0;

 private:
  void note(std::string_view utf8) {
    const std::u32string cps = code_points(utf8);
    longest_code_points = std::max(longest_code_points, cps.size());
    longest_bytes = std::max(longest_bytes, utf8.size());
    std::size_t pile = 0;
    for (char32_t c : cps) {
      pile = is_piled(c) ? pile + 1 : 0;
      longest_pile = std::max(longest_pile, pile);
    }
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlCanvas> real_;
};

// ---- The hostile texts ----------------------------------------------------------------------

using Maker = std::function<std::string()>;

struct HostileText {
  std::string name;
  Maker text;
  friend void PrintTo(const HostileText& t, std::ostream* os) { *os << t.name; }
};

std::string numbered_lines(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "line " + std::to_string(i) + "\n";
  return out;
}

// Made when a test runs, not when the tests are listed.
std::vector<HostileText> hostile_texts() {
  return {
      {"OneLetterAndTwoPointSixMillionAccents", [] { return "a" + repeat("\xCC\x81", 2'600'000); }},
      {"AccentsOnEveryLetter", [] { return repeat("a" + repeat("\xCC\x81", 40), 50'000); }},
      {"MarksOfThreeScripts", [] { return "e" + repeat("\xE0\xB9\x89\xCC\x81\xD6\xB7", 300'000); }},
      {"AMillionLettersWithoutABreak", [] { return repeat("W", 1'000'000); }},
      {"AMillionZeroWidthSpaces", [] { return repeat("\xE2\x80\x8B", 1'000'000); }},
      {"ZeroWidthJoinersAlone", [] { return repeat("\xE2\x80\x8D", 1'000'000); }},
      {"EmojiJoinedWithoutEnd", [] { return repeat("\xF0\x9F\x91\xA8\xE2\x80\x8D", 300'000); }},
      {"ARunOfSkinTones", [] { return "\xF0\x9F\x91\x8B" + repeat("\xF0\x9F\x8F\xBB", 500'000); }},
      {"MixedRightToLeft",
       [] {
         return repeat(
             "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE2\x80\xAE abc \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 "
             "\xE2\x80\x8F",
             100'000);
       }},
      {"OneHundredThousandLines", [] { return numbered_lines(100'000); }},
      {"AMegabyteOfIdeographs", [] { return repeat("\xE4\xB8\xAD", 350'000); }},
      {"InvalidBytes", [] { return repeat("\xFF\xC0\x80", 300'000); }},
  };
}

// ---- Widgets ----------------------------------------------------------------------------------

enum class Kind { LABEL, WRAPPED_LABEL, BUTTON, LINE_EDIT, TEXT_EDIT };

struct WidgetCase {
  Kind kind;
  HostileText text;
  friend void PrintTo(const WidgetCase& c, std::ostream* os) { *os << c.text.name; }
};

const char* kind_name(Kind k) {
  switch (k) {
    case Kind::LABEL:
      return "Label";
    case Kind::WRAPPED_LABEL:
      return "WrappedLabel";
    case Kind::BUTTON:
      return "Button";
    case Kind::LINE_EDIT:
      return "LineEdit";
    case Kind::TEXT_EDIT:
      return "TextEdit";
  }
  return "";
}

std::vector<WidgetCase> widget_cases() {
  std::vector<WidgetCase> out;
  for (Kind k :
       {Kind::LABEL, Kind::WRAPPED_LABEL, Kind::BUTTON, Kind::LINE_EDIT, Kind::TEXT_EDIT}) {
    for (const HostileText& t : hostile_texts()) out.push_back({k, t});
  }
  return out;
}

class HostileWidget : public ::testing::TestWithParam<WidgetCase> {};

// Each widget as the screens use it, given the text, laid out at the width of a screen's content
// and painted. What it keeps is the text as given (a field: the same, less what a field never
// keeps); what reaches the shaper is bounded; and laying out measures each line a few times.
TEST_P(HostileWidget, LaysOutABoundedFormAndKeepsTheText) {
  ShaperSpy spy;
  ASSERT_TRUE(spy.ready()) << "no software renderer or no font";
  const std::string text = GetParam().text.text();
  UiRoot root;
  root.set_size(720, 1280);
  std::function<std::string()> kept;
  switch (GetParam().kind) {
    case Kind::LABEL:
    case Kind::WRAPPED_LABEL: {
      Label* l = root.layer().add<Label>(text, 26);
      l->set_wrap(GetParam().kind == Kind::WRAPPED_LABEL);
      l->set_min_size({580, 0});
      kept = [l] { return l->text(); };
      break;
    }
    case Kind::BUTTON: {
      Button* b = root.layer().add<Button>(text, 28);
      b->set_min_size({400, 70});
      kept = [b] { return b->text(); };
      break;
    }
    case Kind::LINE_EDIT: {
      LineEdit* e = root.layer().add<LineEdit>();
      e->set_min_size({400, 60});
      e->set_text(text);
      kept = [e] { return e->text(); };
      break;
    }
    case Kind::TEXT_EDIT: {
      TextEdit* e = root.layer().add<TextEdit>();
      e->set_min_size({580, 220});
      EXPECT_TRUE(e->set_text(text));
      kept = [e] { return e->text(); };
      break;
    }
  }
  root.layer().children.back()->set_pos(70, 100);
  root.layout_if_needed(spy);
  root.draw(spy);
  spy.expect_bounded(kind_name(GetParam().kind));

  // A field keeps what it was given, but invalid bytes become U+FFFD and a one-line field drops
  // line breaks; the others keep it exactly.
  std::string expected = text;
  if (GetParam().text.name == "InvalidBytes" &&
      (GetParam().kind == Kind::LINE_EDIT || GetParam().kind == Kind::TEXT_EDIT)) {
    expected = repeat("\xEF\xBF\xBD", text.size());
  }
  if (GetParam().kind == Kind::LINE_EDIT) std::erase(expected, '\n');
  EXPECT_TRUE(kept() == expected) << "the text kept differs from the text given";
}

INSTANTIATE_TEST_SUITE_P(Reliability, HostileWidget, ::testing::ValuesIn(widget_cases()),
                         [](const auto& info) {
                           return std::string(kind_name(info.param.kind)) + "_" +
                                  info.param.text.name;
                         });

// ---- The shown form and the line breaker ----------------------------------------------------

struct Characters {
  std::size_t count = 0, lines = 1, longest = 0;
};

// Counted as the widgets count them (utf8_cluster_end), with no limit on a character's length.
Characters characters_of(std::string_view s) {
  Characters c;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t kept;
    const std::size_t end = utf8_cluster_end(s, i, 0, kept);
    c.longest = std::max(c.longest, code_points(s.substr(i, end - i)).size());
    if (s[i] == '\n') ++c.lines;
    ++c.count;
    i = end;
  }
  return c;
}

class HostileShown : public ::testing::TestWithParam<HostileText> {};

// What reaches the line breaker: at most MAX_SHOWN_CHARS characters (and the ellipsis) in
// MAX_SHOWN_LINES lines, each character at most MAX_CLUSTER_CODE_POINTS long, cut with "…" at
// the end that is left out.
TEST_P(HostileShown, IsBoundedAndSaysWhereItWasCut) {
  const std::string text = GetParam().text();
  for (ShownPart part : {ShownPart::START, ShownPart::END}) {
    SCOPED_TRACE(part == ShownPart::START ? "the start shown" : "the end shown");
    std::string shown;
    shown_text(text, shown, part);
    const Characters c = characters_of(shown);
    EXPECT_LE(c.count, MAX_SHOWN_CHARS + 1);
    EXPECT_LE(c.lines, MAX_SHOWN_LINES);
    EXPECT_LE(c.longest, MAX_CLUSTER_CODE_POINTS);
    EXPECT_LE(shown.size(), MAX_SCANNED_BYTES + ELLIPSIS.size());
    if (part == ShownPart::START) {
      EXPECT_TRUE(shown.ends_with(ELLIPSIS)) << "a text cut at its end ends with the ellipsis";
    } else {
      EXPECT_TRUE(shown.starts_with(ELLIPSIS)) << "a text cut at its start starts with it";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Reliability, HostileShown, ::testing::ValuesIn(hostile_texts()),
                         [](const auto& info) { return info.param.name; });

class HostileLines : public ::testing::TestWithParam<HostileText> {};

// The line breaker with the real fonts, wrapping at a screen's width, at a narrow width and not
// at all: every line is measured at most some twenty times (a search in doubling steps from the
// line's start, then halving), however many characters the line could have held.
TEST_P(HostileLines, EachLineIsMeasuredAFewTimesNotOncePerCharacter) {
  ShaperSpy spy;
  ASSERT_TRUE(spy.ready()) << "no software renderer or no font";
  const std::string text = GetParam().text();
  for (double width : {580.0, 60.0, 0.0}) {
    SCOPED_TRACE("width " + std::to_string(width));
    spy.widths = 0;
    std::vector<std::string> lines;
    lay_out_text(spy, text, 24, width, "en", lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(spy.widths, 20 * lines.size());
    std::size_t chars = 0;
    for (const std::string& line : lines) {
      const Characters c = characters_of(line);
      EXPECT_LE(c.count, MAX_LINE_CHARS + 1) << "characters in one line";
      if (width > 0 && c.count > 1) {
        EXPECT_LE(spy.text_width(line, 24), width + 0.01) << "a line wider than the width";
      }
      chars += c.count;
    }
    EXPECT_LE(chars, MAX_SHOWN_CHARS + lines.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Reliability, HostileLines, ::testing::ValuesIn(hostile_texts()),
                         [](const auto& info) { return info.param.name; });

// Texts a player may well see are shown whole: the longest message texts of the string table,
// the longest emoji sequences, and scripts whose characters are several code points.
TEST(ShownText, OrdinaryTextsAreShownWhole) {
  std::vector<std::string> texts;
  I18n i18n(VC_SOURCE_DIR "/locale/i18n.csv");
  for (std::string_view locale : I18n::LOCALES) {
    i18n.set_locale(locale);
    // The about screen's body, the longest text of all: its texts joined.
    std::string about;
    for (const char* key :
         {"about_intro", "about_how_to_play", "about_features_header", "about_feature_queue",
          "about_feature_autoplay", "about_feature_scores", "about_feature_power_fruits",
          "about_feature_rotten_fruits", "about_feature_mouse_hunt", "about_feature_levels",
          "about_thanks", "about_credit_gamedesign", "about_credit_programming",
          "about_credit_testing", "about_more_info", "about_credits_header", "about_credit_music",
          "about_credit_sfx", "about_credit_hybrid_dev"}) {
      about += i18n.t(key);
    }
    texts.push_back(about);
    texts.push_back(i18n.t("debug_body"));
  }
  texts.insert(
      texts.end(),
      {
          "\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBB\xE2\x80\x8D\xE2\x9D\xA4\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F"
          "\x92\x8B"
          "\xE2\x80\x8D\xF0\x9F\x91\xA8\xF0\x9F\x8F\xBC",  // a kiss, two skin tones: 10 code points
          "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0"
          "\x9F\x91\xA6",  // a family
          "\xF0\x9F\x8F\xB4\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2\xF3\xA0\x81\xB3\xF3\xA0\x81\xA3\xF3\xA0"
          "\x81\xB4\xF3\xA0\x81\xBF",  // a flag of tags
          "Vi\xE1\xBB\x87t Nam, ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t",
          "\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xB5\xE0\xA4\xBE\xE0\xA4\x97\xE0\xA4\xA4 "
          "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7",
          "\xE0\xBD\x96\xE0\xBD\xBC\xE0\xBD\x91\xE0\xBC\x8B\xE0\xBD\xA6\xE0\xBE\x90\xE0\xBD\x91",
          "Z\xCC\x81\xCC\x82\xCC\x83\xCC\x84\xCC\x85\xCC\x86\xCC\x87\xCC\x88\xCC\x89",  // nine
                                                                                        // marks
      });
  for (const std::string& text : texts) {
    std::string shown;
    shown_text(text, shown);
    EXPECT_EQ(shown, text);
    shown_text(text, shown, ShownPart::END);
    EXPECT_EQ(shown, text);
  }
}

TEST(ShownText, APileIsCutToItsFirstCodePointsAndTheRestOfTheTextFollows) {
  std::string shown;
  shown_text("x" + repeat("\xCC\x81", 50) + "yz", shown);
  EXPECT_EQ(shown, "x" + repeat("\xCC\x81", MAX_CLUSTER_CODE_POINTS - 1) + "yz");
  shown_text(repeat("ab\n", MAX_SHOWN_LINES + 5), shown);
  EXPECT_EQ(shown, repeat("ab\n", MAX_SHOWN_LINES - 1) + "ab" + std::string(ELLIPSIS));
  shown_text(repeat("ab\n", MAX_SHOWN_LINES + 5) + "end", shown, ShownPart::END);
  EXPECT_EQ(shown, std::string(ELLIPSIS) + repeat("ab\n", MAX_SHOWN_LINES - 1) + "end");
}

// ---- The game's screens ---------------------------------------------------------------------

// A track document with one valid phase, its names and description given.
json track_doc(const std::string& track_name, const std::string& description,
               const std::string& phase_name) {
  json doc = vc_tracks_test::valid_doc();
  doc["track"]["name"] = track_name;
  doc["track"]["description"] = description;
  doc["phases"][0]["name"] = phase_name;
  return doc;
}

// A stored track as tracks.json holds it.
json stored_track(const std::string& id, const std::string& name, const std::string& phase_name) {
  json phase = vc_tracks_test::valid_phase();
  phase["name"] = phase_name;
  return {{"id", id},
          {"name", name},
          {"description", ""},
          {"phases", {phase}},
          {"loop_enabled", true},
          {"imported_at", 1},
          {"scores", json::array()}};
}

// Frames of the game, every one laid out and painted through the spy.
void play_frames(Game& g, ShaperSpy& spy, double seconds) {
  g.runner.after_frame = [&] { spy.frame(g.main); };
  g.runner.advance(seconds);
  g.runner.after_frame = nullptr;
}

struct HostileScreen {
  std::string name;
  // What the data folder holds before the game starts (file name, content), made when it runs.
  std::function<std::vector<std::pair<std::string, std::string>>()> files;
  // The steps of a player to the screens that show the text, each screen painted through the spy.
  std::function<void(Game&, ShaperSpy&)> steps;
  // The stored text afterwards, against what it was.
  std::function<void(Game&)> kept;
  friend void PrintTo(const HostileScreen& c, std::ostream* os) { *os << c.name; }
};

// Presses the widget and paints the frame that follows.
void press(Game& g, ShaperSpy& spy, const std::string& id) {
  ASSERT_TRUE(g.press(id));
  spy.frame(g.main);
}

std::string accents_name() {
  return "a" + repeat("\xCC\x81", 2'600'000);
}
std::string joiners_name() {
  return repeat("\xF0\x9F\x91\xA8\xE2\x80\x8D", 100'000) + repeat("\xF0\x9F\x8F\xBB", 100'000);
}
std::string rtl_name() {
  return repeat(
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE2\x80\xAE abc \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 ",
      100'000);
}

std::vector<HostileScreen> hostile_screens() {
  auto records_with = [](std::string name) {
    const json entries = {{{"name", name}, {"score", 50}, {"time", NOON}, {"auto", false}}};
    return json({{"entries", entries}, {"best_autoplay_score", 0}, {"level_scores", entries}})
        .dump();
  };
  auto view_scores = [](Game& g, ShaperSpy& spy) {
    press(g, spy, "menu_scores");
    play_frames(g, spy, 0.2);
  };
  auto scores_kept = [](std::string (*name)()) {
    return [name](Game& g) {
      const json file = parsed_file(g.file("highscores.json"));
      ASSERT_TRUE(file.is_object() || !read_file(g.file("highscores.json")));
      EXPECT_TRUE(g.main.score_store.all_scores.at(0).at("name") == name());
      EXPECT_TRUE(g.main.score_store.level_scores.at(0).at("name") == name());
    };
  };
  auto tracks_with = [](std::string name, std::string phase_name) {
    return json({{"tracks", {stored_track("t1", name, phase_name)}}}).dump();
  };
  // The track list, the track's detail and a few seconds of play on it.
  auto list_detail_play = [](Game& g, ShaperSpy& spy) {
    press(g, spy, "menu_tracks");
    g.main._on_track_row_pressed("t1");  // its open button may lie beyond a long name
    spy.frame(g.main);
    press(g, spy, "btn_play");
    ASSERT_EQ(g.main.app_state, AppState::PLAYING);
    play_frames(g, spy, 3.0);
  };
  auto track_kept = [](std::string (*name)(), std::string (*phase_name)()) {
    return [name, phase_name](Game& g) {
      g.main.track_library._save_tracks();
      const json file = parsed_file(g.file("tracks.json"));
      ASSERT_TRUE(file.is_object());
      EXPECT_TRUE(file["tracks"][0]["name"] == name());
      EXPECT_TRUE(file["tracks"][0]["phases"][0]["name"] == phase_name());
    };
  };
  return {
      // The code of the issue: some 7 KB, a phase name of one letter and 2.6 million accents,
      // imported through the import screen and played.
      {"PhaseNameOfTwoPointSixMillionAccentsFromACode",
       [] { return std::vector<std::pair<std::string, std::string>>{}; },
       [](Game& g, ShaperSpy& spy) {
         g.platform.clipboard =
             vc_tracks_test::code_of(track_doc("Accents", "", accents_name()).dump());
         ASSERT_LT(g.platform.clipboard.size(), 8000u);
         press(g, spy, "menu_tracks");
         press(g, spy, "tracks_import_new");
         press(g, spy, "track_import_paste");
         press(g, spy, "track_import_validate");
         ASSERT_EQ(g.main.app_state, AppState::TRACKS) << g.main.track_import_error->text();
         ASSERT_EQ(g.main.track_library.imported_tracks.size(), 1u);
         press(g, spy, "track_open:" + g.main.track_library.imported_tracks[0]->id);
         press(g, spy, "btn_play");
         ASSERT_EQ(g.main.app_state, AppState::PLAYING);
         play_frames(g, spy, 3.0);
       },
       [](Game& g) {
         ASSERT_EQ(g.main.track_library.imported_tracks.size(), 1u);
         EXPECT_TRUE(g.main.track_library.imported_tracks[0]->phases.at(0).name == accents_name());
         const json file = parsed_file(g.file("tracks.json"));
         ASSERT_TRUE(file.is_object());
         EXPECT_TRUE(file["tracks"][0]["phases"][0]["name"] == accents_name());
       }},
      {"RecordNameOfOneHundredThousandAccents",
       [=] {
         return std::vector<std::pair<std::string, std::string>>{
             {"highscores.json", records_with("a" + repeat("\xCC\x81", 100'000))}};
       },
       view_scores, scores_kept([] { return "a" + repeat("\xCC\x81", 100'000); })},
      {"RecordNameOfJoinersAndSkinTones",
       [=] {
         return std::vector<std::pair<std::string, std::string>>{
             {"highscores.json", records_with(joiners_name())}};
       },
       view_scores, scores_kept(joiners_name)},
      {"TrackAndPhaseNamesOfAMillionLettersWithoutABreak",
       [=] {
         return std::vector<std::pair<std::string, std::string>>{
             {"tracks.json", tracks_with(repeat("W", 1'000'000), repeat("W", 1'000'000))}};
       },
       list_detail_play,
       track_kept([] { return repeat("W", 1'000'000); }, [] { return repeat("W", 1'000'000); })},
      {"TrackAndPhaseNamesOfMixedRightToLeftText",
       [=] {
         return std::vector<std::pair<std::string, std::string>>{
             {"tracks.json", tracks_with(rtl_name(), rtl_name())}};
       },
       list_detail_play, track_kept(rtl_name, rtl_name)},
      {"TrackAndPhaseNamesOfOneHundredThousandLines",
       [=] {
         return std::vector<std::pair<std::string, std::string>>{
             {"tracks.json", tracks_with(numbered_lines(100'000), numbered_lines(100'000))}};
       },
       list_detail_play,
       track_kept([] { return numbered_lines(100'000); }, [] { return numbered_lines(100'000); })},
      // The name field offers the stored name cut to its ten characters: one letter, nine accents.
      {"PlayerNameOfAMillionAccents",
       [] {
         return std::vector<std::pair<std::string, std::string>>{
             {"options.json",
              json({{"last_player_name", "a" + repeat("\xCC\x81", 1'000'000)}}).dump()}};
       },
       [](Game& g, ShaperSpy& spy) {
         press(g, spy, "menu_play");
         g.main.mutable_round().score = 5;
         g.main._end_game("wall");
         spy.frame(g.main);
         ASSERT_TRUE(g.main.name_entry_panel_visible);
         EXPECT_EQ(g.main.name_field->text(), "a" + repeat("\xCC\x81", 9));
         play_frames(g, spy, 0.5);
       },
       [](Game& g) {
         EXPECT_TRUE(g.main.options.last_player_name == "a" + repeat("\xCC\x81", 1'000'000));
       }},
      // A megabyte of accents pasted into the code field: it fits (it is no longer than a code can
      // be), the field shows its bounded end, and Validate names the fault.
      {"AMegabyteOfAccentsPastedIntoTheCodeField",
       [] { return std::vector<std::pair<std::string, std::string>>{}; },
       [](Game& g, ShaperSpy& spy) {
         g.platform.clipboard = repeat("\xCC\x81", MEBIBYTE / 2);
         press(g, spy, "menu_tracks");
         press(g, spy, "tracks_import_new");
         press(g, spy, "track_import_paste");
         EXPECT_EQ(g.main.track_code_field->text(), g.platform.clipboard);
         EXPECT_EQ(g.main.track_import_error->text(), "");
         press(g, spy, "track_import_validate");
         EXPECT_EQ(g.main.track_import_error->text(), g.main.t("err_code_invalid"));
         play_frames(g, spy, 0.2);
       },
       [](Game& g) {
         EXPECT_EQ(g.main.track_code_field->text(), repeat("\xCC\x81", MEBIBYTE / 2));
       }},
      {"OneHundredThousandLinesPastedIntoTheCodeField",
       [] { return std::vector<std::pair<std::string, std::string>>{}; },
       [](Game& g, ShaperSpy& spy) {
         g.platform.clipboard = numbered_lines(100'000);
         press(g, spy, "menu_tracks");
         press(g, spy, "tracks_import_new");
         press(g, spy, "track_import_paste");
         play_frames(g, spy, 0.2);
       },
       [](Game& g) { EXPECT_EQ(g.main.track_code_field->text(), numbered_lines(100'000)); }},
  };
}

class HostileScreens : public ::testing::TestWithParam<HostileScreen> {};

TEST_P(HostileScreens, AreLaidOutBoundedAndTheStoredTextIsKept) {
  ShaperSpy spy;
  ASSERT_TRUE(spy.ready()) << "no software renderer or no font";
  vc_test::TempDir dir;
  for (const auto& [name, content] : GetParam().files())
    ASSERT_TRUE(write_file(dir.path() + "/" + name, content));
  Game g(dir.path());
  spy.frame(g.main);
  GetParam().steps(g, spy);
  spy.expect_bounded(GetParam().name);
  GetParam().kept(g);
}

INSTANTIATE_TEST_SUITE_P(Reliability, HostileScreens, ::testing::ValuesIn(hostile_screens()),
                         [](const auto& info) { return info.param.name; });

// ---- The code field's limit -------------------------------------------------------------------

// The largest gzip stream zlib makes of a 5 MiB document, whatever its settings: what the limit
// is made of. zlib's bound without a stream is for its own wrapper (6 bytes), gzip's takes 18.
TEST(CodeFieldLimit, HoldsTheLargestGzipStreamOfTheLargestDocument) {
  const std::size_t zlib_bound = deflateBound(nullptr, TRACK_CODE_MAX_BYTES);
  EXPECT_GE(TRACK_CODE_MAX_GZIP_BYTES, zlib_bound - 6 + 18);
  // And a real one: 5 MiB that do not compress, wrapped by a mail program into lines of 64
  // characters, with spaces in front.
  std::mt19937 rng(5);
  std::string doc(TRACK_CODE_MAX_BYTES, '\0');
  for (char& c : doc) c = static_cast<char>(rng() & 0xFF);
  z_stream zs{};
  ASSERT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
  std::string gz(deflateBound(&zs, static_cast<uLong>(doc.size())), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(doc.data());
  zs.avail_in = static_cast<uInt>(doc.size());
  zs.next_out = reinterpret_cast<Bytef*>(gz.data());
  zs.avail_out = static_cast<uInt>(gz.size());
  ASSERT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  gz.resize(zs.total_out);
  deflateEnd(&zs);
  EXPECT_GT(gz.size(), doc.size()) << "random bytes should not compress";
  const std::string b64 =
      vc_tracks_test::base64(vc_tracks_test::envelope(gz, TRACK_CODE_MAX_BYTES));
  std::string wrapped = "  VCTRACK1:";
  for (std::size_t i = 0; i < b64.size(); i += 64) wrapped += b64.substr(i, 64) + "\r\n";
  EXPECT_LE(wrapped.size(), TRACK_CODE_MAX_TEXT_BYTES);

  vc_test::TempDir dir;
  Game g(dir.path());
  ASSERT_TRUE(g.press("menu_tracks") && g.press("tracks_import_new"));
  g.platform.clipboard = wrapped;
  ASSERT_TRUE(g.press("track_import_paste"));
  EXPECT_EQ(g.main.track_code_field->text(), wrapped);
  EXPECT_EQ(g.main.track_import_error->text(), "");
  ASSERT_TRUE(g.press("track_import_validate"));
  EXPECT_EQ(g.main.track_import_error->text(), g.main.t("err_code_corrupt_json"));
}

class CodeFieldLimitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g.press("menu_tracks") && g.press("tracks_import_new"));
    field = g.main.track_code_field;
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(g.main.ui->focused(), field);
    g.platform.clipboard = BEFORE;
    ASSERT_TRUE(g.press("track_import_paste"));
  }
  void ctrl_v() {
    InputEvent ev;
    ev.type = InputType::KEY_PRESS;
    ev.key = Key::CHARACTER;
    ev.ctrl = true;
    ev.text = "v";
    g.main.handle_input(ev);
    g.main.after_event();
  }
  void type(const std::string& text) {
    InputEvent ev;
    ev.type = InputType::TEXT_INPUT;
    ev.text = text;
    g.main.handle_input(ev);
    g.main.after_event();
  }
  std::string error() const { return g.main.track_import_error->text(); }

  static constexpr std::string_view BEFORE = "VCTRACK1:what was there";
  vc_test::TempDir dir;
  Game g{dir.path()};
  TextEdit* field = nullptr;
};

// Paste replaces the field, Ctrl+V and typing add at its end: each is refused whole when the field
// would hold more than the longest valid code, with the size message, and the field keeps what it
// held; up to the limit itself everything is taken.
TEST_F(CodeFieldLimitTest, RefusesWholeWhatWouldGoBeyondTheLongestCode) {
  struct Case {
    const char* name;
    std::size_t size;  // of what the step brings
    int step;          // 0 the Paste button, 1 Ctrl+V, 2 typing
    bool taken;
  };
  const std::size_t room = TRACK_CODE_MAX_TEXT_BYTES - BEFORE.size();
  const Case cases[] = {
      {"Paste up to the limit", TRACK_CODE_MAX_TEXT_BYTES, 0, true},
      {"Paste one byte more", TRACK_CODE_MAX_TEXT_BYTES + 1, 0, false},
      {"Paste of 100 MB", 100 * MEBIBYTE, 0, false},
      {"Ctrl+V up to the limit", room, 1, true},
      {"Ctrl+V one byte more", room + 1, 1, false},
      {"Ctrl+V of 100 MB", 100 * MEBIBYTE, 1, false},
      {"typing up to the limit", room, 2, true},
      {"typing one byte more", room + 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.platform.clipboard = BEFORE;
    ASSERT_TRUE(g.press("track_import_paste"));
    ASSERT_EQ(field->text(), BEFORE);
    const std::string brought(c.size, 'A');
    if (c.step == 0) {
      g.platform.clipboard = brought;
      ASSERT_TRUE(g.press("track_import_paste"));
    } else if (c.step == 1) {
      g.platform.clipboard = brought;
      ctrl_v();
    } else {
      type(brought);
    }
    const std::string expected = c.step == 0 ? brought : std::string(BEFORE) + brought;
    if (c.taken) {
      EXPECT_EQ(field->text().size(), expected.size());
      EXPECT_TRUE(field->text() == expected);
      EXPECT_EQ(error(), "");
    } else {
      EXPECT_EQ(field->text(), BEFORE);
      EXPECT_EQ(error(), g.main.t("err_code_size"));
    }
    EXPECT_LE(field->text().size(), TRACK_CODE_MAX_TEXT_BYTES);
    g.layout();
  }
}

// Invalid bytes become U+FFFD, three bytes each: a paste that fits only before that is refused.
TEST_F(CodeFieldLimitTest, CountsInvalidBytesAsTheReplacementTheyBecome) {
  g.platform.clipboard = std::string(TRACK_CODE_MAX_TEXT_BYTES / 2, '\xFF');
  ASSERT_TRUE(g.press("track_import_paste"));
  EXPECT_EQ(field->text(), BEFORE);
  EXPECT_EQ(error(), g.main.t("err_code_size"));
  g.platform.clipboard = std::string(TRACK_CODE_MAX_TEXT_BYTES / 3, '\xFF');
  ASSERT_TRUE(g.press("track_import_paste"));
  EXPECT_EQ(field->text(), repeat("\xEF\xBF\xBD", TRACK_CODE_MAX_TEXT_BYTES / 3));
  EXPECT_EQ(error(), "");
}

}  // namespace
}  // namespace vc_reliability_test
