// The door: which moves leave through it, the crossing, the level-load pause and the re-entry.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "i18n/format.hpp"
#include "tests/game/game_fixture.hpp"
#include "tests/levels/level_fixture.hpp"
#include "ui/widgets/label.hpp"

namespace {

using vc_levels_test::open_door;
using vc_levels_test::run_out_through_door;
using vc_levels_test::snake_behind;
using vc_test::GameTest;
using vc_test::key_press;

// ---- Which moves are door exits ----------------------------------------------------------------

struct ExitCase {
  const char* name;
  bool open;
  // The wall the door is in, given as the direction that leads out through it.
  Cell door_dir;
  // The middle row of the door, which also covers the rows directly above and below: 14 means rows
  // 13 to 15.
  int door_row;
  Cell head;
  Cell dir;
  bool exit;
  // GoogleTest finds this friend by the argument's type and prints the case name instead of the
  // raw bytes of the struct.
  friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }
};

class DoorExitTest : public GameTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(DoorExitTest, HeadDirectionAndRow) {
  const ExitCase& c = GetParam();
  m.mutable_round().door_open = c.open;
  m.mutable_round().door_exit_dir = c.door_dir;
  m.mutable_round().door_row = c.door_row;
  // The rule gets the head, the direction and the cell the move leads to. Head {0, 13} moving left
  // gives {-1, 13}, which is off the board in the top row of a door at row 14.
  EXPECT_EQ(m.run_rule(&Round::_is_door_exit, c.head, c.dir, c.head + c.dir), c.exit);
}

// The move must leave on the door's own side, not just start in one of its rows. In
// UpwardBesideTheDoor the door covers rows 0 to 2 and the head is in row 0, but it leaves over the
// top edge, so this is no exit.
INSTANTIATE_TEST_SUITE_P(
    Door, DoorExitTest,
    ::testing::Values(
        ExitCase{"LeftDoorTopRow", true, DIR_LEFT, 14, {0, 13}, DIR_LEFT, true},
        ExitCase{"LeftDoorMiddleRow", true, DIR_LEFT, 14, {0, 14}, DIR_LEFT, true},
        ExitCase{"LeftDoorBottomRow", true, DIR_LEFT, 14, {0, 15}, DIR_LEFT, true},
        ExitCase{"RowAboveTheDoor", true, DIR_LEFT, 14, {0, 12}, DIR_LEFT, false},
        ExitCase{"RowBelowTheDoor", true, DIR_LEFT, 14, {0, 16}, DIR_LEFT, false},
        ExitCase{"DoorClosed", false, DIR_LEFT, 14, {0, 14}, DIR_LEFT, false},
        ExitCase{"OppositeWall", true, DIR_LEFT, 14, {19, 14}, DIR_RIGHT, false},
        ExitCase{"UpwardBesideTheDoor", true, DIR_LEFT, 1, {0, 0}, DIR_UP, false},
        ExitCase{"InsideTheBoard", true, DIR_LEFT, 14, {5, 14}, DIR_LEFT, false},
        ExitCase{"RightDoorMiddleRow", true, DIR_RIGHT, 20, {19, 20}, DIR_RIGHT, true},
        ExitCase{"RightDoorBottomRow", true, DIR_RIGHT, 20, {19, 21}, DIR_RIGHT, true},
        ExitCase{"RightDoorTwoRowsDown", true, DIR_RIGHT, 20, {19, 22}, DIR_RIGHT, false},
        ExitCase{"RightDoorLeftWall", true, DIR_RIGHT, 20, {0, 20}, DIR_LEFT, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- A move off the board with a left door open in row 14 ---------------------------------------

enum class Outcome { CROSSING, WALL, WRAP };

// wrapped_head is read only for WRAP, so the other outcomes leave it empty.
struct WallCase {
  const char* name;
  Cell head;
  Cell dir;
  bool ghost;
  Outcome outcome;
  Cell wrapped_head;
  friend void PrintTo(const WallCase& c, std::ostream* os) { *os << c.name; }
};

class DoorWallTest : public GameTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(DoorWallTest, OneMove) {
  const WallCase& c = GetParam();
  m.options.levels_enabled = true;
  game.set_board(snake_behind(c.head, c.dir, 3), c.dir);
  open_door(m, DIR_LEFT, 14);
  m.mutable_round().phase_mode_active = c.ghost;

  // Calls the movement step directly, so exactly one move happens and no timer is involved.
  m._on_tick();

  EXPECT_EQ(m.mutable_round().door_crossing_active, c.outcome == Outcome::CROSSING);
  EXPECT_EQ(m.mutable_round().game_over, c.outcome == Outcome::WALL);
  if (c.outcome == Outcome::WALL) {
    EXPECT_EQ(m.round().last_end_game_cause, DeathCause::WALL);
  } else {
    // In a crossing the head really stands outside the board, for example at {-1, 15} after
    // leaving {0, 15}. Only a wrap brings it back in at the other side.
    EXPECT_EQ(m.mutable_round().snake.front(),
              c.outcome == Outcome::WRAP ? c.wrapped_head : c.head + c.dir);
  }
}

// The door at row 14 covers rows 13 to 15, so the head in row 15 gets out and the one in row 16
// does not. Ghost mode turns a wall hit into a wrap, but the door comes first: from row 13 the
// ghost snake leaves instead of wrapping to x = 19.
INSTANTIATE_TEST_SUITE_P(
    Door, DoorWallTest,
    ::testing::Values(
        WallCase{"DoorRowCrosses", {0, 15}, DIR_LEFT, false, Outcome::CROSSING, {}},
        WallCase{"RowBelowDiesAtTheWall", {0, 16}, DIR_LEFT, false, Outcome::WALL, {}},
        WallCase{"OppositeWallDies", {19, 15}, DIR_RIGHT, false, Outcome::WALL, {}},
        WallCase{"GhostWrapsBesideTheDoor", {0, 16}, DIR_LEFT, true, Outcome::WRAP, {19, 16}},
        WallCase{"GhostWrapsAtTheOppositeWall", {19, 15}, DIR_RIGHT, true, Outcome::WRAP, {0, 15}},
        WallCase{"GhostLeavesThroughTheDoor", {0, 13}, DIR_LEFT, true, Outcome::CROSSING, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The crossing ------------------------------------------------------------------------------

class DoorCrossingTest : public GameTest {
 protected:
  // A running game with levels on and a left door open in row 15.
  void SetUp() override {
    m.options.levels_enabled = true;
    game.set_board(snake_behind({0, 15}, DIR_LEFT, 3), DIR_LEFT);
    open_door(m, DIR_LEFT, 15);
  }
};

// The checks fall at 0.08, 0.18 and 0.34 seconds of virtual time and expect one, two and three
// steps done. They hold only while START_SPEED is more than 0.09 and at most 0.17, so a change of
// that constant means new times here.
TEST_F(DoorCrossingTest, AThreeCellSnakeLeavesInThreeStepsAtItsBaseInterval) {
  m._on_tick();  // the exit, at virtual time 0
  EXPECT_TRUE(m.mutable_round().door_crossing_active);
  EXPECT_EQ(m.mutable_round().door_crossing_ticks_elapsed, 1);
  EXPECT_EQ(m.mutable_round().snake, (std::vector<Cell>{{-1, 15}, {0, 15}, {1, 15}}));
  EXPECT_DOUBLE_EQ(m.mutable_round().move_timer.period(), START_SPEED);
  // If the crossing obeyed the queue, the head would leave row 15 at the next step.
  m.mutable_round().direction_queue = {DIR_UP};  // a turn pressed during the crossing

  game.runner.advance(0.08);
  EXPECT_EQ(m.mutable_round().door_crossing_ticks_elapsed, 1)
      << "the next step waits for the movement timer";
  game.runner.advance(0.10);
  EXPECT_EQ(m.mutable_round().door_crossing_ticks_elapsed, 2);
  EXPECT_EQ(m.mutable_round().snake, (std::vector<Cell>{{-2, 15}, {-1, 15}, {0, 15}}))
      << "straight on, no turn";
  EXPECT_TRUE(m.mutable_round().door_open) << "the door stays open until the snake is out";
  EXPECT_FALSE(m.mutable_round().door_crossing_paused);

  game.runner.advance(0.16);
  EXPECT_FALSE(m.mutable_round().door_crossing_active);
  EXPECT_TRUE(m.mutable_round().door_crossing_paused);
  EXPECT_TRUE(m.mutable_round().snake.empty());
  // The snake has no cells left by now, so its length is kept here for the re-entry.
  EXPECT_EQ(m.mutable_round().pending_reentry_length, 3);
  EXPECT_FALSE(m.mutable_round().game_over);
}

// The expected interval is the smaller of the base speed and 3 seconds divided by the length, so a
// long snake does not take much longer than 3 seconds to leave.
struct SpeedCase {
  int length;
  friend void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.length << " cells at " << c.base << (c.boost ? " s with the boost" : " s");
  }
  double base;
  bool boost;
  double interval;
};

class DoorCrossingSpeedTest : public DoorCrossingTest,
                              public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(DoorCrossingSpeedTest, BaseIntervalOrThreeSecondsOverTheLength) {
  const SpeedCase& c = GetParam();
  // Replaces the three-cell snake of the fixture. Length and speed have to be in place before the
  // first tick, because the interval is fixed at the exit and kept for the later steps.
  m.mutable_round().snake = snake_behind({0, 15}, DIR_LEFT, c.length);
  m.mutable_round().base_speed = c.base;
  m.mutable_round().speed_boost_active = c.boost;

  m._on_tick();
  ASSERT_TRUE(m.mutable_round().door_crossing_active);
  EXPECT_DOUBLE_EQ(m.mutable_round().door_crossing_speed, c.interval);
  EXPECT_DOUBLE_EQ(m.mutable_round().move_timer.period(), c.interval);
  m._on_tick();
  EXPECT_DOUBLE_EQ(m.mutable_round().move_timer.period(), c.interval) << "the same for every step";
}

// With 60 cells 3 / 60 = 0.05 is below the base of 0.1 and wins, while with 18 cells 3 / 18 is
// about 0.167 and the base of 0.16 stays. At 20 cells the quotient 0.15 takes over. The last case
// shows that the speed boost does not shorten the interval.
INSTANTIATE_TEST_SUITE_P(
    Door, DoorCrossingSpeedTest,
    ::testing::Values(SpeedCase{60, 0.1, false, 0.05}, SpeedCase{10, 0.16, false, 0.16},
                      SpeedCase{40, 0.1, false, 0.075}, SpeedCase{18, 0.16, false, 0.16},
                      SpeedCase{20, 0.16, false, 0.15}, SpeedCase{10, 0.16, true, 0.16}),
    [](const auto& info) {
      const SpeedCase& c = info.param;
      // Test names may hold no dot, so 0.16 is written as 16 hundredths. The suffix keeps the two
      // cases of 10 cells at 0.16 apart, since names must be unique.
      return std::to_string(c.length) + "CellsAt" + std::to_string(static_cast<int>(c.base * 100)) +
             "Hundredths" + (c.boost ? "Boosted" : "");
    });

TEST_F(DoorCrossingTest, RottenFruitExpiringMeanwhileIsReplaced) {
  m.options.rotten_fruits_enabled = true;
  // Equals the number of fruits added below, so the list would be one short if the expired fruit
  // were removed without a replacement.
  m.options.food_count = 3;
  m._on_tick();
  ASSERT_TRUE(m.mutable_round().door_crossing_active);
  game.add_fruit({5, 5}, 44.0);  // past its lifetime
  game.add_fruit({6, 6});
  game.add_fruit({7, 7});

  m._on_tick();

  EXPECT_EQ(m.mutable_round().door_crossing_ticks_elapsed, 2);
  EXPECT_EQ(m.mutable_round().food_list.size(), 3u) << "refilled although the door is open";
  for (const FoodItem& f : m.mutable_round().food_list) EXPECT_NE(f.pos, (Cell{5, 5}));
}

TEST_F(DoorCrossingTest, AMouseEscapingMeanwhileCostsNothing) {
  m._on_tick();
  ASSERT_TRUE(m.mutable_round().door_crossing_active);
  // A score above zero, so that a deduction could be seen.
  m.mutable_round().score = 40;
  // The mouse stands one cell from its burrow, so a single mouse tick takes it in.
  m.mutable_round().mouse = MouseState{{18, 29}};
  m.mutable_round().mouse_burrow = {19, 29};
  m.mutable_round().start_timer(m.mutable_round().mouse_move_timer);

  m.run_rule(&Round::_on_mouse_tick);

  EXPECT_FALSE(m.mutable_round().mouse.has_value());
  EXPECT_EQ(m.mutable_round().score, 40);
}

// ---- The level-load pause -----------------------------------------------------------------------

class DoorLevelChangeTest : public GameTest, public ::testing::WithParamInterface<bool> {};

// Switches on every effect that could outlast a level, lets the snake out, then checks what the
// change of level clears and what it keeps. The parameter turns on test mode, which alters the
// score target and the mouse.
TEST_P(DoorLevelChangeTest, SetsUpTheNextLevelWhenTheSnakeIsOut) {
  const bool test_mode = GetParam();
  m.options.levels_enabled = true;
  if (test_mode) m._on_test_button_pressed();
  game.set_board(vc_test::classic_snake(), DIR_RIGHT);
  open_door(m, DIR_RIGHT, 16);
  m.mutable_round().score = 40;
  m.mutable_round().base_speed = 0.1;
  m.mutable_round().wide_level = 1;
  // Each effect is set together with its timer, as the game would have it, because the level
  // change has to clear the state and stop the timer as well.
  m.mutable_round().start_timer(m.mutable_round().wide_timer);
  m.mutable_round().power_fruit = PowerFruit{{5, 5}, PowerFruitKind::YELLOW};
  m.mutable_round().start_timer(m.mutable_round().power_fruit_despawn_timer);
  m.mutable_round().phase_mode_active = true;
  m.mutable_round().start_timer(m.mutable_round().phase_mode_timer);
  m.mutable_round().speed_boost_active = true;
  m.mutable_round().start_timer(m.mutable_round().speed_boost_timer);
  m.mutable_round().mouse = MouseState{{3, 3}};
  m.mutable_round().start_timer(m.mutable_round().mouse_move_timer);

  // The snake has three cells and one leaves per step, the exit itself being the first.
  EXPECT_EQ(run_out_through_door(m, 3), 3);

  // Movement stands still during the pause. Only the re-entry starts this timer again.
  EXPECT_FALSE(m.mutable_round().move_timer.running());
  EXPECT_FALSE(m.mutable_round().door_open);
  EXPECT_FALSE(m.mutable_round().door_crossing_active);
  EXPECT_EQ(m.mutable_round().door_crossing_ticks_elapsed, 0);
  EXPECT_TRUE(m.mutable_round().door_crossing_paused);
  EXPECT_TRUE(m.mutable_round().snake.empty());
  EXPECT_EQ(m.mutable_round().pending_reentry_length, 3);

  EXPECT_EQ(m.mutable_round().current_level, 2);
  // The next target counts from the score already reached, not from zero: 40 + 35 = 75 in a normal
  // game and 40 + 10 = 50 in test mode.
  EXPECT_EQ(m.mutable_round().next_level_score, 40 + (test_mode ? 10 : 35));
  EXPECT_EQ(m.level_label->text(), tr_format(m.t("level_number"), 2));

  EXPECT_EQ(m.mutable_round().wide_level, 1) << "the wide effect goes on";
  EXPECT_TRUE(m.mutable_round().wide_timer.running());
  EXPECT_FALSE(m.mutable_round().power_fruit.has_value());
  EXPECT_FALSE(m.mutable_round().power_fruit_despawn_timer.running());
  EXPECT_FALSE(m.mutable_round().phase_mode_active);
  EXPECT_FALSE(m.mutable_round().phase_mode_timer.running());
  EXPECT_FALSE(m.mutable_round().speed_boost_active);
  EXPECT_FALSE(m.mutable_round().speed_boost_timer.running());
  // In test mode a new mouse may be there already, so the absence of one cannot be demanded. The
  // flag is checked instead.
  if (test_mode) {
    EXPECT_TRUE(m.mutable_round().mouse_appeared_this_level)
        << "test mode lets a new mouse in at once";
  } else {
    EXPECT_FALSE(m.mutable_round().mouse.has_value());
    EXPECT_FALSE(m.mutable_round().mouse_move_timer.running());
  }
  // The 0.1 set above is dropped, so speed gained in one level does not carry over.
  EXPECT_DOUBLE_EQ(m.mutable_round().base_speed, START_SPEED);

  EXPECT_EQ(m.mutable_round().obstacles.size(), 6u);
  // The snake comes back along the door's middle row, 16 here, so an obstacle there would lie
  // straight in its way.
  for (Cell o : m.mutable_round().obstacles) EXPECT_NE(o.y, 16) << "the re-entry row stays free";
  EXPECT_EQ(static_cast<int>(m.mutable_round().food_list.size()), m.options.food_count);

  EXPECT_TRUE(m.mutable_round().door_reenter_timer.running());
  // The ticks were called directly and no virtual time has passed since, so the whole pause is
  // still left.
  EXPECT_DOUBLE_EQ(m.time_left(m.round().door_reenter_timer), LEVEL_RELOAD_PAUSE_DURATION);
}

INSTANTIATE_TEST_SUITE_P(Door, DoorLevelChangeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TestMode" : "Classic"; });

// ---- The re-entry ------------------------------------------------------------------------------

struct ReentryCase {
  const char* name;
  // The snake goes out this way and comes back in from the opposite wall, still moving in this
  // direction.
  Cell exit_dir;
  int door_row;
  int row_offset;  // the row the snake leaves from, relative to the door's middle row
  int length;
  bool test_mode;  // the power fruit and the new mouse are busy during the pause
  friend void PrintTo(const ReentryCase& c, std::ostream* os) { *os << c.name; }
};

class DoorReentryTest : public GameTest, public ::testing::WithParamInterface<ReentryCase> {};

TEST_P(DoorReentryTest, AfterOneSecondFromTheOppositeWallAlongTheMiddleRow) {
  const ReentryCase& c = GetParam();
  m.options.levels_enabled = true;
  // Pressing the test button takes the place of game.start().
  if (c.test_mode) {
    m._on_test_button_pressed();
  } else {
    game.start();
  }
  // Differs from START_SPEED on purpose, so that the period checked after the re-entry shows the
  // reset.
  m.mutable_round().base_speed = 0.1;
  open_door(m, c.exit_dir, c.door_row);
  // The offset picks one of the three door rows for the exit. With the door at 17 and an offset of
  // 1 the snake leaves in row 18, yet it must come back in row 17.
  ASSERT_EQ(run_out_through_door(m, c.length, c.row_offset), c.length);

  // Either key is at right angles to the sideways exit, so the turn would change the snake's
  // course if it were kept.
  const Key turn = c.exit_dir == DIR_RIGHT ? Key::UP : Key::DOWN;
  m._on_input_event(key_press(turn));
  // Without this the later check for an empty queue would prove nothing.
  ASSERT_FALSE(m.mutable_round().direction_queue.empty())
      << "a turn pressed during the pause is queued";

  // The two advances stop 0.01 seconds before and 0.01 seconds after the end of the pause. The
  // second stop is too early for the first movement step, so the snake is still seen where it was
  // placed.
  game.runner.advance(LEVEL_RELOAD_PAUSE_DURATION - 0.01);
  EXPECT_TRUE(m.mutable_round().door_crossing_paused);
  EXPECT_TRUE(m.mutable_round().snake.empty());

  game.runner.advance(0.02);
  ASSERT_FALSE(m.mutable_round().door_crossing_paused);
  const int head_x = c.exit_dir == DIR_RIGHT ? 0 : GRID_W - 1;
  std::vector<Cell> expected;
  // Only the head is on the board and the body trails straight behind it outside. With a right
  // door and four cells the x values are 0, -1, -2, -3. With a left door and five cells they run
  // from GRID_W - 1 up to GRID_W + 3.
  for (int i = 0; i < c.length; ++i) expected.push_back({head_x - i * c.exit_dir.x, c.door_row});
  EXPECT_EQ(m.mutable_round().snake, expected);
  EXPECT_EQ(m.mutable_round().direction, c.exit_dir);
  EXPECT_TRUE(m.mutable_round().direction_queue.empty()) << "the turn is dropped";
  EXPECT_TRUE(m.mutable_round().move_timer.running());
  EXPECT_DOUBLE_EQ(m.mutable_round().move_timer.period(), START_SPEED) << "every level starts slow";

  // Most of the snake is still outside the board at this step, which must not count as hitting a
  // wall.
  m._on_tick();
  ASSERT_FALSE(m.mutable_round().game_over);
  EXPECT_EQ(m.mutable_round().snake.front(), (Cell{head_x + c.exit_dir.x, c.door_row}));
}

// The 30 cells of LongSnakeComesBackStraight reach from x = 0 to x = -29, so the body comes back
// as one straight line whatever shape it had before the exit.
INSTANTIATE_TEST_SUITE_P(
    Door, DoorReentryTest,
    ::testing::Values(ReentryCase{"RightDoorLeftFromTheRowBelow", DIR_RIGHT, 17, 1, 4, false},
                      ReentryCase{"LeftDoorLeftFromTheRowAbove", DIR_LEFT, 12, -1, 5, false},
                      ReentryCase{"LongSnakeComesBackStraight", DIR_RIGHT, 14, 0, 30, false},
                      ReentryCase{"InTestMode", DIR_LEFT, 18, 0, 6, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
