// The game in a web browser: the same Main as in the desktop window, run by the loop's step
// (app/loop_step.hpp) as the browser allows: an animation frame is asked for only while the step
// wants one, a timer's deadline is met by the browser's setTimeout, and anything that comes from
// outside (an input SDL queued, a file that arrived, the sound let out) wakes the loop with a
// setTimeout of 0. An idle menu so asks for no animation frame and no wake-up at all.
//
// Every run of the loop handles the events SDL queued since the last one, then runs the step: the
// timers that fell due (each handler sees its own deadline) and, in an animation frame, the
// game's frame, presented when the board or the widgets changed. The canvas fills the browser
// window (web/index.html sizes it by CSS, and SDL follows the CSS size on every resize), and the
// layout takes the same uniform scale as on the desktop: a phone held upright shows the PORTRAIT
// layout.
//
// The page brings the sounds, the music and the Japanese and Chinese fonts after the first frame
// (platform/web_platform.hpp): the sounds are decoded as they arrive, one per run that painted
// nothing, and a font that arrives makes the text system look for its faces again and, on the
// menu (where the language changes), the widgets be built again with it. The page's language
// follows the game's. The music waits for the first press and then for the browser to let the
// sound out, which some browsers do only at the end of a touch.
//
// A few functions are exported to the page's JavaScript for the browser tests (tests/web/): the
// game's state as JSON (with what the loop ran), a widget's rectangle, a fruit placed in the
// snake's way, and the characters of the current language that its face lacks.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/loop_step.hpp"
#include "app/main.hpp"
#include "app/main_audio.hpp"
#include "app/window_view.hpp"
#include "audio/game_audio.hpp"
#include "core/utf8.hpp"
#include "i18n/csv.hpp"
#include "platform/file_store.hpp"
#include "platform/sdl_audio.hpp"
#include "platform/sdl_canvas.hpp"
#include "platform/sdl_gamepad.hpp"
#include "platform/sdl_input.hpp"
#include "platform/web_audio.hpp"
#include "platform/web_platform.hpp"
#include "tracks/track_record.hpp"
#include "ui/widgets/focused_field.hpp"
#include "ui/widgets/ui_root.hpp"

namespace {

constexpr double LAYOUT_W = 720.0;
constexpr double LAYOUT_H = 1280.0;
// A tab in the background gets no frames and few timeouts: coming back, late timers start afresh
// rather than catching up in a burst.
constexpr double RESYNC_AFTER = 0.25;
constexpr double NEVER = std::numeric_limits<double>::infinity();
constexpr double PAD_POLL = 1.0 / 60.0;  // the longest a plugged-in gamepad goes unasked

// Everything the frames use. It lives on the heap for the whole page: main() returns to the
// browser right after starting the frame loop, and its stack is reused from then on.
struct WebApp {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  WebPlatform platform;
  std::unique_ptr<Main> game;
  std::unique_ptr<SdlCanvas> canvas;
  DeferredAudio* sounds = nullptr;  // the sound device, while it has sounds left to decode
  WindowMapping mapping;
  LoopStep step{RESYNC_AFTER};
  std::unique_ptr<WindowView> view;
  bool frame_asked = false;       // an animation frame is asked for
  long alarm = 0;                 // the pending setTimeout's id, 0 when none
  double alarm_at = NEVER;        // when it rings, on the game's clock
  bool sounds_left = true;        // the sound device may have work for a run that painted nothing
  long frames = 0;                // animation frames run so far
  long wakeups = 0;               // runs of the loop outside an animation frame
  long presented = 0;             // frames presented so far
  double first_frame_ms = 0;      // performance.now() when the first frame was presented
  std::string reply;              // the text the last exported call returned
  std::string locale;             // the game's language as the page was last told it
  int fonts_seen = 0;             // the fonts the text system has looked at
  bool rebuild_for_font = false;  // a font arrived; the widgets are built again on the menu
  Gamepads gamepads;              // the browser's gamepads, through SDL's game controllers
};

WebApp* app = nullptr;

void handle_events(WebApp& a) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (ev.type == SDL_WINDOWEVENT) {
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          ev.window.event == SDL_WINDOWEVENT_RESIZED) {
        a.mapping = window_mapping(a.window, a.renderer, LAYOUT_W, LAYOUT_H);
        a.game->_on_window_resized(a.mapping.layout_w, a.mapping.layout_h);
      }
      InputEvent left;  // the mouse leaving the page's canvas
      if (translate_input(ev, a.mapping, left)) a.game->handle_input(left);
      a.step.invalidate();
      continue;
    }
    if (a.platform.text_mark_type() != 0 && ev.type == a.platform.text_mark_type()) {
      // What the player did in the page's text input element, for the focused field.
      for (const InputEvent& input : a.platform.take_text_events(ev.user.code)) {
        a.game->handle_input(input);
      }
      // Laid out again even when the field refused it all (a full name field): the element is
      // then told the field as it is.
      a.step.invalidate();
      continue;
    }
    if (a.gamepads.on_device_event(ev)) continue;
    InputEvent input;
    if (a.gamepads.translate(ev, input) || translate_input(ev, a.mapping, input)) {
      a.game->handle_input(input);
    }
  }
}

// The page follows the game's language, and a face that arrives is taken into use.
void follow_language(WebApp& a) {
  Main& game = *a.game;
  if (game.i18n.locale != a.locale) {
    a.locale = game.i18n.locale;
    a.platform.set_language(a.locale);
  }
  const int fonts = a.platform.fonts_arrived();
  if (fonts != a.fonts_seen) {
    a.fonts_seen = fonts;
    a.canvas->text().reload_fonts();
    a.rebuild_for_font = true;
    a.step.invalidate();
  }
  // Every label keeps the lines it measured with the old face: the menu is built again, as the
  // language button does. Elsewhere the new face draws at once and the layout follows there.
  if (a.rebuild_for_font && game.app_state == AppState::MENU && !game.rebuild_pending) {
    a.rebuild_for_font = false;
    game._rebuild_ui_for_locale();
    game.after_event();
  }
}

void run(WebApp& a, bool frame_time);

EM_BOOL on_animation_frame(double, void*) {
  app->frame_asked = false;
  ++app->frames;
  run(*app, true);
  return EM_FALSE;  // one frame; the next is asked for when it is wanted
}

void on_alarm(void*) {
  app->alarm = 0;
  app->alarm_at = NEVER;
  ++app->wakeups;
  run(*app, false);
}

void ask_frame(WebApp& a) {
  if (a.frame_asked) return;
  a.frame_asked = true;
  emscripten_request_animation_frame(on_animation_frame, nullptr);
}

// Sets the one alarm of the loop to ring at `at` (on the game's clock), or none for NEVER.
void set_alarm(WebApp& a, double at) {
  if (at == a.alarm_at) return;
  if (a.alarm) emscripten_clear_timeout(a.alarm);
  a.alarm = 0;
  a.alarm_at = at;
  if (at == NEVER) return;
  // setTimeout counts whole milliseconds: rounded up, a deadline is never woken for too early.
  const double ms = std::max(0.0, std::ceil((at - a.platform.monotonic_seconds()) * 1000.0));
  a.alarm = emscripten_set_timeout(on_alarm, ms, nullptr);
}

// Something from outside the loop (an event SDL queued, a file that arrived, the sound let out):
// the loop runs as soon as the browser lets it.
void wake(WebApp& a) {
  a.sounds_left = true;
  if (a.alarm_at > a.platform.monotonic_seconds()) set_alarm(a, a.platform.monotonic_seconds());
}

int wake_on_event(void*, SDL_Event*) {
  if (app) wake(*app);
  return 1;
}

// Waits as the step answers: an animation frame while one is wanted; the alarm at the next
// deadline, or at once while the sound device has work and no frame comes to do it. The browser
// tells of a gamepad's buttons only when asked (SDL asks as it gathers the events): while one is
// plugged in, the alarm rings a frame's time later at the latest.
void wait_as_answered(WebApp& a, const NextRun& next) {
  if (next.at_next_frame) ask_frame(a);
  const double now = a.platform.monotonic_seconds();
  const bool sound_work = a.sounds && a.presented > 0 && a.sounds_left && !a.frame_asked;
  double at = sound_work ? now : next.deadline;
  if (a.gamepads.open_count() > 0 && !a.frame_asked) at = std::min(at, now + PAD_POLL);
  set_alarm(a, at);
}

void run(WebApp& a, bool frame_time) {
  Main& game = *a.game;
  handle_events(a);
  follow_language(a);
  lift_audio_hold_when_sound_runs(game);
  a.platform.set_paste_wanted(game.app_state == AppState::TRACK_IMPORT);
  a.platform.set_css_scale(a.mapping.scale / a.mapping.window_to_output);
  const StepDone done = a.step.run(game, *a.view, frame_time);
  if (done.painted) {
    if (a.presented++ == 0) {
      a.first_frame_ms = emscripten_get_now();
      a.platform.first_frame_shown();
    }
  } else if (a.sounds && a.presented > 0 && a.sounds_left) {
    a.sounds_left = a.sounds->decode_next();
  }
  wait_as_answered(a, done.next);
}

// The canvas's size in CSS pixels, as the page laid it out.
void canvas_css_size(int& w, int& h) {
  double cw = 0, ch = 0;
  if (emscripten_get_element_css_size("#canvas", &cw, &ch) != EMSCRIPTEN_RESULT_SUCCESS || cw < 1 ||
      ch < 1) {
    cw = LAYOUT_W / 2;
    ch = LAYOUT_H / 2;
  }
  w = std::max(1, static_cast<int>(std::floor(cw)));
  h = std::max(1, static_cast<int>(std::floor(ch)));
}

nlohmann::json music_state(WebApp& a, int player) {
  const GameAudio* audio = a.game->audio.get();
  const bool has = audio && audio->music(player).has_track();
  const bool device = a.platform.audio().playing(player);
  const bool waiting = a.sounds && a.sounds->waiting(player);
  return {{"track", has},
          {"player", audio && audio->music(player).playing},
          {"device", device},
          {"file_waiting", waiting},
          {"audible", device && !waiting && a.platform.sound_output_running()}};
}

}  // namespace

// ---- Exported to the page (tests and tools) ---------------------------------------------------

// The game's state as JSON: screen, snake, score, panels, music, the stored records and tracks, the
// field that has the keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vc_state() {
  if (!app || !app->game || !app->canvas) return "{}";
  WebApp& a = *app;
  const Main& g = *a.game;
  const Round& r = g.round();
  nlohmann::json head = nullptr;
  if (!r.snake.empty()) head = {r.snake.front().x, r.snake.front().y};
  nlohmann::json scores = nlohmann::json::array();
  for (const auto& e : g.score_store.all_scores) {
    if (!e.is_object()) continue;
    const auto name = e.find("name");
    const auto score = e.find("score");
    if (name == e.end() || !name->is_string() || score == e.end() || !score->is_number_integer()) {
      continue;
    }
    scores.push_back({{"name", *name}, {"score", *score}});
  }
  nlohmann::json tracks = nlohmann::json::array();
  for (const auto& t : g.track_library.imported_tracks) {
    if (t && !t->is_opaque()) tracks.push_back(t->name);
  }
  nlohmann::json entry = nullptr;
  if (const auto field = g.ui ? focused_field_view(*g.ui) : std::nullopt) {
    entry = {{"text", field->state.text},
             {"cursor", field->state.cursor},
             {"all_selected", field->state.all_selected},
             {"composition", field->state.composition}};
  }
  nlohmann::json s = {
      {"screen", app_state_name(g.app_state)},
      {"layout", layout_mode_name(g.layout_mode)},
      {"layout_size", {g.window_w, g.window_h}},
      {"presented", a.presented},
      // The widgets as they are now are laid out and shown: their rectangles are where they show.
      {"drawn", !g.ui_needs_redraw()},
      {"loop",
       {{"frames", a.frames}, {"wakeups", a.wakeups}, {"idle", !a.frame_asked && a.alarm == 0}}},
      {"first_frame_ms", a.first_frame_ms},
      {"head", head},
      {"direction", {r.direction.x, r.direction.y}},
      {"length", r.snake.size()},
      {"score", r.score},
      {"game_over", r.game_over},
      {"name_prompt", g.name_entry_panel_visible},
      {"game_over_panel", g.game_over_panel_visible},
      {"audio_unlocked", g.audio_unlocked},
      {"sound_output_running", a.platform.sound_output_running()},
      {"locale", g.i18n.locale},
      {"sound_device", a.sounds && a.sounds->has_device()},
      {"music",
       {{"menu", music_state(a, GameAudio::MENU)},
        {"game", music_state(a, GameAudio::GAME)},
        {"mouse", music_state(a, GameAudio::MOUSE)}}},
      {"scores", scores},
      {"tracks", tracks},
      {"entry", entry},
      {"saving", a.platform.saving()},
      {"fonts",
       {{"standard", a.canvas->text().font_file(FontFace::STANDARD)},
        {"japanese", a.canvas->text().font_file(FontFace::JAPANESE)}}},
  };
  a.reply = s.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return a.reply.c_str();
}

// A visible widget's rectangle, in layout pixels and in the canvas's CSS pixels, and its text;
// "{}" when no widget of that id is shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vc_widget_rect(const char* id) {
  if (!app || !app->game || !app->game->ui || !id) return "{}";
  WebApp& a = *app;
  const Widget* w = a.game->ui->find_shown(id);
  if (!w) return "{}";
  const double css = a.mapping.scale / a.mapping.window_to_output;
  const Rect& r = w->rect;
  nlohmann::json out = {{"layout", {r.x, r.y, r.w, r.h}},
                        {"css", {r.x * css, r.y * css, r.w * css, r.h * css}},
                        {"text", w->text_content()}};
  a.reply = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return a.reply.c_str();
}

// The characters of the current language's texts (and of its name on the language button) that
// the face it is drawn with lacks, as JSON: {"face file": ..., "checked": n, "missing": [code
// points]}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vc_test_missing_glyphs() {
  if (!app || !app->game || !app->canvas) return "{}";
  WebApp& a = *app;
  const Main& g = *a.game;
  const FontFace face = g.font_face();
  std::string shown = g.i18n.locale_display_name();
  if (const auto csv = read_whole_file(a.platform.asset_path("locale/i18n.csv"))) {
    const auto records = read_csv(*csv);
    std::size_t col = 0;
    for (std::size_t c = 1; !records.empty() && c < records[0].size(); ++c) {
      if (records[0][c] == g.i18n.locale) col = c;
    }
    for (std::size_t r = 1; col > 0 && r < records.size(); ++r) {
      if (col < records[r].size()) shown += records[r][col];
    }
  }
  nlohmann::json missing = nlohmann::json::array();
  long checked = 0;
  for (std::size_t i = 0; i < shown.size(); i += utf8_char_len(shown, i)) {
    const char32_t cp = utf8_decode(shown, i);
    if (cp < 0x20 || cp == 0x7F) continue;
    ++checked;
    if (!a.canvas->text().has_glyph(cp, face)) missing.push_back(static_cast<unsigned>(cp));
  }
  nlohmann::json out = {
      {"face_file", a.canvas->text().font_file(face)}, {"checked", checked}, {"missing", missing}};
  a.reply = out.dump();
  return a.reply.c_str();
}

// Puts the only fruit `cells` cells ahead of the snake's head; 0 when that cell is off the board.
extern "C" EMSCRIPTEN_KEEPALIVE int vc_test_place_fruit_ahead(int cells) {
  if (!app || !app->game || app->game->round().snake.empty()) return 0;
  Main& g = *app->game;
  Round& r = g.mutable_round();
  const Cell c{r.snake.front().x + r.direction.x * cells,
               r.snake.front().y + r.direction.y * cells};
  if (c.x < 0 || c.y < 0 || c.x >= GRID_W || c.y >= GRID_H) return 0;
  r.food_list.clear();
  r.food_list.push_back(FoodItem{c, g.platform.monotonic_seconds()});
  g._request_redraw();
  wake(*app);
  return 1;
}

// Wakes the loop for what happened outside it: a file arrived, the sound was let out.
extern "C" EMSCRIPTEN_KEEPALIVE void vc_web_wake() {
  if (app && app->game) wake(*app);
}

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "velvetcrawl: cannot draw in the page: %s\n", SDL_GetError());
    return 1;
  }
  // Gamepads are welcome but not needed: without the controller subsystem the keys still play.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  app = new WebApp();
  WebApp& a = *app;
  int w, h;
  canvas_css_size(w, h);
  a.window = SDL_CreateWindow("Velvet Crawl", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w,
                              h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (a.window) a.renderer = SDL_CreateRenderer(a.window, -1, SDL_RENDERER_ACCELERATED);
  if (a.window && !a.renderer) a.renderer = SDL_CreateRenderer(a.window, -1, SDL_RENDERER_SOFTWARE);
  if (!a.renderer) {
    std::fprintf(stderr, "velvetcrawl: cannot draw in the page: %s\n", SDL_GetError());
    return 1;
  }

  // No sound device is no reason not to play: without one the game runs silent. The device opens
  // after the first frame, and the sounds are decoded then, one per frame, as their files arrive
  // (see platform/web_audio.hpp).
  auto deferred = std::make_unique<DeferredAudio>(
      [&platform = a.platform]() -> std::unique_ptr<AudioBackend> {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
        return SdlAudio::open(platform);
      },
      a.platform);
  a.sounds = deferred.get();
  a.platform.sound = std::move(deferred);
  a.game = std::make_unique<Main>(a.platform);
  // The stored files are saved under the lock the tabs of the game share (web_platform.hpp): the
  // game saves each again from its state there.
  Main& game = *a.game;
  a.platform.save_later("highscores.json", [&game] { game.score_store._save_scores(); });
  a.platform.save_later("tracks.json", [&game] { game.track_library._save_tracks(); });
  a.platform.save_later("options.json", [&game] { game.options._save_options(); });
  a.mapping = window_mapping(a.window, a.renderer, LAYOUT_W, LAYOUT_H);
  a.game->window_w = a.mapping.layout_w;
  a.game->window_h = a.mapping.layout_h;
  a.game->start_up();
  a.canvas = std::make_unique<SdlCanvas>(a.renderer, a.mapping.scale, a.platform);
  a.view = std::make_unique<WindowView>(a.renderer, *a.canvas, a.mapping);
  // A font the page fetched before the start (the stored language's) is found by the first look.
  a.fonts_seen = a.platform.fonts_arrived();

  SDL_AddEventWatch(wake_on_event, nullptr);
  ask_frame(a);  // the first frame
  return 0;      // the page keeps running: the frames and the alarms call back in
}
