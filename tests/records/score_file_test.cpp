// highscores.json: loading whatever the file holds, saving it whole, failed writes, the reset and
// the best autoplay score; and the scores screen built from the store.
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless_metrics.hpp"
#include "tests/records/records_fixture.hpp"
#include "ui/widgets/image.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/scroll_area.hpp"

namespace vc_records_test {
namespace {

using ScoreFileTest = RecordsTest;
using ScoresScreenTest = RecordsTest;

// The constants of this group are initialised from top to bottom, and the lists copy the entries,
// so ENTRY and LEVEL must stay above ENTRIES and LEVELS.
const json ENTRY = score_entry("Ana", 12, NOON);
const json LEVEL = level_entry("Bia", 2, 30, NOON);
// An empty list, which does not compare equal to the null that a default-constructed json holds.
const json EMPTY = json::array();
// json::array makes the one-element list explicit, since bare braces around a single json value
// can be taken as a copy of that value by some compilers.
const json ENTRIES = json::array({ENTRY});
const json LEVELS = json::array({LEVEL});

// One content of highscores.json before start-up, with what the store must hold in its three
// fields after loading it.
struct LoadCase {
  const char* name;
  std::optional<std::string> content;  // nothing: no file at all
  json entries;
  int best;
  json levels;
};

// Each case constructs its own game, because the content has to be on disk before start-up reads
// it; the ready-made game of RecordsTest starts without a file.
class ScoreFileLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(ScoreFileLoad, TakesEachKeyOfTheRightKindAndTheNextSaveWritesTheFileWhole) {
  const LoadCase& c = GetParam();
  RecordsGame game(NOON, c.content);
  Main& m = game.main;
  EXPECT_EQ(m.score_store.all_scores, c.entries);
  EXPECT_EQ(m.score_store.best_autoplay_score, c.best);
  EXPECT_EQ(m.score_store.level_scores, c.levels);

  // One ordinary save after the load shows what becomes of a damaged file: it is replaced by a
  // complete one built from memory. The new entry goes to the end of the list, with the clock
  // still at NOON and "auto" set to false.
  m.score_store._save_named_record(5, "Cid");
  json expected_entries = c.entries;
  expected_entries.push_back(score_entry("Cid", 5, NOON));
  // The whole object is compared, so a key that was missing or unusable in the loaded file must
  // now be there with its default, and no further key may appear.
  EXPECT_EQ(game.file_json("highscores.json"), json({{"entries", expected_entries},
                                                     {"best_autoplay_score", c.best},
                                                     {"level_scores", c.levels}}));
}

// Each key is judged separately: a number under "entries" empties that list but keeps the best
// score of 7 and the levels. The best score is cut toward zero, 12.9 to 12 and -3.7 to -3, and
// held within int, so -99999999999 becomes INT_MIN; the text "12" counts as 0. Text that does not
// parse, or whose top level is no object, gives the defaults throughout. List elements are not
// checked on loading: 1, "x" and null stay as they are.
INSTANTIATE_TEST_SUITE_P(
    ScoreFile, ScoreFileLoad,
    ::testing::Values(
        LoadCase{"NoFile", std::nullopt, EMPTY, 0, EMPTY},
        LoadCase{"EmptyFile", "", EMPTY, 0, EMPTY},
        LoadCase{"NotJson", "{\"entries\": [", EMPTY, 0, EMPTY},
        LoadCase{"InvalidUtf8", "{\"entries\": [{\"name\": \"\xff\"}]}", EMPTY, 0, EMPTY},
        LoadCase{"AList", "[{\"entries\": []}]", EMPTY, 0, EMPTY},
        LoadCase{"AText", "\"entries\"", EMPTY, 0, EMPTY},
        LoadCase{"EmptyObject", "{}", EMPTY, 0, EMPTY},
        LoadCase{"Complete",
                 json({{"entries", ENTRIES}, {"best_autoplay_score", 8}, {"level_scores", LEVELS}})
                     .dump(),
                 ENTRIES, 8, LEVELS},
        LoadCase{
            "EntriesANumber",
            json({{"entries", 5}, {"best_autoplay_score", 7}, {"level_scores", LEVELS}}).dump(),
            EMPTY, 7, LEVELS},
        LoadCase{"LevelsAnObject",
                 json({{"entries", ENTRIES}, {"level_scores", {{"a", 1}}}}).dump(), ENTRIES, 0,
                 EMPTY},
        LoadCase{"BestAReal", "{\"best_autoplay_score\": 12.9}", EMPTY, 12, EMPTY},
        LoadCase{"BestNegativeReal", "{\"best_autoplay_score\": -3.7}", EMPTY, -3, EMPTY},
        LoadCase{"BestAText", json({{"best_autoplay_score", "12"}, {"entries", ENTRIES}}).dump(),
                 ENTRIES, 0, EMPTY},
        LoadCase{"BestHuge", "{\"best_autoplay_score\": 1e300}", EMPTY, INT_MAX, EMPTY},
        LoadCase{"BestHugeInteger", "{\"best_autoplay_score\": 123456789012345678901234567890}",
                 EMPTY, INT_MAX, EMPTY},
        LoadCase{"BestHugeNegative", "{\"best_autoplay_score\": -99999999999}", EMPTY, INT_MIN,
                 EMPTY},
        LoadCase{"OnlyLevelScores", json({{"level_scores", LEVELS}}).dump(), EMPTY, 0, LEVELS},
        LoadCase{"ElementsAsStored",
                 "{\"entries\": [1, \"x\", null, {\"score\": 1e300}], \"level_scores\": [[]]}",
                 json::array({1, "x", nullptr, {{"score", 1e300}}}), 0,
                 json::array({json::array()})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScoreFileTest, FailedSaveKeepsMemoryAndTheOldFile) {
  m.score_store._save_named_record(10, "Ana");
  const std::optional<std::string> old_file = game.read_file("highscores.json");
  // Without this check a missing file would compare equal to a missing file further down, and the
  // test would pass without proving anything.
  ASSERT_TRUE(old_file);

  game.platform.fail_writes = true;
  // Each of the three calls changes the store in memory although nothing reaches the disk, and
  // none of them may damage the file already there.
  m.score_store._save_named_record(20, "Bia");
  m.score_store._save_level_record(3, 20, "Bia");
  m.score_store._update_best_autoplay_score(40);
  EXPECT_EQ(game.read_file("highscores.json"), old_file);
  // Ana from before the failure and Bia from during it: a failed write does not undo the addition.
  EXPECT_EQ(m.score_store.all_scores.size(), 2u);
  EXPECT_EQ(m.score_store.level_scores.size(), 1u);
  EXPECT_EQ(m.score_store.best_autoplay_score, 40);

  game.platform.fail_writes = false;
  // A save writes the full state, not just the latest change, so a single success brings the file
  // up to date with all that failed before.
  m.score_store._save_scores();
  const json file = game.file_json("highscores.json");
  EXPECT_EQ(file["entries"], m.score_store.all_scores);
  EXPECT_EQ(file["level_scores"], m.score_store.level_scores);
  EXPECT_EQ(file["best_autoplay_score"], 40);
}

TEST_F(ScoreFileTest, StoresEntriesWithTheTimeOfStoring) {
  // Virtual seconds are added to the starting Unix time, so the entries carry NOON + 90, which is
  // 1710072090.
  game.platform.virtual_now = 90.0;
  m.score_store._save_named_record(10, "Ana");
  m.score_store._save_level_record(4, 10, "Ana");
  EXPECT_EQ(m.score_store.all_scores, json::array({score_entry("Ana", 10, NOON + 90)}));
  EXPECT_EQ(m.score_store.level_scores, json::array({level_entry("Ana", 4, 10, NOON + 90)}));
  // Level entries have no autoplay flag, unlike those in all_scores.
  EXPECT_FALSE(m.score_store.level_scores[0].contains("auto"));
}

TEST_F(ScoreFileTest, BestAutoplayRisesOnlyWithAHigherScore) {
  m.score_store._update_best_autoplay_score(30);
  EXPECT_EQ(m.score_store.best_autoplay_score, 30);
  EXPECT_EQ(game.file_json("highscores.json")["best_autoplay_score"], 30);
  // With the file gone, a save would show itself by creating it again, even if it wrote the same
  // content.
  std::filesystem::remove(game.dir.path() + "/highscores.json");
  // An equal score and then a lower one: neither is an improvement on 30.
  m.score_store._update_best_autoplay_score(30);
  m.score_store._update_best_autoplay_score(12);
  EXPECT_FALSE(game.read_file("highscores.json"));  // nothing changed, nothing saved
  EXPECT_EQ(m.score_store.best_autoplay_score, 30);
}

TEST_F(ScoreFileTest, ResetEmptiesScoresAndBestButKeepsLevels) {
  // One human and one autoplay entry, as the reset has to remove both kinds.
  m.score_store.all_scores = json::array({ENTRY, score_entry("Bot", 90, NOON, true)});
  m.score_store.level_scores = json::array({LEVEL});
  m.score_store.best_autoplay_score = 55;
  m.score_store._reset_scores();
  // The reset saves on its own; no separate save is needed for the file to show the emptied scores
  // next to the kept levels.
  EXPECT_EQ(game.file_json("highscores.json"),
            json({{"entries", EMPTY}, {"best_autoplay_score", 0}, {"level_scores", LEVELS}}));
  EXPECT_EQ(m.score_store.all_scores, EMPTY);
  EXPECT_EQ(m.score_store.best_autoplay_score, 0);
}

// The texts of the scores list, in order: a header row gives its label's text.
std::vector<std::string> scores_screen_texts(Main& m) {
  std::vector<std::string> out;
  // The scroll area's first child is the column that holds the headers and lines.
  const Widget& column = *m.scores_list->children.at(0);
  for (const auto& child : column.children) {
    const Widget* text_holder = child.get();
    // The label is the last child of a header row whether or not an icon stands before it.
    // Wrapping the type name in std::string compares its characters rather than two pointers.
    if (std::string(child->type_name()) == "Row") text_holder = child->children.back().get();
    out.push_back(text_holder->text_content());
  }
  return out;
}

TEST_F(ScoresScreenTest, ListsTheFiveSectionsInOrder) {
  const std::int64_t now = game.now();
  // The ages sort the entries by section: Old, two weeks back, is on the all-time board alone;
  // Wee, two days back, is also on the weekly one; Day is on all three. Bot has the highest score
  // and must not be listed.
  m.score_store.all_scores =
      json::array({score_entry("Old", 70, now - 2 * WEEK), score_entry("Wee", 50, now - 2 * DAY),
                   score_entry("Day", 30, now), score_entry("Bot", 99, now, true)});
  // Ed comes first with level 5 in spite of fewer points, so the order on screen shows that level
  // outranks score.
  m.score_store.level_scores =
      json::array({level_entry("Lu", 2, 8, now), level_entry("Ed", 5, 3, now)});
  m.score_store.best_autoplay_score = 99;
  m._on_view_scores_pressed();
  m._on_view_scores_pressed();  // every opening rebuilds the list, it never adds to it

  const auto line = [](int pos, const char* name, int s) {
    return tr_format("%d. %s — %d", pos, name, s);
  };
  const std::vector<std::string> expected = {m.t("section_top10_alltime"),
                                             line(1, "Old", 70),
                                             line(2, "Wee", 50),
                                             line(3, "Day", 30),
                                             m.t("section_top5_week"),
                                             line(1, "Wee", 50),
                                             line(2, "Day", 30),
                                             m.t("section_top3_today"),
                                             line(1, "Day", 30),
                                             m.t("section_top10_levels"),
                                             tr_format(m.t("score_line_level"), 1, "Ed", 5, 3),
                                             tr_format(m.t("score_line_level"), 2, "Lu", 2, 8),
                                             m.t("section_best_autoplay"),
                                             tr_format(m.t("autoplay_points"), 99)};
  EXPECT_EQ(scores_screen_texts(m), expected);
  EXPECT_EQ(m.app_state, AppState::SCORES);

  // The reset leaves the levels alone, so their section keeps both lines while each of the other
  // four shows its own text for an empty section.
  m.score_store._reset_scores();
  m._on_view_scores_pressed();
  EXPECT_EQ(scores_screen_texts(m),
            (std::vector<std::string>{
                m.t("section_top10_alltime"), m.t("empty_alltime"), m.t("section_top5_week"),
                m.t("empty_week"), m.t("section_top3_today"), m.t("empty_today"),
                m.t("section_top10_levels"), tr_format(m.t("score_line_level"), 1, "Ed", 5, 3),
                tr_format(m.t("score_line_level"), 2, "Lu", 2, 8), m.t("section_best_autoplay"),
                m.t("empty_autoplay")}));
}

TEST_F(ScoresScreenTest, HeadersCarryTheirIconsAndSizes) {
  m._on_view_scores_pressed();
  const Widget& column = *m.scores_list->children.at(0);
  std::vector<std::string> icons;
  for (const auto& child : column.children) {
    // With nothing stored the column holds just headers, which are rows, and the single lines for
    // empty sections, which are labels in the smaller size.
    if (std::string(child->type_name()) == "Row") {
      // A fatal check, because the lines below index both children; the null check on the image is
      // fatal for the same reason.
      ASSERT_EQ(child->children.size(), 2u);
      const auto* image = dynamic_cast<const Image*>(child->children[0].get());
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->min_size.w, 28);
      EXPECT_EQ(image->min_size.h, 28);
      icons.push_back(image->asset());
      EXPECT_EQ(dynamic_cast<const Label*>(child->children[1].get())->font_size(), 26);
    } else {
      EXPECT_EQ(dynamic_cast<const Label*>(child.get())->font_size(), 22);
    }
  }
  std::vector<std::string> expected;
  for (const char* name : {"gold_medal", "calendar", "sun", "mountain", "robot"}) {
    // The expected value comes from the same lookup that the game offers, so the test fixes which
    // icon belongs to which section and in what order, but not where the images are stored.
    expected.push_back(m._icon(name));
  }
  EXPECT_EQ(icons, expected);

  // Without an icon name, or with an icon that does not exist, a header is its text alone.
  Column* list = dynamic_cast<Column*>(m.scores_list->children.at(0).get());
  m._add_section_header(list, "plain");
  m._add_section_header(list, "missing", "no_such_icon");
  // The two headers just added are the last two children. Each is still a container, now with the
  // label as its sole child, so a missing image leaves no gap element behind.
  for (std::size_t i = list->children.size() - 2; i < list->children.size(); ++i) {
    ASSERT_EQ(list->children[i]->children.size(), 1u);
    EXPECT_EQ(std::string(list->children[i]->children[0]->type_name()), "Label");
  }
}

TEST_F(ScoresScreenTest, OpensScrolledToTheTop) {
  // Ten scores and ten levels fill the boards with 10, 5, 3 and 10 lines. With the autoplay line
  // and five headers that makes 34 elements, enough for the list to scroll.
  for (int i = 0; i < 10; ++i)
    m.score_store.all_scores.push_back(score_entry("P", i + 1, game.now()));
  for (int i = 0; i < 10; ++i)
    m.score_store.level_scores.push_back(level_entry("L", i + 1, 1, game.now()));
  HeadlessMetrics metrics(game.platform);
  m._on_view_scores_pressed();
  // The list is laid out before it is scrolled, so that its content and visible area have sizes to
  // scroll by.
  m.layout_ui(metrics);
  m.scores_list->scroll_by(400);
  // Proves that the list really moved; otherwise the zero at the end would say nothing.
  ASSERT_GT(m.scores_list->offset(), 0);
  m._on_back_to_menu_pressed();
  // No layout runs between reopening and the check, so the offset has to be back at zero through
  // leaving and opening the screen alone.
  m._on_view_scores_pressed();
  EXPECT_EQ(m.scores_list->offset(), 0);
}

}  // namespace
}  // namespace vc_records_test
