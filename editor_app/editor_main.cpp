// The track editor in a real SDL window: the game's platform, canvas, fonts and loop, with the
// editor's window (editor_app/editor_window.hpp) in place of the game.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "app/window_loop.hpp"
#include "editor_app/editor_window.hpp"
#include "platform/desktop_start.hpp"
#include "platform/sdl_canvas.hpp"
#include "platform/sdl_platform.hpp"
#include "ui/widgets/ui_root.hpp"

namespace {

// The window's starting size: the layout's base size shrunk to fit the display's usable area.
void initial_window_size(int& w, int& h) {
  w = static_cast<int>(EDITOR_LAYOUT_W);
  h = static_cast<int>(EDITOR_LAYOUT_H);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const double f = std::min({1.0, usable.w / EDITOR_LAYOUT_W, usable.h / EDITOR_LAYOUT_H});
    w = std::max(1, static_cast<int>(std::floor(EDITOR_LAYOUT_W * f)));
    h = std::max(1, static_cast<int>(std::floor(EDITOR_LAYOUT_H * f)));
  }
}

int fail(const std::string& what) {
  report_fatal(what);
  SDL_Quit();
  return 1;
}

// `vc-editor --layout`: where every shown widget with an id stands in a window of the base size,
// laid out with the window's own fonts, one JSON object a line ({"id", "type", "text", "rect"}),
// so that scripts can press the editor's controls without guessing.
int print_layout() {
  SdlPlatform platform;
  EditorWindow editor(platform);
  editor.start_up();
  SdlCanvas metrics(nullptr, 1.0, platform);
  const auto print = [&editor, &metrics](const char* screen) {
    editor.layout_ui(metrics);
    editor.ui().visit_visible([screen](Widget& w) {
      if (w.id.empty()) return;
      const nlohmann::json line = {{"id", w.id},
                                   {"screen", screen},
                                   {"type", w.type_name()},
                                   {"text", w.text_content()},
                                   {"rect", {w.rect.x, w.rect.y, w.rect.w, w.rect.h}}};
      std::printf("%s\n", line.dump().c_str());
    });
  };
  print("editing");
  // The test play's controls, shown over the board in place of the editing ones.
  Widget* layer = &editor.ui().layer();
  find_widget(layer, "editor_panel")->set_visible(false);
  find_widget(layer, "editor_play_panel")->set_visible(true);
  print("test_play");
  return 0;
}

}  // namespace

// As in the game: the system's display libraries keep memory to the end of the process.
extern "C" const char* __lsan_default_options() {
  return "detect_leaks=0";
}

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--layout") return print_layout();
  if (const std::string why = display_problem(nullptr); !why.empty()) {
    report_fatal("no display to open a window on (" + why + ")");
    return 1;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    return fail(std::string("cannot open a window: ") + SDL_GetError());
  }
  SdlPlatform platform;
  EditorWindow editor(platform);
  editor.options._load_options();  // the window's title in the player's language
  int win_w, win_h;
  initial_window_size(win_w, win_h);
  SDL_Window* window = SDL_CreateWindow(editor.t("editor_window_title").c_str(),
                                        SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, win_w,
                                        win_h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    SDL_DestroyWindow(window);
    return fail(std::string("cannot draw in the window: ") + SDL_GetError());
  }
  if (SDL_Surface* icon = IMG_Load(platform.asset_path("assets/icons/icon_snake.png").c_str())) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // gamepads move the focus as in the game

  const WindowMapping mapping = window_mapping(window, renderer, EDITOR_LAYOUT_W, EDITOR_LAYOUT_H);
  editor.window_w = mapping.layout_w;
  editor.window_h = mapping.layout_h;
  editor.start_up();
  editor._on_window_resized(mapping.layout_w, mapping.layout_h);

  WindowLoopOptions loop;
  loop.base_w = EDITOR_LAYOUT_W;
  loop.base_h = EDITOR_LAYOUT_H;
  const SDL_Point largest{8192, 8192};
  run_window_loop(window, renderer, largest, platform, editor, mapping, loop);

  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
