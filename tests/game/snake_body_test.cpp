// The snake's ring of cells: its order head first and its count of segments per cell, held
// against a plain list of the same cells after every change.
#include "game/snake_body.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <ostream>
#include <vector>

#include "tests/game/game_fixture.hpp"

namespace snake_body_test {

// Checks `body` against the list `want`, head first: the cells in order, and for every board cell
// and a few off it the number of segments there and the board's columns of bits.
void expect_same(const SnakeBody& body, const std::deque<Cell>& want) {
  // The sizes come first, as the loop below indexes both containers. A failed ASSERT leaves only
  // this helper, so the calling test goes on to its next line.
  ASSERT_EQ(body.size(), want.size());
  ASSERT_EQ(body.empty(), want.empty());
  for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(body[i], want[i]) << "segment " << i;
  EXPECT_TRUE(std::equal(body.begin(), body.end(), want.begin(), want.end()));
  if (!want.empty()) {
    EXPECT_EQ(body.front(), want.front());
    EXPECT_EQ(body.back(), want.back());
  }
  // Column x holds one bit per row: a segment at (2, 5) sets bit 5 of columns[2]. The 30 rows fit
  // in 32 bits.
  std::uint32_t columns[GRID_W] = {};
  for (int x = -2; x < GRID_W + 2; ++x) {
    for (int y = -2; y < GRID_H + 2; ++y) {
      const Cell c{x, y};
      const int n = static_cast<int>(std::count(want.begin(), want.end(), c));
      ASSERT_EQ(body.count(c), n) << "cell " << x << "," << y;
      ASSERT_EQ(body.contains(c), n > 0) << "cell " << x << "," << y;
      // Cells off the board are still counted by count() but have no bit; the check also keeps the
      // index in range and the shift from going negative.
      if (n > 0 && in_board(c)) columns[x] |= 1u << y;
    }
  }
  for (int x = 0; x < GRID_W; ++x) EXPECT_EQ(body.columns()[x], columns[x]) << "column " << x;
}

enum class Op { PUSH_FRONT, PUSH_BACK, POP_BACK, CLEAR };
struct Step {
  Op op;
  // Left at its default for POP_BACK and CLEAR, which take no cell.
  Cell cell{};
};

struct BodyCase {
  const char* name;
  std::vector<Cell> start;
  std::vector<Step> steps;
  // Written out by hand, so a slip in the steps shows even when body and list agree with each
  // other.
  std::vector<Cell> expected;
  friend void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }
};

class SnakeBodyTest : public ::testing::TestWithParam<BodyCase> {};

// Applies each step to the body and to a deque and compares them after each one, so a wrong state
// in between is caught even if a later step would hide it.
TEST_P(SnakeBodyTest, FollowsAPlainList) {
  const BodyCase& c = GetParam();
  SnakeBody body;
  body.assign(c.start.begin(), c.start.end());
  std::deque<Cell> want(c.start.begin(), c.start.end());
  expect_same(body, want);
  for (const Step& s : c.steps) {
    switch (s.op) {
      case Op::PUSH_FRONT:
        body.push_front(s.cell);
        want.push_front(s.cell);
        break;
      case Op::PUSH_BACK:
        body.push_back(s.cell);
        want.push_back(s.cell);
        break;
      case Op::POP_BACK:
        // Popping an empty std::deque is undefined, so the steps of a case must not remove more
        // cells than there are.
        body.pop_back();
        want.pop_back();
        break;
      case Op::CLEAR:
        body.clear();
        want.clear();
        break;
    }
    expect_same(body, want);
  }
  EXPECT_EQ(body, c.expected);
}

constexpr Step pop{Op::POP_BACK};
Step front(int x, int y) {
  return {Op::PUSH_FRONT, {x, y}};
}
Step back(int x, int y) {
  return {Op::PUSH_BACK, {x, y}};
}

// TheHeadMayMeetTheLeavingTail has (6, 5) twice between push and pop: its count must go 1, 2, 1,
// and its column bit must survive the pop. StackedSegmentsLeaveOneByOne takes the count of (4, 4)
// from 3 down to 1.
INSTANTIATE_TEST_SUITE_P(SnakeBody, SnakeBodyTest,
                         ::testing::Values(BodyCase{"AMoveAddsTheHeadAndDropsTheTail",
                                                    {{2, 0}, {1, 0}, {0, 0}},
                                                    {front(3, 0), pop, front(3, 1), pop},
                                                    {{3, 1}, {3, 0}, {2, 0}}},
                                           BodyCase{"GrowingKeepsTheTail",
                                                    {{2, 0}, {1, 0}},
                                                    {front(3, 0), front(4, 0)},
                                                    {{4, 0}, {3, 0}, {2, 0}, {1, 0}}},
                                           BodyCase{"RunningOutThroughAWall",
                                                    {{0, 7}, {1, 7}, {2, 7}},
                                                    {front(-1, 7), pop, front(-2, 7), pop,
                                                     front(-3, 7), pop},
                                                    {{-3, 7}, {-2, 7}, {-1, 7}}},
                                           BodyCase{"StackedSegmentsLeaveOneByOne",
                                                    {{4, 4}, {4, 4}, {4, 4}},
                                                    {front(5, 4), pop, pop},
                                                    {{5, 4}, {4, 4}}},
                                           BodyCase{"TheHeadMayMeetTheLeavingTail",
                                                    {{5, 5}, {5, 6}, {6, 6}, {6, 5}},
                                                    {front(6, 5), pop},
                                                    {{6, 5}, {5, 5}, {5, 6}, {6, 6}}},
                                           BodyCase{"CellsAddedAtTheTailComeLast",
                                                    {{3, 3}},
                                                    {back(3, 4), back(-1, 0), front(2, 3)},
                                                    {{2, 3}, {3, 3}, {3, 4}, {-1, 0}}},
                                           BodyCase{"ClearedAndBuiltAgain",
                                                    {{9, 9}, {9, 10}, {30, 30}},
                                                    {{Op::CLEAR}, back(9, 10), front(9, 11)},
                                                    {{9, 11}, {9, 10}}}));

// The ring wraps round many times: a snake of 40 runs round the board's edge for 5000 steps,
// growing now and then, and is checked against the plain list as it goes.
TEST(SnakeBodyRing, WrapsRoundAndStaysInStep) {
  // The edge clockwise from (0, 0), each corner once: 20 + 29 + 19 + 28 = 96 cells on the 20 by 30
  // board.
  std::vector<Cell> edge;
  for (int x = 0; x < GRID_W; ++x) edge.push_back({x, 0});
  for (int y = 1; y < GRID_H; ++y) edge.push_back({GRID_W - 1, y});
  for (int x = GRID_W - 2; x >= 0; --x) edge.push_back({x, GRID_H - 1});
  for (int y = GRID_H - 2; y >= 1; --y) edge.push_back({0, y});

  SnakeBody body;
  std::deque<Cell> want;
  // Counts down because push_back adds at the tail: edge[39] becomes the head, and the next step
  // goes on at edge[40].
  for (int i = 39; i >= 0; --i) {
    body.push_back(edge[static_cast<std::size_t>(i)]);
    want.push_back(edge[static_cast<std::size_t>(i)]);
  }
  for (int step = 40; step < 5040; ++step) {
    const Cell head = edge[static_cast<std::size_t>(step) % edge.size()];
    body.push_front(head);
    want.push_front(head);
    if (step % 100 != 0) {
      body.pop_back();
      want.pop_back();
    }
    // The full comparison is made at five steps on the way: 997, 1994, 2991, 3988 and 4985.
    if (step % 997 == 0) expect_same(body, want);
  }
  // 40 cells plus 50 growths, at steps 100 to 5000. Being under 96, the snake never runs onto its
  // own tail.
  ASSERT_EQ(want.size(), 90u);
  expect_same(body, want);
}

// A list longer than the board holds (only a hand-made one can be) keeps every cell in order.
TEST(SnakeBodyRing, GrowsPastTheBoard) {
  std::vector<Cell> cells;
  // Fills row by row and starts over after the last row: i = 600 gives (0, 0) again, so cells
  // repeat and their counts must go above 1.
  for (int i = 0; i < 2 * BOARD_CELLS; ++i) cells.push_back({i % GRID_W, (i / GRID_W) % GRID_H});
  SnakeBody body;
  // A cell from before, which assign() must drop.
  body.push_back({-5, -5});
  body.assign(cells.begin(), cells.end());
  body.push_front({-1, 3});
  std::deque<Cell> want(cells.begin(), cells.end());
  want.push_front({-1, 3});
  expect_same(body, want);
}

// Assignment replaces the cells whole, from a list or an initializer, and reuses the ring.
TEST(SnakeBodyRing, AssignReplacesTheCells) {
  // (-1, 2) lies off the board but among the cells expect_same() looks at, so a count left behind
  // by the assignment would show.
  SnakeBody body{{1, 1}, {1, 2}, {-1, 2}};
  const std::vector<Cell> cells{{7, 7}, {7, 8}};
  body = cells;
  expect_same(body, {{7, 7}, {7, 8}});
  body = {{0, 0}};
  expect_same(body, {{0, 0}});
  EXPECT_EQ(body.to_vector(), (std::vector<Cell>{{0, 0}}));
  // Taken before the push: if the two shared a ring, (0, 1) would turn up in the copy.
  const SnakeBody copy = body;
  body.push_front({0, 1});
  EXPECT_EQ(copy, (std::vector<Cell>{{0, 0}})) << "a copy keeps its own cells";
}

}  // namespace snake_body_test
