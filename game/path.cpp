#include "game/path.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Search state for every board cell, stamped with a generation so that no call has to clear it.
struct SearchArena {
  std::uint32_t generation = 0;
  std::uint32_t blocked[BOARD_CELLS] = {};
  std::uint32_t seen[BOARD_CELLS] = {};
  std::uint32_t closed[BOARD_CELLS] = {};
  std::int16_t g[BOARD_CELLS] = {};
  std::int16_t parent[BOARD_CELLS] = {};
  std::vector<std::uint32_t> heap;  // key: f in the high bits, then fewer g first reversed, index

  std::uint32_t next_generation() {
    if (++generation == 0) {  // wrapped: forget every stamp once
      std::fill(std::begin(blocked), std::end(blocked), 0);
      std::fill(std::begin(seen), std::end(seen), 0);
      std::fill(std::begin(closed), std::end(closed), 0);
      generation = 1;
    }
    return generation;
  }
};

thread_local SearchArena arena;

constexpr int index_of(int x, int y) { return x * GRID_H + y; }
constexpr Cell cell_of(int idx) { return {idx / GRID_H, idx % GRID_H}; }

// Min-heap key: lower f first; among equal f, higher g first (the search then runs deep toward
// the goal instead of widening), then the cell index for a fixed order.
inline std::uint32_t heap_key(int f, int g, int idx) {
  return (static_cast<std::uint32_t>(f) << 20) | (static_cast<std::uint32_t>(1023 - g) << 10) |
         static_cast<std::uint32_t>(idx);
}

}  // namespace

void astar_path_into(Cell from, Cell to, const std::vector<Cell>& blocked, std::vector<Cell>& out) {
  out.clear();
  if (!in_board(from) || !in_board(to)) return;
  if (from == to) {
    out.push_back(from);
    return;
  }
  SearchArena& a = arena;
  const std::uint32_t gen = a.next_generation();
  for (Cell b : blocked) {
    if (in_board(b)) a.blocked[index_of(b.x, b.y)] = gen;
  }
  const int start = index_of(from.x, from.y);
  const int goal = index_of(to.x, to.y);
  a.blocked[start] = 0;
  a.blocked[goal] = 0;

  auto h = [&](int x, int y) { return std::abs(x - to.x) + std::abs(y - to.y); };
  auto greater = [](std::uint32_t l, std::uint32_t r) { return l > r; };

  a.heap.clear();
  a.g[start] = 0;
  a.seen[start] = gen;
  a.parent[start] = -1;
  a.heap.push_back(heap_key(h(from.x, from.y), 0, start));

  bool found = false;
  while (!a.heap.empty()) {
    std::pop_heap(a.heap.begin(), a.heap.end(), greater);
    const int idx = static_cast<int>(a.heap.back() & 1023u);
    a.heap.pop_back();
    if (a.closed[idx] == gen) continue;
    a.closed[idx] = gen;
    if (idx == goal) {
      found = true;
      break;
    }
    const int x = idx / GRID_H;
    const int y = idx % GRID_H;
    const int ng = a.g[idx] + 1;
    static constexpr int DX[4] = {1, -1, 0, 0};
    static constexpr int DY[4] = {0, 0, 1, -1};
    for (int k = 0; k < 4; ++k) {
      const int nx = x + DX[k];
      const int ny = y + DY[k];
      if (nx < 0 || nx >= GRID_W || ny < 0 || ny >= GRID_H) continue;
      const int n = index_of(nx, ny);
      if (a.blocked[n] == gen || a.closed[n] == gen) continue;
      if (a.seen[n] == gen && a.g[n] <= ng) continue;
      a.seen[n] = gen;
      a.g[n] = static_cast<std::int16_t>(ng);
      a.parent[n] = static_cast<std::int16_t>(idx);
      a.heap.push_back(heap_key(ng + h(nx, ny), ng, n));
      std::push_heap(a.heap.begin(), a.heap.end(), greater);
    }
  }
  if (!found) return;
  for (int idx = goal; idx != -1; idx = a.parent[idx]) out.push_back(cell_of(idx));
  std::reverse(out.begin(), out.end());
}

std::vector<Cell> astar_path(Cell from, Cell to, const std::vector<Cell>& blocked) {
  std::vector<Cell> out;
  astar_path_into(from, to, blocked, out);
  return out;
}

#include "game/main.hpp"

std::vector<Cell> Main::_astar_path(Cell from, Cell to, const std::vector<Cell>& blocked) const {
  return astar_path(from, to, blocked);
}

#include "game/board_mask.hpp"

namespace {
constexpr Cell FIELD_STEPS[4] = {DIR_RIGHT, DIR_LEFT, DIR_DOWN, DIR_UP};
constexpr int FIELD_OFFSETS[4] = {PathField::PAD_H, -PathField::PAD_H, 1, -1};
}  // namespace

Cell PathField::step_toward(Cell to) const { return FIELD_STEPS[first_step[index(to)]]; }

void path_field(Cell from, const BoardMask& blocked, PathField& out, const Cell* targets,
                int target_count) {
  constexpr int WALL = -2;  // the border and blocked cells, before the search reaches them
  // State per padded cell: 0 open, 1 blocked (reachable as an end, never passed), 2 border.
  std::int8_t kind[PathField::CELLS];
  std::fill(std::begin(kind), std::end(kind), std::int8_t{2});
  for (int x = 0; x < GRID_W; ++x) {
    for (int y = 0; y < GRID_H; ++y) {
      kind[PathField::index({x, y})] = blocked.test({x, y}) ? 1 : 0;
    }
  }
  std::fill(std::begin(out.dist), std::end(out.dist), std::int16_t{-1});
  (void)WALL;
  if (!in_board(from)) return;

  bool is_target[PathField::CELLS] = {};
  int targets_left = 0;
  for (int i = 0; i < target_count; ++i) {
    if (!in_board(targets[i])) continue;
    const int ti = PathField::index(targets[i]);
    if (!is_target[ti]) {
      is_target[ti] = true;
      ++targets_left;
    }
  }
  const bool stop_early = targets != nullptr;

  std::int16_t queue[PathField::CELLS];
  int head = 0, tail = 0;
  const int start = PathField::index(from);
  out.dist[start] = 0;
  out.first_step[start] = 0;
  queue[tail++] = static_cast<std::int16_t>(start);
  if (is_target[start] && --targets_left == 0 && stop_early) return;
  while (head < tail) {
    const int idx = queue[head++];
    if (idx != start && kind[idx] == 1) continue;  // reached, but nothing passes through it
    const std::int16_t next_dist = static_cast<std::int16_t>(out.dist[idx] + 1);
    for (int k = 0; k < 4; ++k) {
      const int ni = idx + FIELD_OFFSETS[k];
      if (kind[ni] == 2 || out.dist[ni] >= 0) continue;
      out.dist[ni] = next_dist;
      out.first_step[ni] = idx == start ? static_cast<std::int8_t>(k) : out.first_step[idx];
      queue[tail++] = static_cast<std::int16_t>(ni);
      if (is_target[ni] && --targets_left == 0 && stop_early) return;
    }
  }
}
