// A headless game for the options and developer screens: started up on a data folder that the
// test owns (so that a second game can start on the same files), its widgets laid out with
// font-free metrics, and clicks sent through Main::handle_input at the centre of a widget.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/headless_runner.hpp"
#include "app/main.hpp"
#include "platform/headless_metrics.hpp"
#include "tests/game/game_fixture.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/ui_root.hpp"

namespace vc_settings_test {

constexpr const char* OPTIONS_FILE = "options.json";

struct SettingsGame {
  // Starts a game on `data_dir`, after writing `options_file` there when one is given.
  explicit SettingsGame(const std::string& data_dir,
                        const std::optional<std::string>& options_file = std::nullopt,
                        double w = 720, double h = 1280)
      : platform(data_dir, VC_SOURCE_DIR, vc_test::DEFAULT_SEED, vc_test::UNIX_TIME_AT_ZERO),
        main(platform),
        metrics(platform),
        runner(main, platform) {
    if (options_file) platform.write_data_file(OPTIONS_FILE, *options_file);
    main.window_w = w;
    main.window_h = h;
    main.start_up();
    layout();
  }

  void layout() { main.layout_ui(metrics); }

  // The widget with this id that is on screen, or null.
  Widget* shown(const std::string& id) {
    layout();
    return main.ui ? main.ui->find_shown(id) : nullptr;
  }

  // The text of the widget on screen with this id; a marker when there is none.
  std::string text(const std::string& id) {
    Widget* w = shown(id);
    return w ? w->text_content() : "<\"" + id + "\" not shown>";
  }

  // The icon of the button on screen with this id ("" when it has none or is not shown).
  std::string icon(const std::string& id) {
    auto* b = dynamic_cast<Button*>(shown(id));
    return b ? b->icon() : std::string();
  }

  // A mouse click at the centre of the visible, enabled widget with this id.
  ::testing::AssertionResult press(const std::string& id, int times = 1) {
    for (int i = 0; i < times; ++i) {
      Widget* w = shown(id);
      if (!w) return ::testing::AssertionFailure() << "no visible widget \"" << id << "\"";
      if (!w->enabled) return ::testing::AssertionFailure() << "\"" << id << "\" is disabled";
      const double x = w->rect.x + w->rect.w / 2.0, y = w->rect.y + w->rect.h / 2.0;
      main.handle_input(vc_test::pointer(InputType::MOUSE_PRESS, x, y));
      main.handle_input(vc_test::pointer(InputType::MOUSE_RELEASE, x, y));
    }
    layout();
    return ::testing::AssertionSuccess();
  }

  // Runs virtual time forward, timers and frames included.
  void advance(double seconds) {
    runner.advance(seconds);
    layout();
  }

  // The options file as stored now; null when it is absent or not JSON.
  nlohmann::json stored() {
    const auto content = platform.read_data_file(OPTIONS_FILE);
    return content ? nlohmann::json::parse(*content, nullptr, false) : nlohmann::json();
  }

  // The developer screen, reached as a player does: menu, options, three taps on the title.
  ::testing::AssertionResult open_debug() {
    if (auto r = press("menu_options"); !r) return r;
    return press("options_title", 3);
  }

  HeadlessPlatform platform;
  Main main;
  HeadlessMetrics metrics;
  HeadlessRunner runner;
};

// A test with its own data folder and one game `g` started on it without an options file.
class SettingsTest : public ::testing::Test {
 protected:
  vc_test::TempDir dir;
  SettingsGame g{dir.path()};
  Main& m = g.main;
};

}  // namespace vc_settings_test
