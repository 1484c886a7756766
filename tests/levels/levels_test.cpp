// Levels: the classic obstacles of each level, the door's side and row, when the door opens, and
// the mouse it sends out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "tests/game/game_fixture.hpp"
#include "tests/levels/level_fixture.hpp"

namespace {

using vc_test::classic_snake;
using vc_test::GameTest;

// Orders cells by x, then by y, so that std::set can hold them. Two equal cells are neither less
// than the other, so the set keeps one of them; the test for obstacles drawn twice depends on
// that.
struct CellLess {
  bool operator()(Cell a, Cell b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};
using CellSet = std::set<Cell, CellLess>;

class LevelsTest : public GameTest {};

// ---- Classic obstacles -------------------------------------------------------------------------

struct ObstacleCase {
  const char* name;
  int level;
  std::vector<Cell> snake;  // empty: the board during a level change
  int wide_level;
  // The row that must stay free when the snake is empty. With a snake on the board, the row of its
  // head is the protected one and this value has no part in the expected cells.
  int door_row;
  std::vector<Cell> fruit;
  // The obstacles every single draw must place. It also sets how many draws the test makes.
  int count;
  // GoogleTest finds this through argument-dependent lookup and prints the case's name when a test
  // fails, instead of the bytes of the struct.
  friend void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }
};

class LevelsObstacleTest : public GameTest, public ::testing::WithParamInterface<ObstacleCase> {};

// Every obstacle lies where the rules allow it, every draw places the full count, and over many
// draws every allowed cell is used: the rules are not stricter than they say either.
TEST_P(LevelsObstacleTest, CountAndPlaces) {
  const ObstacleCase& c = GetParam();
  m.options.levels_enabled = true;
  game.set_board(c.snake, DIR_RIGHT);
  m.mutable_round().wide_level = c.wide_level;
  m.mutable_round().current_level = c.level;
  m.mutable_round().door_row = c.door_row;
  for (Cell f : c.fruit) game.add_fruit(f);

  // Asked of the round after wide_level is set, so the cells left out are the ones the round
  // itself counts as occupied at that width, and not just the cells listed in the case.
  const std::unordered_set<Cell, CellHash> on_snake = m.run_rule(&Round::_snake_occupied_set);
  const int protected_row = c.snake.empty() ? c.door_row : c.snake.front().y;
  CellSet allowed;
  // 16 columns by 26 rows give 416 candidate cells before the protected row, the snake, the fruit
  // and the surroundings of the head are taken out.
  for (int x = 2; x <= 17; ++x) {
    for (int y = 2; y <= 27; ++y) {
      const Cell p{x, y};
      if (y == protected_row || on_snake.count(p)) continue;
      if (std::find(c.fruit.begin(), c.fruit.end(), p) != c.fruit.end()) continue;
      // Distance is counted in steps along rows and columns, and 3 is the first distance allowed.
      // For a head at (5, 8), the cell (6, 9) is 2 steps away and is left out, while (7, 9) is 3
      // steps away and may hold an obstacle.
      if (!c.snake.empty() &&
          std::abs(p.x - c.snake.front().x) + std::abs(p.y - c.snake.front().y) < 3) {
        continue;
      }
      allowed.insert(p);
    }
  }

  CellSet used;
  // Keeps the total near 8000 placed obstacles whatever the count: 2000 draws of 4, or 400 draws
  // of 20. Over at most 416 cells that is about 19 or more per cell on average, so with an even
  // draw a cell left unused by chance is very unlikely. Far fewer draws would make the final
  // comparison fail at random.
  const int draws = 8000 / c.count;
  for (int i = 0; i < draws; ++i) {
    m.run_rule(&Round::_spawn_level_obstacles);
    ASSERT_EQ(static_cast<int>(m.mutable_round().obstacles.size()), c.count) << "draw " << i;
    // The set drops repeats, so it is smaller than the obstacle list as soon as one cell was drawn
    // twice.
    const CellSet distinct(m.mutable_round().obstacles.begin(), m.mutable_round().obstacles.end());
    ASSERT_EQ(distinct.size(), m.mutable_round().obstacles.size())
        << "an obstacle drawn twice, draw " << i;
    for (Cell o : m.mutable_round().obstacles) {
      ASSERT_TRUE(allowed.count(o)) << "obstacle at (" << o.x << ", " << o.y << ")";
    }
    used.insert(distinct.begin(), distinct.end());
  }
  // The loop has already shown that no obstacle lies outside the allowed cells. Equality adds the
  // other direction: an allowed cell that never came up fails here.
  EXPECT_EQ(used, allowed);
}

// The head is at (5, 8) and the body runs straight down to (5, 17), so the protected row 8 crosses
// the body's column only at the head.
const std::vector<Cell> VERTICAL_SNAKE = {{5, 8},  {5, 9},  {5, 10}, {5, 11}, {5, 12},
                                          {5, 13}, {5, 14}, {5, 15}, {5, 16}, {5, 17}};

// The counts follow 2 * level + 2 up to 20: level 1 gives 4, level 5 gives 12, and level 9 reaches
// 20 exactly, where level 14 would give 30 without the limit. In the last case both fruits lie on
// cells that would otherwise be allowed, one of them at the corner (2, 27) of the area. The names
// become parts of test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelsObstacleTest,
    ::testing::Values(
        ObstacleCase{"LevelOneAtTheStart", 1, classic_snake(), 0, 0, {}, 4},
        ObstacleCase{"LevelTwo", 2, classic_snake(), 0, 0, {}, 6},
        ObstacleCase{"LevelFive", 5, classic_snake(), 0, 0, {}, 12},
        ObstacleCase{"LevelNine", 9, classic_snake(), 0, 0, {}, 20},
        ObstacleCase{"LevelFourteenStaysAtTwenty", 14, classic_snake(), 0, 0, {}, 20},
        ObstacleCase{"LevelChangeKeepsTheDoorRowFree", 3, {}, 0, 13, {}, 8},
        ObstacleCase{"OffAWideSnakeAndItsFruit", 9, VERTICAL_SNAKE, 1, 0, {{12, 12}, {2, 27}}, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelsTest, OffMeansNoObstaclesAndNoDoor) {
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().current_level = 4;
  m.run_rule(&Round::_spawn_level_obstacles);
  EXPECT_TRUE(m.mutable_round().obstacles.empty());

  // 40 is already past the 35 at which a door opens with levels on, so a door that stays shut here
  // is due to the option and not to a low score.
  m.mutable_round().score = 40;
  game.add_fruit({10, 15});
  m._on_tick();
  EXPECT_EQ(m.mutable_round().score, 41) << "a fruit scores 1 without levels";
  EXPECT_FALSE(m.mutable_round().door_open);
}

// ---- The door's side and row -------------------------------------------------------------------

TEST_F(LevelsTest, DoorRowsTwelveToEighteenOnBothSides) {
  std::map<int, int> rows;
  int left = 0, right = 0;
  constexpr int DRAWS = 3000;
  for (int i = 0; i < DRAWS; ++i) {
    const auto [dir, row] = m.run_rule(&Round::_random_door_dir_and_row);
    ASSERT_TRUE(dir == DIR_LEFT || dir == DIR_RIGHT);
    ASSERT_GE(row, 12);
    ASSERT_LE(row, 18);
    ++rows[row];
    (dir == DIR_LEFT ? left : right) += 1;
  }
  // The range checks allow only 7 different rows, so a size of 7 means each was drawn. The loop
  // below visits only rows that came up and would not notice a missing one.
  EXPECT_EQ(rows.size(), 7u);
  for (const auto& [row, n] : rows) {
    // About 429 draws are expected per row, with a standard deviation near 19, so 90 leaves more
    // than four deviations of room. For the sides the deviation is near 27 and the margin 150.
    // Changing DRAWS means working out both margins again.
    EXPECT_NEAR(n, DRAWS / 7.0, 90) << "row " << row;
  }
  EXPECT_NEAR(left, DRAWS / 2.0, 150);
  EXPECT_NEAR(right, DRAWS / 2.0, 150);
}

// ---- The door opens -----------------------------------------------------------------------------

enum class Gain { FRUIT, POWER_FRUIT, MOUSE };

struct OpenCase {
  const char* name;
  bool levels;
  bool test_mode;
  bool track;
  Gain gain;
  // The score just before the tick; `after` is the score once the one gain is counted, so their
  // difference is what that gain is worth under the case's options.
  int before;
  int after;
  bool opens;
  friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
};

class LevelsDoorOpenTest : public GameTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(LevelsDoorOpenTest, InTheTickTheScoreReachesTheThreshold) {
  const OpenCase& c = GetParam();
  m.options.levels_enabled = c.levels;
  // Pressed before the board and the score are set, so that the tick starts from the case's own
  // values whatever the press does to the round.
  if (c.test_mode) m._on_test_button_pressed();
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().mouse.reset();
  if (c.track) {
    auto track = TrackRecord::from_json(nlohmann::json::parse(
        R"({"id": "trilha_1_1", "phases": [{"snake_start": [9, 15], "snake_start_dir": "right"}]})"));
    m.active_track = track;
    // Well above the 35 points the track case ends with, so the tick does not reach the score for
    // the next phase.
    m.mutable_round().next_phase_score = 100;
  }
  m.mutable_round().score = c.before;
  // The cell the head enters on the next tick, so one tick is enough to take whatever lies there.
  const Cell ahead{10, 15};
  switch (c.gain) {
    case Gain::FRUIT:
      game.add_fruit(ahead);
      break;
    case Gain::POWER_FRUIT:
      m.mutable_round().power_fruit = PowerFruit{ahead, PowerFruitKind::YELLOW};
      break;
    case Gain::MOUSE:
      m.mutable_round().mouse = MouseState{ahead};
      break;
  }
  // The door must still be shut here, or the check after the tick would not show that this tick
  // opened it.
  ASSERT_FALSE(m.mutable_round().door_open);

  m._on_tick();

  ASSERT_FALSE(m.mutable_round().game_over);
  EXPECT_EQ(m.mutable_round().score, c.after);
  EXPECT_EQ(m.mutable_round().door_open, c.opens);
}

// The threshold is 35, or 10 in test mode. With levels on a fruit gives 2, so 33 reaches 35 and 32
// stops at 34, while 34 jumps to 36 and shows that passing the threshold counts as well as hitting
// it. A power fruit gives 10 and a mouse 30. With levels off a fruit gives 1, and no door opens
// even when the score lands on 10 or 35.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelsDoorOpenTest,
    ::testing::Values(
        OpenCase{"FruitReachesThirtyFive", true, false, false, Gain::FRUIT, 33, 35, true},
        OpenCase{"FruitStopsOneShort", true, false, false, Gain::FRUIT, 32, 34, false},
        OpenCase{"FruitPassesTheThreshold", true, false, false, Gain::FRUIT, 34, 36, true},
        OpenCase{"PowerFruit", true, false, false, Gain::POWER_FRUIT, 25, 35, true},
        OpenCase{"PowerFruitShort", true, false, false, Gain::POWER_FRUIT, 24, 34, false},
        OpenCase{"Mouse", true, false, false, Gain::MOUSE, 5, 35, true},
        OpenCase{"TestModeAtTen", true, true, false, Gain::FRUIT, 8, 10, true},
        OpenCase{"TestModeShort", true, true, false, Gain::FRUIT, 7, 9, false},
        OpenCase{"TestModeWithoutLevels", false, true, false, Gain::FRUIT, 9, 10, false},
        OpenCase{"LevelsOff", false, false, false, Gain::FRUIT, 34, 35, false},
        OpenCase{"NoLevelDoorOnATrack", true, false, true, Gain::FRUIT, 33, 35, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelsTest, AnOpenDoorStaysAsItIsWhileTheScoreMoves) {
  m.options.levels_enabled = true;
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().score = 33;
  game.add_fruit({10, 15});
  m._on_tick();
  ASSERT_TRUE(m.mutable_round().door_open);
  const Cell dir = m.mutable_round().door_exit_dir;
  const int row = m.mutable_round().door_row;

  m.mutable_round().score = 0;  // as after a rotten fruit or a theft
  // Leaves nothing to eat on the second tick, and makes the fruit added later the only one, so an
  // empty list at the end proves that it was not replaced.
  m.mutable_round().food_list.clear();
  m._on_tick();
  EXPECT_TRUE(m.mutable_round().door_open) << "a falling score does not close the door";

  // Past the threshold again, so this tick would open a door if none were open. The head has moved
  // to x = 11 by now, which puts the fruit at (12, 15) right ahead.
  m.mutable_round().score = 80;
  game.add_fruit({12, 15});
  m._on_tick();
  EXPECT_EQ(m.mutable_round().score, 82);
  EXPECT_TRUE(m.mutable_round().food_list.empty())
      << "a fruit eaten while the door is open is not replaced";
  EXPECT_TRUE(m.mutable_round().door_open);
  EXPECT_EQ(m.mutable_round().door_exit_dir, dir) << "no second door";
  EXPECT_EQ(m.mutable_round().door_row, row);
}

// ---- The mouse the door sends out ---------------------------------------------------------------

struct DoorMouseCase {
  const char* name;
  bool hunt;
  bool came_this_level;
  bool on_board;  // a mouse at (5, 5) when the door opens
  bool sends_one;
  friend void PrintTo(const DoorMouseCase& c, std::ostream* os) { *os << c.name; }
};

class LevelsDoorMouseTest : public GameTest, public ::testing::WithParamInterface<DoorMouseCase> {};

TEST_P(LevelsDoorMouseTest, WhenTheDoorOpens) {
  const DoorMouseCase& c = GetParam();
  m.options.levels_enabled = true;
  m.options.mouse_hunt_enabled = c.hunt;
  game.set_board(classic_snake(), DIR_RIGHT);
  m.mutable_round().mouse_appeared_this_level = c.came_this_level;
  if (c.on_board) m.mutable_round().mouse = MouseState{{5, 5}};
  m.mutable_round().score = 33;
  game.add_fruit({10, 15});

  m._on_tick();

  ASSERT_TRUE(m.mutable_round().door_open) << "the door opens whatever the mouse does";
  if (c.sends_one) {
    ASSERT_TRUE(m.mutable_round().mouse.has_value());
    const Cell p = m.mutable_round().mouse->pos;
    // Both coordinates must be at an edge; one alone would accept a cell anywhere along a wall.
    EXPECT_TRUE((p.x == 0 || p.x == GRID_W - 1) && (p.y == 0 || p.y == GRID_H - 1))
        << "starts in a corner";
    EXPECT_TRUE(m.mutable_round().mouse_move_timer.running());
    EXPECT_TRUE(m.mutable_round().mouse_appeared_this_level);
  } else if (c.on_board) {
    ASSERT_TRUE(m.mutable_round().mouse.has_value());
    // A mouse sent by the door starts in a corner, so finding this one still at (5, 5) shows that
    // it was not replaced.
    EXPECT_EQ(m.mutable_round().mouse->pos, (Cell{5, 5}))
        << "the mouse on the board stays the only one";
  } else {
    EXPECT_FALSE(m.mutable_round().mouse.has_value());
    EXPECT_FALSE(m.mutable_round().mouse_move_timer.running());
  }
}

// The first case is the only one that sends a mouse. Each of the others changes a single flag of
// it, so each condition is shown to be enough to stop the mouse.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelsDoorMouseTest,
    ::testing::Values(DoorMouseCase{"FirstOfTheLevel", true, false, false, true},
                      DoorMouseCase{"OneAlreadyCame", true, true, false, false},
                      DoorMouseCase{"OneOnTheBoard", true, false, true, false},
                      DoorMouseCase{"HuntOff", false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
