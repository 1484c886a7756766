/*
 * Builds a table from operation names to callable overloads and runs one of them on JSON
 * arguments. The constructor fills the table; `call` looks up the name, picks an overload by
 * argument count and hands over to its stored adapter, which converts the arguments, runs the
 * operation and writes the result. Members of Round go through `run_rule`, while those of Main and
 * its stores are called directly. The free functions ahead of the constructor cover what a bare
 * member pointer cannot: omitted defaults, checks on arguments or state, and results that need
 * another shape.
 */
#include "tools/vc_driver/call_registry.hpp"

#include <memory>

namespace {

// The segment operations index into the list they are given; an index outside it is refused.
constexpr const char* BAD_INDEX = "argument 2: expected an index into the list of argument 1";

// Both ends are checked, so a list of three cells accepts 0, 1 and 2, and an empty list accepts no
// index at all.
bool in_list(const std::vector<Cell>& arr, int i) {
  return i >= 0 && i < static_cast<int>(arr.size());
}

// Takes the list by value, as it is built from the JSON arguments and need not be the snake now on
// the board.
Refusable<Cell> segment_dir(Main& m, std::vector<Cell> arr, int i) {
  // An empty value makes `call` return false with this text. "Argument 2" counts as the JSON list
  // does, from 1 and without the Main parameter.
  if (!in_list(arr, i)) return {std::nullopt, BAD_INDEX};
  return {m.run_rule(&Round::_segment_dir, arr, i), {}};
}

// Same index check as `segment_dir`, done before `run_rule` so that a refused call leaves the game
// untouched.
Refusable<std::vector<Cell>> occupied_cells_for(Main& m, std::vector<Cell> arr, int i) {
  if (!in_list(arr, i)) return {std::nullopt, BAD_INDEX};
  return {m.run_rule(&Round::_occupied_cells_for, arr, i), {}};
}

// `keep_snake` may be left out, as in the game.
void reset_round_state(Main& m) {
  // Default arguments are not part of a member pointer's type, so the registered member demands
  // its full argument list. This direct call lets the compiler fill in the default, and both forms
  // are registered under one name.
  m._reset_round_state();
}

// The colour rules are static members of the controller.
// A name that is no power fruit's takes the colours of the blinking one, as the drawing does.
Color power_fruit_color(Main&, std::string type, std::int64_t now_ms) {
  // The name is parsed here, so an unknown one is no error: it falls back to BLINK and the call
  // succeeds.
  return Main::_power_fruit_color(parse_power_fruit_kind(type).value_or(PowerFruitKind::BLINK),
                                  now_ms);
}
// The unused Main parameter gives this the shape that the adapter form of `add` accepts; a pointer
// to a static member has no Main in its signature and would not match.
Color blink_palette_color(Main&, int offset, std::int64_t now_ms) {
  return Main::_blink_palette_color(offset, now_ms);
}

// An effect is named by its asset path, as the game's constants name it.
void play_sfx(Main& m, std::string asset) {
  // `asset` owns the characters for the length of the call, so the pointer passed on is valid
  // throughout it.
  m._play_sfx(asset.c_str());
}

// The defaults of the game's arguments may be left out.
PowerFruitKind pick_power_fruit_type(Main& m) {
  // `run_rule` gets a member pointer, which carries no defaults, so the omitted argument has to be
  // written out as true. If the member's own default changes, this value must be changed with it.
  return m.run_rule(&Round::_pick_power_fruit_type, true);
}
// The two-argument form; the omitted third list is passed as an empty one, again because the
// member pointer cannot supply it.
Cell fallback_safe_direction(Main& m, std::vector<Cell> blocked, Cell head) {
  return m.run_rule(&Round::_fallback_safe_direction, blocked, head, std::vector<Cell>{});
}
// Takes the four leading arguments and leaves the rest to the member's own defaults, which apply
// because the member is called by name.
void prompt_new_record(Main& m, int score, int level, bool qualifies_score, bool qualifies_level) {
  m._prompt_new_record(score, level, qualifies_score, qualifies_level);
}

// The pilot and the door crossing move from the head, and track play reads the active track: the
// game calls them only where these exist.
constexpr const char* NO_SNAKE = "the snake is not on the board";
constexpr const char* NO_TRACK = "no track is being played";

// Returns Refusable because there is a cell to give back on success. The snake is tested before
// `run_rule`, so a refusal neither brings the clock up to date nor drains events.
Refusable<Cell> compute_auto_direction(Main& m) {
  if (m.round().snake.empty()) return {std::nullopt, NO_SNAKE};
  return {m.run_rule(&Round::_compute_auto_direction), {}};
}
// The rule has no result to return, so Refusal carries only the error: an empty one means the rule
// ran, and `call` then succeeds with `result` left unset.
Refusal tick_door_crossing(Main& m) {
  if (m.round().snake.empty()) return {NO_SNAKE};
  m.run_rule(&Round::_tick_door_crossing);
  return {};
}
// The active track belongs to Main, not to the round, so the test has to be made at this level,
// before the rule is entered.
Refusal place_track_snake(Main& m) {
  if (!m.active_track) return {NO_TRACK};
  m.run_rule(&Round::_place_track_snake);
  return {};
}
// Follows the pattern of `place_track_snake`: no track means an error text and no change of phase.
Refusal advance_track_phase(Main& m) {
  if (!m.active_track) return {NO_TRACK};
  m.run_rule(&Round::_advance_track_phase);
  return {};
}

// Results that the game gives in other forms: a pair, a list filled in place, a pointer.
json random_door_dir_and_row(Main& m) {
  const auto [dir, row] = m.run_rule(&Round::_random_door_dir_and_row);
  // The pair becomes a two-element list with the direction first, so direction (1, 0) with row 5
  // reads [[1, 0], 5].
  return json::array({cell_json(dir), row});
}
// The rule writes into a list its caller supplies. Bound directly, it would need that list as a
// JSON argument and its additions would be lost; here the list starts empty, is filled and becomes
// the result.
std::vector<Cell> snake_occupied_cells(Main& m) {
  std::vector<Cell> out;
  m.run_rule(&Round::_snake_occupied_cells, out);
  return out;
}
// An unknown id is an answer, not an error: the call succeeds with JSON null, which differs from
// the unset result of an operation that returns nothing. The library is asked directly, as this is
// no rule of the round.
json find_imported_track(Main& m, std::string id) {
  const std::shared_ptr<TrackRecord> track = m.track_library._find_imported_track(id);
  return track ? track->to_json() : json(nullptr);
}
// The phase as play reads it, members named as in the track document: cells as [x, y], the
// direction and the door's wall as unit cells, null for a start or a target the phase lacks.
json current_phase(Main& m) {
  // The phase is only pointed at, so its members are copied into JSON before returning. With no
  // current phase the result is null and the call still succeeds.
  const TrackPhase* p = m.run_rule(&Round::_current_phase);
  if (!p) return nullptr;
  // The start and the target are dereferenced only when present, so a target of 0 is reported as 0
  // and only a missing one as null.
  return {{"obstacles", cells_json(p->obstacles)},
          {"snake_start", p->snake_start ? cell_json(*p->snake_start) : json(nullptr)},
          {"snake_start_dir", cell_json(p->snake_start_dir)},
          {"door_enabled", p->door_enabled},
          {"door_side", cell_json(p->door_side)},
          {"door_row", p->door_row},
          {"food_points", cells_json(p->food_points)},
          {"target_score", p->target_score ? json(*p->target_score) : json(nullptr)},
          {"name", p->name}};
}

}  // namespace

// Each `add` appends to the list kept under its name, so repeating a name adds an overload and
// replaces nothing. Since `call` takes the first overload whose argument count fits, entries
// sharing a name must differ in count, or the later one can never be reached.
CallRegistry::CallRegistry() {
  // Lifecycle and the entry points that start or leave a game.
  add("_start_new_game", &Main::_start_new_game);
  add("_reset_round_state", &reset_round_state);
  add("_reset_round_state", &Main::_reset_round_state);
  add("_end_game", &Main::_end_game);
  add("_on_start_game_pressed", &Main::_on_start_game_pressed);
  add("_on_autoplay_menu_pressed", &Main::_on_autoplay_menu_pressed);
  add("_on_restart_pressed", &Main::_on_restart_pressed);
  add("_on_auto_play_pressed", &Main::_on_auto_play_pressed);
  add("_on_test_button_pressed", &Main::_on_test_button_pressed);
  add("_on_autoplay_restart_timeout", &Main::_on_autoplay_restart_timeout);
  add("_on_menu_from_gameover_pressed", &Main::_on_menu_from_gameover_pressed);
  add("_drop_active_track", &Main::_drop_active_track);

  // Board and fruit.
  add("_place_classic_snake", &Round::_place_classic_snake);
  add("_spawn_food", &Round::_spawn_food);
  add("_spawn_foods_to_fill", &Round::_spawn_foods_to_fill);
  add("_food_positions", &Round::_food_positions);
  add("_snake_occupied_set", &Round::_snake_occupied_set);
  add("_head_occupied_cells", &Round::_head_occupied_cells);
  add("_is_obstacle", &Round::_is_obstacle);

  // Wide snake.
  add("_wide_perp_offsets", &Round::_wide_perp_offsets);
  // Only the checking adapter is registered for this name and the next, so there is no way through
  // `call` to the rule with an index outside the list.
  add("_segment_dir", &segment_dir);
  add("_occupied_cells_for", &occupied_cells_for);
  add("_wide_score_multiplier", &Round::_wide_score_multiplier);
  add("_max_safe_wide_level", &Round::_max_safe_wide_level);
  add("_widen_snake", &Round::_widen_snake);
  add("_on_wide_end", &Round::_on_wide_end);

  // Rotten fruit.
  add("_rotten_food_positions", &Round::_rotten_food_positions);
  add("_expire_rotten_food", &Round::_expire_rotten_food);
  add("_is_heading_toward", &Round::_is_heading_toward);

  // Movement, speed, input, path search.
  add("_on_tick", &Main::_on_tick);
  add("_speed_floor", &Round::_speed_floor);
  add("_apply_effective_speed", &Round::_apply_effective_speed);
  add("_distance_to_wall", &Round::_distance_to_wall);
  add("_is_safe_door_ahead", &Round::_is_safe_door_ahead);
  add("_set_direction", &Main::_set_direction);
  add("_would_self_collide", &Round::_would_self_collide);
  add("_astar_path", &Round::_astar_path);

  // Autoplay.
  add("_compute_auto_direction", &compute_auto_direction);
  // This pair answers to two and to three arguments; the shorter form supplies the empty list
  // itself.
  add("_fallback_safe_direction", &fallback_safe_direction);
  add("_fallback_safe_direction", &Round::_fallback_safe_direction);

  // Power fruit, ghost mode, speed boost.
  add("_on_power_fruit_spawn_check", &Round::_on_power_fruit_spawn_check);
  add("_spawn_power_fruit", &Round::_spawn_power_fruit);
  add("_is_safe_for_wide_spawn", &Round::_is_safe_for_wide_spawn);
  add("_pick_power_fruit_type", &pick_power_fruit_type);
  // Together with the adapter above, the name accepts no argument or one.
  add("_pick_power_fruit_type", &Round::_pick_power_fruit_type);
  add("_on_power_fruit_expired", &Round::_on_power_fruit_expired);
  add("_eat_power_fruit", &Round::_eat_power_fruit);
  add("_would_die_if_ghost_ends", &Round::_would_die_if_ghost_ends);
  add("_on_phase_mode_end", &Round::_on_phase_mode_end);
  add("_on_speed_boost_end", &Round::_on_speed_boost_end);

  // Mouse.
  add("_arm_mouse_spawn_timer", &Round::_arm_mouse_spawn_timer);
  add("_on_mouse_spawn_check", &Round::_on_mouse_spawn_check);
  add("_spawn_mouse", &Round::_spawn_mouse);
  add("_on_mouse_tick", &Round::_on_mouse_tick);
  add("_resolve_mouse_caught", &Round::_resolve_mouse_caught);
  add("_resolve_mouse_escaped", &Round::_resolve_mouse_escaped);
  add("_snake_occupied_cells", &snake_occupied_cells);

  // Levels and doors.
  add("_levels_active", &Round::_levels_active);
  add("_is_door_exit", &Round::_is_door_exit);
  add("_spawn_level_obstacles", &Round::_spawn_level_obstacles);
  add("_random_door_dir_and_row", &random_door_dir_and_row);
  add("_open_level_door", &Round::_open_level_door);
  add("_activate_door", &Round::_activate_door);
  // Bound to the adapter, so the call is refused while the snake is empty.
  add("_tick_door_crossing", &tick_door_crossing);
  add("_start_level_load_pause", &Round::_start_level_load_pause);
  add("_on_door_reenter_timeout", &Round::_on_door_reenter_timeout);

  // Track phases in play.
  add("_current_phase", &current_phase);
  add("_place_track_snake", &place_track_snake);
  add("_spawn_track_phase_obstacles", &Round::_spawn_track_phase_obstacles);
  add("_lay_track_fixed_fruit", &Round::_lay_track_fixed_fruit);
  add("_open_track_door", &Round::_open_track_door);
  add("_advance_track_phase", &advance_track_phase);

  // Records, game over and the name prompt.
  add("_load_scores", &Main::score_store, &ScoreStore::_load_scores);
  // In this form the first pointer selects the store inside Main and the second the operation on
  // it. The store is looked up in the Main given to each call, so the registry holds no reference
  // to a particular game.
  add("_save_scores", &Main::score_store, &ScoreStore::_save_scores);
  add("_save_named_record", &Main::score_store, &ScoreStore::_save_named_record);
  add("_save_level_record", &Main::score_store, &ScoreStore::_save_level_record);
  add("_human_scores", &Main::score_store, &ScoreStore::_human_scores);
  add("_get_all_time_top", &Main::score_store, &ScoreStore::_get_all_time_top);
  add("_get_weekly_top", &Main::score_store, &ScoreStore::_get_weekly_top);
  add("_get_daily_top", &Main::score_store, &ScoreStore::_get_daily_top);
  add("_get_level_top", &Main::score_store, &ScoreStore::_get_level_top);
  add("_qualifies_all_time", &Main::score_store, &ScoreStore::_qualifies_all_time);
  add("_qualifies_weekly", &Main::score_store, &ScoreStore::_qualifies_weekly);
  add("_qualifies_daily", &Main::score_store, &ScoreStore::_qualifies_daily);
  add("_qualifies_as_record", &Main::score_store, &ScoreStore::_qualifies_as_record);
  add("_qualifies_as_level_record", &Main::score_store, &ScoreStore::_qualifies_as_level_record);
  add("_reset_scores", &Main::score_store, &ScoreStore::_reset_scores);
  add("_update_best_autoplay_score", &Main::score_store, &ScoreStore::_update_best_autoplay_score);
  add("_refresh_scores_panel", &Main::_refresh_scores_panel);
  add("_route_end_of_game", &Main::_route_end_of_game);
  add("_prompt_new_record", &prompt_new_record);
  // The member itself, for callers that give every argument; with four, the adapter above is
  // chosen.
  add("_prompt_new_record", &Main::_prompt_new_record);
  add("_join_pt", &Main::_join_pt);
  add("_on_save_name_pressed", &Main::_on_save_name_pressed);
  add("_on_skip_name_pressed", &Main::_on_skip_name_pressed);
  add("_show_game_over_panel", &Main::_show_game_over_panel);

  // The track library and its screens.
  add("_load_tracks", &Main::track_library, &TrackLibrary::_load_tracks);
  add("_save_tracks", &Main::track_library, &TrackLibrary::_save_tracks);
  add("_find_imported_track", &find_imported_track);
  add("_refresh_tracks_panel", &Main::_refresh_tracks_panel);
  add("_on_track_row_pressed", &Main::_on_track_row_pressed);
  add("_refresh_track_detail_panel", &Main::_refresh_track_detail_panel);
  add("_on_play_track_pressed", &Main::_on_play_track_pressed);
  add("_on_delete_track_pressed", &Main::_on_delete_track_pressed);
  add("_on_track_delete_arm_timeout", &Main::_on_track_delete_arm_timeout);
  add("_on_import_track_pressed", &Main::_on_import_track_pressed);
  add("_on_track_import_paste_pressed", &Main::_on_track_import_paste_pressed);
  add("_on_track_import_confirm_pressed", &Main::_on_track_import_confirm_pressed);

  // Options and the developer screen.
  add("_refresh_options_panel", &Main::_refresh_options_panel);
  add("_on_reset_scores_pressed", &Main::_on_reset_scores_pressed);
  add("_on_reset_scores_arm_timeout", &Main::_on_reset_scores_arm_timeout);
  add("_on_options_title_tapped", &Main::_on_options_title_tapped);
  add("_on_options_title_tap_reset", &Main::_on_options_title_tap_reset);
  add("_refresh_debug_panel", &Main::_refresh_debug_panel);
  add("_on_toggle_layout_override", &Main::_on_toggle_layout_override);

  // Screens, navigation, HUD, options.
  add("_set_screen", &Main::_set_screen);
  add("_on_view_tracks_pressed", &Main::_on_view_tracks_pressed);
  add("_on_view_scores_pressed", &Main::_on_view_scores_pressed);
  add("_on_about_pressed", &Main::_on_about_pressed);
  add("_on_options_pressed", &Main::_on_options_pressed);
  add("_on_donate_pressed", &Main::_on_donate_pressed);
  add("_on_language_pressed", &Main::_on_language_pressed);
  add("_on_back_to_menu_pressed", &Main::_on_back_to_menu_pressed);
  add("_on_debug_back_pressed", &Main::_on_debug_back_pressed);
  add("_on_track_detail_back_pressed", &Main::_on_track_detail_back_pressed);
  add("_on_track_import_back_pressed", &Main::_on_track_import_back_pressed);
  add("_refresh_donate_panel", &Main::_refresh_donate_panel);
  add("_on_donate_copy_pressed", &Main::_on_donate_copy_pressed);
  add("_on_donate_copy_reset", &Main::_on_donate_copy_reset);
  add("_rebuild_ui_for_locale", &Main::_rebuild_ui_for_locale);
  add("_icon", &Main::_icon);
  add("_level_text", &Main::_level_text);
  add("_update_score_label", &Main::_update_score_label);
  add("_update_speed_label", &Main::_update_speed_label);
  add("_update_autoplay_label", &Main::_update_autoplay_label);
  add("_set_door_msg_visible", &Main::_set_door_msg_visible);
  add("_set_effect_visible", &Main::_set_effect_visible);
  add("_center_secondary_panels", &Main::_center_secondary_panels);
  add("_load_options", &Main::options, &OptionsStore::_load_options);
  add("_save_options", &Main::options, &OptionsStore::_save_options);

  // Audio.
  add("_build_audio", &Main::_build_audio);
  add("_apply_audio_settings", &Main::_apply_audio_settings);
  add("_refresh_menu_music", &Main::_refresh_menu_music);
  add("_cancel_music_fade", &Main::_cancel_music_fade);
  add("_play_sfx", &play_sfx);

  // Layout and drawing.
  add("_on_window_resized", &Main::_on_window_resized);
  add("_apply_layout", &Main::_apply_layout);
  add("_request_redraw", &Main::_request_redraw);
  add("_now_ms", &Main::_now_ms);
  add("_power_fruit_color", &power_fruit_color);
  add("_blink_palette_color", &blink_palette_color);
}

// `result` is written only when an operation returns a value, and `err` only on failure. Neither
// is cleared here, so the caller should pass both in empty.
bool CallRegistry::call(Main& main, const std::string& op, const json& args,
                        std::optional<json>& result, std::string& err) const {
  // `find` leaves the table as it is; indexing by name would insert an empty entry for an unknown
  // operation and is not allowed on a const map.
  const auto it = ops_.find(op);
  if (it == ops_.end()) {
    err = "\"" + op + "\" cannot be called";
    return false;
  }
  // Tested before any count is compared, because a JSON object has a size too: one with a single
  // member would pass for one argument. Even an operation without arguments therefore needs an
  // empty list.
  if (!args.is_array()) {
    err = "\"args\" must be a list";
    return false;
  }
  for (const Overload& o : it->second) {
    // The count alone decides. If an argument then has the wrong kind, that failure is returned
    // and no other overload is tried. The match also guarantees that every index the adapter reads
    // exists in `args`.
    if (o.arity == args.size()) return o.run(main, args, result, err);
  }
  // Lists the accepted counts in order of registration. Three arguments to
  // `_pick_power_fruit_type` give "takes 0 or 1 argument(s), got 3".
  std::string counts;
  for (const Overload& o : it->second) {
    if (!counts.empty()) counts += " or ";
    counts += std::to_string(o.arity);
  }
  err = "\"" + op + "\" takes " + counts + " argument(s), got " + std::to_string(args.size());
  return false;
}
