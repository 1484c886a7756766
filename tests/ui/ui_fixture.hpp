// A headless game for widget-tree tests: a temporary data folder, a platform with a fixed seed,
// a Main started up in a window of the given size, font-free text metrics, and clicks on widgets
// found by id, sent through Main::handle_input exactly as the window would send them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/main.hpp"
#include "i18n/i18n.hpp"
#include "platform/headless_metrics.hpp"
#include "platform/headless_platform.hpp"
#include "tests/game/game_fixture.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/image.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/scroll_area.hpp"
#include "ui/widgets/ui_root.hpp"

namespace vc_ui_test {

inline InputEvent pointer_event(InputType type, double x, double y) {
  InputEvent ev;
  ev.type = type;
  ev.x = x;
  ev.y = y;
  return ev;
}

inline std::string table_path() {
  return std::string(VC_SOURCE_DIR) + "/locale/i18n.csv";
}

// The string table as the game loads it, for reading the expected texts of any language.
inline const I18n& reference_table() {
  static const I18n table(table_path());
  return table;
}

// The text of `key` in `locale`, straight from the string table.
inline std::string text_in(const std::string& locale, const std::string& key) {
  I18n table = reference_table();
  table.set_locale(locale);
  return table.t(key);
}

struct UiGame {
  // `editor_page`: a web build whose site has the track editor's page beside the game's.
  explicit UiGame(double w = 720, double h = 1280, const std::string& assets_dir = VC_SOURCE_DIR,
                  bool editor_page = false)
      : platform(dir.path(), assets_dir, vc_test::DEFAULT_SEED, vc_test::UNIX_TIME_AT_ZERO),
        main(platform),
        metrics(platform) {
    platform.editor_page = editor_page;
    main.window_w = w;
    main.window_h = h;
    main.start_up();
    layout();
  }

  void layout() { main.layout_ui(metrics); }

  void resize(double w, double h) {
    main._on_window_resized(w, h);
    layout();
  }

  // The text of `key` in the language in force.
  std::string text(const std::string& key) const { return main.t(key); }

  // The widget with this id that is on screen, or null.
  Widget* shown(const std::string& id) {
    layout();
    return main.ui ? main.ui->find_shown(id) : nullptr;
  }

  template <class W>
  W* shown_as(const std::string& id) {
    return dynamic_cast<W*>(shown(id));
  }

  // A press and a release at one point, as a mouse click.
  void click_at(double x, double y, InputType press = InputType::MOUSE_PRESS) {
    const InputType release =
        press == InputType::TOUCH_PRESS ? InputType::TOUCH_RELEASE : InputType::MOUSE_RELEASE;
    main.handle_input(pointer_event(press, x, y));
    main.handle_input(pointer_event(release, x, y));
    layout();
  }

  // Clicks the centre of the visible, enabled widget with this id.
  ::testing::AssertionResult press(const std::string& id) {
    Widget* w = shown(id);
    if (!w) return ::testing::AssertionFailure() << "no visible widget \"" << id << "\"";
    if (!w->enabled) return ::testing::AssertionFailure() << "\"" << id << "\" is disabled";
    click_at(w->rect.x + w->rect.w / 2.0, w->rect.y + w->rect.h / 2.0);
    return ::testing::AssertionSuccess();
  }

  // A classic game that has just ended against the wall, its game-over panel showing.
  void die_in_game() {
    main._on_start_game_pressed();
    main._end_game("wall");
    layout();
  }

  vc_test::TempDir dir;
  HeadlessPlatform platform;
  Main main;
  HeadlessMetrics metrics;
};

class UiTest : public ::testing::Test {
 protected:
  UiGame g;
  Main& m = g.main;
};

}  // namespace vc_ui_test
