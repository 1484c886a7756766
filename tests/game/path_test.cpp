// Grid path search: shortest 4-neighbour paths on the board around blocked cells.
#include "game/path.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <random>
#include <tuple>
#include <vector>

#include "tests/game/game_fixture.hpp"

namespace {

bool listed(const std::vector<Cell>& cells, Cell c) {
  return std::find(cells.begin(), cells.end(), c) != cells.end();
}

// Steps of the shortest path by breadth-first search, or -1 when the goal cannot be reached.
int bfs_distance(Cell from, Cell to, const std::vector<Cell>& blocked) {
  std::vector<int> dist(BOARD_CELLS, -1);
  std::deque<Cell> open{from};
  dist[cell_index(from)] = 0;
  while (!open.empty()) {
    const Cell c = open.front();
    open.pop_front();
    if (c == to) return dist[cell_index(c)];
    for (Cell d : {DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT}) {
      const Cell n = c + d;
      if (!in_board(n) || dist[cell_index(n)] >= 0) continue;
      if (n != to && listed(blocked, n)) continue;
      dist[cell_index(n)] = dist[cell_index(c)] + 1;
      open.push_back(n);
    }
  }
  return -1;
}

// The search order written out plainly: A* taking the open cell of least (f, h, x, y), f = g + h
// and h the Manhattan distance to the goal; a cell's parent changes only when a strictly shorter
// way reaches it, and the search ends when the goal is taken.
std::vector<Cell> plain_astar(Cell from, Cell to, const std::vector<Cell>& blocked) {
  if (from == to) return {from};
  auto h = [&](Cell c) { return std::abs(c.x - to.x) + std::abs(c.y - to.y); };
  std::vector<int> steps(BOARD_CELLS, -1);
  std::vector<Cell> parent(BOARD_CELLS);
  std::vector<bool> taken(BOARD_CELLS, false);
  std::vector<Cell> open{from};
  steps[cell_index(from)] = 0;
  auto key = [&](Cell c) {
    const int g = steps[cell_index(c)];
    return std::make_tuple(g + h(c), h(c), c.x, c.y);
  };
  while (!open.empty()) {
    const auto best =
        std::min_element(open.begin(), open.end(), [&](Cell a, Cell b) { return key(a) < key(b); });
    const Cell c = *best;
    open.erase(best);
    taken[cell_index(c)] = true;
    if (c == to) {
      std::vector<Cell> path{to};
      while (path.back() != from) path.push_back(parent[cell_index(path.back())]);
      std::reverse(path.begin(), path.end());
      return path;
    }
    for (Cell d : {DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT}) {
      const Cell n = c + d;
      if (!in_board(n) || taken[cell_index(n)]) continue;
      if (n != to && listed(blocked, n)) continue;
      const int g = steps[cell_index(c)] + 1;
      if (steps[cell_index(n)] >= 0 && steps[cell_index(n)] <= g) continue;
      if (steps[cell_index(n)] < 0) open.push_back(n);
      steps[cell_index(n)] = g;
      parent[cell_index(n)] = c;
    }
  }
  return {};
}

// A path from `from` to `to` in unit steps over board cells that are not blocked.
void expect_valid_path(const std::vector<Cell>& path, Cell from, Cell to,
                       const std::vector<Cell>& blocked) {
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), from);
  EXPECT_EQ(path.back(), to);
  for (std::size_t i = 0; i < path.size(); ++i) {
    EXPECT_TRUE(in_board(path[i])) << "step " << i << " leaves the board";
    if (i > 0) {
      const Cell d = path[i] - path[i - 1];
      EXPECT_EQ(std::abs(d.x) + std::abs(d.y), 1) << "step " << i << " is not a unit step";
    }
    if (i > 0 && i + 1 < path.size()) {
      EXPECT_FALSE(listed(blocked, path[i])) << "step " << i << " enters a blocked cell";
    }
  }
}

TEST(PathSearch, FromEqualToToIsTheOneStartCell) {
  EXPECT_EQ(astar_path({4, 4}, {4, 4}, {}), (std::vector<Cell>{{4, 4}}));
  EXPECT_EQ(astar_path({4, 4}, {4, 4}, {{4, 4}, {4, 5}}), (std::vector<Cell>{{4, 4}}));
}

TEST(PathSearch, AWalledInGoalIsUnreachable) {
  const std::vector<Cell> walls{{9, 10}, {11, 10}, {10, 9}, {10, 11}};
  EXPECT_TRUE(astar_path({2, 2}, {10, 10}, walls).empty());
  // A corner goal needs only two walls.
  EXPECT_TRUE(astar_path({2, 2}, {0, 0}, {{1, 0}, {0, 1}}).empty());
}

TEST(PathSearch, BlockedStartAndGoalArePassable) {
  const Cell from{3, 3}, to{8, 5};
  const std::vector<Cell> blocked{from, to, from, {3, 4}, {4, 3}};  // repeats are allowed
  const std::vector<Cell> path = astar_path(from, to, blocked);
  expect_valid_path(path, from, to, blocked);
  EXPECT_EQ(path.size(), static_cast<std::size_t>(bfs_distance(from, to, blocked) + 1));
  // Next to each other, both listed: a single step.
  EXPECT_EQ(astar_path({6, 6}, {6, 7}, {{6, 6}, {6, 7}}), (std::vector<Cell>{{6, 6}, {6, 7}}));
}

TEST(PathSearch, BlockedCellsOffTheBoardAreIgnored) {
  // Row 1 is walled off, so the only way from (0, 0) to (19, 0) runs along row 0. The cells off
  // the board sit just past the edges next to row 0 and the corners.
  std::vector<Cell> blocked;
  for (int x = 0; x < GRID_W; ++x) blocked.push_back({x, 1});
  for (Cell off : std::vector<Cell>{{4, 30},
                                    {10, 30},
                                    {-1, 0},
                                    {-1, 30},
                                    {20, 0},
                                    {20, -1},
                                    {5, -1},
                                    {19, 30},
                                    {-100, 5},
                                    {100, 100}}) {
    blocked.push_back(off);
  }
  const std::vector<Cell> path = astar_path({0, 0}, {19, 0}, blocked);
  ASSERT_EQ(path.size(), 20u);
  for (int x = 0; x < GRID_W; ++x) EXPECT_EQ(path[x], (Cell{x, 0}));
}

TEST(PathSearch, NeverLeavesTheBoard) {
  // Column 1 walled off entirely: the goal could only be reached across the left or right edge.
  std::vector<Cell> wall;
  for (int y = 0; y < GRID_H; ++y) wall.push_back({1, y});
  EXPECT_TRUE(astar_path({0, 5}, {2, 5}, wall).empty());
  // Row 1 walled off: the same across the top and bottom edges.
  std::vector<Cell> row;
  for (int x = 0; x < GRID_W; ++x) row.push_back({x, 1});
  EXPECT_TRUE(astar_path({7, 0}, {7, 2}, row).empty());
}

TEST(PathSearch, PathsAreShortestOnRandomBoards) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> any_x(0, GRID_W - 1), any_y(0, GRID_H - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  int reachable = 0;
  for (int round = 0; round < 300; ++round) {
    const int density = 10 + round % 40;  // 10 % to 49 % of the board blocked
    std::vector<Cell> blocked;
    for (int x = 0; x < GRID_W; ++x) {
      for (int y = 0; y < GRID_H; ++y) {
        if (percent(gen) < density) blocked.push_back({x, y});
      }
    }
    blocked.push_back({-1, any_y(gen)});
    blocked.push_back({any_x(gen), GRID_H});
    const Cell from{any_x(gen), any_y(gen)};
    const Cell to{any_x(gen), any_y(gen)};

    const std::vector<Cell> path = astar_path(from, to, blocked);
    const int steps = bfs_distance(from, to, blocked);
    SCOPED_TRACE(::testing::Message() << "round " << round);
    if (steps < 0) {
      EXPECT_TRUE(path.empty());
      continue;
    }
    ++reachable;
    expect_valid_path(path, from, to, blocked);
    EXPECT_EQ(static_cast<int>(path.size()) - 1, steps);
  }
  EXPECT_GT(reachable, 100) << "the boards should leave most goals reachable";
}

// Of equally short paths the search returns the one its order gives, the same on every call: on
// an open board it runs down column 0 first, the cells of smaller x being taken first.
TEST(PathSearch, EqualPathsFollowTheSearchOrder) {
  EXPECT_EQ(astar_path({0, 0}, {3, 3}, {}),
            (std::vector<Cell>{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}}));
  EXPECT_EQ(astar_path({3, 3}, {0, 0}, {}),
            (std::vector<Cell>{{3, 3}, {2, 3}, {1, 3}, {0, 3}, {0, 2}, {0, 1}, {0, 0}}));
}

// Cell for cell the plain search's paths, on seeded boards of every density, with walls that make
// long detours, cells listed twice or off the board, and one output list reused throughout; and
// the first step of each as the form that gives the step alone finds it.
TEST(PathSearch, SamePathsAsThePlainSearchOrder) {
  std::mt19937 gen(2024);
  std::uniform_int_distribution<int> any_x(0, GRID_W - 1), any_y(0, GRID_H - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<Cell> out{{5, 5}};  // left over from an earlier search
  int reachable = 0;
  for (int round = 0; round < 400; ++round) {
    const int density = round % 60;
    std::vector<Cell> blocked;
    for (int x = -1; x <= GRID_W; ++x) {
      for (int y = -1; y <= GRID_H; ++y) {
        if (percent(gen) < density) blocked.push_back({x, y});
      }
    }
    if (round % 3 == 0) {  // a wall across the board with one gap
      const int wall_y = any_y(gen), gap = any_x(gen);
      for (int x = 0; x < GRID_W; ++x) {
        if (x != gap) blocked.push_back({x, wall_y});
      }
    }
    if (!blocked.empty()) blocked.push_back(blocked.front());
    const Cell from{any_x(gen), any_y(gen)};
    const Cell to = round % 50 == 0 ? from : Cell{any_x(gen), any_y(gen)};
    if (round % 7 == 0) blocked.push_back(from);
    if (round % 5 == 0) blocked.push_back(to);

    SCOPED_TRACE(::testing::Message() << "round " << round);
    const std::vector<Cell> expected = plain_astar(from, to, blocked);
    astar_path_into(from, to, blocked, out);
    EXPECT_EQ(out, expected);
    // The form that takes the board's columns of bits and gives the step alone.
    std::uint32_t columns[GRID_W] = {};
    for (Cell b : blocked) {
      if (in_board(b)) columns[b.x] |= 1u << b.y;
    }
    EXPECT_EQ(astar_next_cell(from, to, columns), expected.size() > 1 ? expected[1] : from);
    if (expected.size() > 1) ++reachable;
  }
  EXPECT_GT(reachable, 200) << "most boards should let a path through";
}

TEST(PathSearch, MainSearchesTheSameWay) {
  vc_test::HeadlessGame game;
  const std::vector<Cell> blocked{{5, 4}, {5, 5}, {5, 6}};
  const std::vector<Cell> path =
      game.main.run_rule(&Round::_astar_path, Cell{4, 5}, Cell{6, 5}, blocked);
  expect_valid_path(path, {4, 5}, {6, 5}, blocked);
  EXPECT_EQ(path.size(), 7u);
}

}  // namespace
