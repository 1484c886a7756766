#include "game/path.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// A* takes the open cell of least f = g + h first, g the steps walked and h the Manhattan distance
// to the goal; among equal f the one of least h (the most steps walked, so the search runs deep
// toward the goal instead of widening), then the one of least cell index, (x, y) in order. A
// cell's parent is the first taken cell that reached it with its fewest steps.
//
// With unit steps and this estimate a step changes f by 0 (toward the goal, h one less) or by 2
// (away from it), so the open cells only ever have the least f or that plus 2. Those of the least
// f split in two. The ones it held when it became the least are kept in one bitmap per h and
// taken in (h, index) order. Every step toward the goal from a cell taken adds at most two cells
// of one h less than any open cell of that f, so they are taken right after it, the smaller index
// first: a stack holds them. The cells of f plus 2 go to the bitmaps of the other set.
namespace {

// The board with a border of one cell on every side, so a step never needs a bounds test. A
// column of the padded board is 32 cells, so the padded index orders cells as (x, y) does.
constexpr int PAD_H = 32;
constexpr int PAD_SHIFT = 5;
static_assert(PAD_H == 1 << PAD_SHIFT && PAD_H >= GRID_H + 2);
constexpr int PAD_CELLS = (GRID_W + 2) * PAD_H;
constexpr int pad_index(Cell c) {
  return (c.x + 1) * PAD_H + (c.y + 1);
}
constexpr Cell pad_cell(int idx) {
  return {(idx >> PAD_SHIFT) - 1, (idx & (PAD_H - 1)) - 1};
}
constexpr int MAX_ESTIMATE = GRID_W - 1 + GRID_H - 1;
constexpr int WORDS = (PAD_CELLS + 63) / 64;

// Open cells of one f in (h, index) order: one bitmap of cells per h. A cell is there at most
// once per f: its h is fixed, so another g means another f.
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
  // Empties the bitmaps, writing only the words that hold cells.
  void clear(std::uint64_t rows) {
    for (; rows != 0; rows &= rows - 1) {
      const int h = __builtin_ctzll(rows);
      for (std::uint32_t w = words[h]; w != 0; w &= w - 1) bits[h][__builtin_ctz(w)] = 0;
      words[h] = 0;
    }
  }
};
static_assert(MAX_ESTIMATE < 64 && WORDS <= 32);

// Search state for every padded cell, stamped per search so that no call has to clear it.
//
// mark = (the search's stamp << G_BITS) | (G_TOP - g) where the search reached the cell with g
// steps. Stamps only grow, so a mark of at least (stamp << G_BITS) | (G_TOP - g) says that this
// search reached the cell with at most g steps, and a step there with g steps improves nothing:
// one comparison covers "seen", "blocked" and "border". A blocked cell is marked as reached with
// no steps, a border cell with the largest mark there is, so neither is ever entered.
struct SearchArena {
  static constexpr int G_BITS = 11;  // g < 2048: no path is longer than 600 steps
  static constexpr std::uint32_t G_TOP = (1u << G_BITS) - 1;
  static constexpr std::uint32_t BORDER = 0xFFFFFFFFu;
  static constexpr std::uint32_t MAX_STAMP = (1u << (32 - G_BITS)) - 2;  // marks stay below BORDER

  std::uint32_t stamp = 0;
  std::uint32_t mark[PAD_CELLS];
  std::int16_t parent[PAD_CELLS] = {};
  OpenCells open[2];
  // Cells of the least f reached by steps toward the goal, the next one on top: at most two per
  // h, one h per level below the cell they came from.
  struct Dive {
    std::int16_t idx, h;
  } dive[2 * (MAX_ESTIMATE + 1)];

  SearchArena() { forget_marks(); }

  void forget_marks() {
    for (int i = 0; i < PAD_CELLS; ++i) {
      const int x = i >> PAD_SHIFT, y = i & (PAD_H - 1);
      mark[i] = x == 0 || x > GRID_W || y == 0 || y > GRID_H ? BORDER : 0;
    }
  }

  // Starts a search: the base of its marks.
  std::uint32_t next_base() {
    if (++stamp > MAX_STAMP) {  // used up: forget every mark once
      forget_marks();
      stamp = 1;
    }
    return stamp << G_BITS;
  }
};

thread_local SearchArena arena;

// Searches from `from` to `to`, two different board cells, around the cells that
// `mark_blocked(mark, value)` marks with `value`. Returns the steps of the path found, whose cells
// the arena's parents give back from the goal, or -1 when there is none.
template <class MarkBlocked>
int search(Cell from, Cell to, MarkBlocked&& mark_blocked) {
  SearchArena& a = arena;
  constexpr std::uint32_t G_TOP = SearchArena::G_TOP;
  const std::uint32_t base = a.next_base();
  std::uint32_t* const mark = a.mark;
  std::int16_t* const parent = a.parent;
  mark_blocked(mark, base | G_TOP);
  const int start = pad_index(from);
  const int goal = pad_index(to);
  mark[start] = base | G_TOP;  // g = 0
  mark[goal] = 0;
  parent[start] = -1;
  const int gx = to.x + 1, gy = to.y + 1;  // the goal in padded coordinates

  OpenCells* now_open = &a.open[0];
  OpenCells* later_open = &a.open[1];
  std::uint64_t now_rows = 0, later_rows = 0;
  SearchArena::Dive* const dive = a.dive;
  int f_now = std::abs(from.x - to.x) + std::abs(from.y - to.y);
  dive[0] = {static_cast<std::int16_t>(start), static_cast<std::int16_t>(f_now)};
  int depth = 1;

  bool found = false;
  for (;;) {
    int idx, hi;
    if (depth > 0) {
      --depth;
      idx = dive[depth].idx;
      hi = dive[depth].h;
    } else {
      if (now_rows == 0) {
        if (later_rows == 0) break;
        std::swap(now_open, later_open);
        std::swap(now_rows, later_rows);
        f_now += 2;
      }
      idx = now_open->pop(now_rows, hi);
      // An entry whose cell was reached since with fewer steps, and taken then, is stale. (A
      // taken cell is never reached with fewer steps: the estimate never overstates and changes
      // by at most one a step.)
      if (mark[idx] != (base | (G_TOP - static_cast<std::uint32_t>(f_now - hi)))) continue;
    }
    // The neighbours' mark with one step more; a neighbour marked at least that high is passed.
    const std::uint32_t m = base | (G_TOP - static_cast<std::uint32_t>(f_now - hi + 1));
    const std::int16_t from_idx = static_cast<std::int16_t>(idx);
    auto away = [&](int n) {
      if (mark[n] >= m) return;
      mark[n] = m;
      parent[n] = from_idx;
      later_open->push(later_rows, hi + 1, n);
    };
    // A step toward the goal keeps f: the cell goes on the stack, or ends the search at the goal.
    auto toward = [&](int n) {
      if (mark[n] >= m) return false;
      mark[n] = m;
      parent[n] = from_idx;
      return true;
    };
    const int x = idx >> PAD_SHIFT, y = idx & (PAD_H - 1);
    int tx = -1, ty = -1;
    if (x < gx) {
      if (toward(idx + PAD_H)) tx = idx + PAD_H;
      away(idx - PAD_H);
    } else if (x > gx) {
      if (toward(idx - PAD_H)) tx = idx - PAD_H;
      away(idx + PAD_H);
    } else {
      away(idx + PAD_H);
      away(idx - PAD_H);
    }
    if (y < gy) {
      if (toward(idx + 1)) ty = idx + 1;
      away(idx - 1);
    } else if (y > gy) {
      if (toward(idx - 1)) ty = idx - 1;
      away(idx + 1);
    } else {
      away(idx + 1);
      away(idx - 1);
    }
    if (tx == goal || ty == goal) {
      found = true;
      break;
    }
    // The smaller index is taken first, so it goes on top.
    const auto h_next = static_cast<std::int16_t>(hi - 1);
    const int first = x < gx ? ty : tx, second = x < gx ? tx : ty;
    if (second >= 0) dive[depth++] = {static_cast<std::int16_t>(second), h_next};
    if (first >= 0) dive[depth++] = {static_cast<std::int16_t>(first), h_next};
  }
  now_open->clear(now_rows);
  later_open->clear(later_rows);
  return found ? f_now : -1;  // the goal was reached with f_now steps
}

}  // namespace

void astar_path_into(Cell from, Cell to, const std::vector<Cell>& blocked, std::vector<Cell>& out) {
  out.clear();
  if (!in_board(from) || !in_board(to)) return;
  if (from == to) {
    out.push_back(from);
    return;
  }
  const int steps = search(from, to, [&blocked](std::uint32_t* mark, std::uint32_t value) {
    for (Cell b : blocked) {
      if (in_board(b)) mark[pad_index(b)] = value;
    }
  });
  if (steps < 0) return;
  out.resize(static_cast<std::size_t>(steps) + 1);
  int at = pad_index(to);
  for (int k = steps; k >= 0; --k) {
    out[k] = pad_cell(at);
    at = arena.parent[at];
  }
}

Cell astar_next_cell(Cell from, Cell to, const std::uint32_t (&blocked)[GRID_W]) {
  if (!in_board(from) || !in_board(to) || from == to) return from;
  const int steps = search(from, to, [&blocked](std::uint32_t* mark, std::uint32_t value) {
    for (int x = 0; x < GRID_W; ++x) {
      for (std::uint32_t col = blocked[x] & ((1u << GRID_H) - 1); col != 0; col &= col - 1) {
        mark[pad_index({x, __builtin_ctz(col)})] = value;
      }
    }
  });
  if (steps < 0) return from;
  const int start = pad_index(from);
  int at = pad_index(to);
  while (arena.parent[at] != start) at = arena.parent[at];
  return pad_cell(at);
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
