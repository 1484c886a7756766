// Direction input: swipes and arrow keys, the queue of turns and its filters, autoplay hand-over,
// Enter on the game-over panel.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "tests/game/game_fixture.hpp"

namespace {

using vc_test::classic_snake;
using vc_test::GameTest;
using vc_test::key_press;
using vc_test::pointer;

// Feeds events to the controller through _on_input_event and reads the outcome from the round's
// direction queue. No virtual time passes by itself, so the snake moves only where a test calls
// _on_tick.
class InputTest : public GameTest {
 protected:
  void SetUp() override { game.set_board(classic_snake(), DIR_RIGHT); }
  void key(Key k) { m._on_input_event(key_press(k)); }
  void press(double x, double y) { m._on_input_event(pointer(InputType::TOUCH_PRESS, x, y)); }
  void drag(double x, double y) { m._on_input_event(pointer(InputType::TOUCH_DRAG, x, y)); }
  void release(double x, double y) { m._on_input_event(pointer(InputType::TOUCH_RELEASE, x, y)); }
};

// One drag from a press at (100, 100) while moving right.
struct SwipeCase {
  const char* name;
  double dx, dy;
  // The whole queue expected after the drag. Empty stands for a drag that is too short as well as
  // for a turn that is refused.
  std::vector<Cell> queue;
  // GoogleTest finds this friend through the argument's type and prints the case name in place of
  // the raw bytes.
  friend void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }
};

class SwipeTest : public InputTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTest, OneDrag) {
  const SwipeCase& c = GetParam();
  press(100, 100);
  // Drag events carry an absolute position, not a movement, so the offset is added to the press
  // point.
  drag(100 + c.dx, 100 + c.dy);
  EXPECT_EQ(m.mutable_round().direction_queue, c.queue);
}

// The straight-line distance must exceed 40: (24, 32) is exactly 40 and does nothing, (25, 32) is
// about 40.6 and turns. The larger part picks the axis, and equal parts count as vertical. (-45,
// 44) tells the axes apart: read as vertical it would queue down, read as horizontal it is left,
// the refused reverse.
INSTANTIATE_TEST_SUITE_P(
    Input, SwipeTest,
    ::testing::Values(SwipeCase{"Down40DoesNothing", 0, 40, {}},
                      SwipeCase{"Down41Turns", 0, 41, {DIR_DOWN}},
                      SwipeCase{"Up41Turns", 0, -41, {DIR_UP}},
                      SwipeCase{"Diagonal40DoesNothing", 24, 32, {}},
                      SwipeCase{"DiagonalPast40Turns", 25, 32, {DIR_DOWN}},
                      SwipeCase{"EqualPartsDownRightIsDown", 30, 30, {DIR_DOWN}},
                      SwipeCase{"EqualPartsUpLeftIsUp", -30, -30, {DIR_UP}},
                      SwipeCase{"MostlySidewaysIsHorizontal", -45, 44, {}},  // left: the reverse
                      SwipeCase{"RightIsTheCurrentDirection", 60, 0, {}}),
    [](const ::testing::TestParamInfo<SwipeCase>& info) { return info.param.name; });

TEST_F(InputTest, AContinuedDragTurnsAgainFromThePointOfTheLastSwipe) {
  press(100, 100);
  drag(100, 141);  // down
  EXPECT_EQ(m.mutable_round().direction_queue, std::vector<Cell>{DIR_DOWN});
  drag(134, 125);  // 42.2 from the press point (to the right), only 37.6 from the last swipe
  EXPECT_EQ(m.mutable_round().direction_queue, std::vector<Cell>{DIR_DOWN});
  // Right is also the snake's current direction, yet it is accepted, because a new turn is
  // compared with the last queued one, here down.
  drag(142, 141);  // 42 to the right of the last swipe point
  EXPECT_EQ(m.mutable_round().direction_queue, (std::vector<Cell>{DIR_DOWN, DIR_RIGHT}));
}

TEST_F(InputTest, ARefusedSwipeStillMovesTheSwipePoint) {
  press(100, 100);
  drag(141, 100);  // right: refused, the snake already moves right
  ASSERT_TRUE(m.mutable_round().direction_queue.empty());
  // Measured from the press point this would be (30, 30), a valid turn down, so an empty queue
  // proves that the refused swipe moved the origin to (141, 100).
  drag(130, 130);  // 42.4 from the press point (down), only 31.9 from the refused swipe
  EXPECT_TRUE(m.mutable_round().direction_queue.empty());
}

TEST_F(InputTest, DragsCountOnlyWhileAFingerIsDown) {
  // 200 units down is well past the swipe distance, so only the missing finger keeps the queue
  // empty, here and after the release below.
  drag(100, 300);  // no press yet
  EXPECT_TRUE(m.mutable_round().direction_queue.empty());
  press(100, 100);
  release(100, 100);
  drag(100, 300);
  EXPECT_TRUE(m.mutable_round().direction_queue.empty());
  EXPECT_FALSE(m.touch_active);
}

// Arrow keys one after the other while moving right with an empty queue; after each key the
// queue must hold `queue`.
struct QueueCase {
  const char* name;
  // Each step pairs a key with the complete queue after it, so a refused key repeats the queue of
  // the step before.
  std::vector<std::pair<Key, std::vector<Cell>>> steps;
  friend void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }
};

class QueueTest : public InputTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(QueueTest, Keys) {
  int i = 0;
  for (const auto& [k, queue] : GetParam().steps) {
    key(k);
    EXPECT_EQ(m.mutable_round().direction_queue, queue) << "after key " << i++;
  }
}

// The queue holds two turns. A key is compared with the last queued turn, or with the current
// direction when the queue is empty, and is refused if it is the same or the reverse. In the first
// case the later down would be a proper turn after left, so only the full queue refuses it.
INSTANTIATE_TEST_SUITE_P(
    Input, QueueTest,
    ::testing::Values(
        QueueCase{"ReverseRefusedThenTwoTurnsThenFull",
                  {{Key::LEFT, {}},
                   {Key::UP, {DIR_UP}},
                   {Key::LEFT, {DIR_UP, DIR_LEFT}},
                   {Key::DOWN, {DIR_UP, DIR_LEFT}},
                   {Key::UP, {DIR_UP, DIR_LEFT}},
                   {Key::RIGHT, {DIR_UP, DIR_LEFT}}}},
        QueueCase{"ReverseOfTheQueuedTurnRefused", {{Key::UP, {DIR_UP}}, {Key::DOWN, {DIR_UP}}}},
        QueueCase{"SameAsTheCurrentDirectionRefused", {{Key::RIGHT, {}}}},
        QueueCase{"SameAsTheLastQueuedRefused", {{Key::DOWN, {DIR_DOWN}}, {Key::DOWN, {DIR_DOWN}}}},
        QueueCase{"CurrentDirectionAfterATurnAccepted",
                  {{Key::DOWN, {DIR_DOWN}}, {Key::RIGHT, {DIR_DOWN, DIR_RIGHT}}}}),
    [](const ::testing::TestParamInfo<QueueCase>& info) { return info.param.name; });

TEST_F(InputTest, ATickFreesARoomInTheQueue) {
  key(Key::UP);
  key(Key::LEFT);
  key(Key::DOWN);
  ASSERT_EQ(m.mutable_round().direction_queue, (std::vector<Cell>{DIR_UP, DIR_LEFT}));
  // The tick takes up from the front of the queue, leaving left. The down refused above was
  // dropped, not saved, so it has to be pressed again.
  m._on_tick();
  // Assisted play lets this through: after the tick the snake is (9, 14), (9, 15), (8, 15), and
  // the step left moves the tail off (8, 15) before the turn down enters it.
  key(Key::DOWN);
  EXPECT_EQ(m.mutable_round().direction_queue, (std::vector<Cell>{DIR_LEFT, DIR_DOWN}));
}

// With a single cell there is no neck behind the head, so the reverse is not refused.
TEST_F(InputTest, AOneCellSnakeMayReverse) {
  m.mutable_round().snake = {{9, 15}};
  key(Key::LEFT);
  EXPECT_EQ(m.mutable_round().direction_queue, std::vector<Cell>{DIR_LEFT});
}

// Moving left with the body curling below the head: a turn down runs into the body.
const std::vector<Cell> COIL = {{5, 5}, {6, 5}, {6, 6}, {5, 6}, {4, 6}};

TEST_F(InputTest, AssistedPlayRefusesATurnIntoTheBody) {
  game.set_board(COIL, DIR_LEFT);
  ASSERT_TRUE(m.options.assisted_gameplay_enabled);
  // Down leads from (5, 5) to (5, 6), a body cell that is still covered after the move. It is
  // neither the same as left nor its reverse, and the queue has room, so only the look-ahead can
  // refuse it. Up leads to the empty (5, 4).
  key(Key::DOWN);
  EXPECT_TRUE(m.mutable_round().direction_queue.empty());
  key(Key::UP);
  EXPECT_EQ(m.mutable_round().direction_queue, std::vector<Cell>{DIR_UP})
      << "a harmless turn still passes";
}

TEST_F(InputTest, AssistedPlayRefusesSelfCollidingTurnsInGhostModeToo) {
  game.set_board(COIL, DIR_LEFT);
  // Ghost mode does not switch the look-ahead off: the same turn is refused as in ordinary play.
  m.mutable_round().phase_mode_active = true;
  key(Key::DOWN);
  EXPECT_TRUE(m.mutable_round().direction_queue.empty());
}

TEST_F(InputTest, WithoutAssistedPlayTheTurnIsTakenAndTheTickDies) {
  m.options.assisted_gameplay_enabled = false;
  game.set_board(COIL, DIR_LEFT);
  key(Key::DOWN);
  ASSERT_EQ(m.mutable_round().direction_queue, std::vector<Cell>{DIR_DOWN});
  // The tick uses the queued turn and moves the head into (5, 6), the collision that assisted play
  // would have prevented.
  m._on_tick();
  EXPECT_TRUE(m.mutable_round().game_over);
  EXPECT_EQ(m.round().last_end_game_cause, DeathCause::SELF);
}

struct CollideCase {
  const char* name;
  std::vector<Cell> snake;
  std::vector<Cell> queue;
  bool collides;
  friend void PrintTo(const CollideCase& c, std::ostream* os) { *os << c.name; }
};

// Calls the simulation directly instead of pressing keys, so it can try queues the input filters
// would refuse, such as repeated turns or more than two.
class WouldSelfCollideTest : public GameTest, public ::testing::WithParamInterface<CollideCase> {};

TEST_P(WouldSelfCollideTest, Simulation) {
  // The direction is right for each case, even for the coil, where right leads into the neck at
  // (6, 5). The empty queue still expects false, since only queued turns are simulated.
  game.set_board(GetParam().snake, DIR_RIGHT);
  EXPECT_EQ(m.run_rule(&Round::_would_self_collide, GetParam().queue), GetParam().collides);
}

// The tail counts as occupied until a step has moved it. In the U-turn from (9, 15) the third step
// enters (8, 15): a snake of three has left that cell after two steps, one of four still has its
// tail there. With two cells, three steps up put the neck on (5, 3), so down hits it; the longer
// way round enters (5, 3) after the snake has moved on. In the edge case the head goes to (19, -1)
// and (20, -1) without a collision.
INSTANTIATE_TEST_SUITE_P(
    Input, WouldSelfCollideTest,
    ::testing::Values(
        CollideCase{"EmptyQueue", COIL, {}, false},
        CollideCase{"IntoTheBody", COIL, {DIR_DOWN}, true},
        CollideCase{"IntoTheTailCell", {{5, 5}, {5, 6}, {6, 6}, {6, 5}}, {DIR_RIGHT}, true},
        CollideCase{"UTurnOfThreeCellsMissesTheLeftTail",
                    {{9, 15}, {8, 15}, {7, 15}},
                    {DIR_UP, DIR_LEFT, DIR_DOWN},
                    false},
        CollideCase{"UTurnOfFourCellsMeetsTheTail",
                    {{9, 15}, {8, 15}, {7, 15}, {6, 15}},
                    {DIR_UP, DIR_LEFT, DIR_DOWN},
                    true},
        CollideCase{"UTurnOfFiveCellsMeetsTheBody",
                    {{9, 15}, {8, 15}, {7, 15}, {6, 15}, {5, 15}},
                    {DIR_UP, DIR_LEFT, DIR_DOWN},
                    true},
        CollideCase{"EdgesAreNotLookedAt", {{19, 0}, {18, 0}, {17, 0}}, {DIR_UP, DIR_RIGHT}, false},
        CollideCase{"MoreTurnsThanCellsMeetTheNeckMadeOnTheWay",
                    {{5, 5}, {4, 5}},
                    {DIR_UP, DIR_UP, DIR_UP, DIR_DOWN},
                    true},
        CollideCase{"MoreTurnsThanCellsMissAHeadTheTailHasLeft",
                    {{5, 5}, {4, 5}},
                    {DIR_UP, DIR_UP, DIR_UP, DIR_RIGHT, DIR_DOWN, DIR_LEFT},
                    false}),
    [](const ::testing::TestParamInfo<CollideCase>& info) { return info.param.name; });

TEST_F(InputTest, AnyKeyOrSwipeDuringAutoplayHandsControlBack) {
  struct Attempt {
    const char* name;
    std::vector<InputEvent> events;
  };
  const std::vector<Attempt> attempts = {
      {"refused key (current direction)", {key_press(Key::RIGHT)}},
      {"refused key (reverse)", {key_press(Key::LEFT)}},
      {"accepted key", {key_press(Key::UP)}},
      {"refused swipe",
       {pointer(InputType::TOUCH_PRESS, 100, 100), pointer(InputType::TOUCH_DRAG, 160, 100)}},
  };
  for (const Attempt& a : attempts) {
    SCOPED_TRACE(a.name);
    // The state is set up anew for each attempt, because the one before has ended autoplay and
    // emptied the queue.
    m.auto_play = true;
    m.mutable_round().was_auto_play_run = true;
    // Stands for turns autoplay had planned. They must go even when the player's own key or swipe
    // is refused.
    m.mutable_round().direction_queue = {DIR_DOWN, DIR_LEFT};
    for (const InputEvent& ev : a.events) m._on_input_event(ev);
    EXPECT_FALSE(m.auto_play);
    EXPECT_TRUE(m.mutable_round().was_auto_play_run)
        << "the game stays an autoplay run for the records";
    if (a.events.front().key == Key::UP) {
      // The old turns are dropped before the key is judged; against the full queue of two, up
      // would have been refused.
      EXPECT_EQ(m.mutable_round().direction_queue, std::vector<Cell>{DIR_UP});
    } else {
      EXPECT_TRUE(m.mutable_round().direction_queue.empty());
    }
  }
}

TEST_F(InputTest, EnterRestartsOnlyWhenTheGameIsOverAndThePanelShows) {
  struct EnterCase {
    const char* name;
    bool over;
    bool panel_visible;
    Key k;
    bool restarts;
  };
  for (const EnterCase& c :
       {EnterCase{"Enter on the panel", true, true, Key::ENTER, true},
        EnterCase{"keypad Enter on the panel", true, true, Key::KP_ENTER, true},
        EnterCase{"record prompt instead", true, false, Key::ENTER, false},
        EnterCase{"running game", false, false, Key::ENTER, false},
        EnterCase{"other key on the panel", true, true, Key::ESCAPE, false}}) {
    SCOPED_TRACE(c.name);
    // Also starts a new game if the previous case left this one over, so each case begins in play
    // with the head in the last column.
    game.set_board({{19, 15}, {18, 15}, {17, 15}}, DIR_RIGHT);
    // A new game resets the score to 0, so a score of 5 afterwards shows that nothing restarted.
    m.mutable_round().score = 5;
    if (c.over) m._on_tick();  // into the wall
    ASSERT_EQ(m.mutable_round().game_over, c.over);
    // Set after the tick, so that the case decides whether the panel shows, whatever the end of
    // the game did to the flag.
    m.game_over_panel_visible = c.panel_visible;
    key(c.k);
    if (c.restarts) {
      EXPECT_FALSE(m.mutable_round().game_over);
      EXPECT_EQ(m.mutable_round().score, 0);
      EXPECT_EQ(m.mutable_round().snake, classic_snake());
      EXPECT_TRUE(m.mutable_round().move_timer.running());
    } else {
      EXPECT_EQ(m.mutable_round().game_over, c.over);
      EXPECT_EQ(m.mutable_round().score, 5);
      // The fatal tick leaves the snake where it was, so the cells are the same whether or not the
      // game ended.
      EXPECT_EQ(m.mutable_round().snake, (std::vector<Cell>{{19, 15}, {18, 15}, {17, 15}}));
    }
  }
}

TEST_F(InputTest, EventsOutsidePlayAreIgnored) {
  m.mutable_round().snake = {{19, 15}, {18, 15}, {17, 15}};
  m._on_tick();
  ASSERT_TRUE(m.mutable_round().game_over);
  for (AppState s : {AppState::MENU, AppState::OPTIONS, AppState::SCORES, AppState::TRACKS}) {
    SCOPED_TRACE(app_state_name(s));
    m.app_state = s;
    // In play, Enter on a visible panel restarts a finished game. With both conditions met here,
    // only the screen can hold it back.
    m.game_over_panel_visible = true;
    key(Key::UP);
    press(100, 100);
    drag(100, 200);
    key(Key::ENTER);
    EXPECT_TRUE(m.mutable_round().direction_queue.empty());
    EXPECT_FALSE(m.touch_active);
    EXPECT_TRUE(m.mutable_round().game_over) << "Enter must not restart outside play";
  }
}

TEST_F(InputTest, MousePressesAndMotionNeverSteer) {
  m._on_input_event(pointer(InputType::MOUSE_PRESS, 100, 100));
  // The same 200 units as a touch drag would turn the snake down, so it is the event type that
  // keeps the queue empty.
  m._on_input_event(pointer(InputType::MOUSE_MOTION, 100, 300));
  m._on_input_event(pointer(InputType::MOUSE_RELEASE, 100, 300));
  EXPECT_TRUE(m.mutable_round().direction_queue.empty());
  EXPECT_FALSE(m.touch_active);
  press(100, 100);
  m._on_input_event(pointer(InputType::MOUSE_MOTION, 100, 300));
  EXPECT_TRUE(m.mutable_round().direction_queue.empty())
      << "mouse motion is no drag, even with a finger down";
}

TEST_F(InputTest, ATouchSuspendsTheContinuousAutoplayRestart) {
  m.options.autoplay_auto_restart_enabled = true;
  // Started by hand, without a finished autoplay game, so the check below shows that the press
  // itself stopped the timer.
  m.autoplay_restart_timer.start();
  press(100, 100);
  EXPECT_TRUE(m.autoplay_restart_suspended_by_touch);
  EXPECT_FALSE(m.autoplay_restart_timer.running());
  EXPECT_TRUE(m.mutable_round().direction_queue.empty()) << "a press alone never turns the snake";
}

}  // namespace
