// The game in a web browser: the same Main as in the desktop window, run by the browser's loop
// (app/web_loop.hpp) at the game's upright base size: a phone held upright shows the PORTRAIT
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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/main.hpp"
#include "app/main_audio.hpp"
#include "app/web_loop.hpp"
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

// Everything the page runs: the browser's loop and the game in it.
struct WebApp {
  WebLoop loop;
  std::unique_ptr<Main> game;
  DeferredAudio* sounds = nullptr;  // the sound device, while it has sounds left to decode
  std::string reply;                // the text the last exported call returned
  std::string locale;               // the game's language as the page was last told it
  int fonts_seen = 0;               // the fonts the text system has looked at
  bool rebuild_for_font = false;    // a font arrived; the widgets are built again on the menu
};

WebApp* app = nullptr;

// The page follows the game's language, and a face that arrives is taken into use.
void follow_language(WebApp& a) {
  Main& game = *a.game;
  if (game.i18n.locale != a.locale) {
    a.locale = game.i18n.locale;
    a.loop.platform.set_language(a.locale);
  }
  const int fonts = a.loop.platform.fonts_arrived();
  if (fonts != a.fonts_seen) {
    a.fonts_seen = fonts;
    a.loop.canvas->text().reload_fonts();
    a.rebuild_for_font = true;
    a.loop.invalidate();
  }
  // Every label keeps the lines it measured with the old face: the menu is built again, as the
  // language button does. Elsewhere the new face draws at once and the layout follows there.
  if (a.rebuild_for_font && game.app_state == AppState::MENU && !game.rebuild_pending) {
    a.rebuild_for_font = false;
    game._rebuild_ui_for_locale();
    game.after_event();
  }
}

nlohmann::json music_state(WebApp& a, int player) {
  const GameAudio* audio = a.game->audio.get();
  const bool has = audio && audio->music(player).has_track();
  const bool device = a.loop.platform.audio().playing(player);
  const bool waiting = a.sounds && a.sounds->waiting(player);
  return {{"track", has},
          {"player", audio && audio->music(player).playing},
          {"device", device},
          {"file_waiting", waiting},
          {"audible", device && !waiting && a.loop.platform.sound_output_running()}};
}

}  // namespace

// ---- Exported to the page (tests and tools) ---------------------------------------------------

// The game's state as JSON: screen, snake, score, panels, music, the stored records and tracks, the
// field that has the keyboard.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vc_state() {
  if (!app || !app->game || !app->loop.canvas) return "{}";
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
      {"presented", a.loop.presented},
      // The widgets as they are now are laid out and shown: their rectangles are where they show.
      {"drawn", !g.ui_needs_redraw()},
      {"loop",
       {{"frames", a.loop.frames},
        {"wakeups", a.loop.wakeups},
        {"idle", !a.loop.frame_asked() && !a.loop.alarm_set()}}},
      {"first_frame_ms", a.loop.first_frame_ms},
      {"head", head},
      {"direction", {r.direction.x, r.direction.y}},
      {"length", r.snake.size()},
      {"score", r.score},
      {"game_over", r.game_over},
      {"name_prompt", g.name_entry_panel_visible},
      {"game_over_panel", g.game_over_panel_visible},
      {"audio_unlocked", g.audio_unlocked},
      {"sound_output_running", a.loop.platform.sound_output_running()},
      {"locale", g.i18n.locale},
      {"sound_device", a.sounds && a.sounds->has_device()},
      {"music",
       {{"menu", music_state(a, GameAudio::MENU)},
        {"game", music_state(a, GameAudio::GAME)},
        {"mouse", music_state(a, GameAudio::MOUSE)}}},
      {"scores", scores},
      {"tracks", tracks},
      {"entry", entry},
      {"saving", a.loop.platform.saving()},
      {"fonts",
       {{"standard", a.loop.canvas->text().font_file(FontFace::STANDARD)},
        {"japanese", a.loop.canvas->text().font_file(FontFace::JAPANESE)}}},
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
  const double css = a.loop.mapping.scale / a.loop.mapping.window_to_output;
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
  if (!app || !app->game || !app->loop.canvas) return "{}";
  WebApp& a = *app;
  const Main& g = *a.game;
  const FontFace face = g.font_face();
  std::string shown = g.i18n.locale_display_name();
  if (const auto csv = read_whole_file(a.loop.platform.asset_path("locale/i18n.csv"))) {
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
    if (!a.loop.canvas->text().has_glyph(cp, face)) missing.push_back(static_cast<unsigned>(cp));
  }
  nlohmann::json out = {{"face_file", a.loop.canvas->text().font_file(face)},
                        {"checked", checked},
                        {"missing", missing}};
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
  app->loop.wake();
  return 1;
}

// Wakes the loop for what happened outside it: a file arrived, the sound was let out.
extern "C" EMSCRIPTEN_KEEPALIVE void vc_web_wake() {
  if (app && app->game) app->loop.wake();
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
  WebLoop& loop = a.loop;
  if (!loop.open_window("velvetcrawl", "Velvet Crawl", LAYOUT_W, LAYOUT_H)) return 1;

  // No sound device is no reason not to play: without one the game runs silent. The device opens
  // after the first frame, and the sounds are decoded then, one per frame, as their files arrive
  // (see platform/web_audio.hpp).
  auto deferred = std::make_unique<DeferredAudio>(
      [&platform = loop.platform]() -> std::unique_ptr<AudioBackend> {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
        return SdlAudio::open(platform);
      },
      loop.platform);
  a.sounds = deferred.get();
  loop.platform.sound = std::move(deferred);
  a.game = std::make_unique<Main>(loop.platform);
  // The stored files are saved under the lock the tabs of the game share (web_platform.hpp): the
  // game saves each again from its state there.
  Main& game = *a.game;
  loop.platform.save_later("highscores.json", [&game] { game.score_store._save_scores(); });
  loop.platform.save_later("tracks.json", [&game] { game.track_library._save_tracks(); });
  loop.platform.save_later("options.json", [&game] { game.options._save_options(); });
  game.window_w = loop.layout_w();
  game.window_h = loop.layout_h();
  game.start_up();

  loop.before_step = [&a, &game] {
    follow_language(a);
    lift_audio_hold_when_sound_runs(game);
    a.loop.platform.set_paste_wanted(game.app_state == AppState::TRACK_IMPORT);
  };
  loop.idle_work = [&a] { return a.sounds->decode_next(); };
  loop.start(game);
  // A font the page fetched before the start (the stored language's) is found by the first look.
  a.fonts_seen = loop.platform.fonts_arrived();
  return 0;  // the page keeps running: the frames and the alarms call back in
}
