// The board drawing, read back from a recording canvas: what is painted, where, in which colour.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "tests/game/game_fixture.hpp"
#include "ui/recording_canvas.hpp"

namespace {

using Op = RecordingCanvas::Op;

// Colours are compared for exact equality, so these literals must match the drawing's values to
// the last bit, and a changed shade there has to be changed here as well.
constexpr Color BACKGROUND{0.13f, 0.13f, 0.16f};
constexpr Color GRID{0.2f, 0.2f, 0.24f};
constexpr Color FRESH{0.9f, 0.25f, 0.25f};
constexpr Color ROTTEN{0.35f, 0.05f, 0.05f};
constexpr Color HEAD{0.35f, 0.85f, 0.4f};
constexpr Color BODY{0.25f, 0.65f, 0.3f};
// The order matters as much as the colours, since the tests index this list by elapsed time and
// segment number.
constexpr Color PALETTE[5] = {{1.0f, 0.2f, 0.2f},
                              {1.0f, 0.8f, 0.1f},
                              {0.2f, 1.0f, 0.3f},
                              {0.2f, 0.6f, 1.0f},
                              {0.8f, 0.2f, 1.0f}};

// A board of n cells needs n + 1 lines to close both edges: 20 by 30 cells give 1 + 21 + 31 = 53
// operations. draw_cells skips this many, so anything new painted before the cells must be counted
// here.
constexpr int GRID_OPS = 1 + (GRID_W + 1) + (GRID_H + 1);  // background and grid lines

class BoardDrawingTest : public vc_test::GameTest {
 protected:
  void SetUp() override {
    // Starts from a board with nothing on it, so each test counts only the rectangles of what it
    // adds.
    game.set_board({}, DIR_RIGHT);
    // The offsets are nonzero and differ from each other, so a drawing that ignores them or swaps
    // x and y fails. Both are exact in binary, which keeps the sums below free of rounding.
    m.board_offset_x = 17.5;
    m.board_offset_y = 41.25;
  }

  // The rectangles painted after the background and the grid.
  std::vector<Op> draw_cells() {
    RecordingCanvas canvas;
    m._draw_board(canvas);
    // A fatal assertion cannot be used in a function that returns a value. With too few operations
    // the loop below does not run, and the caller gets an empty list.
    EXPECT_GE(canvas.ops().size(), static_cast<std::size_t>(GRID_OPS));
    std::vector<Op> out;
    for (std::size_t i = GRID_OPS; i < canvas.ops().size(); ++i) {
      EXPECT_EQ(canvas.ops()[i].kind, Op::RECT);
      out.push_back(canvas.ops()[i]);
    }
    return out;
  }

  // Expects `op` to be the 30 x 30 square of cell `c`.
  void expect_cell(const Op& op, Cell c) {
    EXPECT_EQ(op.kind, Op::RECT);
    // Cells are 34 apart and the square is inset by 2 on each side, which leaves a gap of 4
    // between neighbours. For x = 12 the left edge is 17.5 + 408 + 2 = 427.5.
    EXPECT_DOUBLE_EQ(op.a, m.board_offset_x + 34.0 * c.x + 2)
        << "cell (" << c.x << ", " << c.y << ")";
    EXPECT_DOUBLE_EQ(op.b, m.board_offset_y + 34.0 * c.y + 2)
        << "cell (" << c.x << ", " << c.y << ")";
    EXPECT_DOUBLE_EQ(op.c, 30.0);
    EXPECT_DOUBLE_EQ(op.d, 30.0);
  }

  // Sets the clock to the middle of millisecond `ms`.
  void set_ms(long ms) { game.platform.virtual_now = (ms + 0.5) / 1000.0; }
};

TEST_F(BoardDrawingTest, NothingIsDrawnOutsidePlay) {
  // Puts a snake and a fruit on the board, so an empty canvas can only come from the state and not
  // from having nothing to draw.
  m.mutable_round().snake = vc_test::classic_snake();
  game.add_fruit({3, 3});
  for (AppState s :
       {AppState::MENU, AppState::SCORES, AppState::ABOUT, AppState::OPTIONS, AppState::DEBUG,
        AppState::DONATE, AppState::TRACKS, AppState::TRACK_DETAIL, AppState::TRACK_IMPORT}) {
    m.app_state = s;
    RecordingCanvas canvas;
    m._draw_board(canvas);
    EXPECT_TRUE(canvas.ops().empty()) << app_state_name(s);
  }
}

TEST_F(BoardDrawingTest, BackgroundThenTheGrid) {
  RecordingCanvas canvas;
  m._draw_board(canvas);
  const auto& ops = canvas.ops();
  // Fatal, because the checks below index the list up to its last entry.
  ASSERT_EQ(ops.size(), static_cast<std::size_t>(GRID_OPS)) << "an empty board is only the grid";
  const double ox = m.board_offset_x, oy = m.board_offset_y;

  EXPECT_EQ(ops[0].kind, Op::RECT);
  EXPECT_DOUBLE_EQ(ops[0].a, ox);
  EXPECT_DOUBLE_EQ(ops[0].b, oy);
  EXPECT_DOUBLE_EQ(ops[0].c, 680.0);
  EXPECT_DOUBLE_EQ(ops[0].d, 1020.0);
  EXPECT_EQ(ops[0].color, BACKGROUND);

  // Runs up to and including GRID_W, as the last line closes the right edge at 34 * 20 = 680.
  for (int k = 0; k <= GRID_W; ++k) {
    const Op& line = ops[1 + k];
    SCOPED_TRACE(::testing::Message() << "vertical line " << k);
    EXPECT_EQ(line.kind, Op::LINE);
    EXPECT_DOUBLE_EQ(line.a, ox + 34.0 * k);
    EXPECT_DOUBLE_EQ(line.c, ox + 34.0 * k);
    EXPECT_DOUBLE_EQ(line.b, oy);
    EXPECT_DOUBLE_EQ(line.d, oy + 1020.0);
    EXPECT_EQ(line.color, GRID);
  }
  for (int k = 0; k <= GRID_H; ++k) {
    // Skips the background and the 21 vertical lines, so the first horizontal line is entry 22.
    const Op& line = ops[1 + (GRID_W + 1) + k];
    SCOPED_TRACE(::testing::Message() << "horizontal line " << k);
    EXPECT_EQ(line.kind, Op::LINE);
    EXPECT_DOUBLE_EQ(line.a, ox);
    EXPECT_DOUBLE_EQ(line.c, ox + 680.0);
    EXPECT_DOUBLE_EQ(line.b, oy + 34.0 * k);
    EXPECT_DOUBLE_EQ(line.d, oy + 34.0 * k);
    EXPECT_EQ(line.color, GRID);
  }
}

// The order of painting decides what ends up on top where things overlap: later rectangles cover
// earlier ones, so the snake hides obstacles and fruit. The two fruits sit in opposite corners to
// check both ends of the board.
TEST_F(BoardDrawingTest, FruitThenObstaclesThenTheSnakeHeadFirst) {
  game.add_fruit({0, 0});
  game.add_fruit({19, 29});
  m.mutable_round().obstacles = {{4, 9}};
  m.mutable_round().snake = {{12, 7}, {11, 7}, {11, 8}};
  const std::vector<Op> cells = draw_cells();
  ASSERT_EQ(cells.size(), 6u);
  expect_cell(cells[0], {0, 0});
  expect_cell(cells[1], {19, 29});
  expect_cell(cells[2], {4, 9});
  expect_cell(cells[3], {12, 7});
  expect_cell(cells[4], {11, 7});
  expect_cell(cells[5], {11, 8});
  EXPECT_EQ(cells[0].color, FRESH);
  EXPECT_EQ(cells[2].color, (Color{0.45f, 0.42f, 0.4f}));
  EXPECT_EQ(cells[3].color, HEAD);
  EXPECT_EQ(cells[4].color, BODY);
  EXPECT_EQ(cells[5].color, BODY);
}

struct AgeCase {
  bool rotten_enabled;
  double age;
  bool rotten_colour;
  // GoogleTest finds this function by argument lookup and uses it to describe the parameter of a
  // failing case.
  friend void PrintTo(const AgeCase& c, std::ostream* os) {
    *os << "age " << c.age << (c.rotten_enabled ? " s, rotting on" : " s, rotting off");
  }
};

class FruitColourTest : public BoardDrawingTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(FruitColourTest, ByAge) {
  const AgeCase& c = GetParam();
  m.options.rotten_fruits_enabled = c.rotten_enabled;
  // The second value is the time the fruit appeared. Starting at 10 instead of 0 makes sure that
  // age is taken as a difference and not read straight from the clock.
  m.mutable_round().food_list = {{{6, 6}, 10.0}};
  game.platform.virtual_now = 10.0 + c.age;
  const std::vector<Op> cells = draw_cells();
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].color, c.rotten_colour ? ROTTEN : FRESH) << "age " << c.age;
}

// With rotting on, a fruit stays fresh up to 30.1 s, changes back and forth between the two
// colours in the cases from 30.2 s to 32.9 s, and is rotten at 33 s and later. With rotting off it
// keeps the fresh colour at each age tried.
INSTANTIATE_TEST_SUITE_P(Drawing, FruitColourTest,
                         ::testing::Values(AgeCase{true, 0.0, false}, AgeCase{true, 29.9, false},
                                           AgeCase{true, 30.0, false}, AgeCase{true, 30.1, false},
                                           AgeCase{true, 30.2, true}, AgeCase{true, 30.3, true},
                                           AgeCase{true, 30.4, false}, AgeCase{true, 30.5, false},
                                           AgeCase{true, 30.8, false}, AgeCase{true, 31.1, true},
                                           AgeCase{true, 32.8, false}, AgeCase{true, 32.9, false},
                                           AgeCase{true, 33.0, true}, AgeCase{true, 40.0, true},
                                           AgeCase{false, 30.3, false}, AgeCase{false, 33.0, false},
                                           AgeCase{false, 500.0, false}));

TEST_F(BoardDrawingTest, TheBlinkFruitCyclesThroughThePaletteEvery110Milliseconds) {
  m.mutable_round().power_fruit = PowerFruit{{8, 8}, PowerFruitKind::BLINK};
  // The times come in pairs around a step: 439 / 110 is 3 and 440 / 110 is 4. At 550 the step is
  // 5, which wraps to the first colour, and 1234567 gives step 11223 and so colour 3.
  for (long ms : {0L, 109L, 110L, 219L, 220L, 439L, 440L, 549L, 550L, 1234567L}) {
    set_ms(ms);
    const std::vector<Op> cells = draw_cells();
    ASSERT_EQ(cells.size(), 1u);
    expect_cell(cells[0], {8, 8});
    EXPECT_EQ(cells[0].color, PALETTE[(ms / 110) % 5]) << ms << " ms";
  }
}

TEST_F(BoardDrawingTest, InGhostModeSegmentIUsesPaletteOffsetTwoI) {
  m.mutable_round().phase_mode_active = true;
  // Seven segments are more than the five colours, so the wrap along the body is covered too: at 0
  // ms segment 5 has index 10 % 5 = 0, the same as the head. The head gets no colour of its own in
  // this mode.
  m.mutable_round().snake = {{5, 3}, {4, 3}, {3, 3}, {2, 3}, {1, 3}, {1, 4}, {1, 5}};
  for (long ms : {0L, 330L, 1000L}) {
    set_ms(ms);
    const std::vector<Op> cells = draw_cells();
    ASSERT_EQ(cells.size(), m.mutable_round().snake.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      expect_cell(cells[i], m.mutable_round().snake[i]);
      EXPECT_EQ(cells[i].color, PALETTE[(ms / 110 + 2 * i) % 5]) << "segment " << i << " at " << ms;
    }
  }
}

struct DoorCase {
  Cell exit_dir;
  int row;
  // The door is 26 wide and stands outside the board: -26 makes it end at the left edge, and 680
  // makes it begin at the right edge.
  double x_from_offset;  // the door's left edge relative to the board's left edge
  friend void PrintTo(const DoorCase& c, std::ostream* os) {
    *os << (c.exit_dir.x < 0 ? "left" : "right") << " door, row " << c.row;
  }
};

class DoorDrawingTest : public BoardDrawingTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(DoorDrawingTest, BesideTheBoardOverThreeRows) {
  const DoorCase& c = GetParam();
  m.mutable_round().door_open = true;
  m.mutable_round().door_exit_dir = c.exit_dir;
  m.mutable_round().door_row = c.row;
  set_ms(300);
  const std::vector<Op> cells = draw_cells();
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_DOUBLE_EQ(cells[0].a, m.board_offset_x + c.x_from_offset);
  // door_row is the middle of the three rows, so the top comes from the row above it. The height
  // is 3 * 34 less the inset of 2 at both ends, which is 98.
  EXPECT_DOUBLE_EQ(cells[0].b, m.board_offset_y + 34.0 * (c.row - 1) + 2);
  EXPECT_DOUBLE_EQ(cells[0].c, 26.0);
  EXPECT_DOUBLE_EQ(cells[0].d, 98.0);
  // The pulse at 300 ms is about 0.936, giving green 0.881 and blue 0.287. The clock really stands
  // at 300.5 ms, and using that half millisecond would move green by about 0.0002, more than the
  // tolerance, so the drawing has to work in whole milliseconds.
  const double p = 0.6 + 0.4 * std::sin(300.0 / 140.0);
  EXPECT_FLOAT_EQ(cells[0].color.r, 1.0f);
  EXPECT_NEAR(cells[0].color.g, 0.6 + 0.3 * p, 1e-5);
  EXPECT_NEAR(cells[0].color.b, 0.1 + 0.2 * p, 1e-5);

  m.mutable_round().door_open = false;
  EXPECT_TRUE(draw_cells().empty()) << "a closed door is not drawn";
}

// Rows 1 and 28 are the extremes at which the three rows still fit, touching the top and the
// bottom of the board.
INSTANTIATE_TEST_SUITE_P(Drawing, DoorDrawingTest,
                         ::testing::Values(DoorCase{DIR_LEFT, 12, -26.0},
                                           DoorCase{DIR_RIGHT, 12, 680.0},
                                           DoorCase{DIR_LEFT, 1, -26.0},
                                           DoorCase{DIR_RIGHT, 28, 680.0}));

TEST_F(BoardDrawingTest, SegmentsOffTheBoardAreSkipped) {
  // Cells past the left, right and bottom edges are skipped; the two on the board are drawn.
  m.mutable_round().snake = {{-2, 12}, {-1, 12}, {0, 12}, {1, 12}, {20, 5}, {5, 30}};
  const std::vector<Op> cells = draw_cells();
  ASSERT_EQ(cells.size(), 2u);
  expect_cell(cells[0], {0, 12});
  expect_cell(cells[1], {1, 12});
  // The colour follows the position in the snake and not the order of painting: the head is off
  // the board here, and the first segment drawn must not take its place.
  EXPECT_EQ(cells[0].color, BODY) << "segment 2 keeps the body colour";
}

TEST_F(BoardDrawingTest, AWideSnakeShowsOnlyItsSideCellsOnTheBoard) {
  // At this level each segment gets one extra cell on either side of its direction of travel.
  // Along the top edge the upper ones fall on row -1 and are skipped.
  m.mutable_round().wide_level = 2;
  m.mutable_round().snake = {{5, 0}, {4, 0}, {3, 0}};  // along the top edge, moving right
  const std::vector<Op> cells = draw_cells();
  ASSERT_EQ(cells.size(), 6u) << "each segment and its side cell below; the cells above are off";
  for (int i = 0; i < 3; ++i) {
    expect_cell(cells[2 * i], m.mutable_round().snake[i]);
    // Each side cell is painted directly after its own segment, so segments are at even positions
    // and side cells at odd ones.
    expect_cell(cells[2 * i + 1], m.mutable_round().snake[i] + Cell{0, 1});
    EXPECT_EQ(cells[2 * i + 1].color, cells[2 * i].color)
        << "a side cell takes its segment's colour";
  }
  EXPECT_EQ(cells[1].color, HEAD);

  m.mutable_round().snake = {
      {5, 10}, {4, 10}, {3, 10}};  // the same snake in open ground: both sides shown
  // Three segments with two side cells each make nine, which shows that the six above came from
  // the edge and not from the level.
  EXPECT_EQ(draw_cells().size(), 9u);
}

}  // namespace
