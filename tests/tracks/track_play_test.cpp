// Playing a track: the first phase's start, each phase's obstacles, fixed fruit, door and target,
// the move from phase to phase (looping or completing), the HUD's phase text, and the games that
// follow a track game.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "i18n/format.hpp"
#include "tests/game/game_fixture.hpp"
#include "tests/levels/level_fixture.hpp"
#include "ui/widgets/label.hpp"

namespace {

using json = nlohmann::json;
using vc_levels_test::run_out_through_door;
using vc_test::GameTest;

// A phase object with the board size, the start and the direction, plus `extra` members.
json phase(Cell start, const std::string& dir, const json& extra = json::object()) {
  // The whole board, a start and a direction are the least the tests here give a phase. Anything
  // else comes from `extra`.
  json p = {{"grid_width", GRID_W},
            {"grid_height", GRID_H},
            {"snake_start", {start.x, start.y}},
            {"snake_start_dir", dir}};
  // A member of `extra` replaces one of the same name, so a test can also override the defaults.
  p.update(extra);
  return p;
}

// A braced list cannot be handed to EXPECT_EQ directly, since the macro would split it at its
// commas.
std::vector<Cell> cells(std::initializer_list<Cell> list) {
  return list;
}

// Plays tracks through the game's own handlers and drives them from phase to phase. The steps
// build on each other: eat_to_target opens the door, leave_phase runs out through it and loads the
// next phase, and reenter waits until the snake moves again.
class TrackPlayTest : public GameTest {
 protected:
  // Stores a track with these phases (and `extra` members) in the library and plays it with the
  // detail screen's Play button.
  std::shared_ptr<TrackRecord> play(const json& phases, const json& extra = json::object()) {
    // The shape of a track as the library stores it, so from_json reads it like a saved one.
    json stored = {{"id", "trilha_1700000000_42"},
                   {"name", "Test"},
                   {"description", ""},
                   {"phases", phases},
                   {"imported_at", 1},
                   {"scores", json::array()}};
    stored.update(extra);
    auto track = TrackRecord::from_json(stored);
    m.track_library.imported_tracks.push_back(track);
    // The Play button works on the selected id, so the track has to be in the library and selected
    // before the press.
    m.selected_track_id = track->id;
    m._on_play_track_pressed();
    return track;
  }

  // A snake in row 22 heading right with one fruit ahead, the score two points short of the
  // phase's target: the next tick reaches the target.
  void eat_to_target() {
    // The position is set by hand, so the result does not depend on where the phase started or the
    // snake had run.
    m.mutable_round().snake = {{10, 22}, {9, 22}, {8, 22}};
    m.mutable_round().direction = DIR_RIGHT;
    // A turn still waiting in the queue would lead the snake away from the fruit.
    m.mutable_round().direction_queue.clear();
    // Leaves the fruit ahead as the only one, so the tick scores exactly once.
    m.mutable_round().food_list.clear();
    game.add_fruit({11, 22});
    // A fruit scores 2 in a track with levels off: with a target of 20 the score goes from 18 to
    // 20 in the tick below.
    m.mutable_round().score = m.mutable_round().next_phase_score - 2;
    m._on_tick();
  }

  // Leaves the phase through its open door and waits for the re-entry.
  void leave_phase() {
    // A failed ASSERT returns only from this helper, and the calling test goes on. The first
    // failure reported is then the one to read.
    ASSERT_TRUE(m.mutable_round().door_open);
    ASSERT_EQ(run_out_through_door(m), 3);
    // The next phase is already loaded at this point, but the snake stands still until reenter.
    ASSERT_TRUE(m.mutable_round().door_crossing_paused);
  }

  void reenter() {
    // The small extra time puts the clock clearly beyond the end of the pause.
    game.runner.advance(LEVEL_RELOAD_PAUSE_DURATION + 0.01);
    ASSERT_FALSE(m.mutable_round().door_crossing_paused);
  }

  // Builds the expected text from the same table as the HUD, so the tests hold whatever the
  // wording. Without a name the suffix is empty, not a separator with nothing after it.
  std::string phase_text(int number, int count, const std::string& name = "") const {
    const std::string suffix = name.empty() ? "" : tr_format(m.t("level_phase_name_suffix"), name);
    return tr_format(m.t("level_phase"), number, count, suffix);
  }
};

// ---- The start -----------------------------------------------------------------------------

struct StartCase {
  const char* name;
  Cell start;
  const char* dir_text;
  const char* obstacles;  // JSON text
  // Head first, then the body, including cells that lie off the board.
  std::vector<Cell> snake;
  Cell dir;
  // Lets a failure print the case's name in place of its raw bytes.
  friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

class TrackPlayStartTest : public TrackPlayTest, public ::testing::WithParamInterface<StartCase> {};

// The snake is laid out behind its start cell against the direction, without moving or shortening
// it where the body leaves the board: (0, 5) heading right gives (-1, 5) and (-2, 5). A direction
// that is none of the four words counts as right.
TEST_P(TrackPlayStartTest, SnakeFromTheFirstPhase) {
  const StartCase& c = GetParam();
  // The second phase starts elsewhere and heads down, so taking the start from the wrong phase
  // would show.
  play(json::array({phase(c.start, c.dir_text, {{"obstacles", json::parse(c.obstacles)}}),
                    phase({10, 10}, "down")}));
  ASSERT_EQ(m.app_state, AppState::PLAYING);
  EXPECT_EQ(m.mutable_round().snake, c.snake);
  EXPECT_EQ(m.mutable_round().direction, c.dir);
  EXPECT_TRUE(m.mutable_round().direction_queue.empty());

  // One tick is enough to see that only the cell the head moves into decides, not the cells under
  // the body.
  m._on_tick();
  EXPECT_FALSE(m.mutable_round().game_over)
      << "body cells off the board or on an obstacle are never hit";
  EXPECT_EQ(m.mutable_round().snake.front(), c.start + c.dir);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    TrackPlay, TrackPlayStartTest,
    ::testing::Values(
        StartCase{"RightFromTheLeftWall", {0, 5}, "right", "[]", {{0, 5}, {-1, 5}, {-2, 5}}, DIR_RIGHT},
        StartCase{"LeftFromTheRightWall", {19, 7}, "left", "[]", {{19, 7}, {20, 7}, {21, 7}}, DIR_LEFT},
        StartCase{"DownFromTheTopRow", {3, 0}, "down", "[]", {{3, 0}, {3, -1}, {3, -2}}, DIR_DOWN},
        StartCase{"UpFromTheBottomRow", {4, 29}, "up", "[]", {{4, 29}, {4, 30}, {4, 31}}, DIR_UP},
        StartCase{"AnyOtherWordIsRight", {6, 6}, "north", "[]", {{6, 6}, {5, 6}, {4, 6}}, DIR_RIGHT},
        StartCase{"BodyOnObstacles", {5, 5}, "right", "[[4, 5], [3, 5]]", {{5, 5}, {4, 5}, {3, 5}}, DIR_RIGHT}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- Obstacles and fixed fruit ---------------------------------------------------------------

TEST_F(TrackPlayTest, ObstaclesAreThePhasesOwnBoardCellsInOrder) {
  m.options.levels_enabled = true;  // no random obstacles join them
  // 12.9 is cut down to 12, and (8, 5) stays although it lies ahead in the snake's own row. The
  // columns end at 19 and the rows at 29, so -1, 20 and 30 drop out, as does each entry that is
  // not a list of exactly two numbers.
  const json obstacles = json::parse(R"([[3, 3], [12.9, 4], [8, 5], [-1, 2], [20, 2], [2, 30], [7],
      [1, 2, 3], "8,8", [9, "9"], null, [19, 29]])");
  play(json::array({phase({5, 5}, "right", {{"obstacles", obstacles}})}));
  EXPECT_EQ(m.mutable_round().obstacles, cells({{3, 3}, {12, 4}, {8, 5}, {19, 29}}));
}

struct FixedFruitCase {
  const char* name;
  int food_count;
  // Given as raw JSON because the list may hold entries that are no cells at all.
  json food_points;
  std::vector<Cell> fixed;  // the fruit expected first, in this order
  friend void PrintTo(const FixedFruitCase& c, std::ostream* os) { *os << c.name; }
};

class TrackPlayFruitTest : public TrackPlayTest,
                           public ::testing::WithParamInterface<FixedFruitCase> {};

// The listed cells are placed first and in their order, then random fruit fills up to the option's
// count. The count is a lower bound here, not a cap: a phase that lists more gets them all.
TEST_P(TrackPlayFruitTest, FixedFruitThenRandomOnesUpToTheCount) {
  const FixedFruitCase& c = GetParam();
  // Has to be set before play, because the fruit is placed when the game starts.
  m.options.food_count = c.food_count;
  play(json::array({phase(
      {5, 5}, "right", {{"obstacles", json::parse("[[1, 1]]")}, {"food_points", c.food_points}})}));

  // Two fixed fruits with a count of 3 make 3 in all, while five with a count of 3 stay five.
  const std::size_t total = std::max<std::size_t>(c.fixed.size(), c.food_count);
  ASSERT_EQ(m.mutable_round().food_list.size(), total);
  for (std::size_t i = 0; i < c.fixed.size(); ++i) {
    EXPECT_EQ(m.mutable_round().food_list[i].pos, c.fixed[i]) << "fruit " << i;
    // No time has passed since the start, so a fixed fruit must be as old as the game itself.
    EXPECT_DOUBLE_EQ(m.mutable_round().food_list[i].spawn_time, m.now());
  }
  // The phase's one obstacle and the three cells of the snake.
  const std::vector<Cell> taken = {{1, 1}, {5, 5}, {4, 5}, {3, 5}};
  // Each random fruit is checked against all those before it, the fixed ones included, so no two
  // fruits can share a cell.
  for (std::size_t i = c.fixed.size(); i < total; ++i) {
    const Cell p = m.mutable_round().food_list[i].pos;
    EXPECT_EQ(std::count(taken.begin(), taken.end(), p), 0) << "random fruit " << i;
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(m.mutable_round().food_list[j].pos, p);
  }
}

// Of the eight entries in the first case two remain: the second [7, 7] repeats a fruit, [1, 1] is
// the obstacle, [5, 5] and [4, 5] are the snake, [25, 1] is off the board and "x" is no cell.
// [8.6, 8] is cut down to (8, 8).
INSTANTIATE_TEST_SUITE_P(
    TrackPlay, TrackPlayFruitTest,
    ::testing::Values(
        FixedFruitCase{
            "SkipsBadAndTakenCells", 3,
            json::parse(R"([[7, 7], [7, 7], [1, 1], [5, 5], [4, 5], [25, 1], [8.6, 8], "x"])"),
            cells({{7, 7}, {8, 8}})},
        FixedFruitCase{"MoreThanTheCountAllPlaced", 3,
                       json::parse(R"([[7, 7], [8, 8], [9, 9], [10, 10], [11, 11]])"),
                       cells({{7, 7}, {8, 8}, {9, 9}, {10, 10}, {11, 11}})},
        FixedFruitCase{"AsManyAsTheCount", 2, json::parse(R"([[9, 9], [2, 20]])"),
                       cells({{9, 9}, {2, 20}})},
        FixedFruitCase{"NoneListed", 2, json::array(), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The helper eat_to_target depends on this value of 2; if it changes, the helper must change with
// it.
TEST_F(TrackPlayTest, AFruitScoresTwoWithLevelsOff) {
  ASSERT_FALSE(m.options.levels_enabled);
  play(json::array({phase({5, 5}, "right")}));
  // Random fruit could otherwise lie in the way and blur the count.
  m.mutable_round().food_list.clear();
  game.add_fruit({6, 5});
  m._on_tick();
  EXPECT_EQ(m.mutable_round().score, 2);
  EXPECT_EQ(m.mutable_round().current_level, 1);
}

// ---- Target scores -------------------------------------------------------------------------

struct TargetCase {
  const char* name;
  json phase;
  bool test_mode;
  int score;
  // The score at which the door opens, not the phase's own target: the two differ whenever the
  // phase begins with points.
  int door_at;
  friend void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }
};

// Needs no track in play, since the rule is called directly with a phase read from JSON.
class TrackPlayTargetTest : public GameTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TrackPlayTargetTest, CountedFromTheCurrentScore) {
  const TargetCase& c = GetParam();
  m.debug_test_mode = c.test_mode;
  m.mutable_round().score = c.score;
  EXPECT_EQ(m.run_rule(&Round::_phase_target_score, TrackPhase::from_json(c.phase)), c.door_at);
}

// A given target is added to the current score: 27 + 30 = 57. Without one 35 is added, giving 62,
// or 10 in test mode, giving 37; a given target wins over test mode. Fractions are cut off, so
// 12.7 counts as 12, and 0.5 becomes 0, which is not the same as an absent target.
INSTANTIATE_TEST_SUITE_P(
    TrackPlay, TrackPlayTargetTest,
    ::testing::Values(TargetCase{"Given", {{"target_score", 30}}, false, 27, 57},
                      TargetCase{"Absent", json::object(), false, 27, 62},
                      TargetCase{"AbsentInTestMode", json::object(), true, 27, 37},
                      TargetCase{"GivenInTestMode", {{"target_score", 30}}, true, 27, 57},
                      TargetCase{"Truncated", {{"target_score", 12.7}}, false, 0, 12},
                      TargetCase{"HalfIsNothing", {{"target_score", 0.5}}, false, 27, 27}),
    [](const auto& info) { return std::string(info.param.name); });

// A target of 0 is met from the start, but the door opens in a tick. No fruit has to be eaten for
// it.
TEST_F(TrackPlayTest, ATargetOfOneHalfOpensTheDoorAtTheFirstTick) {
  play(json::array({phase({5, 5}, "right", {{"target_score", 0.5}})}));
  EXPECT_EQ(m.mutable_round().next_phase_score, 0);
  // With no fruit left the score stays 0, so the door cannot have opened because of points.
  m.mutable_round().food_list.clear();
  m._on_tick();
  EXPECT_TRUE(m.mutable_round().door_open);
}

// ---- Doors and phases --------------------------------------------------------------------------

json three_phases() {
  // Each phase leaves out something different. The first has a name with white space around it and
  // a door in row 2. The second has an empty name, no door of its own, and an obstacle and a fruit
  // in row 2, where the snake comes back in. The third has neither name nor target.
  return json::array({phase({10, 20}, "right",
                            {{"name", "  Meadow \t"},
                             {"obstacles", json::parse("[[3, 3]]")},
                             {"target_score", 20},
                             {"door_enabled", true},
                             {"door_side", "right"},
                             {"door_row", 2}}),
                      phase({1, 1}, "up",
                            {{"name", ""},
                             {"obstacles", json::parse("[[4, 4], [5, 5], [0, 2]]")},
                             {"food_points", json::parse("[[5, 2]]")},
                             {"target_score", 30}}),
                      phase({2, 2}, "down",
                            {{"obstacles", json::parse("[[6, 6]]")},
                             {"door_enabled", true},
                             {"door_side", "left"},
                             {"door_row", 27}})});
}

TEST_F(TrackPlayTest, AFixedRightDoorInRowTwoCoversRowsOneToThree) {
  play(three_phases());
  eat_to_target();
  ASSERT_TRUE(m.mutable_round().door_open);
  EXPECT_EQ(m.mutable_round().door_exit_dir, DIR_RIGHT);
  EXPECT_EQ(m.mutable_round().door_row, 2);
  // Starts one row above the opening and ends one row below, so both edges are checked.
  for (int y = 0; y <= 4; ++y) {
    EXPECT_EQ(m.run_rule(&Round::_is_door_exit, Cell{GRID_W - 1, y}, DIR_RIGHT, Cell{GRID_W, y}),
              y >= 1 && y <= 3)
        << "row " << y;
  }
}

struct LoopCase {
  const char* name;
  json loop_enabled;  // null: the member is absent
  // What must happen after the last phase: back to the first one, or the track is complete.
  bool loops;
  friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
};

class TrackPlayLoopTest : public TrackPlayTest, public ::testing::WithParamInterface<LoopCase> {};

// Plays the whole track through its doors and follows the target as it adds up: 20, then 27 + 30 =
// 57, then 57 + 35 = 92. Both outcomes share this path and part only after the third door.
TEST_P(TrackPlayLoopTest, PhaseAfterPhaseThenLoopOrComplete) {
  const LoopCase& c = GetParam();
  json extra = json::object();
  // A null stands for leaving the member out altogether, which must behave like true.
  if (!c.loop_enabled.is_null()) extra["loop_enabled"] = c.loop_enabled;
  play(three_phases(), extra);

  // Phase 1: target 20.
  EXPECT_EQ(m.mutable_round().active_track_phase_index, 0);
  EXPECT_EQ(m.mutable_round().next_phase_score, 20);
  EXPECT_EQ(m.mutable_round().obstacles, cells({{3, 3}}));
  // The white space around the stored name is gone in the HUD.
  EXPECT_EQ(m.level_label->text(), phase_text(1, 3, "Meadow"));
  eat_to_target();
  ASSERT_TRUE(m.mutable_round().door_open) << "opens in the tick the target is reached";

  // Phase 2: target 30, counted from the score with which phase 1 was left.
  m.mutable_round().score = 27;
  leave_phase();
  EXPECT_EQ(m.mutable_round().active_track_phase_index, 1);
  EXPECT_EQ(m.mutable_round().next_phase_score, 57);
  // The obstacles of the first phase are gone: a phase replaces the list and does not add to it.
  EXPECT_EQ(m.mutable_round().obstacles, cells({{4, 4}, {5, 5}, {0, 2}}));
  ASSERT_FALSE(m.mutable_round().food_list.empty());
  EXPECT_EQ(m.mutable_round().food_list[0].pos, (Cell{5, 2}))
      << "fixed fruit may lie on the row of the re-entry";
  EXPECT_EQ(m.level_label->text(), phase_text(2, 3));
  // The level number belongs to the classic game and does not move with the phases.
  EXPECT_EQ(m.mutable_round().current_level, 1);
  reenter();
  EXPECT_EQ(m.mutable_round().snake.front(), (Cell{0, 2}))
      << "back in through the left wall in row 2";
  m._on_tick();
  EXPECT_FALSE(m.mutable_round().game_over)
      << "the entry cell itself is not tested, even on an obstacle";
  EXPECT_EQ(m.mutable_round().snake.front(), (Cell{1, 2}));
  // The score goes from 55 to 57, so the third phase counts from 57.
  eat_to_target();
  ASSERT_TRUE(m.mutable_round().door_open);
  EXPECT_GE(m.mutable_round().door_row, 12) << "a phase without its own door gets a random one";
  EXPECT_LE(m.mutable_round().door_row, 18);

  // Phase 3: no target, so 35 after the score of the change.
  leave_phase();
  EXPECT_EQ(m.mutable_round().active_track_phase_index, 2);
  // No fruit is eaten between reaching 57 and the change, so the old target and the current score
  // are the same here.
  EXPECT_EQ(m.mutable_round().next_phase_score, 57 + 35);
  EXPECT_EQ(m.mutable_round().obstacles, cells({{6, 6}}));
  EXPECT_EQ(m.level_label->text(), phase_text(3, 3));
  reenter();
  eat_to_target();
  ASSERT_TRUE(m.mutable_round().door_open);
  EXPECT_EQ(m.mutable_round().door_exit_dir, DIR_LEFT);
  EXPECT_EQ(m.mutable_round().door_row, 27);
  leave_phase();

  // The last door leads either to phase 1 with a new target above the score, 92 + 20 = 112, or
  // back onto the last board with the track marked as complete.
  if (c.loops) {
    EXPECT_FALSE(m.mutable_round().active_track_completed);
    EXPECT_EQ(m.mutable_round().active_track_phase_index, 0);
    EXPECT_EQ(m.mutable_round().next_phase_score, 92 + 20);
    EXPECT_EQ(m.mutable_round().obstacles, cells({{3, 3}}));
    EXPECT_EQ(m.level_label->text(), phase_text(1, 3, "Meadow"));
  } else {
    EXPECT_TRUE(m.mutable_round().active_track_completed);
    EXPECT_EQ(m.mutable_round().active_track_phase_index, 2);
    EXPECT_EQ(m.mutable_round().next_phase_score, 92) << "left as it was";
    EXPECT_EQ(m.mutable_round().obstacles, cells({{6, 6}})) << "the last phase's board again";
    EXPECT_EQ(m.level_label->text(), m.t("level_track_complete"));
    reenter();
    // The old target of 92 is still stored, so this reaches it again, and the 500 points below go
    // far beyond it. Neither may open a door.
    eat_to_target();
    m.mutable_round().score = 500;
    m._on_tick();
    EXPECT_FALSE(m.mutable_round().door_open) << "a completed track opens no more doors";
  }
  // Holds for both outcomes: no crossing and no re-entry on the way ended the game.
  EXPECT_FALSE(m.mutable_round().game_over);
}

INSTANTIATE_TEST_SUITE_P(TrackPlay, TrackPlayLoopTest,
                         ::testing::Values(LoopCase{"Looping", true, true},
                                           LoopCase{"LoopAbsent", json(), true},
                                           LoopCase{"NotLooping", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The HUD's phase text -----------------------------------------------------------------------

struct NameCase {
  const char* name;
  json phase_name;  // null: no name member
  // The name expected after trimming; empty when the text must end without a name.
  std::string shown;
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class TrackPlayHudTest : public TrackPlayTest, public ::testing::WithParamInterface<NameCase> {};

// A second phase is added so that the count differs from the number, and a mix-up of the two would
// show.
TEST_P(TrackPlayHudTest, PhaseNumberCountAndName) {
  const NameCase& c = GetParam();
  json first = phase({5, 5}, "right");
  if (!c.phase_name.is_null()) first["name"] = c.phase_name;
  play(json::array({first, phase({5, 5}, "right")}));
  EXPECT_EQ(m.level_label->text(), phase_text(1, 2, c.shown));
  EXPECT_TRUE(m.level_row->is_visible_in_tree()) << "shown with a track whatever the option";
}

// A blank name, a missing one and one that is not a text all give the same HUD text as an empty
// name.
INSTANTIATE_TEST_SUITE_P(TrackPlay, TrackPlayHudTest,
                         ::testing::Values(NameCase{"Trimmed", " \tCanyon Run  ", "Canyon Run"},
                                           NameCase{"Empty", "", ""}, NameCase{"Blank", "   ", ""},
                                           NameCase{"Absent", json(), ""},
                                           NameCase{"NotAText", 7, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The games after a track game ---------------------------------------------------------------

class TrackPlayAgainTest : public TrackPlayTest, public ::testing::WithParamInterface<bool> {};

// Ends a track that was already complete and starts again with either button. The track must stay
// selected, while its progress, target, snake and board go back to the first phase.
TEST_P(TrackPlayAgainTest, StartsOverAtTheFirstPhase) {
  const bool autoplay = GetParam();
  json two = three_phases();
  // Removes the third phase by its index. With looping off, the second door then completes the
  // track.
  two.erase(2);
  play(two, {{"loop_enabled", false}});
  eat_to_target();
  leave_phase();
  reenter();
  eat_to_target();
  leave_phase();
  reenter();
  ASSERT_TRUE(m.mutable_round().active_track_completed);
  // The game is ended directly, so the snake need not be steered into a wall.
  m._end_game("wall");

  if (autoplay) {
    m._on_auto_play_pressed();
  } else {
    m._on_restart_pressed();
  }

  ASSERT_FALSE(m.mutable_round().game_over);
  // Unlike a start from the menu, both buttons keep the track.
  ASSERT_TRUE(m.active_track);
  EXPECT_EQ(m.mutable_round().active_track_phase_index, 0);
  EXPECT_FALSE(m.mutable_round().active_track_completed);
  EXPECT_EQ(m.mutable_round().next_phase_score, 20);
  EXPECT_EQ(m.mutable_round().snake, cells({{10, 20}, {9, 20}, {8, 20}}));
  EXPECT_EQ(m.mutable_round().obstacles, cells({{3, 3}}));
  EXPECT_EQ(m.level_label->text(), phase_text(1, 2, "Meadow"));
}

// A bool makes a poor test name, so the two values are spelled out.
INSTANTIATE_TEST_SUITE_P(TrackPlay, TrackPlayAgainTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Autoplay" : "PlayAgain"; });

// The start button that a case presses once it is back in the menu.
enum class MenuStart { PLAY, AUTOPLAY, TEST };

class TrackPlayMenuTest : public TrackPlayTest, public ::testing::WithParamInterface<MenuStart> {};

// Our rule: once the game-over panel of a track game is left for the menu (here by Scores and
// Back), the menu's and the developer screen's starts play a classic game.
TEST_P(TrackPlayMenuTest, AStartFromTheMenuPlaysClassic) {
  play(three_phases());
  // Moves on to the second phase first, so that a phase index or obstacles carried over into the
  // classic game would be seen.
  eat_to_target();
  leave_phase();
  reenter();
  m._end_game("wall");
  m._on_view_scores_pressed();
  m._on_back_to_menu_pressed();
  ASSERT_EQ(m.app_state, AppState::MENU);
  // The track is still set in the menu, so it is the start itself that has to drop it. Without
  // this check the test could pass for the wrong reason.
  ASSERT_TRUE(m.active_track) << "Scores and Back keep the track";

  switch (GetParam()) {
    case MenuStart::PLAY:
      m._on_start_game_pressed();
      break;
    case MenuStart::AUTOPLAY:
      m._on_autoplay_menu_pressed();
      break;
    case MenuStart::TEST:
      m._on_test_button_pressed();
      break;
  }

  EXPECT_FALSE(m.active_track);
  EXPECT_EQ(m.mutable_round().active_track_phase_index, 0);
  EXPECT_FALSE(m.mutable_round().active_track_completed);
  // Levels are off by default in these tests, so neither levels nor track phases may be at work in
  // the new game.
  EXPECT_FALSE(m.run_rule(&Round::_levels_active));
  EXPECT_EQ(m.mutable_round().snake, vc_test::classic_snake());
  EXPECT_TRUE(m.mutable_round().obstacles.empty());
  // The label is back to the classic level text, with no phase number or name left over.
  EXPECT_EQ(m.level_label->text(), tr_format(m.t("level_number"), 1));
}

INSTANTIATE_TEST_SUITE_P(TrackPlay, TrackPlayMenuTest,
                         ::testing::Values(MenuStart::PLAY, MenuStart::AUTOPLAY, MenuStart::TEST),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so each
                           // value gets a plain word.
                           return info.param == MenuStart::PLAY       ? "Play"
                                  : info.param == MenuStart::AUTOPLAY ? "Autoplay"
                                                                      : "Test";
                         });

}  // namespace
