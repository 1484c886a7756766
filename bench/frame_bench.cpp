// A frame of play through the real SDL canvas on a software renderer (a 720 x 1280 surface): the
// per-frame HUD update during a timed effect, the board drawing and the widget layer. And the heap
// allocations and text renderings of 1000 steady frames, in which only the countdown changes.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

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
    if (b.game.time_left(b.game.round().wide_timer) < 2.0) b.game.mutable_round().start_timer(b.game.mutable_round().wide_timer);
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

// 1000 steady frames as the window loop runs them: the per-frame callback, the layout, and a
// painting only when something changed. Frames in which nothing changed are counted apart from
// those in which the countdown moved on (whose new text is rendered once).
void BM_FrameAllocations(benchmark::State& state) {
  SoftwareTarget target;
  if (!target.renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  FrameScene scene;
  Main& g = scene.b.game;
  SdlCanvas canvas(target.renderer, 1.0, scene.b.platform);
  auto frame = [&]() {
    scene.advance_frame();
    bool dirty = g.run_frame();
    g.layout_ui(canvas);
    if (dirty || g.ui_needs_redraw()) {
      draw_frame(g, canvas, target.renderer);
      dirty = true;
    }
    return dirty;
  };
  for (int i = 0; i < 60; ++i) frame();  // warm-up: the first layout, fonts, textures
  g.mutable_round().start_timer(g.mutable_round().wide_timer);  // a full 30 s of countdown ahead

  std::uint64_t quiet_frames = 0, quiet_allocs = 0, quiet_renders = 0;
  std::uint64_t changed_frames = 0, changed_allocs = 0, changed_renders = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const std::uint64_t a0 = alloc_counter::count();
      const std::uint64_t r0 = canvas.text().rendered_count();
      const bool painted = frame();
      const std::uint64_t a = alloc_counter::count() - a0;
      const std::uint64_t r = canvas.text().rendered_count() - r0;
      if (painted) {
        ++changed_frames;
        changed_allocs += a;
        changed_renders += r;
      } else {
        ++quiet_frames;
        quiet_allocs += a;
        quiet_renders += r;
      }
    }
  }
  state.counters["quiet_frames"] = static_cast<double>(quiet_frames);
  state.counters["quiet_allocs"] = static_cast<double>(quiet_allocs);
  state.counters["quiet_renders"] = static_cast<double>(quiet_renders);
  state.counters["changed_frames"] = static_cast<double>(changed_frames);
  state.counters["changed_allocs"] = static_cast<double>(changed_allocs);
  state.counters["changed_renders"] = static_cast<double>(changed_renders);
}
BENCHMARK(BM_FrameAllocations)->Iterations(1);

}  // namespace
