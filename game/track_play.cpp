// Track phases in play: the first phase's start, each phase's obstacles, fixed fruit, door and
// target score, and the move to the next phase (looping, or completing the track).
#include <algorithm>

#include "game/round.hpp"

const TrackPhase* Round::_current_phase() const {
  if (!active_track) return nullptr;
  const std::vector<TrackPhase>& phases = active_track->phases;
  if (phases.empty()) return nullptr;
  const auto last = static_cast<int>(phases.size()) - 1;
  return &phases[static_cast<std::size_t>(std::clamp(active_track_phase_index, 0, last))];
}

int Round::_phase_target_score(const TrackPhase& phase) const {
  const int step = phase.target_score.value_or(options.debug_test_mode ? DEBUG_LEVEL_UP_SCORE_STEP
                                                                       : LEVEL_UP_SCORE_STEP);
  // Scores stay far below the limits of int, but a stored step may not: keep the sum in range.
  const long long sum = static_cast<long long>(score) + step;
  return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}

void Round::_place_track_snake() {
  const TrackPhase* first =
      active_track && !active_track->phases.empty() ? &active_track->phases[0] : nullptr;
  if (!first || !first->snake_start) {  // a stored track that lost its start: the classic start
    _place_classic_snake();
    return;
  }
  const Cell cell = *first->snake_start;
  direction = first->snake_start_dir;
  snake = {cell, cell - direction, cell - direction - direction};
}

void Round::_spawn_track_phase_obstacles() {
  if (const TrackPhase* phase = _current_phase()) {
    obstacles.insert(obstacles.end(), phase->obstacles.begin(), phase->obstacles.end());
  }
}

void Round::_lay_track_fixed_fruit() {
  const TrackPhase* phase = _current_phase();
  if (!phase) return;
  BoardMask& covered = scratch_mask_;
  _fill_snake_occupied_mask(covered);
  for (const Cell c : phase->food_points) {
    if (covered.test(c) || _is_obstacle(c)) continue;
    if (std::any_of(food_list.begin(), food_list.end(),
                    [&](const FoodItem& f) { return f.pos == c; }))
      continue;
    food_list.push_back({c, now()});
  }
}

void Round::_open_track_door() {
  const TrackPhase* phase = _current_phase();
  if (phase && phase->door_enabled) {
    _activate_door(phase->door_side, phase->door_row);
    return;
  }
  const auto [dir, row] = _random_door_dir_and_row();
  _activate_door(dir, row);
}

void Round::_advance_track_phase() {
  if (!active_track) return;
  const std::vector<TrackPhase>& phases = active_track->phases;
  const int count = static_cast<int>(phases.size());
  if (active_track_phase_index < count - 1) {
    ++active_track_phase_index;
    next_phase_score =
        _phase_target_score(phases[static_cast<std::size_t>(active_track_phase_index)]);
    emit(RoundEventKind::PHASE_ADVANCED);
  } else if (active_track->loop_enabled) {
    active_track_phase_index = 0;
    if (count > 0) next_phase_score = _phase_target_score(phases[0]);
    emit(RoundEventKind::PHASE_ADVANCED);
  } else {
    active_track_completed = true;
    emit(RoundEventKind::TRACK_COMPLETED);
  }
}
