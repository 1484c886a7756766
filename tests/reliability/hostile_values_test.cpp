// The data files as anyone may have left them: a value of every other JSON kind where a number,
// a text, a boolean or a list is expected, and numbers of any size and sign where whole numbers
// are expected. Each value gets its documented default or conversion, every other value of the
// file is kept, a game plays on what was loaded, and the next save writes it all back. (The
// sanitizer build makes any undefined conversion of a number that does not fit fail here.)
// The ordinary wrong kinds are tested beside each store (tests/settings, tests/records,
// tests/tracks); these tables add the rest.
#include <algorithm>
#include <cctype>
#include <climits>
#include <string>
#include <vector>

#include "tests/reliability/reliability_fixture.hpp"

namespace vc_reliability_test {
namespace {

// Numbers that do not fit an int, or are not whole, or are zero with a sign.
const std::vector<std::string> ODD_NUMBERS = {"1e308",
                                              "-1e308",
                                              "9223372036854775808",
                                              "-9223372036854775809",
                                              "18446744073709551616",
                                              "2147483648",
                                              "-2147483649",
                                              "-0.0",
                                              "1e-300"};
// Each odd number read as a whole number: truncated toward zero, clamped to the range of int.
const std::vector<int> ODD_AS_INT = {INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX,
                                     INT_MAX, INT_MIN, 0,       0};
// Values of the kinds that are neither numbers nor booleans.
const std::vector<std::string> NOT_NUMBERS = {"null", "\"5\"", "[]", "[5]", "{}", R"({"n": 5})"};

double number(const std::string& raw) {
  return json::parse(raw).get<double>();
}

std::string test_name(std::string s) {
  for (char& c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return s;
}

// ---- options.json ---------------------------------------------------------------------------

// Every key stored with a value other than its default, so that a key falling back to its
// default is told apart from the others.
const json OPTIONS_STORED = {{"food_count", 5},
                             {"max_speed_mps", 9.5},
                             {"assisted_gameplay_enabled", false},
                             {"power_fruits_enabled", true},
                             {"wide_fruit_enabled", true},
                             {"rotten_fruits_enabled", true},
                             {"mouse_hunt_enabled", true},
                             {"levels_enabled", true},
                             {"autoplay_auto_restart_enabled", true},
                             {"last_player_name", "Ana"},
                             {"sound_enabled", false},
                             {"music_volume", 0.3},
                             {"locale", "fr_FR"}};
const json OPTIONS_DEFAULT = {{"food_count", 3},
                              {"max_speed_mps", 7.0},
                              {"assisted_gameplay_enabled", true},
                              {"power_fruits_enabled", false},
                              {"wide_fruit_enabled", false},
                              {"rotten_fruits_enabled", false},
                              {"mouse_hunt_enabled", false},
                              {"levels_enabled", false},
                              {"autoplay_auto_restart_enabled", false},
                              {"last_player_name", ""},
                              {"sound_enabled", true},
                              {"music_volume", 0.8},
                              {"locale", "en"}};
const char* SWITCHES[] = {
    "assisted_gameplay_enabled",     "power_fruits_enabled", "wide_fruit_enabled",
    "rotten_fruits_enabled",         "mouse_hunt_enabled",   "levels_enabled",
    "autoplay_auto_restart_enabled", "sound_enabled"};

struct OptionCase {
  std::string key;
  std::string raw;  // the stored value, as JSON text
  json loaded;      // what the game holds for that key afterwards
  friend void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.key << " = " << c.raw; }
};

std::vector<OptionCase> option_cases() {
  std::vector<OptionCase> out;
  auto add = [&](const std::string& key, const std::string& raw, json loaded) {
    out.push_back({key, raw, std::move(loaded)});
  };
  const char* texts[] = {"1e+308",
                         "-1e+308",
                         "9223372036854775808",
                         "-9.223372036854776e+18",
                         "1.8446744073709552e+19",
                         "2147483648",
                         "-2147483649",
                         "-0.0",
                         "1e-300"};
  for (std::size_t i = 0; i < ODD_NUMBERS.size(); ++i) {
    const std::string& raw = ODD_NUMBERS[i];
    const double d = number(raw);
    add("food_count", raw, ODD_AS_INT[i]);
    add("max_speed_mps", raw, std::clamp(d, MIN_SPEED_MPS, MAX_SPEED_MPS));
    add("music_volume", raw, std::clamp(d, 0.0, 1.0));
    for (const char* key : SWITCHES) add(key, raw, d != 0.0);
    add("last_player_name", raw, texts[i]);  // a number is taken as its JSON text
    add("locale", raw, "en");
  }
  for (const std::string& raw : NOT_NUMBERS) {
    for (const char* key : {"food_count", "max_speed_mps", "music_volume", "locale"}) {
      add(key, raw, OPTIONS_DEFAULT[key]);
    }
    for (const char* key : SWITCHES) add(key, raw, OPTIONS_DEFAULT[key]);
    add("last_player_name", raw, raw == "\"5\"" ? json("5") : OPTIONS_DEFAULT["last_player_name"]);
  }
  add("last_player_name", "true", "true");
  add("last_player_name", "false", "false");
  for (const char* raw : {R"("")", R"("xx_XX")", R"("EN")", R"("fr")", R"("fr_FR ")", "true"}) {
    add("locale", raw, "en");
  }
  return out;
}

class HostileOptionValue : public ::testing::TestWithParam<OptionCase> {};

TEST_P(HostileOptionValue, TakesItsRuleKeepsTheOthersPlaysAndSavesThemAll) {
  const OptionCase& c = GetParam();
  vc_test::TempDir dir;
  json stored = OPTIONS_STORED;
  stored[c.key] = json::parse(c.raw);
  ASSERT_TRUE(write_file(dir.path() + "/options.json", stored.dump()));

  Game g(dir.path());
  json expected = OPTIONS_STORED;
  expected[c.key] = c.loaded;
  EXPECT_EQ(options_of(g.main), expected);

  // The options screen shows them and a game runs with them.
  ASSERT_TRUE(g.press("menu_options"));
  ASSERT_TRUE(g.press("btn_back"));
  ASSERT_TRUE(g.press("menu_autoplay"));
  g.runner.advance(4.0);
  EXPECT_EQ(options_of(g.main), expected);

  g.main.options._save_options();
  EXPECT_EQ(parsed_file(g.file("options.json")), expected);
}

INSTANTIATE_TEST_SUITE_P(Options, HostileOptionValue, ::testing::ValuesIn(option_cases()),
                         [](const auto& info) {
                           return test_name(info.param.key + "_" + info.param.raw) + "_" +
                                  std::to_string(info.index);
                         });

// ---- highscores.json: the three keys --------------------------------------------------------

const json HOSTILE_ENTRY = {{"name", "Ana"}, {"score", 40}, {"time", NOON - 3600}, {"auto", false}};
const json LEVEL = {{"name", "Lu"}, {"level", 3}, {"score", 30}, {"time", NOON - 3600}};
const json SCORES_STORED = {{"entries", json::array({HOSTILE_ENTRY})},
                            {"best_autoplay_score", 7},
                            {"level_scores", {LEVEL}}};

struct ScoreKeyCase {
  std::string key;
  std::string raw;
  json loaded;
  friend void PrintTo(const ScoreKeyCase& c, std::ostream* os) { *os << c.key << " = " << c.raw; }
};

std::vector<ScoreKeyCase> score_key_cases() {
  std::vector<ScoreKeyCase> out;
  for (std::size_t i = 0; i < ODD_NUMBERS.size(); ++i) {
    out.push_back({"best_autoplay_score", ODD_NUMBERS[i], ODD_AS_INT[i]});
  }
  for (const std::string& raw : NOT_NUMBERS) out.push_back({"best_autoplay_score", raw, 0});
  for (const char* raw : {"true", "false"}) out.push_back({"best_autoplay_score", raw, 0});
  for (const char* key : {"entries", "level_scores"}) {
    for (const char* raw : {"null", "true", "0", "1e308", R"("[]")", "{}", R"({"0": {}})"}) {
      out.push_back({key, raw, json::array()});
    }
  }
  return out;
}

class HostileScoresKey : public ::testing::TestWithParam<ScoreKeyCase> {};

TEST_P(HostileScoresKey, TakesItsRuleKeepsTheOthersAndARecordSavesThemAll) {
  const ScoreKeyCase& c = GetParam();
  vc_test::TempDir dir;
  json stored = SCORES_STORED;
  stored[c.key] = json::parse(c.raw);
  ASSERT_TRUE(write_file(dir.path() + "/highscores.json", stored.dump()));

  Game g(dir.path());
  json expected = SCORES_STORED;
  expected[c.key] = c.loaded;
  EXPECT_EQ(scores_of(g.main), expected);
  ASSERT_TRUE(g.press("menu_scores"));
  ASSERT_TRUE(g.press("btn_back"));

  ASSERT_TRUE(g.record(90, "Cid"));
  expected["entries"].push_back(
      {{"name", "Cid"}, {"score", 90}, {"time", g.platform.unix_time()}, {"auto", false}});
  EXPECT_EQ(scores_of(g.main), expected);
  EXPECT_EQ(parsed_file(g.file("highscores.json")), expected);
  Game again(dir.path());
  EXPECT_EQ(scores_of(again.main), expected);
}

INSTANTIATE_TEST_SUITE_P(Scores, HostileScoresKey, ::testing::ValuesIn(score_key_cases()),
                         [](const auto& info) {
                           return test_name(info.param.key + "_" + info.param.raw) + "_" +
                                  std::to_string(info.index);
                         });

// ---- highscores.json: members of a stored entry ---------------------------------------------

struct EntryCase {
  std::string member;
  std::string raw;
  // Where "Ana" (score 40, an hour ago, beside "Bob" with 20 points now) stands afterwards.
  std::vector<std::string> all_time, weekly, daily;
  friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.member << " = " << c.raw; }
};

using Names = std::vector<std::string>;
const Names ANA_FIRST = {"Ana", "Bob"}, ANA_LAST = {"Bob", "Ana"}, BOB = {"Bob"};

std::vector<EntryCase> entry_cases() {
  std::vector<EntryCase> out;
  auto add = [&](const std::string& member, const std::string& raw, Names all, Names week,
                 Names day) {
    out.push_back({member, raw, all, week, day});
  };
  // Scores of any size are read clamped; a score of another kind leaves the entry off the boards.
  for (const char* raw : {"1e308", "9223372036854775808", "18446744073709551616", "2147483648"}) {
    add("score", raw, ANA_FIRST, ANA_FIRST, ANA_FIRST);
  }
  for (const char* raw : {"-1e308", "-9223372036854775809", "-0.0", "1e-300", "19.99"}) {
    add("score", raw, ANA_LAST, ANA_LAST, ANA_LAST);
  }
  for (const char* raw : {"\"40\"", "null", "true", "[40]", "{}"}) add("score", raw, BOB, BOB, BOB);
  // Times of any size: the future passes the weekly test, neither end falls on today.
  for (const char* raw : {"1e308", "9223372036854775808", "18446744073709551616"}) {
    add("time", raw, ANA_FIRST, ANA_FIRST, BOB);
  }
  for (const char* raw : {"-1e308", "-9223372036854775809", "-0.0", "1e-300"}) {
    add("time", raw, ANA_FIRST, BOB, BOB);
  }
  for (const char* raw : {"\"1710068400\"", "null", "false", "[]", "{}"}) {
    add("time", raw, BOB, BOB, BOB);
  }
  for (const char* raw : {"5", "null", "true", "[\"Ana\"]", "{}"}) add("name", raw, BOB, BOB, BOB);
  // `auto`: true or a number other than 0 marks autoplay; anything else is a player's entry.
  for (const char* raw : {"true", "1", "1e-300", "-1e308", "9223372036854775808"}) {
    add("auto", raw, BOB, BOB, BOB);
  }
  for (const char* raw : {"false", "-0.0", "null", "\"yes\"", "[]", "{}"}) {
    add("auto", raw, ANA_FIRST, ANA_FIRST, ANA_FIRST);
  }
  return out;
}

Names names_of(const json& board) {
  Names out;
  for (const json& e : board) out.push_back(e.value("name", "?"));
  return out;
}

class HostileScoreEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(HostileScoreEntry, StandsWhereItsRulesPutItAndStaysStored) {
  const EntryCase& c = GetParam();
  vc_test::TempDir dir;
  json ana = HOSTILE_ENTRY;
  ana[c.member] = json::parse(c.raw);
  const json bob = {{"name", "Bob"}, {"score", 20}, {"time", NOON}, {"auto", false}};
  const json stored = {
      {"entries", {ana, bob}}, {"best_autoplay_score", 0}, {"level_scores", json::array()}};
  ASSERT_TRUE(write_file(dir.path() + "/highscores.json", stored.dump()));

  Game g(dir.path());
  Main& m = g.main;
  EXPECT_EQ(names_of(m.score_store._get_all_time_top(10)), c.all_time);
  EXPECT_EQ(names_of(m.score_store._get_weekly_top(5)), c.weekly);
  EXPECT_EQ(names_of(m.score_store._get_daily_top(3)), c.daily);
  ASSERT_TRUE(g.press("menu_scores"));
  ASSERT_TRUE(g.press("btn_back"));
  m.score_store._save_scores();
  EXPECT_EQ(parsed_file(g.file("highscores.json")), stored) << "kept as stored";
}

INSTANTIATE_TEST_SUITE_P(Scores, HostileScoreEntry, ::testing::ValuesIn(entry_cases()),
                         [](const auto& info) {
                           return test_name(info.param.member + "_" + info.param.raw) + "_" +
                                  std::to_string(info.index);
                         });

TEST(HostileLevelEntry, LevelsOfAnySizeOrderTheBoardAndOtherKindsLeaveIt) {
  vc_test::TempDir dir;
  json levels = json::array();
  const std::vector<std::pair<std::string, std::string>> stored = {
      {"Max", "1e308"}, {"Min", "-1e308"},  {"Big", "9223372036854775808"},
      {"Zero", "-0.0"}, {"Tiny", "1e-300"}, {"Text", "\"9\""},
      {"Null", "null"}, {"Bool", "true"},   {"Mid", "4"}};
  for (const auto& [name, raw] : stored) {
    levels.push_back({{"name", name}, {"level", json::parse(raw)}, {"score", 1}, {"time", NOON}});
  }
  const json file = {
      {"entries", json::array()}, {"best_autoplay_score", 0}, {"level_scores", levels}};
  ASSERT_TRUE(write_file(dir.path() + "/highscores.json", file.dump()));
  Game g(dir.path());
  EXPECT_EQ(names_of(g.main.score_store._get_level_top(10)),
            (Names{"Max", "Big", "Mid", "Zero", "Tiny", "Min"}));
  EXPECT_TRUE(g.main.score_store._qualifies_as_level_record(1, 1)) << "six readable entries of ten";
  ASSERT_TRUE(g.press("menu_scores"));
  g.main.score_store._save_scores();
  EXPECT_EQ(parsed_file(g.file("highscores.json")), file);
}

// ---- tracks.json: the members a stored phase is played from -----------------------------------

// A stored one-phase track whose door, target and start come from the phase.
json stored_track(const std::string& member, const json& value) {
  json phase = {{"grid_width", GRID_W},
                {"grid_height", GRID_H},
                {"snake_start", {4, 6}},
                {"snake_start_dir", "right"},
                {"door_enabled", true},
                {"door_side", "left"},
                {"door_row", 10},
                {"target_score", 5},
                {"name", "P"}};
  phase[member] = value;
  return {{"id", "t1"},           {"name", "Stored"}, {"description", ""},      {"phases", {phase}},
          {"loop_enabled", true}, {"imported_at", 1}, {"scores", json::array()}};
}

struct PhaseCase {
  std::string member;
  std::string raw;
  int door_row;          // the row of the door the phase opens (-1: a random door)
  int next_phase_score;  // the score that ends the phase
  Cell head;             // where the snake starts
  friend void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.member << " = " << c.raw; }
};

const Cell START{4, 6};  // the stored start, apart from the classic one

std::vector<PhaseCase> phase_cases() {
  std::vector<PhaseCase> out;
  // The door row is read as a whole number and kept on the rows a door can use.
  for (const char* raw : {"1e308", "9223372036854775808", "2147483648"}) {
    out.push_back({"door_row", raw, GRID_H - 3, 5, START});
  }
  for (const char* raw : {"-1e308", "-9223372036854775809", "-0.0", "1e-300"}) {
    out.push_back({"door_row", raw, 2, 5, START});
  }
  for (const char* raw : {"\"10\"", "null", "[10]", "{}", "true"}) {
    out.push_back({"door_row", raw, GRID_H / 2, 5, START});
  }
  // The door switch: a number other than 0 is on; anything else but a boolean is off.
  for (const char* raw : {"1e308", "1e-300", "-1"})
    out.push_back({"door_enabled", raw, 10, 5, START});
  for (const char* raw : {"-0.0", "null", "\"yes\"", "[]", "{}"}) {
    out.push_back({"door_enabled", raw, -1, 5, START});
  }
  // The target is a step above the score at the start, kept within the range of int.
  for (const char* raw : {"1e308", "9223372036854775808", "2147483648"}) {
    out.push_back({"target_score", raw, 10, INT_MAX, START});
  }
  for (const char* raw : {"-1e308", "-9223372036854775809", "-2147483649"}) {
    out.push_back({"target_score", raw, 10, INT_MIN, START});
  }
  for (const char* raw : {"-0.0", "1e-300"}) out.push_back({"target_score", raw, 10, 0, START});
  for (const char* raw : {"\"5\"", "null", "[5]", "{}", "true"}) {
    out.push_back({"target_score", raw, 10, LEVEL_UP_SCORE_STEP, START});
  }
  // A start off the board, or of another kind, plays from the classic start.
  const Cell classic{9, 15};
  for (const char* raw : {"[1e308, 0]", "[9223372036854775808, 1]", "[0, -1e308]", "[\"1\", 1]",
                          "[1, 2, 3]", "null", "\"9,15\"", "{}"}) {
    out.push_back({"snake_start", raw, 10, 5, classic});
  }
  out.push_back({"snake_start", "[19.9, 29.9]", 10, 5, Cell{19, 29}});
  out.push_back({"snake_start", "[-0.0, 1e-300]", 10, 5, Cell{0, 0}});
  return out;
}

class HostilePhaseValue : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(HostilePhaseValue, PlaysByItsRuleAndTheTrackStaysStored) {
  const PhaseCase& c = GetParam();
  vc_test::TempDir dir;
  const json file = {{"tracks", {stored_track(c.member, json::parse(c.raw))}}};
  ASSERT_TRUE(write_file(dir.path() + "/tracks.json", file.dump()));

  Game g(dir.path());
  Main& m = g.main;
  ASSERT_EQ(m.track_library.imported_tracks.size(), 1u);
  ASSERT_TRUE(g.press("menu_tracks"));
  ASSERT_TRUE(g.press("track_open:t1"));
  ASSERT_TRUE(g.press("btn_play"));
  ASSERT_EQ(m.app_state, AppState::PLAYING);
  ASSERT_FALSE(m.mutable_round().snake.empty());
  EXPECT_EQ(m.mutable_round().snake.front(), c.head);
  EXPECT_EQ(m.mutable_round().next_phase_score, c.next_phase_score);

  m.run_rule(&Round::_open_track_door);
  EXPECT_TRUE(m.mutable_round().door_open);
  if (c.door_row >= 0) {
    EXPECT_EQ(m.mutable_round().door_row, c.door_row);
    EXPECT_EQ(m.mutable_round().door_exit_dir, DIR_LEFT);
  }
  EXPECT_GE(m.mutable_round().door_row, 2);
  EXPECT_LE(m.mutable_round().door_row, GRID_H - 3);

  // Played on autoplay through whatever the phase asks for.
  m._on_auto_play_pressed();
  g.runner.advance(20.0);
  EXPECT_EQ(library_of(m), file) << "kept as stored";
  m.track_library._save_tracks();
  EXPECT_EQ(parsed_file(g.file("tracks.json")), file);
}

INSTANTIATE_TEST_SUITE_P(Tracks, HostilePhaseValue, ::testing::ValuesIn(phase_cases()),
                         [](const auto& info) {
                           return test_name(info.param.member + "_" + info.param.raw) + "_" +
                                  std::to_string(info.index);
                         });

}  // namespace
}  // namespace vc_reliability_test
