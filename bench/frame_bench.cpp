// A frame of play through the real SDL canvas on a software renderer (a 720 x 1280 surface): the
// per-frame HUD update during a timed effect, the board drawing and the widget layer. And the heap
// allocations and text renderings of 1000 steady frames, in which only the countdown changes.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "bench/alloc_counter.hpp"
#include "bench/bench_game.hpp"
#include "platform/sdl_canvas.hpp"
#include "ui/colors.hpp"

namespace {

// A software renderer drawing into a surface the size of the layout.
struct SoftwareTarget {
  SoftwareTarget() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~SoftwareTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

// A running game on the crowded board with the wide effect on: the HUD counts its time down.
struct FrameScene {
  FrameScene() : b(true) {
    Main& g = b.game;
    g._on_start_game_pressed();
    set_up_crowded_board(g);
    g.auto_play = false;
    g._update_autoplay_label();
    g.run_rule(&Round::_eat_power_fruit, PowerFruitKind::WIDE);
    g._request_redraw();
  }
  // Keeps the effect running however long a benchmark goes on (30 s of frames at most per run).
  void keep_effect() {
    if (b.game.time_left(b.game.round().wide_timer) < 2.0)
      b.game.mutable_round().start_timer(b.game.mutable_round().wide_timer);
  }
  void advance_frame() { b.platform.virtual_now += 1.0 / 60.0; }
  BenchGame b;
};

// Draws a whole frame as the window loop does when something changed.
void draw_frame(Main& g, SdlCanvas& canvas, SDL_Renderer* r) {
  canvas.clear(WINDOW_BG);
  g.board_picture.replay(canvas);
  g.draw_ui(canvas);
  SDL_RenderPresent(r);
}

// The HUD update during an effect, the board drawing and the whole frame's painting.
void BM_FrameDuringEffect(benchmark::State& state) {
  SoftwareTarget target;
  if (!target.renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  FrameScene scene;
  Main& g = scene.b.game;
  SdlCanvas canvas(target.renderer, 1.0, scene.b.platform);
  for (auto _ : state) {
    scene.keep_effect();
    scene.advance_frame();
    g._request_redraw();
    g.run_frame();
    g.layout_ui(canvas);
    draw_frame(g, canvas, target.renderer);
  }
  state.SetLabel("720x1280 software canvas, board redrawn every frame");
}
BENCHMARK(BM_FrameDuringEffect)->Unit(benchmark::kMicrosecond);

// Its reference: the canvas cleared and the board's picture painted, no HUD and no widgets.
void BM_FrameBoardOnly(benchmark::State& state) {
  SoftwareTarget target;
  if (!target.renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  FrameScene scene;
  Main& g = scene.b.game;
  SdlCanvas canvas(target.renderer, 1.0, scene.b.platform);
  g.run_frame();
  for (auto _ : state) {
    canvas.clear(WINDOW_BG);
    g.board_picture.replay(canvas);
    SDL_RenderPresent(target.renderer);
  }
  state.SetLabel("the board's picture alone");
}
BENCHMARK(BM_FrameBoardOnly)->Unit(benchmark::kMicrosecond);

// The allocations of a kind of frame, by whose code asked for them, and the texts rendered in
// those frames, reported as counters named after the kind.
struct FrameTally {
  std::uint64_t frames = 0, renders = 0;
  alloc_counter::Counts allocs;
  void add(const alloc_counter::Counts& a, std::uint64_t rendered) {
    ++frames;
    allocs += a;
    renders += rendered;
  }
  void report(benchmark::State& state, const std::string& kind) const {
    state.counters[kind + "_frames"] = static_cast<double>(frames);
    state.counters[kind + "_renders"] = static_cast<double>(renders);
    state.counters[kind + "_game_allocs"] = static_cast<double>(allocs.game);
    state.counters[kind + "_libc_allocs"] = static_cast<double>(allocs.c_library);
    state.counters[kind + "_lib_allocs"] = static_cast<double>(allocs.libraries);
  }
};

// A frame as the window loop runs it: the due timers, the per-frame callback, the layout, and a
// painting only when something changed. True when it painted.
struct LoopFrame {
  LoopFrame(BenchGame& b, SdlCanvas& canvas, SDL_Renderer* r) : b(b), canvas(canvas), r(r) {}
  bool operator()() {
    Main& g = b.game;
    b.platform.virtual_now += 1.0 / 60.0;
    g.fire_due_timers(0.25);
    bool dirty = g.run_frame();
    g.layout_ui(canvas);
    if (dirty || g.ui_needs_redraw()) {
      draw_frame(g, canvas, r);
      dirty = true;
    }
    return dirty;
  }
  // Runs a frame and adds what it allocated and rendered to the tally `pick` chooses for it,
  // given whether it painted (null: counted nowhere).
  template <class Pick>
  void counted(Pick&& pick) {
    const alloc_counter::Counts a0 = alloc_counter::counts();
    const std::uint64_t r0 = canvas.text().rendered_count();
    const bool painted = (*this)();
    const alloc_counter::Counts a = alloc_counter::counts() - a0;
    const std::uint64_t rendered = canvas.text().rendered_count() - r0;
    if (FrameTally* t = pick(painted, rendered)) t->add(a, rendered);
  }
  BenchGame& b;
  SdlCanvas& canvas;
  SDL_Renderer* r;
};

// The libraries' allocations since the start, the most first, as the benchmark's label.
std::string allocating_objects() {
  std::string out;
  for (const auto& [name, n] : alloc_counter::by_object()) {
    if (!out.empty()) out += ", ";
    out += name + " " + std::to_string(n);
    if (out.size() > 300) break;
  }
  return out;
}

// A game of the benchmark's own, drawn onto the software canvas as the window loop draws it. The
// benchmark sets the game up, then warms it up.
struct PlayedFrames {
  explicit PlayedFrames(SDL_Renderer* r) : canvas(r, 1.0, b.platform), frame(b, canvas, r) {}
  // Runs `n` frames, each followed by `between`, then notes the libraries loaded meanwhile.
  template <class Between>
  void warm_up(int n, Between&& between) {
    for (int i = 0; i < n; ++i) {
      frame();
      between();
    }
    alloc_counter::note_loaded_objects();
  }
  BenchGame b{true, 5};
  SdlCanvas canvas;
  LoopFrame frame;
};

void restart_when_over(Main& g) {
  if (g.round().game_over) g._start_new_game();
}

// 1000 steady frames of a running game whose wide effect counts down. Frames in which nothing
// changed are counted apart from those in which the countdown moved on (whose new text is
// rendered once).
void BM_FrameAllocations(benchmark::State& state) {
  SoftwareTarget target;
  if (!target.renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  FrameScene scene;
  Main& g = scene.b.game;
  SdlCanvas canvas(target.renderer, 1.0, scene.b.platform);
  LoopFrame frame(scene.b, canvas, target.renderer);
  g.mutable_round().move_timer.stop();   // the board stands still
  for (int i = 0; i < 60; ++i) frame();  // warm-up: the first layout, fonts, textures
  g.mutable_round().start_timer(g.mutable_round().wide_timer);  // a full 30 s of countdown ahead
  alloc_counter::note_loaded_objects();

  FrameTally quiet, changed;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      frame.counted([&](bool painted, std::uint64_t) { return painted ? &changed : &quiet; });
    }
  }
  quiet.report(state, "quiet");
  changed.report(state, "changed");
}
BENCHMARK(BM_FrameAllocations)->Iterations(1);

// 3000 frames of an autoplay game with every option on, after 1200 frames of warm-up, run as the
// window loop runs them with the movement and the other timers firing in between. A frame
// painted after a plain move (the snake moved on, nothing else changed) is counted apart from a
// frame that rendered a text anew (a score, a countdown, a level) and from the other frames.
void BM_MovingFrameAllocations(benchmark::State& state) {
  SoftwareTarget target;
  if (!target.renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  PlayedFrames played(target.renderer);
  Main& g = played.b.game;
  played.b.every_option_on();
  g._on_autoplay_menu_pressed();
  played.warm_up(1200, [&] { restart_when_over(g); });
  LoopFrame& frame = played.frame;

  FrameTally moved, text, other;
  for (auto _ : state) {
    for (int i = 0; i < 3000; ++i) {
      const TickSignature s0 = TickSignature::of(g);
      const Cell head = g.round().snake.front();
      frame.counted([&](bool painted, std::uint64_t rendered) -> FrameTally* {
        if (rendered > 0) return &text;
        const bool plain_move = g.round().snake.front() != head && TickSignature::of(g) == s0;
        if (painted && plain_move) return &moved;
        return painted ? &other : nullptr;
      });
      restart_when_over(g);
    }
  }
  moved.report(state, "moved");
  text.report(state, "text");
  other.report(state, "other");
  state.SetLabel(allocating_objects());
}
BENCHMARK(BM_MovingFrameAllocations)->Iterations(1);

// 3000 frames of an autoplay game with every option on in which a mouse always runs: whenever
// none is on the board (caught, escaped, or a new game), one is sent out at once, as an opening
// door does. The frames while a mouse is on the board, from the one it appears in to the one it
// leaves in, are counted apart from those that rendered a text anew (a score after a theft or a
// catch), whose allocations inside the libraries are the text's.
void BM_MouseHuntFrameAllocations(benchmark::State& state) {
  SoftwareTarget target;
  if (!target.renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  PlayedFrames played(target.renderer);
  Main& g = played.b.game;
  played.b.every_option_on();
  g._on_autoplay_menu_pressed();
  auto keep_a_mouse_running = [&] {
    restart_when_over(g);
    if (!g.round().mouse) g.run_rule(&Round::_spawn_mouse);
  };
  keep_a_mouse_running();
  played.warm_up(1200, keep_a_mouse_running);
  LoopFrame& frame = played.frame;

  FrameTally hunt, text;
  std::uint64_t steps = 0;
  for (auto _ : state) {
    for (int i = 0; i < 3000; ++i) {
      keep_a_mouse_running();
      const std::optional<MouseState> before = g.round().mouse;
      frame.counted([&](bool, std::uint64_t rendered) -> FrameTally* {
        const std::optional<MouseState>& after = g.round().mouse;
        if (before && after && before->pos != after->pos) ++steps;
        if (rendered > 0) return &text;
        return before || after ? &hunt : nullptr;
      });
    }
  }
  hunt.report(state, "hunt");
  text.report(state, "text");
  state.counters["mouse_steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_MouseHuntFrameAllocations)->Iterations(1);

// 3000 frames of a track played by autoplay, after 600 frames of warm-up: six phases with long
// names and small target scores, looping, so that the HUD's level text (the phase, its number and
// its name) changes again and again. Frames in which the phase changed are counted apart.
void BM_TrackPhaseFrameAllocations(benchmark::State& state) {
  SoftwareTarget target;
  if (!target.renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  PlayedFrames played(target.renderer);
  Main& g = played.b.game;
  nlohmann::json phases = nlohmann::json::array();
  for (int i = 0; i < 6; ++i) {
    phases.push_back({{"name", "The long garden path number " + std::to_string(i + 1)},
                      {"target_score", 2},
                      {"snake_start", {9, 15}},
                      {"snake_start_dir", "right"}});
  }
  g.active_track =
      TrackRecord::from_json({{"id", "bench_phases"}, {"loop_enabled", true}, {"phases", phases}});
  g.mutable_round()._set_track_progress(0, false);
  g.auto_play = true;
  g._set_screen(AppState::PLAYING);
  g._start_new_game();
  played.warm_up(600, [&] { restart_when_over(g); });
  LoopFrame& frame = played.frame;

  FrameTally phase, other;
  for (auto _ : state) {
    for (int i = 0; i < 3000; ++i) {
      const int phase_before = g.round().active_track_phase_index;
      frame.counted([&](bool painted, std::uint64_t) -> FrameTally* {
        if (g.round().active_track_phase_index != phase_before) return &phase;
        return painted ? &other : nullptr;
      });
      restart_when_over(g);
    }
  }
  phase.report(state, "phase");
  other.report(state, "other");
  state.SetLabel(allocating_objects());
}
BENCHMARK(BM_TrackPhaseFrameAllocations)->Iterations(1);

}  // namespace
