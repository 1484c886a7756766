// The options file: thirteen keys, loaded once at start-up and written whole after every change.
#include "settings/options_store.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "core/json_values.hpp"

namespace {
constexpr const char* OPTIONS_FILE = "options.json";

std::optional<std::string> json_text(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return std::string(v.get<bool>() ? "true" : "false");
  if (v.is_number()) return v.dump();
  return std::nullopt;  // null, lists and objects say nothing about a name
}

// A number field also takes a boolean, as 1 or 0, the way a boolean field takes a number.
std::optional<double> number_value(const nlohmann::json& v) {
  if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
  return json_number(v);
}

// options.json as the game reads it: a JSON object (nothing for anything else).
std::optional<nlohmann::json> read_options_file(const std::string& content) {
  nlohmann::json doc = nlohmann::json::parse(content, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  return doc;
}

std::optional<int> whole_value(const nlohmann::json& v) {
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  return json_int(v);
}
}  // namespace

void OptionsStore::_load_options() {
  const std::optional<std::string> content = platform_.read_data_file(OPTIONS_FILE);
  if (!content) return;
  const std::optional<nlohmann::json> file = read_options_file(*content);
  if (!file) return;
  const nlohmann::json& doc = *file;
  auto get = [&](const char* key) -> const nlohmann::json* {
    auto it = doc.find(key);
    return it == doc.end() ? nullptr : &*it;
  };
  if (auto* v = get("food_count")) {
    if (auto n = whole_value(*v)) food_count = *n;
  }
  if (auto* v = get("max_speed_mps")) {
    if (auto d = number_value(*v)) max_speed_mps = std::clamp(*d, MIN_SPEED_MPS, MAX_SPEED_MPS);
  }
  const std::pair<const char*, bool*> switches[] = {
      {"assisted_gameplay_enabled", &assisted_gameplay_enabled},
      {"power_fruits_enabled", &power_fruits_enabled},
      {"wide_fruit_enabled", &wide_fruit_enabled},
      {"rotten_fruits_enabled", &rotten_fruits_enabled},
      {"mouse_hunt_enabled", &mouse_hunt_enabled},
      {"levels_enabled", &levels_enabled},
      {"autoplay_auto_restart_enabled", &autoplay_auto_restart_enabled},
  };
  for (const auto& [key, field] : switches) {
    if (auto* v = get(key)) {
      if (auto b = json_bool(*v)) *field = *b;
    }
  }
  if (auto* v = get("last_player_name")) {
    if (auto text = json_text(*v)) last_player_name = *text;
  }
  if (auto* v = get("sound_enabled")) {
    if (auto b = json_bool(*v)) sound_enabled = *b;
  }
  if (auto* v = get("music_volume")) {
    if (auto d = number_value(*v)) music_volume = std::clamp(*d, 0.0, 1.0);
  }
  if (auto* v = get("locale")) {
    if (v->is_string()) i18n_.set_locale(v->get<std::string>());
  }
}

void OptionsStore::_save_options() {
  const nlohmann::json doc = {
      {"food_count", food_count},
      {"max_speed_mps", max_speed_mps},
      {"assisted_gameplay_enabled", assisted_gameplay_enabled},
      {"power_fruits_enabled", power_fruits_enabled},
      {"wide_fruit_enabled", wide_fruit_enabled},
      {"rotten_fruits_enabled", rotten_fruits_enabled},
      {"mouse_hunt_enabled", mouse_hunt_enabled},
      {"levels_enabled", levels_enabled},
      {"autoplay_auto_restart_enabled", autoplay_auto_restart_enabled},
      {"last_player_name", last_player_name},
      {"sound_enabled", sound_enabled},
      {"music_volume", music_volume},
      {"locale", i18n_.locale},
  };
  // A name that is not valid UTF-8 must not make the writer fail: replace what cannot be written.
  const std::string content = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // The last save wins; a file that could not be read is kept aside first.
  platform_.update_data_file(OPTIONS_FILE, [&](const std::optional<std::string>& disk) {
    return std::optional<DataFileWrite>(
        DataFileWrite{content, disk && !read_options_file(*disk).has_value()});
  });
}

void OptionsStore::copy_into(RoundOptions& o) const {
  o.food_count = food_count;
  o.max_speed_mps = max_speed_mps;
  o.assisted_gameplay_enabled = assisted_gameplay_enabled;
  o.power_fruits_enabled = power_fruits_enabled;
  o.wide_fruit_enabled = wide_fruit_enabled;
  o.rotten_fruits_enabled = rotten_fruits_enabled;
  o.mouse_hunt_enabled = mouse_hunt_enabled;
  o.levels_enabled = levels_enabled;
}
