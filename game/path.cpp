#include "game/path.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// The board with a border of one cell on every side, so a step never needs a bounds test. A
// column of the padded board is 32 cells, so the padded index orders cells as (x, y) does.
constexpr int PAD_H = 32;
static_assert(PAD_H >= GRID_H + 2);
constexpr int PAD_CELLS = (GRID_W + 2) * PAD_H;
constexpr int pad_index(Cell c) {
  return (c.x + 1) * PAD_H + (c.y + 1);
}
constexpr Cell pad_cell(int idx) {
  return {idx / PAD_H - 1, idx % PAD_H - 1};
}
constexpr int PAD_STEPS[4] = {PAD_H, -PAD_H, 1, -1};  // right, left, down, up
constexpr int MAX_ESTIMATE = GRID_W - 1 + GRID_H - 1;
constexpr int WORDS = (PAD_CELLS + 63) / 64;

// Open cells of one estimated total f, taken in the search's order: the smallest remaining
// estimate h first (the most steps g already walked, so the search runs deep toward the goal
// instead of widening), then the smallest cell index. A cell is there at most once per f: its h
// is fixed, so another g means another f. One bitmap of cells per h.
struct OpenCells {
  std::uint64_t bits[MAX_ESTIMATE + 1][WORDS] = {};
  std::uint32_t words[MAX_ESTIMATE + 1] = {};  // bit w set while bits[h][w] holds a cell

  // `rows` has bit h set while bits[h] holds a cell; the search keeps it in a local variable, where
  // the compiler can hold it in a register across the stores to the bitmaps.
  void push(std::uint64_t& rows, int h, int idx) {
    const int w = idx >> 6;
    bits[h][w] |= std::uint64_t{1} << (idx & 63);
    words[h] |= 1u << w;
    rows |= std::uint64_t{1} << h;
  }
  // The next cell, and its estimate in `h`.
  int pop(std::uint64_t& rows, int& h) {
    h = __builtin_ctzll(rows);
    const int w = __builtin_ctz(words[h]);
    std::uint64_t& word = bits[h][w];
    const int idx = w * 64 + __builtin_ctzll(word);
    word &= word - 1;
    if (word == 0) {
      words[h] &= ~(1u << w);
      if (words[h] == 0) rows &= ~(std::uint64_t{1} << h);
    }
    return idx;
  }
  void clear(std::uint64_t rows) {
    for (; rows != 0; rows &= rows - 1) {
      const int h = __builtin_ctzll(rows);
      std::fill(std::begin(bits[h]), std::end(bits[h]), 0);
      words[h] = 0;
    }
  }
};
static_assert(MAX_ESTIMATE < 64 && WORDS <= 32);

// Search state for every padded cell, stamped per search so that no call has to clear it.
//
// A* takes the open cell of least f = g + h first, h the Manhattan distance to the goal, and
// among equal f the one of most g, then of least cell index. With unit steps a step changes f by
// 0 or by 2, so the open cells only ever have the least f or that plus 2: two sets of cells hold
// them, each in the order above, and taking the next cell costs a few bit scans instead of a
// heap's reordering.
struct SearchArena {
  static constexpr std::uint32_t BORDER = 0xFFFFFFFFu;  // a wall in every search
  static constexpr int G_BITS = 11;                     // g < 2048: no path is longer than 600
  static constexpr std::uint32_t MAX_MARK = (1u << (32 - G_BITS)) - 1;

  std::uint32_t generation = 0;
  std::uint32_t mark_stamp = 0;
  // The search's generation where the cell is blocked; BORDER around the board. A cell is a wall
  // in this search when its stamp is at least the generation.
  std::uint32_t wall[PAD_CELLS] = {};
  // (the search's mark stamp << G_BITS) | g, where the search has reached the cell.
  std::uint32_t mark[PAD_CELLS] = {};
  std::int16_t parent[PAD_CELLS] = {};
  OpenCells open[2];

  SearchArena() { reset_walls(); }

  void reset_walls() {
    for (int i = 0; i < PAD_CELLS; ++i) {
      const int x = i / PAD_H, y = i % PAD_H;
      wall[i] = x == 0 || x > GRID_W || y == 0 || y > GRID_H ? BORDER : 0;
    }
  }

  // Starts a search: the generation, and the base of its marks.
  std::uint32_t next_generation(std::uint32_t& mark_base) {
    if (++generation == 0) {  // wrapped: forget every stamp once
      reset_walls();
      generation = 1;
    }
    if (++mark_stamp > MAX_MARK) {
      std::fill(std::begin(mark), std::end(mark), 0);
      mark_stamp = 1;
    }
    mark_base = mark_stamp << G_BITS;
    return generation;
  }
};

thread_local SearchArena arena;

}  // namespace

void astar_path_into(Cell from, Cell to, const std::vector<Cell>& blocked, std::vector<Cell>& out) {
  out.clear();
  if (!in_board(from) || !in_board(to)) return;
  if (from == to) {
    out.push_back(from);
    return;
  }
  SearchArena& a = arena;
  std::uint32_t base = 0;
  const std::uint32_t gen = a.next_generation(base);
  for (Cell b : blocked) {
    if (in_board(b)) a.wall[pad_index(b)] = gen;
  }
  const int start = pad_index(from);
  const int goal = pad_index(to);
  a.wall[start] = 0;
  a.wall[goal] = 0;
  const int gx = to.x + 1, gy = to.y + 1;  // the goal in padded coordinates
  auto h = [&](int idx) { return std::abs(idx / PAD_H - gx) + std::abs(idx % PAD_H - gy); };
  constexpr std::uint32_t G_MASK = (1u << SearchArena::G_BITS) - 1;

  OpenCells* now_open = &a.open[0];
  OpenCells* later_open = &a.open[1];
  std::uint64_t now_rows = 0, later_rows = 0;
  int f_now = h(start);
  a.mark[start] = base;  // g = 0
  a.parent[start] = -1;
  now_open->push(now_rows, f_now, start);

  bool found = false;
  for (;;) {
    if (now_rows == 0) {
      if (later_rows == 0) break;
      std::swap(now_open, later_open);
      std::swap(now_rows, later_rows);
      f_now += 2;
    }
    int hi = 0;
    const int idx = now_open->pop(now_rows, hi);
    // A cell is in the open sets once per number of steps it was reached with; an entry whose
    // steps are no longer the cell's fewest was overtaken and its cell taken already. (A taken
    // cell is never reached with fewer steps: the estimate never overstates and changes by at
    // most one a step.)
    const std::uint32_t g = a.mark[idx] & G_MASK;
    if (static_cast<int>(g) + hi != f_now) continue;
    if (idx == goal) {
      found = true;
      break;
    }
    const std::uint32_t ng = g + 1;
    // The estimates of the four neighbours, in the order of PAD_STEPS: a step toward the goal
    // lowers it by one, any other raises it by one.
    const int x = idx / PAD_H, y = idx % PAD_H;
    const int h_of[4] = {hi + (x < gx ? -1 : 1), hi + (x > gx ? -1 : 1), hi + (y < gy ? -1 : 1),
                         hi + (y > gy ? -1 : 1)};
    for (int k = 0; k < 4; ++k) {
      const int n = idx + PAD_STEPS[k];
      if (a.wall[n] >= gen) continue;
      // Reached before in this search with no more steps: nothing to improve. A taken cell is
      // always such a cell.
      if (a.mark[n] - base <= ng) continue;
      a.mark[n] = base | ng;
      a.parent[n] = static_cast<std::int16_t>(idx);
      const int hn = h_of[k];
      if (n == goal && static_cast<int>(ng) == f_now) {
        // The goal on a shortest path: as the only cell of estimate 0 it would be taken next.
        found = true;
        break;
      }
      if (static_cast<int>(ng) + hn == f_now) {
        now_open->push(now_rows, hn, n);
      } else {
        later_open->push(later_rows, hn, n);
      }
    }
    if (found) break;
  }
  now_open->clear(now_rows);
  later_open->clear(later_rows);
  if (!found) return;
  for (int idx = goal; idx != -1; idx = a.parent[idx]) out.push_back(pad_cell(idx));
  std::reverse(out.begin(), out.end());
}

std::vector<Cell> astar_path(Cell from, Cell to, const std::vector<Cell>& blocked) {
  std::vector<Cell> out;
  astar_path_into(from, to, blocked, out);
  return out;
}

#include "game/round.hpp"

std::vector<Cell> Round::_astar_path(Cell from, Cell to, const std::vector<Cell>& blocked) const {
  return astar_path(from, to, blocked);
}
