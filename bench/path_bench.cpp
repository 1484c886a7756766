// Path search: the game's A* against the floor of a plain breadth-first search, the lower floor of
// a bit-parallel one, and Boost Graph's astar_search on a grid_graph, all on the same boards and
// the same start and goal pairs.
//
// Each share of blocked cells (0 %, 20 %, 35 %) has 32 cases: a board fixed by its seed and a
// start and a goal at least 15 steps apart that a path joins. One iteration solves all 32, so the
// time per search is the iteration's time divided by the counter `searches`.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bfs_floor.hpp"
#include "bench/bit_bfs_floor.hpp"
#include "core/random.hpp"
#include "game/path.hpp"

#ifdef VC_BENCH_HAVE_BOOST_GRAPH
#include <boost/graph/astar_search.hpp>
#include <boost/graph/filtered_graph.hpp>
#include <boost/graph/grid_graph.hpp>
#include <boost/property_map/property_map.hpp>
#endif

namespace {

struct PathCase {
  std::vector<Cell> blocked;
  Cell from, to;
};

constexpr int CASES = 32;
constexpr int SHARE_PERCENT[] = {0, 20, 35};

const std::vector<PathCase>& cases_for(int share_index) {
  static std::vector<PathCase> all[3];
  std::vector<PathCase>& out = all[share_index];
  if (!out.empty()) return out;
  const double share = SHARE_PERCENT[share_index] / 100.0;
  BfsFloor bfs;
  std::vector<Cell> path;
  Random rng(1000 + static_cast<std::uint64_t>(share_index));
  while (static_cast<int>(out.size()) < CASES) {
    PathCase c;
    for (int x = 0; x < GRID_W; ++x) {
      for (int y = 0; y < GRID_H; ++y) {
        if (rng.uniform01() < share) c.blocked.push_back({x, y});
      }
    }
    c.from = {static_cast<int>(rng.uniform_int(GRID_W)), static_cast<int>(rng.uniform_int(GRID_H))};
    c.to = {static_cast<int>(rng.uniform_int(GRID_W)), static_cast<int>(rng.uniform_int(GRID_H))};
    if (std::abs(c.from.x - c.to.x) + std::abs(c.from.y - c.to.y) < 15) continue;
    // Start and goal are open cells, as the game's searches mostly have them.
    std::erase(c.blocked, c.from);
    std::erase(c.blocked, c.to);
    bfs.path(c.from, c.to, c.blocked, path);
    if (path.empty()) continue;  // the goal must be reachable
    out.push_back(std::move(c));
  }
  return out;
}

std::string label_for(int share_index) {
  return std::to_string(SHARE_PERCENT[share_index]) + "% blocked";
}

// Every search must agree with the floor on the length, or the comparison means nothing.
template <class Search>
bool lengths_agree(int share_index, Search&& search) {
  BfsFloor bfs;
  std::vector<Cell> a, b;
  for (const PathCase& c : cases_for(share_index)) {
    bfs.path(c.from, c.to, c.blocked, a);
    search(c, b);
    if (a.size() != b.size()) return false;
  }
  return true;
}

template <class Search>
void run_cases(benchmark::State& state, Search&& search) {
  const int share_index = static_cast<int>(state.range(0));
  const auto& cs = cases_for(share_index);
  if (!lengths_agree(share_index, search)) {
    state.SkipWithError("path lengths differ from the breadth-first floor");
    return;
  }
  std::vector<Cell> out;
  out.reserve(BOARD_CELLS);
  for (auto _ : state) {
    for (const PathCase& c : cs) {
      search(c, out);
      benchmark::DoNotOptimize(out.data());
    }
    benchmark::ClobberMemory();
  }
  state.counters["searches"] = CASES;
  state.SetLabel(label_for(share_index));
}

void BM_PathAStar(benchmark::State& state) {
  run_cases(state, [](const PathCase& c, std::vector<Cell>& out) {
    astar_path_into(c.from, c.to, c.blocked, out);
  });
}
BENCHMARK(BM_PathAStar)->DenseRange(0, 2);

void BM_PathBFS(benchmark::State& state) {
  BfsFloor bfs;
  run_cases(state, [&bfs](const PathCase& c, std::vector<Cell>& out) {
    bfs.path(c.from, c.to, c.blocked, out);
  });
}
BENCHMARK(BM_PathBFS)->DenseRange(0, 2);

// The lower floor: the same search a whole column at a time, as the pilot runs it.
void BM_PathBitBFS(benchmark::State& state) {
  static BitBfsFloor bfs;  // its layers are large for the stack
  run_cases(state, [](const PathCase& c, std::vector<Cell>& out) {
    bfs.path(c.from, c.to, c.blocked, out);
  });
}
BENCHMARK(BM_PathBitBFS)->DenseRange(0, 2);

#ifdef VC_BENCH_HAVE_BOOST_GRAPH
// Boost's A* on a 20 x 30 grid_graph with the blocked cells filtered out, the Manhattan estimate,
// and the search stopped when the goal is examined (Boost's way to stop a search is a throw,
// caught right here). The maps are allocated once and reused, as the game's arena is.
class BoostGridAStar {
 public:
  using Grid = boost::grid_graph<2>;
  using Vertex = boost::graph_traits<Grid>::vertex_descriptor;

  BoostGridAStar()
      : grid_(boost::array<std::size_t, 2>{{GRID_W, GRID_H}}),
        open_(BOARD_CELLS, 1),
        graph_(grid_, boost::keep_all(), Open{&grid_, &open_}),
        pred_(BOARD_CELLS),
        dist_(BOARD_CELLS),
        cost_(BOARD_CELLS),
        color_(BOARD_CELLS) {}

  void path(Cell from, Cell to, const std::vector<Cell>& blocked, std::vector<Cell>& out) {
    out.clear();
    std::fill(open_.begin(), open_.end(), 1);
    for (Cell b : blocked) {
      if (in_board(b)) open_[index(b)] = 0;
    }
    open_[index(from)] = open_[index(to)] = 1;
    const Vertex start = vertex_of(from), goal = vertex_of(to);
    const auto vindex = get(boost::vertex_index, grid_);
    auto pred = boost::make_iterator_property_map(pred_.begin(), vindex);
    auto dist = boost::make_iterator_property_map(dist_.begin(), vindex);
    auto cost = boost::make_iterator_property_map(cost_.begin(), vindex);
    auto color = boost::make_iterator_property_map(color_.begin(), vindex);
    bool found = false;
    try {
      boost::astar_search(graph_, start, Manhattan(to),
                          boost::weight_map(boost::static_property_map<int>(1))
                              .predecessor_map(pred)
                              .distance_map(dist)
                              .rank_map(cost)
                              .color_map(color)
                              .visitor(GoalVisitor{goal}));
    } catch (const FoundGoal&) {
      found = true;
    }
    if (!found) return;
    for (Vertex v = goal;; v = pred_[grid_index(v)]) {
      out.push_back({static_cast<int>(v[0]), static_cast<int>(v[1])});
      if (v == start) break;
    }
    for (std::size_t i = 0, j = out.size() - 1; i < j; ++i, --j) std::swap(out[i], out[j]);
  }

 private:
  struct Open {
    const Grid* grid = nullptr;
    const std::vector<char>* open = nullptr;
    bool operator()(Vertex v) const { return (*open)[get(boost::vertex_index, *grid, v)] != 0; }
  };
  using Filtered = boost::filtered_graph<Grid, boost::keep_all, Open>;
  struct FoundGoal {};
  struct GoalVisitor : boost::default_astar_visitor {
    Vertex goal;
    explicit GoalVisitor(Vertex g) : goal(g) {}
    void examine_vertex(Vertex v, const Filtered&) const {
      if (v == goal) throw FoundGoal{};
    }
  };
  class Manhattan : public boost::astar_heuristic<Filtered, int> {
   public:
    explicit Manhattan(Cell goal) : goal_(goal) {}
    int operator()(Vertex v) const {
      return std::abs(static_cast<int>(v[0]) - goal_.x) +
             std::abs(static_cast<int>(v[1]) - goal_.y);
    }

   private:
    Cell goal_;
  };

  static Vertex vertex_of(Cell c) {
    return {{static_cast<std::size_t>(c.x), static_cast<std::size_t>(c.y)}};
  }
  std::size_t grid_index(Vertex v) const { return get(boost::vertex_index, grid_, v); }
  std::size_t index(Cell c) const { return grid_index(vertex_of(c)); }

  Grid grid_;
  std::vector<char> open_;
  Filtered graph_;
  std::vector<Vertex> pred_;
  std::vector<int> dist_;
  std::vector<int> cost_;
  std::vector<boost::default_color_type> color_;
};

void BM_PathBoostAStar(benchmark::State& state) {
  BoostGridAStar boost_astar;
  run_cases(state, [&boost_astar](const PathCase& c, std::vector<Cell>& out) {
    boost_astar.path(c.from, c.to, c.blocked, out);
  });
}
BENCHMARK(BM_PathBoostAStar)->DenseRange(0, 2);
#endif

}  // namespace
