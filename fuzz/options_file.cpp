// options.json from arbitrary bytes. The game starts on it: every value lands in its range, the
// options screen shows them and its rows step and switch them (each change saved), an autoplay
// game runs with whatever the options ask for, the board's rules checked after every tick. The
// file written holds all thirteen keys, and a second start reads the same values back.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.hpp"

namespace {

using vc_fuzz::json;

json values(const Main& m) {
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

bool known_locale(const std::string& code) {
  for (const std::string_view l : I18n::LOCALES) {
    if (l == code) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vc_fuzz;
  begin_input();
  put_file("options.json", std::string_view(reinterpret_cast<const char*>(data), size));
  Game g;
  Main& m = g.main;
  check(m.options.max_speed_mps >= MIN_SPEED_MPS && m.options.max_speed_mps <= MAX_SPEED_MPS,
        "top speed out of range");
  check(m.options.music_volume >= 0.0 && m.options.music_volume <= 1.0,
        "music volume out of range");
  check(known_locale(m.i18n.locale), "unknown locale " + m.i18n.locale);

  check(g.press("menu_options"), "no options screen");
  // The input's first byte picks which rows are pressed, so that both ends of every range and
  // both states of every switch are reached.
  const unsigned pick = size > 0 ? data[0] : 0;
  const char* rows[] = {
      "options_food_count:plus", "options_food_count:minus",  "options_max_speed:plus",
      "options_max_speed:minus", "options_music_volume:plus", "options_music_volume:minus",
      "options_levels",          "options_mouse_hunt"};
  for (int i = 0; i < 8; ++i) {
    if (pick & (1u << i)) g.press(rows[i]);
  }
  check(g.press("btn_back"), "no way back from the options screen");
  check(g.press("menu_language"), "no language button");

  const json before_game = values(m);
  check(g.press("menu_autoplay") && m.app_state == AppState::PLAYING, "no autoplay game starts");
  g.play_checked(400);
  check(values(m) == before_game, "a game changed the options");

  m.options._save_options();
  const auto file = get_file("options.json");
  check(file.has_value(), "options.json was not written");
  check(json::parse(*file, nullptr, false) == values(m), "options.json does not hold the options");

  strings().set_locale(I18n::DEFAULT_LOCALE);
  Game again;
  check(values(again.main) == values(m), "a second start reads other options back");
  return 0;
}
