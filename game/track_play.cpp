// Track phases in play: the first phase's start, each phase's obstacles, fixed fruit, door and
// target score, and the move to the next phase (looping, or completing the track).
#include <algorithm>

#include "game/main.hpp"
#include "settings/json_values.hpp"
#include "tracks/track_code.hpp"

namespace {
const nlohmann::json* member(const nlohmann::json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}
}  // namespace

const nlohmann::json* Main::_current_phase() const {
  if (!active_track) return nullptr;
  const nlohmann::json& phases = active_track->phases();
  if (phases.empty()) return nullptr;
  const auto last = static_cast<int>(phases.size()) - 1;
  return &phases[static_cast<std::size_t>(std::clamp(active_track_phase_index, 0, last))];
}

int Main::_phase_target_score(const nlohmann::json& phase) const {
  int step = debug_test_mode ? DEBUG_LEVEL_UP_SCORE_STEP : LEVEL_UP_SCORE_STEP;
  if (const nlohmann::json* t = member(phase, "target_score")) {
    if (auto n = json_int(*t)) step = *n;
  }
  // Scores stay far below the limits of int, but a stored step may not: keep the sum in range.
  const long long sum = static_cast<long long>(score) + step;
  return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

void Main::_place_track_snake() {
  if (!active_track) {
    _place_classic_snake();
    return;
  }
  const nlohmann::json& phases = active_track->phases();
  const nlohmann::json* start = phases.empty() ? nullptr : member(phases[0], "snake_start");
  const std::optional<Cell> cell = start ? parse_track_cell(*start) : std::nullopt;
  if (!cell) {  // a stored track that lost its start: play it from the classic start
    _place_classic_snake();
    return;
  }
  const nlohmann::json* dir_text = member(phases[0], "snake_start_dir");
  direction = dir_string_to_vector(dir_text && dir_text->is_string() ? dir_text->get<std::string>() : "");
  snake = {*cell, *cell - direction, *cell - direction - direction};
}

void Main::_spawn_track_phase_obstacles() {
  const nlohmann::json* phase = _current_phase();
  const nlohmann::json* list = phase ? member(*phase, "obstacles") : nullptr;
  if (!list || !list->is_array()) return;
  for (const nlohmann::json& entry : *list) {
    if (auto c = parse_track_cell(entry)) obstacles.push_back(*c);
  }
}

void Main::_lay_track_fixed_fruit() {
  const nlohmann::json* phase = _current_phase();
  const nlohmann::json* list = phase ? member(*phase, "food_points") : nullptr;
  if (!list || !list->is_array()) return;
  BoardMask& covered = scratch_mask_;
  _fill_snake_occupied_mask(covered);
  for (const nlohmann::json& entry : *list) {
    const std::optional<Cell> c = parse_track_cell(entry);
    if (!c || covered.test(*c) || _is_obstacle(*c)) continue;
    if (std::any_of(food_list.begin(), food_list.end(), [&](const FoodItem& f) { return f.pos == *c; })) continue;
    food_list.push_back({*c, now()});
  }
}

void Main::_open_track_door() {
  const nlohmann::json* phase = _current_phase();
  const nlohmann::json* enabled = phase ? member(*phase, "door_enabled") : nullptr;
  if (enabled && json_bool(*enabled).value_or(false)) {
    const nlohmann::json* side = member(*phase, "door_side");
    const bool left = side && side->is_string() && side->get<std::string>() == "left";
    const nlohmann::json* row = member(*phase, "door_row");
    const int r = std::clamp(row ? json_int(*row).value_or(GRID_H / 2) : GRID_H / 2, 2, GRID_H - 3);
    _activate_door(left ? DIR_LEFT : DIR_RIGHT, r);
    return;
  }
  const auto [dir, row] = _random_door_dir_and_row();
  _activate_door(dir, row);
}

void Main::_advance_track_phase() {
  if (!active_track) return;
  const nlohmann::json& phases = active_track->phases();
  const int count = static_cast<int>(phases.size());
  if (active_track_phase_index < count - 1) {
    ++active_track_phase_index;
    next_phase_score = _phase_target_score(phases[static_cast<std::size_t>(active_track_phase_index)]);
  } else if (active_track->loop_enabled()) {
    active_track_phase_index = 0;
    if (count > 0) next_phase_score = _phase_target_score(phases[0]);
  } else {
    active_track_completed = true;
  }
}
