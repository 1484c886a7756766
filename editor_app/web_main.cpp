// The track editor in a web browser (editor.html beside the game's page): the same EditorWindow as
// vc-editor's desktop window, run by the browser's loop (app/web_loop.hpp) at the editor's base
// size. A tap or a drag on the board paints as the mouse does (SDL gives fingers as touches, and
// the board takes both); the page reads the clipboard on presses, so that the paste button opens
// the code just copied, and a copy reaches the browser's clipboard within the press asking for it.
// The page's language follows the editor's, and a face that arrives is taken into use.
//
// A few functions are exported to the page's JavaScript for the browser test (tests/web/): the
// editor's state as JSON, a widget's rectangle and the point of a board cell in CSS pixels.
#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/web_loop.hpp"
#include "editor/draft_check.hpp"
#include "editor/track_draft.hpp"
#include "editor_app/editor_window.hpp"
#include "game/constants.hpp"
#include "ui/widgets/ui_root.hpp"

namespace {

struct WebEditor {
  WebLoop loop;
  std::unique_ptr<EditorWindow> editor;
  std::string reply;   // the text the last exported call returned
  std::string locale;  // the editor's language as the page was last told it
  int fonts_seen = 0;  // the fonts the text system has looked at
};

WebEditor* app = nullptr;

void follow_language(WebEditor& a) {
  if (a.editor->i18n.locale != a.locale) {
    a.locale = a.editor->i18n.locale;
    a.loop.platform.set_language(a.locale);
  }
  const int fonts = a.loop.platform.fonts_arrived();
  if (fonts != a.fonts_seen) {
    a.fonts_seen = fonts;
    a.loop.canvas->text().reload_fonts();
    a.loop.invalidate();
  }
}

nlohmann::json cells(const std::vector<Cell>& list) {
  nlohmann::json out = nlohmann::json::array();
  for (const Cell& c : list) out.push_back({c.x, c.y});
  return out;
}

}  // namespace

// The editor's state as JSON: what the loop presented, the draft's phases with their obstacles
// and fruit, the selected phase, undo and redo, whether the track exports and its code, the
// clipboard as the page holds it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vc_editor_state() {
  if (!app || !app->editor) return "{}";
  WebEditor& a = *app;
  const EditorWindow& e = *a.editor;
  const TrackDraft& draft = e.editor().draft();
  nlohmann::json phases = nlohmann::json::array();
  for (const DraftPhase& p : draft.phases) {
    phases.push_back({{"name", p.name},
                      {"obstacles", cells(p.obstacles)},
                      {"food_points", cells(p.food_points)}});
  }
  nlohmann::json s = {
      {"presented", a.loop.presented},
      {"drawn", !e.ui_needs_redraw()},
      {"loop", {{"idle", !a.loop.frame_asked() && !a.loop.alarm_set()}}},
      {"name", draft.name},
      {"phases", phases},
      {"selected", e.selected_phase()},
      {"revision", e.editor().revision()},
      {"can_undo", e.editor().can_undo()},
      {"can_redo", e.editor().can_redo()},
      {"exportable", e.check().exportable},
      {"code", draft_to_code(draft)},
      {"clipboard", a.loop.platform.clipboard_text()},
      {"status", e.status()},
      {"locale", e.i18n.locale},
  };
  a.reply = s.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return a.reply.c_str();
}

// A visible widget's rectangle in the canvas's CSS pixels, and its text; "{}" when no widget of
// that id is shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vc_editor_widget_rect(const char* id) {
  if (!app || !app->editor || !id) return "{}";
  WebEditor& a = *app;
  const Widget* w = a.editor->ui().find_shown(id);
  if (!w) return "{}";
  const double css = a.loop.mapping.scale / a.loop.mapping.window_to_output;
  const Rect& r = w->rect;
  a.reply = nlohmann::json{{"css", {r.x * css, r.y * css, r.w * css, r.h * css}},
                           {"text", w->text_content()}}
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return a.reply.c_str();
}

// The middle of the board's cell (x, y) in the canvas's CSS pixels, as [x, y]; "null" when the
// board is not shown.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vc_editor_cell_point(int x, int y) {
  if (!app || !app->editor) return "null";
  WebEditor& a = *app;
  const Widget* board = a.editor->ui().find_shown("editor_board");
  if (!board) return "null";
  const double css = a.loop.mapping.scale / a.loop.mapping.window_to_output;
  a.reply = nlohmann::json{(board->rect.x + (x + 0.5) * CELL_SIZE) * css,
                           (board->rect.y + (y + 0.5) * CELL_SIZE) * css}
                .dump();
  return a.reply.c_str();
}

// Wakes the loop for what happened outside it: a file arrived, the sound let out.
extern "C" EMSCRIPTEN_KEEPALIVE void vc_web_wake() {
  if (app && app->editor) app->loop.wake();
}

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "vc-editor: cannot draw in the page: %s\n", SDL_GetError());
    return 1;
  }
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // gamepads move the focus as in the game
  app = new WebEditor();
  WebEditor& a = *app;
  WebLoop& loop = a.loop;
  if (!loop.open_window("vc-editor", "Velvet Crawl Track Editor", EDITOR_LAYOUT_W,
                        EDITOR_LAYOUT_H)) {
    return 1;
  }
  a.editor = std::make_unique<EditorWindow>(loop.platform);
  EditorWindow& editor = *a.editor;
  editor.window_w = loop.layout_w();
  editor.window_h = loop.layout_h();
  editor.start_up();
  editor._on_window_resized(loop.layout_w(), loop.layout_h());
  // The paste button opens what the clipboard holds: the page reads it on every press.
  loop.platform.set_paste_wanted(true);
  loop.before_step = [&a] { follow_language(a); };
  loop.start(editor);
  a.fonts_seen = loop.platform.fonts_arrived();
  return 0;  // the page keeps running: the frames and the alarms call back in
}
