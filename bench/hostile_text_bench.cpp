// The worst frame of tracks whose texts are made to be costly to lay out: each track is imported
// from its code as a player would (the clipboard, Paste, Validate), its row and detail screen are
// shown, and it is played for a few seconds; every frame runs as the window loop runs it (timers,
// the per-frame callback, layout and painting through the real SDL canvas and fonts on a 720 x 1280
// software surface). The reference is the same run with the same tracks under plain names.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/headless_runner.hpp"
#include "bench/bench_game.hpp"
#include "platform/sdl_canvas.hpp"
#include "ui/colors.hpp"
#include "ui/widgets/scroll_area.hpp"
#include "ui/widgets/ui_root.hpp"

namespace {

using json = nlohmann::json;

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// A code as any producer writes it: the document gzipped by zlib, in the envelope, in Base64.
std::string code_of(const json& doc) {
  const std::string text = doc.dump();
  z_stream zs{};
  deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string gz(deflateBound(&zs, static_cast<uLong>(text.size())), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = reinterpret_cast<Bytef*>(gz.data());
  zs.avail_out = static_cast<uInt>(gz.size());
  deflate(&zs, Z_FINISH);
  gz.resize(zs.total_out);
  deflateEnd(&zs);
  std::string env = "VCTK";
  env += '\x01';
  for (int shift = 0; shift < 32; shift += 8)
    env += static_cast<char>((text.size() >> shift) & 0xFF);
  env += gz;
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out = "VCTRACK1:";
  std::uint32_t acc = 0;
  int bits = 0;
  for (const char c : env) {
    acc = acc << 8 | static_cast<unsigned char>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += digits[(acc >> bits) & 63];
    }
  }
  if (bits > 0) out += digits[(acc << (6 - bits)) & 63];
  while ((out.size() - 9) % 4 != 0) out += '=';
  return out;
}

json track_doc(const std::string& track_name, const std::string& description,
               const std::string& phase_name) {
  const json phase = {{"name", phase_name},         {"grid_width", 20},
                      {"grid_height", 30},          {"snake_start", {5, 15}},
                      {"snake_start_dir", "right"}, {"obstacles", json::array()},
                      {"target_score", 50}};
  return {{"format", "velvetcrawl_track_v1"},
          {"track", {{"name", track_name}, {"description", description}}},
          {"phases", {phase}}};
}

struct HostileTrack {
  const char* what;
  std::string track_name, description, phase_name;
};

// One letter and 2.6 million combining accents (the code is some 7 KB); a million letters without
// a break; emoji joined by zero-width joiners and skin tones; right-to-left text mixed with Latin
// and direction marks; 100,000 lines.
std::vector<HostileTrack> hostile_tracks() {
  const std::string accent = "\xCC\x81";  // U+0301
  std::string lines;
  for (int i = 0; i < 100000; ++i) lines += "line " + std::to_string(i) + "\n";
  return {
      {"accents", "a" + repeat(accent, 60), "", "a" + repeat(accent, 2'600'000)},
      {"no break", repeat("W", 40), repeat("W", 1'000'000), repeat("W", 1'000'000)},
      {"joiners", repeat("\xF0\x9F\x91\xA8\xE2\x80\x8D", 40), repeat("\xE2\x80\x8D", 500'000),
       repeat("\xF0\x9F\x91\xA8\xE2\x80\x8D", 300'000) + repeat("\xF0\x9F\x8F\xBB", 300'000)},
      {"right to left", repeat("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ", 10),
       repeat("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 abc \xE2\x80\x8F", 80'000),
       repeat("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE2\x80\xAE abc \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 ",
              100'000)},
      {"lines", "many\nlines\nin\nthe\nname", lines, lines},
  };
}

std::vector<HostileTrack> plain_twins(const std::vector<HostileTrack>& hostile) {
  std::vector<HostileTrack> out;
  for (const HostileTrack& h : hostile)
    out.push_back({h.what, "Stone Garden", "A quiet walk.", "First steps"});
  return out;
}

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

// A game in its own data folder, drawn on the software target, whose frames are timed.
class TimedGame {
 public:
  explicit TimedGame(SDL_Renderer* r)
      : b(true), runner(b.game, b.platform), canvas(r, 1.0, b.platform), renderer(r) {
    runner.after_frame = [this] {
      b.game.layout_ui(canvas);
      canvas.clear(WINDOW_BG);
      b.game.board_picture.replay(canvas);
      b.game.draw_ui(canvas);
      SDL_RenderPresent(renderer);
    };
    frame();
  }
  // One frame of the window loop, timed, with what happened since the last one.
  double frame() {
    const auto t0 = std::chrono::steady_clock::now();
    // A frame falls due every 1/60 s of virtual time; rounding may leave it a hair ahead.
    const int before = runner.frames();
    runner.advance(HeadlessRunner::FRAME);
    if (runner.frames() == before) runner.advance(1e-6);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    worst = std::max(worst, ms);
    return ms;
  }
  // A click on the widget's centre, handled, and the frame that shows it, timed together.
  double press(const std::string& id) {
    const auto t0 = std::chrono::steady_clock::now();
    Widget* w = b.game.ui ? b.game.ui->find(id) : nullptr;
    if (w && w->is_visible_in_tree()) {
      InputEvent ev;
      ev.x = w->rect.x + w->rect.w / 2;
      ev.y = w->rect.y + w->rect.h / 2;
      ev.type = InputType::MOUSE_PRESS;
      b.game.handle_input(ev);
      ev.type = InputType::MOUSE_RELEASE;
      b.game.handle_input(ev);
      b.game.after_event();
    } else {
      missing = true;
      std::fprintf(stderr, "hostile_text_bench: %s is not shown\n", id.c_str());
    }
    const double handled =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return handled + frame();
  }
  // Imports the track (its frames timed apart: decoding 5 MB of JSON is no layout), shows its row
  // and detail screen, plays it for `seconds`, and goes back to the menu.
  void play(const json& doc, double seconds) {
    b.platform.clipboard = code_of(doc);
    press("menu_tracks");
    press("tracks_import_new");
    const double saved_worst = worst;
    import_worst =
        std::max({import_worst, press("track_import_paste"), press("track_import_validate")});
    worst = saved_worst;
    if (b.game.track_library.imported_tracks.empty()) {
      missing = true;
      return;
    }
    // The new track is the list's last row: scrolled into view as a player would.
    if (b.game.tracks_list) b.game.tracks_list->scroll_by(1e6);
    frame();
    const std::string id = b.game.track_library.imported_tracks.back()->id;
    press("track_open:" + id);
    if (b.game.app_state != AppState::TRACK_DETAIL) {
      // A long name pushes its row's open button out of the window: opened as the button would.
      ++unreachable_rows;
      b.game._on_track_row_pressed(id);
      frame();
    }
    press("btn_play");
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (b.game.mutable_round().game_over)
        press("label_autoplay");  // the same track again, steered by the game
      frame();
    }
    if (!b.game.mutable_round().game_over) b.game._end_game("wall");
    frame();
    if (b.game.name_entry_panel_visible) press("btn_skip");
    press("gameover_menu");
  }

  BenchGame b;
  HeadlessRunner runner;
  SdlCanvas canvas;
  SDL_Renderer* renderer;
  double worst = 0, import_worst = 0;
  int unreachable_rows = 0;
  bool missing = false;
};

// The tracks played one after the other in one game, 3 s each; every frame but the import's
// counts toward the worst. Hostile and plain runs take turns, three rounds; the medians of the
// rounds' worst frames are reported.
void BM_HostileTextFrames(benchmark::State& state) {
  SoftwareTarget target;
  if (!target.renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  const std::vector<HostileTrack> hostile = hostile_tracks();
  const std::vector<HostileTrack> plain = plain_twins(hostile);
  std::vector<double> hostile_worst, plain_worst, hostile_import, plain_import;
  int unreachable_rows = 0;
  bool missing = false;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      for (const auto* set : {&hostile, &plain}) {
        TimedGame g(target.renderer);
        g.worst = 0;
        for (const HostileTrack& t : *set)
          g.play(track_doc(t.track_name, t.description, t.phase_name), 3.0);
        (set == &hostile ? hostile_worst : plain_worst).push_back(g.worst);
        (set == &hostile ? hostile_import : plain_import).push_back(g.import_worst);
        if (set == &hostile) unreachable_rows = g.unreachable_rows;
        missing =
            missing || g.missing || g.b.game.track_library.imported_tracks.size() != set->size();
      }
    }
  }
  if (missing) {
    state.SkipWithError("a screen or a track was not where the run expected it");
    return;
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["hostile_worst_ms"] = median(hostile_worst);
  state.counters["plain_worst_ms"] = median(plain_worst);
  state.counters["hostile_import_ms"] = median(hostile_import);
  state.counters["plain_import_ms"] = median(plain_import);
  state.counters["tracks"] = static_cast<double>(hostile.size());
  state.counters["unreachable_rows"] = unreachable_rows;
}
BENCHMARK(BM_HostileTextFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
