// Text that is not valid UTF-8 wherever a name or a code can come from outside: typed into the
// name field at a record prompt (a text event carries whatever bytes it is given), pasted as a
// track code, or standing in a data file or a track document. The game shows what it kept
// without crashing, every file it writes afterwards is valid JSON with every other value kept,
// and a file or document that is not valid UTF-8 (or holds a raw NUL inside a string, which is
// no JSON either) gets the documented default or message.
#include <string>
#include <vector>

#include "tests/reliability/reliability_fixture.hpp"
#include "tests/tracks/track_fixture.hpp"
#include "tracks/track_code.hpp"
#include "ui/widgets/text_edit.hpp"

namespace vc_reliability_test {
namespace {

struct BadText {
  const char* name;
  std::string bytes;
  friend void PrintTo(const BadText& b, std::ostream* os) { *os << b.name; }
};

const std::vector<BadText> BAD_TEXTS = {
    {"LoneContinuationByte", "\x80"},
    {"CutTwoByteSequence", "Ana\xc3"},
    {"CutThreeByteSequence", "\xe2\x82 Bo"},
    {"OverlongSlash", "\xc0\xaf"},
    {"Surrogate", "\xed\xa0\x80"},
    {"BeyondU10FFFF", "\xf4\x90\x80\x80"},
    {"BytesFFFE", "\xff\xfe"},
    {"Latin1", "Jos\xe9"},
    {"NulInside", std::string("Z\0oe", 4)},
};

// The text is valid UTF-8: a strict dump of it as a JSON string succeeds.
::testing::AssertionResult valid_utf8(const std::string& s) {
  try {
    (void)json(s).dump();
    return ::testing::AssertionSuccess();
  } catch (const json::exception& e) {
    return ::testing::AssertionFailure() << e.what();
  }
}

const json UTF8_ENTRY = {{"name", "Ana"}, {"score", 90}, {"time", NOON}, {"auto", false}};

class InvalidUtf8 : public ::testing::TestWithParam<BadText> {};

TEST_P(InvalidUtf8, TypedAtTheRecordPromptIsStoredAsValidTextBesideTheOthers) {
  vc_test::TempDir dir;
  const json scores = {
      {"entries", {UTF8_ENTRY}}, {"best_autoplay_score", 4}, {"level_scores", json::array()}};
  ASSERT_TRUE(write_file(dir.path() + "/highscores.json", scores.dump()));
  ASSERT_TRUE(write_file(dir.path() + "/options.json", R"({"food_count": 6, "locale": "ja_JP"})"));
  Game g(dir.path());
  ASSERT_TRUE(g.record(50, GetParam().bytes));

  const Main& m = g.main;
  ASSERT_EQ(m.score_store.all_scores.size(), 2u);
  EXPECT_EQ(m.score_store.all_scores[0], UTF8_ENTRY);
  const std::string name = m.score_store.all_scores[1].value("name", "");
  EXPECT_TRUE(valid_utf8(name));
  EXPECT_FALSE(name.empty());
  EXPECT_EQ(m.options.last_player_name, name);
  EXPECT_EQ(parsed_file(g.file("highscores.json")), scores_of(m));
  const json options = parsed_file(g.file("options.json"));
  EXPECT_EQ(options, options_of(m));
  EXPECT_EQ(options.value("food_count", 0), 6);
  EXPECT_EQ(options.value("locale", ""), "ja_JP");

  ASSERT_TRUE(g.press("menu_scores"));
  Game again(dir.path());
  EXPECT_EQ(scores_of(again.main), scores_of(m));
  EXPECT_EQ(again.main.options.last_player_name, name);
}

TEST_P(InvalidUtf8, TypedAtATrackRecordPromptLeavesAValidTracksFile) {
  vc_test::TempDir dir;
  json track = {{"id", "t1"},
                {"name", "Ridge"},
                {"description", ""},
                {"loop_enabled", true},
                {"imported_at", 1},
                {"scores", {UTF8_ENTRY}},
                {"phases",
                 {{{"grid_width", 20},
                   {"grid_height", 30},
                   {"snake_start", {5, 5}},
                   {"snake_start_dir", "right"}}}}};
  json other = track;
  other["id"] = "t2";
  ASSERT_TRUE(write_file(dir.path() + "/tracks.json", json({{"tracks", {track, other}}}).dump()));
  Game g(dir.path());
  Main& m = g.main;
  ASSERT_TRUE(g.press("menu_tracks") && g.press("track_open:t1") && g.press("btn_play"));
  m.mutable_round().score = 120;
  m._end_game("wall");
  g.layout();
  ASSERT_TRUE(m.name_entry_panel_visible);
  m.ui->focus(m.name_field);
  InputEvent typed;
  typed.type = InputType::TEXT_INPUT;
  typed.text = GetParam().bytes;
  m.handle_input(typed);
  ASSERT_TRUE(g.press("btn_save"));

  const json file = parsed_file(g.file("tracks.json"));
  ASSERT_TRUE(file.is_object());
  EXPECT_EQ(file, library_of(m));
  EXPECT_EQ(file["tracks"][1], other);
  ASSERT_EQ(file["tracks"][0]["scores"].size(), 2u);
  EXPECT_EQ(file["tracks"][0]["scores"][0], UTF8_ENTRY);
  EXPECT_TRUE(valid_utf8(file["tracks"][0]["scores"][1].value("name", "")));
  ASSERT_TRUE(g.press("gameover_menu") && g.press("menu_tracks") && g.press("track_open:t1"));
}

TEST_P(InvalidUtf8, PastedAsATrackCodeIsRefusedWithTheMessage) {
  vc_test::TempDir dir;
  Game g(dir.path());
  Main& m = g.main;
  ASSERT_TRUE(g.press("menu_tracks") && g.press("tracks_import_new"));
  g.platform.clipboard = "VCTRACK1:" + GetParam().bytes;
  ASSERT_TRUE(g.press("track_import_paste"));
  ASSERT_TRUE(g.press("track_import_validate"));
  EXPECT_EQ(m.app_state, AppState::TRACK_IMPORT);
  EXPECT_EQ(m.track_import_error->text(), m.t("err_code_invalid"));
  EXPECT_TRUE(m.track_library.imported_tracks.empty());
  EXPECT_FALSE(read_file(g.file("tracks.json")));
}

INSTANTIATE_TEST_SUITE_P(Reliability, InvalidUtf8, ::testing::ValuesIn(BAD_TEXTS),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- In a file or a document ------------------------------------------------------------------

TEST(InvalidUtf8InFiles, AFileThatIsNotValidUtf8GetsTheDefaultsAndTheFirstSaveReplacesIt) {
  for (const BadText& bad : BAD_TEXTS) {
    SCOPED_TRACE(bad.name);
    vc_test::TempDir dir;
    const json quoted = "@";  // the bad bytes go where the @ stands
    auto with_bad = [&](const json& doc) {
      std::string text = doc.dump();
      return text.replace(text.find("\"@\""), 3, "\"" + bad.bytes + "\"");
    };
    ASSERT_TRUE(write_file(dir.path() + "/highscores.json",
                           with_bad({{"entries", {{{"name", quoted}, {"score", 5}, {"time", 1}}}},
                                     {"best_autoplay_score", 9}})));
    ASSERT_TRUE(write_file(dir.path() + "/options.json",
                           with_bad({{"last_player_name", quoted}, {"food_count", 7}})));
    ASSERT_TRUE(write_file(dir.path() + "/tracks.json",
                           with_bad({{"tracks", {{{"id", "t"}, {"name", quoted}}}}})));
    Game g(dir.path());
    EXPECT_EQ(scores_of(g.main), json({{"entries", json::array()},
                                       {"best_autoplay_score", 0},
                                       {"level_scores", json::array()}}));
    EXPECT_EQ(g.main.options.food_count, DEFAULT_FOOD_COUNT);
    EXPECT_EQ(g.main.options.last_player_name, "");
    EXPECT_TRUE(g.main.track_library.imported_tracks.empty());

    ASSERT_TRUE(g.record(3, "Eva"));
    EXPECT_EQ(parsed_file(g.file("highscores.json")), scores_of(g.main));
    EXPECT_EQ(parsed_file(g.file("options.json")), options_of(g.main));
  }
}

// Raw bytes where the track document has "@": every bad text, and a NUL (a raw control character
// inside a string is no JSON), as the track's name and as a phase's name; then an escape that
// stands for half a surrogate pair.
TEST(InvalidUtf8InFiles, ATrackDocumentThatIsNotValidUtf8IsRefusedAsCorruptJson) {
  using vc_tracks_test::valid_doc;
  const auto refuse = [](const std::string& text) {
    return vc_tracks_test::shown(decode_track_code(vc_tracks_test::code_of(text)).problem);
  };
  const std::string corrupt = vc_tracks_test::message("err_code_corrupt_json");
  for (const BadText& bad : BAD_TEXTS) {
    SCOPED_TRACE(bad.name);
    json in_track = valid_doc(), in_phase = valid_doc();
    in_track["track"]["name"] = "@";
    in_phase["phases"][0]["name"] = "@";
    for (const json& doc : {in_track, in_phase}) {
      std::string text = doc.dump();
      text.replace(text.find("\"@\""), 3, "\"" + bad.bytes + "\"");
      EXPECT_EQ(refuse(text), corrupt);
    }
  }
  json escaped = valid_doc();
  escaped["track"]["name"] = "@";
  std::string text = escaped.dump();
  text.replace(text.find("\"@\""), 3, R"("\udc00 x")");
  EXPECT_EQ(refuse(text), corrupt);
}

}  // namespace
}  // namespace vc_reliability_test
