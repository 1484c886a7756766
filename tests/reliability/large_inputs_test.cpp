// Very large inputs: data files of some 20 MB, valid or not, nested or not, and track codes of
// 20 MB pasted from a clipboard. The game loads what is valid and keeps all of it, refuses the
// rest with the documented default or message, never exhausts its stack, and every step takes
// time in proportion to the input (a hang here would stop the test at its ctest time limit).
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/reliability/reliability_fixture.hpp"
#include "tests/tracks/track_fixture.hpp"
#include "tracks/track_code.hpp"
#include "ui/widgets/text_edit.hpp"

namespace vc_reliability_test {
namespace {

constexpr std::size_t MB = 1024 * 1024;
constexpr std::size_t LARGE = 20 * MB;

std::string random_bytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(rng() & 0xFF);
  return out;
}

// ---- Files ---------------------------------------------------------------------------------

TEST(LargeFiles, TwentyMegabytesOfRecordsAreKeptShownAndWrittenBackWhole) {
  vc_test::TempDir dir;
  // 20,000 entries with names of 1,000 characters: some 20 MB.
  json entries = json::array();
  for (int i = 0; i < 20000; ++i) {
    entries.push_back({{"name", std::string(1000, static_cast<char>('a' + i % 26))},
                       {"score", (i * 7919) % 20000 + 1},
                       {"time", NOON - i},
                       {"auto", false}});
  }
  const json stored = {{"entries", entries}, {"best_autoplay_score", 5}, {"level_scores", entries}};
  const std::string text = stored.dump();
  ASSERT_GE(text.size(), LARGE);
  ASSERT_TRUE(write_file(dir.path() + "/highscores.json", text));

  Game g(dir.path());
  Main& m = g.main;
  EXPECT_EQ(scores_of(m), stored);
  const json top = m.score_store._get_all_time_top(10);
  ASSERT_EQ(top.size(), 10u);
  EXPECT_EQ(top[0]["score"], 20000);
  EXPECT_EQ(top[9]["score"], 19991);
  ASSERT_TRUE(g.press("menu_scores"));
  ASSERT_TRUE(g.press("btn_back"));

  ASSERT_TRUE(g.record(30000, "Top"));
  ASSERT_EQ(m.score_store.all_scores.size(), 20001u);
  EXPECT_EQ(parsed_file(g.file("highscores.json")), scores_of(m));
}

// The contents are made when a test runs, not when the tests are listed: every test process
// lists them all.
using Maker = std::function<std::string()>;

struct LargeFileCase {
  std::string name;
  const char* file;
  Maker content;
  friend void PrintTo(const LargeFileCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<LargeFileCase> large_file_cases() {
  std::vector<LargeFileCase> out;
  for (const char* file : {"highscores.json", "options.json", "tracks.json"}) {
    const std::string stem = std::string(file).substr(0, std::string(file).find('.'));
    out.push_back({stem + "_RandomBytes", file, [] { return random_bytes(LARGE, 7); }});
    out.push_back({stem + "_Spaces", file, [] { return std::string(LARGE, ' ') + "x"; }});
    out.push_back({stem + "_LongNumber", file, [] { return "[" + std::string(LARGE, '1') + "]"; }});
    out.push_back({stem + "_Quotes", file, [] { return std::string(LARGE, '"'); }});
  }
  // Nested ten million levels deep: refused before it is parsed, so that no copy, write or
  // comparison of the document can recurse that deep.
  for (const char* file : {"highscores.json", "tracks.json"}) {
    const std::string stem = std::string(file).substr(0, std::string(file).find('.'));
    const std::string key = stem == "tracks" ? "tracks" : "entries";
    out.push_back({stem + "_NestedTenMillionDeep", file, [key] {
                     return "{\"" + key + "\":" + std::string(LARGE / 2, '[') +
                            std::string(LARGE / 2, ']') + "}";
                   }});
  }
  return out;
}

class LargeFile : public ::testing::TestWithParam<LargeFileCase> {};

TEST_P(LargeFile, GetsTheDefaultsAndTheFirstSaveReplacesIt) {
  const LargeFileCase& c = GetParam();
  vc_test::TempDir dir;
  ASSERT_TRUE(write_file(dir.path() + "/" + c.file, c.content()));
  Game g(dir.path());
  Main& m = g.main;
  EXPECT_EQ(scores_of(m), json({{"entries", json::array()},
                                {"best_autoplay_score", 0},
                                {"level_scores", json::array()}}));
  EXPECT_EQ(m.options.food_count, DEFAULT_FOOD_COUNT);
  EXPECT_TRUE(m.track_library.imported_tracks.empty());
  ASSERT_TRUE(g.press("menu_scores") && g.press("btn_back"));
  ASSERT_TRUE(g.press("menu_tracks") && g.press("btn_back"));

  m.score_store._save_scores();
  m.options._save_options();
  m.track_library._save_tracks();
  EXPECT_EQ(parsed_file(g.file("highscores.json")), scores_of(m));
  EXPECT_EQ(parsed_file(g.file("options.json")), options_of(m));
  EXPECT_EQ(parsed_file(g.file("tracks.json")), library_of(m));
}

INSTANTIATE_TEST_SUITE_P(Reliability, LargeFile, ::testing::ValuesIn(large_file_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(LargeFiles, ALongNameAndALongDescriptionAreKeptAsStored) {
  vc_test::TempDir dir;
  const std::string long_name(LARGE / 2, 'n');
  ASSERT_TRUE(write_file(dir.path() + "/options.json",
                         json({{"last_player_name", long_name}, {"food_count", 6}}).dump()));
  json track = {{"id", "t1"},
                {"name", "Long"},
                {"description", std::string(LARGE / 2, 'd')},
                {"phases",
                 {{{"grid_width", 20},
                   {"grid_height", 30},
                   {"snake_start", {5, 5}},
                   {"snake_start_dir", "right"}}}},
                {"loop_enabled", true},
                {"imported_at", 1},
                {"scores", json::array()}};
  const json tracks = {{"tracks", {track}}};
  ASSERT_TRUE(write_file(dir.path() + "/tracks.json", tracks.dump()));

  Game g(dir.path());
  Main& m = g.main;
  EXPECT_EQ(m.options.last_player_name, long_name);
  EXPECT_EQ(m.options.food_count, 6);
  EXPECT_EQ(library_of(m), tracks);
  ASSERT_TRUE(g.press("menu_tracks") && g.press("track_open:t1") && g.press("btn_play"));
  m.mutable_round().score = 3;
  m._end_game("wall");
  g.layout();
  ASSERT_TRUE(m.name_entry_panel_visible);
  EXPECT_EQ(m.name_field->text(), long_name.substr(0, 10)) << "the field offers the name cut";
  ASSERT_TRUE(g.press("btn_save"));
  EXPECT_EQ(parsed_file(g.file("options.json")), options_of(m));
  const json file = parsed_file(g.file("tracks.json"));
  ASSERT_TRUE(file.is_object());
  EXPECT_EQ(file["tracks"][0]["description"], track["description"]);
  EXPECT_EQ(file["tracks"][0]["scores"].size(), 1u);
}

// ---- Track codes ---------------------------------------------------------------------------

struct LargeCodeCase {
  const char* name;
  Maker code;
  std::string key;
  friend void PrintTo(const LargeCodeCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<LargeCodeCase> large_code_cases() {
  using vc_tracks_test::base64;
  using vc_tracks_test::deflate_text;
  using vc_tracks_test::envelope;
  return {
      {"RandomBytes", [] { return random_bytes(LARGE, 11); }, "err_code_invalid"},
      {"Base64OfRandomBytes", [] { return "VCTRACK1:" + base64(random_bytes(LARGE / 4 * 3, 12)); },
       "err_code_not_track"},
      {"OneCharacterTooMany", [] { return std::string(LARGE + 1, 'A'); }, "err_code_invalid"},
      // A valid envelope that declares 100 bytes and carries 15 MB of gzip: inflating stops at
      // the declared size and one byte more.
      {"StreamLongerThanDeclared",
       [] { return base64(envelope(deflate_text(random_bytes(15 * MB, 13)), 100)); },
       "err_code_corrupt_decompress"},
      // 15 MB of gzip declared one byte above the limit: refused before inflating.
      {"DeclaredAboveTheLimit",
       [] {
         return base64(envelope(deflate_text(random_bytes(15 * MB, 14)), TRACK_CODE_MAX_BYTES + 1));
       },
       "err_code_size"},
      // A valid code with 20 MB of line breaks and spaces inside its Base64, as chats return it.
      {"ValidButSpreadOverTwentyMegabytes",
       [] {
         const std::string valid = vc_tracks_test::code_of(vc_tracks_test::valid_doc().dump());
         std::string spread;
         for (std::size_t i = 0; i < valid.size(); ++i) {
           spread += valid[i];
           if (i >= 9) spread += std::string(LARGE / valid.size(), i % 2 ? '\n' : ' ');
         }
         return spread;
       },
       ""},
  };
}

class LargeCode : public ::testing::TestWithParam<LargeCodeCase> {};

TEST_P(LargeCode, DecodesOrGivesItsMessage) {
  const LargeCodeCase& c = GetParam();
  const std::string code = c.code();
  ASSERT_GE(code.size(), 15 * MB);
  const TrackDecodeResult r = decode_track_code(code);
  EXPECT_EQ(vc_tracks_test::shown(r.problem), vc_tracks_test::message(c.key));
  EXPECT_EQ(r.ok, c.key.empty());
  if (c.key.empty()) {
    EXPECT_EQ(json::parse(r.text), vc_tracks_test::valid_doc());
  }
}

INSTANTIATE_TEST_SUITE_P(Reliability, LargeCode, ::testing::ValuesIn(large_code_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LargeCodes, FiveMegabytesPastedIntoTheImportScreenGiveTheMessageAndStoreNothing) {
  vc_test::TempDir dir;
  Game g(dir.path());
  Main& m = g.main;
  ASSERT_TRUE(g.press("menu_tracks") && g.press("tracks_import_new"));
  g.platform.clipboard = "VCTRACK1:" + std::string(5 * MB, 'A');
  ASSERT_TRUE(g.press("track_import_paste"));
  EXPECT_EQ(m.track_code_field->text(), g.platform.clipboard);
  ASSERT_TRUE(g.press("track_import_validate"));
  EXPECT_EQ(m.app_state, AppState::TRACK_IMPORT);
  EXPECT_EQ(m.track_import_error->text(), m.t("err_code_not_track"));
  g.runner.advance(0.5);
  EXPECT_TRUE(m.track_library.imported_tracks.empty());
  EXPECT_FALSE(read_file(g.file("tracks.json")));
}

}  // namespace
}  // namespace vc_reliability_test
