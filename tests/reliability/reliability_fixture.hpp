// Headless games for the reliability tests: started on a data folder the test chooses (which may
// be missing, read-only or not a folder at all), files put there beforehand and read back
// afterwards with plain file calls, and the game's stored state in the form its files hold it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "app/headless_runner.hpp"
#include "app/main.hpp"
#include "platform/headless_metrics.hpp"
#include "tests/game/game_fixture.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/ui_root.hpp"
#include "ui/widgets/widget.hpp"

namespace vc_reliability_test {

using json = nlohmann::json;

// 2024-03-10 12:00:00 UTC.
constexpr std::int64_t NOON = 1'710'072'000;

// The names in a folder (none when it is not one): a save leaves nothing there but the files it
// replaced.
inline std::set<std::string> names_in(const std::string& dir) {
  std::set<std::string> names;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return names;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    names.insert(e.path().filename().string());
  }
  return names;
}

inline std::optional<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline bool write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out);
}

// The file parsed; a discarded value when it is missing or not JSON.
inline json parsed_file(const std::string& path) {
  const auto text = read_file(path);
  return text ? json::parse(*text, nullptr, false) : json(json::value_t::discarded);
}

// The thirteen values of options.json as the game holds them.
inline json options_of(const Main& m) {
  return {{"food_count", m.options.food_count},
          {"max_speed_mps", m.options.max_speed_mps},
          {"assisted_gameplay_enabled", m.options.assisted_gameplay_enabled},
          {"power_fruits_enabled", m.options.power_fruits_enabled},
          {"wide_fruit_enabled", m.options.wide_fruit_enabled},
          {"rotten_fruits_enabled", m.options.rotten_fruits_enabled},
          {"mouse_hunt_enabled", m.options.mouse_hunt_enabled},
          {"levels_enabled", m.options.levels_enabled},
          {"autoplay_auto_restart_enabled", m.options.autoplay_auto_restart_enabled},
          {"last_player_name", m.options.last_player_name},
          {"sound_enabled", m.options.sound_enabled},
          {"music_volume", m.options.music_volume},
          {"locale", m.i18n.locale}};
}

// highscores.json as the game would write it now.
inline json scores_of(const Main& m) {
  return {{"entries", m.score_store.all_scores},
          {"best_autoplay_score", m.score_store.best_autoplay_score},
          {"level_scores", m.score_store.level_scores}};
}

// tracks.json as the game would write it now.
inline json library_of(const Main& m) {
  json list = json::array();
  for (const auto& t : m.track_library.imported_tracks) {
    if (t) list.push_back(t->to_json());
  }
  return {{"tracks", list}};
}

struct Game {
  explicit Game(const std::string& data_dir, std::int64_t unix_now = NOON)
      : platform(data_dir, VC_SOURCE_DIR, vc_test::DEFAULT_SEED, unix_now),
        main(platform),
        metrics(platform),
        runner(main, platform) {
    main.start_up();
    layout();
  }

  void layout() { main.layout_ui(metrics); }

  // A click at the centre of the visible, enabled widget with this id.
  ::testing::AssertionResult press(const std::string& id) {
    layout();
    Widget* w = main.ui ? main.ui->find_shown(id) : nullptr;
    if (!w) return ::testing::AssertionFailure() << id << " not shown";
    if (!w->enabled) return ::testing::AssertionFailure() << id << " disabled";
    const double x = w->rect.x + w->rect.w / 2.0, y = w->rect.y + w->rect.h / 2.0;
    main.handle_input(vc_test::pointer(InputType::MOUSE_PRESS, x, y));
    main.handle_input(vc_test::pointer(InputType::MOUSE_RELEASE, x, y));
    main.after_event();
    layout();
    return ::testing::AssertionSuccess();
  }

  // A classic game from the menu ended with `score`; at the record prompt `name` is typed into
  // the emptied name field and saved. Fails when the game does not ask for a name.
  ::testing::AssertionResult record(int score, const std::string& name) {
    if (auto r = press("menu_play"); !r) return r;
    main.mutable_round().score = score;
    main._end_game("wall");
    layout();
    if (!main.name_entry_panel_visible) return ::testing::AssertionFailure() << "no record prompt";
    main.name_field->set_text("");
    main.ui->focus(main.name_field);
    InputEvent typed;
    typed.type = InputType::TEXT_INPUT;
    typed.text = name;
    main.handle_input(typed);
    if (auto r = press("btn_save"); !r) return r;
    return press("gameover_menu");
  }

  std::string file(const std::string& name) const { return join(platform.data_dir(), name); }
  static std::string join(const std::string& dir, const std::string& name) {
    return dir + "/" + name;
  }

  HeadlessPlatform platform;
  Main main;
  HeadlessMetrics metrics;
  HeadlessRunner runner;
};

}  // namespace vc_reliability_test
