// The leaderboards derived from the stored lists: their filters, order and sizes, qualification at
// their boundaries, autoplay entries, and damaged entries.
#include <stdlib.h>
#include <time.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/records/records_fixture.hpp"

namespace vc_records_test {
namespace {

using LeaderboardTest = RecordsTest;

// `count` classic entries made now, scoring 100, 99, 98, ... so that the Nth entry of a board
// of size N scores 101 - N: the daily board's third 98, the weekly fifth 96, the all-time tenth 91.
void fill_descending(Main& m, int count, std::int64_t time) {
  // All entries share one `time`, so when it is the present moment they count for the day, the
  // week and all time at once, and `count` alone decides which of the three boards are full.
  for (int i = 0; i < count; ++i)
    m.score_store.all_scores.push_back(score_entry("P", 100 - i, time));
}

struct QualifyCase {
  const char* name;
  int stored;  // entries filled as above
  int score;
  // Expected answers for `score` before it is stored. `record` does not simply mean a place on one
  // of the boards: on empty boards a score of 0 gets a place on all three and is still no record,
  // while 1 is.
  bool daily, weekly, all_time, record;
};

class LeaderboardQualifies : public RecordsTest,
                             public ::testing::WithParamInterface<QualifyCase> {};

TEST_P(LeaderboardQualifies, AcceptsOnlyScoresAboveTheLastPlaceOfAFullBoard) {
  const QualifyCase& c = GetParam();
  fill_descending(m, c.stored, game.now());
  EXPECT_EQ(m.score_store._qualifies_daily(c.score), c.daily);
  EXPECT_EQ(m.score_store._qualifies_weekly(c.score), c.weekly);
  EXPECT_EQ(m.score_store._qualifies_all_time(c.score), c.all_time);
  EXPECT_EQ(m.score_store._qualifies_as_record(c.score), c.record);
}

// Five stored entries score 100 to 96. A 97 beats the fifth and enters the week; it misses the
// day, whose third place is 98; and all time still has five of its ten places free. Equalling the
// last place of a full board is not enough. With 14 entries the list runs down to 87, yet the bar
// stays at the tenth place, 91, not at the lowest stored score.
INSTANTIATE_TEST_SUITE_P(
    Leaderboard, LeaderboardQualifies,
    ::testing::Values(QualifyCase{"EmptyBoardsScoreZero", 0, 0, true, true, true, false},
                      QualifyCase{"EmptyBoardsNegative", 0, -4, true, true, true, false},
                      QualifyCase{"EmptyBoardsOnePoint", 0, 1, true, true, true, true},
                      QualifyCase{"DailyFullEqualThird", 3, 98, false, true, true, true},
                      QualifyCase{"DailyFullAboveThird", 3, 99, true, true, true, true},
                      QualifyCase{"WeeklyFullEqualFifth", 5, 96, false, false, true, true},
                      QualifyCase{"WeeklyFullAboveFifth", 5, 97, false, true, true, true},
                      QualifyCase{"AllFullEqualTenth", 10, 91, false, false, false, false},
                      QualifyCase{"AllFullAboveTenth", 10, 92, false, false, true, true},
                      QualifyCase{"BeyondTenEqualTenth", 14, 91, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeaderboardTest, SizesAndOrderAndNoReorderOfTheStoredList) {
  // Thirteen scores, so the all-time board has to leave out 5, 3 and 2. The value 80 appears twice
  // and keeps both its places, as equal scores are not merged.
  const std::vector<int> stored = {5, 80, 12, 80, 3, 44, 91, 7, 60, 33, 18, 2, 77};
  for (int s : stored) m.score_store.all_scores.push_back(score_entry("P", s, game.now()));
  // A copy, not a reference: it would reveal a getter that sorted the stored list in place, which
  // would also change the order of the entries in the next save.
  const json before = m.score_store.all_scores;
  EXPECT_EQ(scores_of(m.score_store._get_all_time_top(10)),
            (std::vector<int>{91, 80, 80, 77, 60, 44, 33, 18, 12, 7}));
  EXPECT_EQ(scores_of(m.score_store._get_weekly_top(5)), (std::vector<int>{91, 80, 80, 77, 60}));
  EXPECT_EQ(scores_of(m.score_store._get_daily_top(3)), (std::vector<int>{91, 80, 80}));
  EXPECT_EQ(m.score_store.all_scores, before);
}

TEST_F(LeaderboardTest, LevelsOrderByLevelThenScore) {
  for (const auto& [level, s] :
       std::vector<std::pair<int, int>>{{2, 50}, {3, 10}, {1, 999}, {3, 40}, {5, 1}, {2, 70}}) {
    m.score_store.level_scores.push_back(level_entry("P", level, s, game.now()));
  }
  std::vector<std::pair<int, int>> order;
  // Indexing a const json by key requires the key to be there, which holds because the entries
  // came from level_entry.
  for (const json& e : m.score_store._get_level_top(10))
    order.emplace_back(e["level"].get<int>(), e["score"].get<int>());
  // Level 1 with 999 points comes last because the score only breaks ties within a level: 40
  // before 10 at level 3, 70 before 50 at level 2.
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{
                       {5, 1}, {3, 40}, {3, 10}, {2, 70}, {2, 50}, {1, 999}}));
  EXPECT_EQ(m.score_store._get_level_top(2).size(), 2u);
}

struct LevelCase {
  const char* name;
  bool full;  // the board's tenth entry is level 3 with 40 points; else it holds nine entries
  int level, score;
  bool qualifies;
};

class LeaderboardLevelQualifies : public RecordsTest,
                                  public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LeaderboardLevelQualifies, ComparesLevelFirstThenScore) {
  const LevelCase& c = GetParam();
  // Entries above level 3, then the tenth (or ninth) place, then entries off the board.
  for (int i = 0; i < (c.full ? 9 : 8); ++i) {
    // The levels run from 4 up to 12 for a full board and up to 11 otherwise, with 5 points each.
    // They rank above the level 3 entry with 40, so the bar is that entry and not the one with the
    // fewest points.
    m.score_store.level_scores.push_back(level_entry("A", 4 + i, 5, game.now()));
  }
  if (c.full) {
    m.score_store.level_scores.push_back(level_entry("T", 3, 40, game.now()));
    // This entry and the next lie beyond the tenth place. If score came before level, the 900
    // points of C would lead the board and the tenth place would fall to a 5-point entry.
    m.score_store.level_scores.push_back(level_entry("B", 3, 39, game.now()));
    m.score_store.level_scores.push_back(level_entry("C", 1, 900, game.now()));
  } else {
    // The ninth entry: one place stays free, so the result asked about does not have to beat
    // anything.
    m.score_store.level_scores.push_back(level_entry("T", 3, 40, game.now()));
  }
  EXPECT_EQ(m.score_store._qualifies_as_level_record(c.level, c.score), c.qualifies);
}

// Against a tenth place of level 3 with 40 points, level 4 passes with a single point and level 2
// fails with 500; at level 3, 41 passes and 40 does not. A score of 0 passes while a place is
// free, unlike in _qualifies_as_record, which refuses 0 even on empty boards.
INSTANTIATE_TEST_SUITE_P(Leaderboard, LeaderboardLevelQualifies,
                         ::testing::Values(LevelCase{"NineEntriesScoreZeroLevelOne", false, 1, 0,
                                                     true},
                                           LevelCase{"HigherLevelOnePoint", true, 4, 1, true},
                                           LevelCase{"SameLevelEqualScore", true, 3, 40, false},
                                           LevelCase{"SameLevelOneMore", true, 3, 41, true},
                                           LevelCase{"LowerLevelHugeScore", true, 2, 500, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeaderboardTest, WeeklyTakesEntriesAtMostAWeekOldAndAnyFutureOne) {
  const std::int64_t now = game.now();
  // An age of exactly 604800 seconds still counts, one second more does not. A time ahead of the
  // clock has a negative age, which is below that limit, so Future stays on the weekly board.
  m.score_store.all_scores =
      json::array({score_entry("Edge", 30, now - WEEK), score_entry("Old", 20, now - WEEK - 1),
                   score_entry("Future", 10, now + 5 * WEEK)});
  EXPECT_EQ(scores_of(m.score_store._get_weekly_top(5)), (std::vector<int>{30, 10}));
  EXPECT_EQ(scores_of(m.score_store._get_all_time_top(10)), (std::vector<int>{30, 20, 10}));
}

// Sets the process's time zone for one test and puts the old one back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // The value is copied before setenv runs, since the text that getenv points to may change or
    // vanish with the variable.
    if (const char* old = getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  // Runs also when a fatal assertion leaves the test early, so the zone does not leak into later
  // tests of the same process.
  ~ScopedTimeZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      // A variable that was absent is removed again, because an unset TZ and a TZ holding some
      // text are different states.
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

struct DailyCase {
  const char* name;
  const char* tz;  // POSIX form: "XXX-14" is fourteen hours ahead of UTC
};

// Not built on RecordsTest, whose game starts at noon: these cases need a clock at the end of a
// day and the zone set before the game is constructed.
class LeaderboardDaily : public ::testing::TestWithParam<DailyCase> {};

TEST_P(LeaderboardDaily, ComparesUtcDatesWhateverTheLocalZone) {
  // Declared before the game, so the zone is in force during start-up and is put back only after
  // the game is destroyed.
  ScopedTimeZone zone(GetParam().tz);
  const std::int64_t last_second = MARCH_10_2024 + DAY - 1;  // 23:59:59 UTC
  RecordsGame game(last_second);
  Main& m = game.main;
  // Dawn is the first second of the UTC date, Eve the last second of the one before. Fourteen
  // hours ahead of UTC, Late falls on 11 March and Dawn on 10 March; twelve hours behind, they
  // fall on 10 and 9 March. Comparing local dates would therefore drop Dawn in both zones.
  m.score_store.all_scores =
      json::array({score_entry("Late", 50, last_second), score_entry("Dawn", 40, MARCH_10_2024),
                   score_entry("Eve", 30, MARCH_10_2024 - 1)});
  EXPECT_EQ(scores_of(m.score_store._get_daily_top(3)), (std::vector<int>{50, 40}));
  game.platform.virtual_now = 1.0;  // 00:00:00 UTC of the next day
  // Late is one second old and still drops out: the daily board goes by calendar date, not by the
  // last 24 hours. The weekly board goes by age and keeps all three.
  EXPECT_TRUE(m.score_store._get_daily_top(3).empty());
  EXPECT_EQ(scores_of(m.score_store._get_weekly_top(5)), (std::vector<int>{50, 40, 30}));
}

INSTANTIATE_TEST_SUITE_P(Leaderboard, LeaderboardDaily,
                         ::testing::Values(DailyCase{"Utc", "UTC0"}, DailyCase{"FarEast", "XXX-14"},
                                           DailyCase{"FarWest", "YYY12"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LeaderboardDailyEarly, BeforeNineteenSeventyUsesTheSameRule) {
  RecordsGame early(-DAY / 2);  // 1969-12-31 12:00 UTC
  // The clock reads -43200. Time -1 is the last second of the same date, 0 begins 1 January 1970,
  // and -86401 belongs to 30 December. Day numbers have to round down: plain integer division by
  // 86400 gives 0 for both the clock and time 0, which would let Next in.
  early.main.score_store.all_scores = json::array(
      {score_entry("Same", 9, -1), score_entry("Next", 8, 0), score_entry("Prev", 7, -DAY - 1)});
  EXPECT_EQ(scores_of(early.main.score_store._get_daily_top(3)), (std::vector<int>{9}));
}

TEST_F(LeaderboardTest, AutoEntriesAreOnNoBoardButStayInTheFile) {
  const std::int64_t now = game.now();
  // If these counted, ten scores of 500 would fill the three boards and a score of 1 could not
  // qualify below.
  for (int i = 0; i < 10; ++i)
    m.score_store.all_scores.push_back(score_entry("Bot", 500, now, true));
  // An entry without the "auto" key counts as a human one.
  m.score_store.all_scores.push_back({{"name", "NoFlag"}, {"score", 7}, {"time", now}});
  EXPECT_EQ(scores_of(m.score_store._get_all_time_top(10)), (std::vector<int>{7}));
  EXPECT_EQ(scores_of(m.score_store._get_weekly_top(5)), (std::vector<int>{7}));
  EXPECT_EQ(scores_of(m.score_store._get_daily_top(3)), (std::vector<int>{7}));
  EXPECT_EQ(m.score_store._human_scores().size(), 1u);
  EXPECT_TRUE(m.score_store._qualifies_all_time(1));
  EXPECT_TRUE(m.score_store._qualifies_daily(1));

  // The file receives the ten autoplay entries, NoFlag and Ana, 12 in all: autoplay is filtered
  // out when a board is read, not when the list is saved.
  m.score_store._save_named_record(3, "Ana");
  const json file = game.file_json("highscores.json");
  ASSERT_TRUE(file.is_object());
  EXPECT_EQ(file["entries"].size(), 12u);
  EXPECT_EQ(file["entries"][0], score_entry("Bot", 500, now, true));
}

TEST_F(LeaderboardTest, SkipsUnreadableEntriesAndKeepsThemStored) {
  const std::int64_t now = game.now();
  // None of these can be placed on a board: they are no object, lack the name or the time, or hold
  // a name, score or time of the wrong type. The text "50" is not converted to a number.
  const json junk = json::array({5,
                                 "text",
                                 nullptr,
                                 json::array({1, 2}),
                                 {{"score", 50}, {"time", now}},
                                 {{"name", "NoTime"}, {"score", 50}},
                                 {{"name", 7}, {"score", 50}, {"time", now}},
                                 {{"name", "Text"}, {"score", "50"}, {"time", now}},
                                 {{"name", "BadTime"}, {"score", 50}, {"time", "today"}}});
  m.score_store.all_scores = junk;
  m.score_store.all_scores.push_back(score_entry("Real", 4, now));
  // Unusual numbers remain usable: a real score beyond the range of int reads as INT_MAX, and a
  // fractional time 1.5 seconds ago is still today.
  m.score_store.all_scores.push_back({{"name", "Huge"}, {"score", 1e300}, {"time", now - 1.5}});
  // A time this far back keeps the entry off the day and the week but not off all time. It lies
  // outside the 64-bit range, where a direct cast to an integer would be undefined.
  m.score_store.all_scores.push_back({{"name", "Ancient"}, {"score", 2}, {"time", -1e300}});
  m.score_store.level_scores = junk;
  // Complete but for the level, without which an entry cannot be ranked on the level board.
  m.score_store.level_scores.push_back({{"name", "NoLevel"}, {"score", 3}, {"time", now}});
  m.score_store.level_scores.push_back(level_entry("Lv", 2, 9, now));

  EXPECT_EQ(scores_of(m.score_store._get_all_time_top(10)), (std::vector<int>{INT_MAX, 4, 2}));
  EXPECT_EQ(scores_of(m.score_store._get_weekly_top(5)), (std::vector<int>{INT_MAX, 4}));
  EXPECT_EQ(scores_of(m.score_store._get_daily_top(3)), (std::vector<int>{INT_MAX, 4}));
  EXPECT_EQ(scores_of(m.score_store._get_level_top(10)), (std::vector<int>{9}));
  // The screen is built from the same damaged lists and must still open.
  m._on_view_scores_pressed();
  EXPECT_EQ(m.app_state, AppState::SCORES);

  const json stored_scores = m.score_store.all_scores;
  const json stored_levels = m.score_store.level_scores;
  m.score_store._save_scores();
  const json file = game.file_json("highscores.json");
  // Saving writes the raw lists, so entries that the boards skip survive in the file unchanged.
  EXPECT_EQ(file["entries"], stored_scores);
  EXPECT_EQ(file["level_scores"], stored_levels);
}

TEST_F(LeaderboardTest, SortedDescPutsUnreadableScoresLast) {
  // The three numeric scores come first; "x" and the text score "9" stay in the result behind
  // them, hence the size of 5. The 8.7 is still a real number afterwards, as sorting does not
  // rewrite the elements.
  const json sorted = ScoreStore::_sorted_desc(
      json::array({{{"score", 1}}, "x", {{"score", -3}}, {{"score", 8.7}}, {{"score", "9"}}}));
  ASSERT_EQ(sorted.size(), 5u);
  EXPECT_EQ(sorted[0], json({{"score", 8.7}}));
  EXPECT_EQ(sorted[1], json({{"score", 1}}));
  EXPECT_EQ(sorted[2], json({{"score", -3}}));
  // An argument that is not a list gives an empty result.
  EXPECT_TRUE(ScoreStore::_sorted_desc(json::object()).empty());
}

}  // namespace
}  // namespace vc_records_test
