// The end of a game: where it leads (record prompt or game-over panel), the prompt's text, and
// what Save and Skip store, for classic games and for tracks.
#include <memory>
#include <string>
#include <vector>

#include "tests/records/records_fixture.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/ui_root.hpp"

namespace vc_records_test {
namespace {

using GameOverTest = RecordsTest;

// The ways a game can begin. The end of a game treats them differently: of these, just a classic
// start can lead to the name prompt.
enum class Start { CLASSIC, AUTOPLAY, TAKEN_OVER, TEST_MODE };

// Starts the game through the handlers of the buttons instead of setting the state by hand. Tests
// that need levels set options.levels_enabled before calling this.
void start_game(Main& m, Start how) {
  switch (how) {
    case Start::CLASSIC:
      m._on_start_game_pressed();
      break;
    case Start::AUTOPLAY:
      m._on_autoplay_menu_pressed();
      break;
    case Start::TAKEN_OVER:
      m._on_autoplay_menu_pressed();
      // Dropping the flag in mid-game does not turn it into a player's game: the TakenOverNewBest
      // case still expects no prompt and the score in the autoplay best.
      m.auto_play = false;  // the player steers from here on
      break;
    case Start::TEST_MODE:
      m._on_test_button_pressed();
      break;
  }
}

// The running game dies with this score on this level.
void end_with(Main& m, int final_score, int level = 1) {
  // Score and level go straight into the round, so no moves are needed to reach them. They must be
  // set after the start and before _end_game, which reads them.
  m.mutable_round().score = final_score;
  m.mutable_round().current_level = level;
  m._end_game("wall");
}

// Checks the flag and the widget of both panels. If a flag and its widget disagree, or both panels
// are up at once, this and panel_shown are both false, so a half-done switch cannot pass for
// either.
bool prompt_shown(const Main& m) {
  return m.name_entry_panel_visible && m.name_entry_panel->visible && !m.game_over_panel_visible &&
         !m.game_over_panel->visible;
}

bool panel_shown(const Main& m) {
  return m.game_over_panel_visible && m.game_over_panel->visible && !m.name_entry_panel_visible &&
         !m.name_entry_panel->visible;
}

// One end of a game and where it must lead. best_before and best_after are the autoplay best,
// which a classic game must leave alone even when it scores more.
struct RouteCase {
  const char* name;
  Start start;
  bool levels;
  int best_before;
  int final_score;
  bool prompt;
  int best_after;
};

class GameOverRoute : public RecordsTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(GameOverRoute, ShowsThePromptOnlyForARecordOfAPlayersGame) {
  const RouteCase& c = GetParam();
  m.options.levels_enabled = c.levels;
  // Set in memory only, so highscores.json does not exist yet and its presence later proves that
  // the end of the game wrote it.
  m.score_store.best_autoplay_score = c.best_before;
  start_game(m, c.start);
  end_with(m, c.final_score);
  EXPECT_EQ(prompt_shown(m), c.prompt);
  EXPECT_EQ(panel_shown(m), !c.prompt);
  EXPECT_EQ(m.score_store.best_autoplay_score, c.best_after);
  // The file must be written exactly when the autoplay best changes: 20 beaten by 60 writes it,
  // while 60 against 60 or against 80 leaves no file.
  EXPECT_EQ(game.file_json("highscores.json").is_object(), c.best_after != c.best_before);
  EXPECT_TRUE(m.score_store.all_scores.empty());  // only Save stores entries
  EXPECT_TRUE(m.score_store.level_scores.empty());
  // The label of the game-over panel is filled on both routes, since the panel also follows the
  // prompt once that is saved or skipped.
  EXPECT_EQ(m.final_score_label->text(), tr_format(m.t("hud_score"), c.final_score));
}

// Zero points enter no score list, not even an empty one, so with levels off they bring no prompt.
// With levels on the same zero prompts, because level 1 enters the empty level list. A best that
// is merely equalled stays as it is.
INSTANTIATE_TEST_SUITE_P(
    GameOver, GameOverRoute,
    ::testing::Values(RouteCase{"TestModeStoresNothing", Start::TEST_MODE, true, 0, 60, false, 0},
                      RouteCase{"AutoplayNewBest", Start::AUTOPLAY, false, 20, 60, false, 60},
                      RouteCase{"AutoplayBelowBest", Start::AUTOPLAY, false, 80, 60, false, 80},
                      RouteCase{"AutoplayEqualBest", Start::AUTOPLAY, false, 60, 60, false, 60},
                      RouteCase{"TakenOverNewBest", Start::TAKEN_OVER, true, 10, 60, false, 60},
                      RouteCase{"ClassicZeroLevelsOff", Start::CLASSIC, false, 0, 0, false, 0},
                      RouteCase{"ClassicOnePoint", Start::CLASSIC, false, 0, 1, true, 0},
                      RouteCase{"ClassicZeroLevelsOn", Start::CLASSIC, true, 0, 0, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Two items get no comma. With four, the first three become "a, b, c" and only "d" goes through
// the translated join_and, so each language can word the last link itself.
TEST_F(GameOverTest, JoinsKindsWithCommasAndTheLastByJoinAnd) {
  EXPECT_EQ(m._join_pt({}), "");
  EXPECT_EQ(m._join_pt({"a"}), "a");
  EXPECT_EQ(m._join_pt({"a", "b"}), tr_format(m.t("join_and"), "a", "b"));
  EXPECT_EQ(m._join_pt({"a", "b", "c", "d"}), tr_format(m.t("join_and"), "a, b, c", "d"));
}

struct PromptCase {
  const char* name;
  // A plain function pointer, so the lambdas below cannot capture. The store and the current time
  // reach them as arguments.
  void (*fill)(Main& m, std::int64_t now);  // the store before the game ends
  bool levels;
  int final_score;
  int level;
  // Must not be empty: the test takes kinds.back() to build the expected text.
  std::vector<const char*> kinds;  // the record kinds the text names, in order
};

void nothing_stored(Main&, std::int64_t) {}

class GameOverPrompt : public RecordsTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(GameOverPrompt, NamesTheBeatenLeaderboardsInOrder) {
  const PromptCase& c = GetParam();
  // Filled before the game starts, with the game's own clock, so that the ages of the entries are
  // exact when the lists for today and the week are worked out.
  c.fill(m, game.now());
  m.options.levels_enabled = c.levels;
  start_game(m, Start::CLASSIC);
  end_with(m, c.final_score, c.level);
  ASSERT_TRUE(prompt_shown(m));

  const std::string suffix =
      c.levels ? tr_format(m.t("gameover_points_level_suffix"), c.level) : std::string();
  const std::string first_line = tr_format(m.t("gameover_points"), c.final_score, suffix);
  // The expected list is built here without _join_pt, so a mistake there cannot hide itself. For
  // four kinds the loop puts the first three into head and join_and adds the fourth; for two, head
  // is just the first and the loop does not run.
  std::string joined = m.t(c.kinds.back());
  if (c.kinds.size() > 1) {
    std::string head = m.t(c.kinds[0]);
    for (std::size_t i = 1; i + 1 < c.kinds.size(); ++i) head += ", " + m.t(c.kinds[i]);
    joined = tr_format(m.t("join_and"), head, joined);
  }
  EXPECT_EQ(m.name_score_label->text(), tr_format(m.t("gameover_new_record"), first_line, joined));
  // The pending fields carry the result from the end of the game to Save. An empty track id marks
  // a game whose record belongs to the general lists.
  EXPECT_EQ(m.pending_score, c.final_score);
  EXPECT_EQ(m.pending_level, c.level);
  EXPECT_TRUE(m.pending_track_id.empty());
}

INSTANTIATE_TEST_SUITE_P(
    GameOver, GameOverPrompt,
    ::testing::Values(
        PromptCase{"EmptyStore",
                   nothing_stored,
                   false,
                   5,
                   1,
                   {"record_kind_today", "record_kind_week", "record_kind_alltime"}},
        PromptCase{
            "EmptyStoreWithLevels",
            nothing_stored,
            true,
            5,
            3,
            {"record_kind_today", "record_kind_week", "record_kind_alltime", "record_kind_level"}},
        PromptCase{"OnlyToday",
                   [](Main& m, std::int64_t now) {
                     // Ten scores from 100 down to 91, two days old, fill the week's and the
                     // all-time list above 50. Today's list is still empty, so 50 enters that one
                     // alone.
                     for (int i = 0; i < 10; ++i) {
                       m.score_store.all_scores.push_back(score_entry("P", 100 - i, now - 2 * DAY));
                     }
                   },
                   false,
                   50,
                   1,
                   {"record_kind_today"}},
        PromptCase{"WeekAndAllTime",
                   [](Main& m, std::int64_t now) {
                     // Three scores of today are enough to fill today's list above 50, while the
                     // week's and the all-time list still have room.
                     for (int i = 0; i < 3; ++i)
                       m.score_store.all_scores.push_back(score_entry("P", 90, now));
                   },
                   false,
                   50,
                   1,
                   {"record_kind_week", "record_kind_alltime"}},
        PromptCase{"OnlyAllTime",
                   [](Main& m, std::int64_t now) {
                     // Five scores of today fill both today's and the week's list; the all-time
                     // list, being longer, still takes 50.
                     for (int i = 0; i < 5; ++i)
                       m.score_store.all_scores.push_back(score_entry("P", 900, now));
                   },
                   false,
                   50,
                   1,
                   {"record_kind_alltime"}},
        PromptCase{"OnlyLevelWithScoreZero", nothing_stored, true, 0, 1, {"record_kind_level"}},
        PromptCase{"ScoreButNotLevel",
                   [](Main& m, std::int64_t now) {
                     // Ten entries at level 9 with 100 points keep a game that ends on level 2
                     // with 5 points out of the level list. They are not in all_scores, so the
                     // other three lists are empty and take it.
                     for (int i = 0; i < 10; ++i) {
                       m.score_store.level_scores.push_back(level_entry("P", 9, 100, now));
                     }
                   },
                   true,
                   5,
                   2,
                   {"record_kind_today", "record_kind_week", "record_kind_alltime"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameOverTest, PromptProposesTheLastNameSelectedAndSkipStoresNothing) {
  m.options.last_player_name = "Zoé";
  start_game(m, Start::CLASSIC);
  end_with(m, 4);
  ASSERT_TRUE(prompt_shown(m));
  EXPECT_EQ(m.name_field->text(), "Zoé");
  EXPECT_TRUE(m.name_field->has_selection());
  EXPECT_EQ(m.ui->focused(), m.name_field);

  m._on_skip_name_pressed();
  EXPECT_TRUE(panel_shown(m));
  EXPECT_TRUE(m.score_store.all_scores.empty());
  // Skip writes neither file: last_player_name was changed in memory only, and it must not be
  // saved as if the player had confirmed it.
  EXPECT_FALSE(game.read_file("highscores.json"));
  EXPECT_FALSE(game.read_file("options.json"));
  EXPECT_EQ(m.options.last_player_name, "Zoé");

  // A second game shows that skipping did not clear or replace the proposed name.
  m._on_restart_pressed();
  end_with(m, 4);
  EXPECT_EQ(m.name_field->text(), "Zoé");
}

struct SaveCase {
  const char* name;
  const char* typed;
  const char* stored;
};

class GameOverSave : public RecordsTest, public ::testing::WithParamInterface<SaveCase> {};

// Follows one typed name from the field into the score list, the level list, the options and both
// files. Comparing whole arrays also proves that there is exactly one entry in each.
TEST_P(GameOverSave, StoresTheCleanedNameInBothListsAtTheTimeOfSaving) {
  const SaveCase& c = GetParam();
  m.options.levels_enabled = true;
  start_game(m, Start::CLASSIC);
  end_with(m, 7, 2);
  ASSERT_TRUE(prompt_shown(m));
  m.name_field->set_max_length(0);  // Save cuts the name itself, whatever the field lets through
  m.name_field->set_text(c.typed);
  // Time passes between the death and Save, so an entry stamped with the moment of death would
  // differ from saved_at and fail.
  game.platform.virtual_now += 45.0;
  const std::int64_t saved_at = game.now();
  m._on_save_name_pressed();

  EXPECT_TRUE(panel_shown(m));
  EXPECT_EQ(m.score_store.all_scores, json::array({score_entry(c.stored, 7, saved_at)}));
  EXPECT_EQ(m.score_store.level_scores, json::array({level_entry(c.stored, 2, 7, saved_at)}));
  const json file = game.file_json("highscores.json");
  EXPECT_EQ(file["entries"], m.score_store.all_scores);
  EXPECT_EQ(file["level_scores"], m.score_store.level_scores);
  EXPECT_EQ(m.options.last_player_name, c.stored);
  EXPECT_EQ(game.file_json("options.json")["last_player_name"], c.stored);

  m._on_save_name_pressed();  // a second submit after the prompt closed stores nothing more
  EXPECT_EQ(m.score_store.all_scores.size(), 1u);
}

// Trimming comes before the cut, so leading blanks do not use up any of the ten characters, and a
// name with nothing left becomes JOGADOR. The cut counts characters, not bytes: "Élodie Mül" is
// ten characters in 12 bytes, and the ten Japanese ones take 30, so a cut by bytes would split a
// character.
INSTANTIATE_TEST_SUITE_P(
    GameOver, GameOverSave,
    ::testing::Values(SaveCase{"Trimmed", "  Ana \t", "Ana"}, SaveCase{"Empty", "", "JOGADOR"},
                      SaveCase{"Blank", " \t \n", "JOGADOR"},
                      SaveCase{"TenCharacters", "Rodrigo Al", "Rodrigo Al"},
                      SaveCase{"LatinCutAfterTrim", "  Élodie Müller-Ström ", "Élodie Mül"},
                      SaveCase{"CjkCut", "日本語の名前がとても長い", "日本語の名前がとても"}),
    [](const auto& info) { return std::string(info.param.name); });

// Qualifying for one list must not open the other: 0 points on level 1 enter the empty level list,
// but never the score list.
TEST_F(GameOverTest, SaveOfALevelOnlyRecordStoresOnlyTheLevelEntry) {
  m.options.levels_enabled = true;
  start_game(m, Start::CLASSIC);
  end_with(m, 0, 1);
  m.name_field->set_text("Ivo");
  m._on_save_name_pressed();
  EXPECT_TRUE(m.score_store.all_scores.empty());
  EXPECT_EQ(m.score_store.level_scores, json::array({level_entry("Ivo", 1, 0, game.now())}));
}

TEST_F(GameOverTest, SaveThatCannotBeWrittenStillStoresInMemory) {
  start_game(m, Start::CLASSIC);
  end_with(m, 9);
  // Writes fail from here on, so Save has to update the lists and the name in memory and move on
  // to the panel without depending on the files.
  game.platform.fail_writes = true;
  m.name_field->set_text("Ana");
  m._on_save_name_pressed();
  EXPECT_TRUE(panel_shown(m));
  EXPECT_EQ(m.score_store.all_scores, json::array({score_entry("Ana", 9, game.now())}));
  EXPECT_EQ(m.options.last_player_name, "Ana");
  EXPECT_FALSE(game.read_file("highscores.json"));
}

// A track in the library whose top 10 holds `scores`, made the active track of a running game.
std::shared_ptr<TrackRecord> play_track(Main& m, Start how, const std::vector<int>& scores) {
  // The string is no score entry. Working out the top must pass over it, and it must stay in the
  // list, which is why the size checks below count one more than the scores given.
  json list = json::array({"not an entry"});
  for (int s : scores) list.push_back(score_entry("T", s, 0));
  // The other track comes first in the library, so a record stored by position instead of by id
  // would land in the wrong one.
  auto other =
      TrackRecord::from_json({{"id", "trilha_1_1"}, {"name", "Other"}, {"phases", json::array()}});
  auto track = TrackRecord::from_json({{"id", "trilha_5_7"},
                                       {"name", "Hills"},
                                       {"phases", json::array({json::object()})},
                                       {"loop_enabled", true},
                                       {"imported_at", 5},
                                       {"scores", list}});
  m.track_library.imported_tracks = {other, track};
  start_game(m, how);
  // Set once the game is running, since start_game has no track to choose; it has to be in place
  // before end_with. The returned pointer shares the library's object, so tests see what Save
  // adds.
  m.active_track = track;
  return track;
}

// Ten entries from 140 down to 50, and one that is off the top 10.
const std::vector<int> FULL_TOP = {60, 140, 130, 120, 110, 100, 90, 80, 70, 50, 20};

struct TrackRouteCase {
  const char* name;
  std::vector<int> stored;
  int final_score;
  bool prompt;
};

class GameOverTrack : public RecordsTest, public ::testing::WithParamInterface<TrackRouteCase> {};

// The tenth best of FULL_TOP is 50: equalling it does not enter, 51 does. Zero does not enter even
// an empty top. The track id is pending only when there is a prompt.
TEST_P(GameOverTrack, PromptsWhenTheScoreEntersTheTracksTopTen) {
  const TrackRouteCase& c = GetParam();
  auto track = play_track(m, Start::CLASSIC, c.stored);
  end_with(m, c.final_score, 2);
  EXPECT_EQ(prompt_shown(m), c.prompt);
  EXPECT_EQ(m.pending_track_id, c.prompt ? "trilha_5_7" : "");
}

INSTANTIATE_TEST_SUITE_P(GameOver, GameOverTrack,
                         ::testing::Values(TrackRouteCase{"EmptyTopScoreZero", {}, 0, false},
                                           TrackRouteCase{"EmptyTopOnePoint", {}, 1, true},
                                           TrackRouteCase{"EqualToTenth", FULL_TOP, 50, false},
                                           TrackRouteCase{"AboveTenth", FULL_TOP, 51, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// FULL_TOP is stored out of order, starting with 60, so the first three as stored would be wrong.
// Its eleventh score, 20, falls off the ten.
TEST_F(GameOverTest, TrackTopIsSortedAndCut) {
  auto track = play_track(m, Start::CLASSIC, FULL_TOP);
  EXPECT_EQ(scores_of(ScoreStore::_get_track_top(*track, 3)), (std::vector<int>{140, 130, 120}));
  EXPECT_EQ(ScoreStore::_get_track_top(*track, 10).size(), 10u);
}

TEST_F(GameOverTest, TrackRecordLandsInTheTrackAndItsFile) {
  // Levels are on to show that they do not matter here: a track's game names no level in the
  // prompt and qualifies for neither general list.
  m.options.levels_enabled = true;
  auto track = play_track(m, Start::CLASSIC, FULL_TOP);
  end_with(m, 51, 2);
  ASSERT_TRUE(prompt_shown(m));
  EXPECT_EQ(m.name_score_label->text(), tr_format(m.t("gameover_points_track"), 51));
  EXPECT_FALSE(m.pending_qualifies_score);
  EXPECT_FALSE(m.pending_qualifies_level);

  m.name_field->set_text(" Rui ");
  game.platform.virtual_now += 12.0;
  m._on_save_name_pressed();
  EXPECT_TRUE(panel_shown(m));
  EXPECT_TRUE(m.pending_track_id.empty());
  // The new entry is appended, not sorted in: 51 stands after 20, and the order is made when the
  // top is read.
  EXPECT_EQ(track->scores.back(), score_entry("Rui", 51, game.now()));
  // Nothing is cut from the stored list either: 11 scores, the string that is no entry and the new
  // record make 13.
  EXPECT_EQ(track->scores.size(), FULL_TOP.size() + 2);
  EXPECT_TRUE(m.score_store.all_scores.empty());
  EXPECT_TRUE(m.score_store.level_scores.empty());
  // The whole file is compared, so the other track must be written along with the changed one, in
  // library order.
  EXPECT_EQ(game.file_json("tracks.json"),
            json({{"tracks", json::array({m.track_library.imported_tracks[0]->to_json(),
                                          track->to_json()})}}));
  EXPECT_EQ(game.file_json("options.json")["last_player_name"], "Rui");
}

// For a player 51 points would enter this empty top. Autoplay puts them in its own best instead,
// and the track keeps just the one string it began with.
TEST_F(GameOverTest, AutoplayOnATrackNeverPrompts) {
  auto track = play_track(m, Start::AUTOPLAY, {});
  end_with(m, 51);
  EXPECT_TRUE(panel_shown(m));
  EXPECT_EQ(m.score_store.best_autoplay_score, 51);
  EXPECT_EQ(track->scores.size(), 1u);
}

}  // namespace
}  // namespace vc_records_test
