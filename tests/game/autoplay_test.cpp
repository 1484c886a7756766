// The autoplay pilot: its targets in order, paths around rotten fruit, the door, the reverse rule,
// the fallback, the player taking over, and continuous autoplay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "tests/game/game_fixture.hpp"

namespace {

using vc_test::classic_snake;
using vc_test::GameTest;
using vc_test::key_press;
using vc_test::pointer;

// Tests the autoplay pilot at two levels. The choice tests lay out a board, set the round's fields
// and ask one rule for a direction without moving the snake. The others run whole ticks, key
// presses and the runner's clock to see the pilot steer, give way to the player and start again
// after a death. In every board here the head is the snake's first cell, and rows grow downwards.
// The restart tests share one timer, which begins at the death and must be called off by whatever
// ends the wait.
class AutoplayTest : public GameTest {};

// ---- The choice of one move ---------------------------------------------------------------------

struct Fruit {
  Cell pos;
  double age;
};

// The table fills these fields by position, so a new field must be added at the same place in each
// case. Empty braces for the mouse or the power fruit mean that there is none.
struct ChoiceCase {
  const char* name;
  std::vector<Cell> snake;
  Cell dir;
  std::optional<Cell> mouse;
  std::optional<Cell> power_fruit;
  std::vector<Fruit> fruits;
  std::vector<Cell> obstacles;
  bool rotten_option;
  bool door_open;  // a level door on the left in row 10
  // Holds more than one direction where equally short ways exist, so that a case does not fix a
  // tie the rules leave open.
  std::vector<Cell> allowed;
};

class AutoplayChoiceTest : public AutoplayTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AutoplayChoiceTest, OneMove) {
  const ChoiceCase& c = GetParam();
  m.options.levels_enabled = c.door_open;
  game.set_board(c.snake, c.dir);
  m.auto_play = true;
  m.options.rotten_fruits_enabled = c.rotten_option;
  m.mutable_round().obstacles = c.obstacles;
  for (const Fruit& f : c.fruits) game.add_fruit(f.pos, f.age);
  if (c.mouse) {
    m.mutable_round().mouse = MouseState{*c.mouse};
    // Mirrors the mouse across the board, (9, 5) giving (10, 24). A whole number never equals 19
    // minus itself, so the burrow cannot fall on the mouse's own cell.
    m.mutable_round().mouse_burrow = {19 - c.mouse->x, 29 - c.mouse->y};
  }
  if (c.power_fruit)
    m.mutable_round().power_fruit = PowerFruit{*c.power_fruit, PowerFruitKind::YELLOW};
  if (c.door_open) {
    m.mutable_round().door_open = true;
    m.mutable_round().door_row = 10;
    m.mutable_round().door_exit_dir = DIR_LEFT;
  }
  // Asks for the direction alone. No tick runs, so a case judges the choice apart from the move
  // that would follow.
  const Cell chosen = m.run_rule(&Round::_compute_auto_direction);
  EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), chosen), c.allowed.end())
      << "chose (" << chosen.x << ", " << chosen.y << ")";
}

const std::vector<Cell> CLASSIC = classic_snake();  // head (9, 15), moving right
// Head (9, 15) with its body below it, yet moving right: left is the reverse of the direction
// although no body cell lies there.
const std::vector<Cell> BODY_BELOW = {{9, 15}, {9, 16}, {9, 17}};
// Both ends belong to the row: from 0 to 15 gives 16 cells and leaves the way open from column 16
// on. That gap makes the 17 steps in the path case: 7 right, 3 up and 7 back.
std::vector<Cell> row_of_obstacles(int y, int from_x, int to_x) {
  std::vector<Cell> out;
  for (int x = from_x; x <= to_x; ++x) out.push_back({x, y});
  return out;
}
// The fruit at (12, 15) can be reached only over (10, 15).
const std::vector<Cell> POCKET = {{10, 14}, {10, 16}, {11, 14}, {11, 16},
                                  {12, 14}, {12, 16}, {13, 15}};
// Old enough to be rotten, but only while the option is on. With it off, a fruit of the same age
// is a target like a fresh one.
constexpr double ROTTEN = 35.0;
constexpr double FRESH = 0.0;

// Targets rank mouse, power fruit, nearest fresh fruit, then the door, and rank beats distance:
// the mouse 10 steps up wins over a fruit 3 steps ahead. Among fruits the shortest path wins, and
// on a tie the earlier in the list. A first step that reverses the snake drops a mouse or power
// fruit in favour of the fruits, but for the nearest fruit it goes straight to the fallback.
// Rotten cells are walked round, as (10, 15) is by 5 steps instead of 3, unless the pocket leaves
// no other way.
INSTANTIATE_TEST_SUITE_P(
    Autoplay, AutoplayChoiceTest,
    ::testing::Values(
        ChoiceCase{"MouseFirst",
                   CLASSIC,
                   DIR_RIGHT,
                   Cell{9, 5},
                   Cell{9, 25},
                   {{{12, 15}, FRESH}},
                   {},
                   false,
                   false,
                   {DIR_UP}},
        ChoiceCase{"PowerFruitBeforeFruit",
                   CLASSIC,
                   DIR_RIGHT,
                   {},
                   Cell{9, 25},
                   {{{12, 15}, FRESH}},
                   {},
                   false,
                   false,
                   {DIR_DOWN}},
        ChoiceCase{"NearestFruit",
                   CLASSIC,
                   DIR_RIGHT,
                   {},
                   {},
                   {{{14, 15}, FRESH}, {{9, 18}, FRESH}},
                   {},
                   false,
                   false,
                   {DIR_DOWN}},
        ChoiceCase{"EqualPathsTheEarlierInTheListBelow",
                   CLASSIC,
                   DIR_RIGHT,
                   {},
                   {},
                   {{{9, 18}, FRESH}, {{12, 15}, FRESH}},
                   {},
                   false,
                   false,
                   {DIR_DOWN}},
        ChoiceCase{"EqualPathsTheEarlierInTheListAhead",
                   CLASSIC,
                   DIR_RIGHT,
                   {},
                   {},
                   {{{12, 15}, FRESH}, {{9, 18}, FRESH}},
                   {},
                   false,
                   false,
                   {DIR_RIGHT}},
        // (9, 12) is 3 cells away but 17 steps round the wall; (9, 20) is 5 steps.
        ChoiceCase{"NearestByPathNotByDistance",
                   CLASSIC,
                   DIR_RIGHT,
                   {},
                   {},
                   {{{9, 12}, FRESH}, {{9, 20}, FRESH}},
                   row_of_obstacles(14, 0, 15),
                   false,
                   false,
                   {DIR_DOWN}},
        ChoiceCase{"OnlyRottenFruitLeavesTheMoveToTheFallback",
                   CLASSIC,
                   DIR_RIGHT,
                   {},
                   {},
                   {{{10, 15}, ROTTEN}},
                   {},
                   true,
                   false,
                   {DIR_DOWN}},
        ChoiceCase{"WithRottenFruitOffEveryFruitIsFresh",
                   CLASSIC,
                   DIR_RIGHT,
                   {},
                   {},
                   {{{10, 15}, ROTTEN}},
                   {},
                   false,
                   false,
                   {DIR_RIGHT}},
        ChoiceCase{"ALongerWayRoundRottenFruit",
                   CLASSIC,
                   DIR_RIGHT,
                   {},
                   {},
                   {{{10, 15}, ROTTEN}, {{12, 15}, FRESH}},
                   {},
                   true,
                   false,
                   {DIR_UP, DIR_DOWN}},
        ChoiceCase{"OverRottenFruitWhenNoOtherWayIsOpen",
                   CLASSIC,
                   DIR_RIGHT,
                   {},
                   {},
                   {{{10, 15}, ROTTEN}, {{12, 15}, FRESH}},
                   POCKET,
                   true,
                   false,
                   {DIR_RIGHT}},
        ChoiceCase{"NoFruitKeepsTheDirectionIntoTheWall",
                   {{19, 15}, {18, 15}, {17, 15}},
                   DIR_RIGHT,
                   {},
                   {},
                   {},
                   {},
                   false,
                   false,
                   {DIR_RIGHT}},
        ChoiceCase{"FruitLeftBeforeTheOpenDoor",
                   CLASSIC,
                   DIR_RIGHT,
                   {},
                   {},
                   {{{12, 15}, FRESH}},
                   {},
                   false,
                   true,
                   {DIR_RIGHT}},
        ChoiceCase{"AReverseStepToTheMouseFallsThroughToTheFruit",
                   BODY_BELOW,
                   DIR_RIGHT,
                   Cell{6, 15},
                   {},
                   {{{9, 11}, FRESH}},
                   {},
                   false,
                   false,
                   {DIR_UP}},
        ChoiceCase{"AReverseStepToThePowerFruitFallsThroughToTheFruit",
                   BODY_BELOW,
                   DIR_RIGHT,
                   {},
                   Cell{6, 15},
                   {{{9, 11}, FRESH}},
                   {},
                   false,
                   false,
                   {DIR_UP}},
        // The nearest fruit's step is the reverse: the fallback decides, not the next fruit.
        ChoiceCase{"AReverseStepToTheNearestFruitGoesToTheFallback",
                   BODY_BELOW,
                   DIR_RIGHT,
                   {},
                   {},
                   {{{6, 15}, FRESH}, {{9, 11}, FRESH}},
                   {},
                   false,
                   false,
                   {DIR_RIGHT}},
        ChoiceCase{"AOneCellSnakeMayReverse",
                   {{9, 15}},
                   DIR_RIGHT,
                   {},
                   {},
                   {{{6, 15}, FRESH}, {{9, 11}, FRESH}},
                   {},
                   false,
                   false,
                   {DIR_LEFT}}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// ---- The door -----------------------------------------------------------------------------------

class AutoplayDoorTest : public AutoplayTest, public ::testing::WithParamInterface<Cell> {};

// The snake starts in column 10 heading up, ten rows below the door's row. It runs once for each
// side wall.
TEST_P(AutoplayDoorTest, WithNoFruitLeftItMakesForTheDoorAndOutThroughIt) {
  const Cell exit_dir = GetParam();
  m.options.levels_enabled = true;
  game.set_board({{10, 20}, {10, 21}, {10, 22}}, DIR_UP);
  m.mutable_round().door_open = true;
  m.mutable_round().door_row = 10;
  m.mutable_round().door_exit_dir = exit_dir;
  m.auto_play = true;
  // The last cell on the board before the door: column 0 for a left exit, the rightmost column for
  // a right one.
  const Cell target{exit_dir == DIR_LEFT ? 0 : GRID_W - 1, 10};
  // The shortest way on an open board, columns plus rows: for the left door 10 + 10 = 20 steps.
  const int steps = std::abs(target.x - 10) + std::abs(target.y - 20);

  // Exactly as many ticks as the shortest way has steps. A single wasted move would leave the
  // snake short of the target, so the position check also proves the length of the way.
  for (int i = 0; i < steps; ++i) m._on_tick();

  ASSERT_FALSE(m.mutable_round().game_over);
  EXPECT_EQ(m.mutable_round().snake.front(), target) << "by a shortest way";
  // From the cell at the wall the pilot must choose the step off the board, which is open only
  // because the door is in this row.
  EXPECT_EQ(m.run_rule(&Round::_compute_auto_direction), exit_dir);
}

INSTANTIATE_TEST_SUITE_P(Autoplay, AutoplayDoorTest, ::testing::Values(DIR_LEFT, DIR_RIGHT));

// ---- The fallback -------------------------------------------------------------------------------

struct FallbackCase {
  const char* name;
  Cell head;
  Cell dir;
  // Length 1 matters by itself: a snake without a body may turn straight back, a longer one may
  // not.
  int length;
  std::vector<Cell> blocked;
  std::vector<Cell> rotten;
  Cell expected;
};

class AutoplayFallbackTest : public AutoplayTest,
                             public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(AutoplayFallbackTest, OneCellAhead) {
  const FallbackCase& c = GetParam();
  std::vector<Cell> snake;
  // Lays the body in a straight line behind the head. A head at (5, 5) moving up with length 3
  // gives (5, 5), (5, 6) and (5, 7).
  for (int i = 0; i < c.length; ++i)
    snake.push_back({c.head.x - c.dir.x * i, c.head.y - c.dir.y * i});
  game.set_board(snake, c.dir);
  // The blocked and rotten cells are passed in as given, and the snake's body is not among them.
  // In the case of the forbidden reverse the cell behind the head is therefore not listed as
  // blocked, and the rule itself has to refuse it.
  EXPECT_EQ(m.run_rule(&Round::_fallback_safe_direction, c.blocked, c.head, c.rotten), c.expected);
}

// The order tried is the current direction, then right, left, down and up, without the reverse.
// Moving left with (4, 5) blocked, right is the reverse, so down is taken. Cells off the board are
// passed over. A free cell later in the order beats a rotten one earlier: with (6, 5) rotten
// ahead, the answer is down. Only when no cell is free does the first rotten one count, and when
// that fails too the direction stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Autoplay, AutoplayFallbackTest,
    ::testing::Values(
        FallbackCase{"CurrentDirectionFirst", {5, 5}, DIR_UP, 3, {}, {}, DIR_UP},
        FallbackCase{"ThenRight", {5, 5}, DIR_UP, 3, {{5, 4}}, {}, DIR_RIGHT},
        FallbackCase{"ThenLeft", {5, 5}, DIR_UP, 3, {{5, 4}, {6, 5}}, {}, DIR_LEFT},
        FallbackCase{"ThenDown", {5, 5}, DIR_LEFT, 3, {{4, 5}}, {}, DIR_DOWN},
        FallbackCase{"ThenUp", {5, 5}, DIR_RIGHT, 3, {{6, 5}, {5, 6}}, {}, DIR_UP},
        FallbackCase{"NeverTheReverse", {5, 5}, DIR_UP, 3, {{5, 4}, {6, 5}, {4, 5}}, {}, DIR_UP},
        FallbackCase{
            "AOneCellSnakeMayReverse", {5, 5}, DIR_UP, 1, {{5, 4}, {6, 5}, {4, 5}}, {}, DIR_DOWN},
        FallbackCase{"OffTheBoardIsSkipped", {19, 5}, DIR_RIGHT, 3, {}, {}, DIR_DOWN},
        FallbackCase{"AFreeCellBeforeARottenOne", {5, 5}, DIR_RIGHT, 3, {}, {{6, 5}}, DIR_DOWN},
        FallbackCase{"TheFirstRottenCellWhenNoneIsFree",
                     {5, 5},
                     DIR_RIGHT,
                     3,
                     {{6, 5}},
                     {{5, 6}, {5, 4}},
                     DIR_DOWN},
        FallbackCase{
            "NothingOpenKeepsTheDirection", {19, 0}, DIR_RIGHT, 3, {{19, 1}}, {}, DIR_RIGHT}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return info.param.name; });

// ---- Steering and taking over -------------------------------------------------------------------

TEST_F(AutoplayTest, ThePilotLeavesTheQueueAloneAndAKeyTakesOver) {
  game.set_board(classic_snake(), DIR_RIGHT);
  game.add_fruit({12, 15});
  m.auto_play = true;
  // A queued turn that disagrees with the pilot: the fruit lies to the right, so a move to (10,
  // 15) can only be the pilot's, and the turn must still be waiting afterwards.
  m.mutable_round().direction_queue = {DIR_UP};
  m._on_tick();
  EXPECT_EQ(m.mutable_round().snake.front(), (Cell{10, 15})) << "the pilot steers, not the queue";
  EXPECT_EQ(m.mutable_round().direction_queue, std::vector<Cell>{DIR_UP});

  // Taking over must empty the queue before adding the new turn. Otherwise the old turn up would
  // be used first and the player's key one move late.
  m._on_input_event(key_press(Key::DOWN));
  EXPECT_FALSE(m.auto_play);
  EXPECT_EQ(m.mutable_round().direction_queue, std::vector<Cell>{DIR_DOWN})
      << "the old queue was cleared";
  m._on_tick();
  EXPECT_EQ(m.mutable_round().snake.front(), (Cell{10, 16}));
  // The fruit at (12, 15) is still there, and a second step down leads away from it. A pilot that
  // was still steering would not make this move.
  m._on_tick();
  EXPECT_EQ(m.mutable_round().snake.front(), (Cell{10, 17})) << "the pilot does not come back";
}

// ---- Continuous autoplay ------------------------------------------------------------------------

struct RestartCase {
  const char* name;
  bool option;
  bool test_game;
  bool touch_during_the_game;
  bool waits;  // the restart delay starts at the death
  // Runs once the game has ended, to disturb the waiting restart. Null means that nothing happens
  // in the delay. As a plain function pointer it accepts only lambdas without captures.
  void (*after_death)(Main&);
  bool restarts;
};

class AutoplayRestartTest : public AutoplayTest,
                            public ::testing::WithParamInterface<RestartCase> {};

TEST_P(AutoplayRestartTest, AfterADeath) {
  const RestartCase& c = GetParam();
  m.options.autoplay_auto_restart_enabled = c.option;
  if (c.test_game) {
    // The pilot is switched on by hand here, so that the two branches differ in how the game was
    // started and not in who steers it.
    m._on_test_button_pressed();
    m.auto_play = true;
  } else {
    m._on_autoplay_menu_pressed();
  }
  if (c.touch_during_the_game) m._on_input_event(pointer(InputType::TOUCH_PRESS, 100, 100));
  // Marks the old game. A restart sets the score back to 0, so a score of 7 later on shows that no
  // new game has begun.
  m.mutable_round().score = 7;
  // Ends the game directly, without steering into a wall, so the moment of death and the start of
  // the delay are exact.
  m._end_game("wall");
  ASSERT_TRUE(m.mutable_round().game_over);
  EXPECT_EQ(m.autoplay_restart_timer.running(), c.waits);
  if (c.after_death) c.after_death(m);

  // The two advances stand on either side of the 2.5 s delay: nothing may happen by 2.4 s, and by
  // 2.6 s the restart must have come.
  game.runner.advance(2.4);
  EXPECT_TRUE(m.mutable_round().game_over) << "nothing before 2.5 s";
  game.runner.advance(0.2);
  if (c.restarts) {
    EXPECT_FALSE(m.mutable_round().game_over);
    EXPECT_TRUE(m.auto_play);
    EXPECT_EQ(m.app_state, AppState::PLAYING);
    EXPECT_EQ(m.mutable_round().score, 0);
    // At most 0.1 s of the new game has passed, and the check counts on no move falling due in
    // that time.
    EXPECT_EQ(m.mutable_round().snake, classic_snake());
  } else {
    // Brings the wait to 5.6 s, more than twice the delay, so that a restart that comes late is
    // caught as well.
    game.runner.advance(3.0);
    EXPECT_TRUE(m.mutable_round().game_over);
    EXPECT_EQ(m.mutable_round().score, 7);
  }
}

// Only the first case restarts. In the next three the timer is never started at the death. In the
// last four it does start and is made void within the delay, by the option, by a change of screen
// or by a key, which is why waiting and restarting are separate columns.
INSTANTIATE_TEST_SUITE_P(
    Autoplay, AutoplayRestartTest,
    ::testing::Values(
        RestartCase{"RestartsOnTheSameScreen", true, false, false, true, nullptr, true},
        RestartCase{"OptionOff", false, false, false, false, nullptr, false},
        RestartCase{"ATouchDuringTheGame", true, false, true, false, nullptr, false},
        RestartCase{"ATestGame", true, true, false, false, nullptr, false},
        RestartCase{"OptionSwitchedOffWithinTheDelay", true, false, false, true,
                    [](Main& m) { m.options.autoplay_auto_restart_enabled = false; }, false},
        RestartCase{"BackToTheMenuWithinTheDelay", true, false, false, true,
                    [](Main& m) { m._on_menu_from_gameover_pressed(); }, false},
        RestartCase{"TheScoresScreenWithinTheDelay", true, false, false, true,
                    [](Main& m) { m._set_screen(AppState::SCORES); }, false},
        RestartCase{"AnArrowKeyAfterTheDeath", true, false, false, true,
                    [](Main& m) { m._on_input_event(key_press(Key::UP)); }, false}),
    [](const ::testing::TestParamInfo<RestartCase>& info) { return info.param.name; });

}  // namespace

namespace {

// A game started by hand while a continuous restart still waits is not thrown away by it.
class AutoplayHandStartTest : public vc_test::GameTest,
                              public ::testing::WithParamInterface<void (Main::*)()> {};

// The parameter is a member function of Main that starts a game, called while the restart is still
// pending.
TEST_P(AutoplayHandStartTest, CancelsTheWaitingRestart) {
  m.options.autoplay_auto_restart_enabled = true;
  m._on_autoplay_menu_pressed();
  m._end_game("wall");
  ASSERT_TRUE(m.autoplay_restart_timer.running());
  // One second into the delay, so 1.5 s are still to run when the new game begins.
  game.runner.advance(1.0);
  (m.*GetParam())();
  ASSERT_FALSE(m.mutable_round().game_over);
  m.mutable_round()
      .move_timer.stop();  // hold the new game still so only the restart could change it
  // Marks the game started by hand. It can be set only after the start, which begins a round of
  // its own, and a restart would wipe it out.
  m.mutable_round().score = 5;
  // Three seconds after the death in all, past the 2.5 s at which the old timer would have fired.
  game.runner.advance(2.0);
  EXPECT_FALSE(m.autoplay_restart_timer.running());
  EXPECT_EQ(m.mutable_round().score, 5) << "the restart replaced the game started by hand";
}

// Five ways to start a game. The autoplay button is among them: even a new game steered by the
// pilot must not be replaced by the restart left over from the game before. Another handler that
// starts a game belongs in this list.
INSTANTIATE_TEST_SUITE_P(Autoplay, AutoplayHandStartTest,
                         ::testing::Values(&Main::_on_restart_pressed, &Main::_on_auto_play_pressed,
                                           &Main::_on_start_game_pressed,
                                           &Main::_on_autoplay_menu_pressed,
                                           &Main::_on_test_button_pressed));

}  // namespace
