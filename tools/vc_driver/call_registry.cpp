#include "tools/vc_driver/call_registry.hpp"

namespace {

// The segment operations index into the list they are given; an index outside it is refused.
constexpr const char* BAD_INDEX = "argument 2: expected an index into the list of argument 1";

bool in_list(const std::vector<Cell>& arr, int i) {
  return i >= 0 && i < static_cast<int>(arr.size());
}

Refusable<Cell> segment_dir(Main& m, std::vector<Cell> arr, int i) {
  if (!in_list(arr, i)) return {std::nullopt, BAD_INDEX};
  return {m._segment_dir(arr, i), {}};
}

Refusable<std::vector<Cell>> occupied_cells_for(Main& m, std::vector<Cell> arr, int i) {
  if (!in_list(arr, i)) return {std::nullopt, BAD_INDEX};
  return {m._occupied_cells_for(arr, i), {}};
}

// `keep_snake` may be left out, as in the game.
void reset_round_state(Main& m) {
  m._reset_round_state();
}

// The colour rules are static members of the controller.
Color power_fruit_color(Main&, std::string type, std::int64_t now_ms) {
  return Main::_power_fruit_color(type, now_ms);
}
Color blink_palette_color(Main&, int offset, std::int64_t now_ms) {
  return Main::_blink_palette_color(offset, now_ms);
}

}  // namespace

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

  // Board and fruit.
  add("_place_classic_snake", &Main::_place_classic_snake);
  add("_spawn_food", &Main::_spawn_food);
  add("_spawn_foods_to_fill", &Main::_spawn_foods_to_fill);
  add("_food_positions", &Main::_food_positions);
  add("_snake_occupied_set", &Main::_snake_occupied_set);
  add("_head_occupied_cells", &Main::_head_occupied_cells);
  add("_is_obstacle", &Main::_is_obstacle);

  // Wide snake.
  add("_wide_perp_offsets", &Main::_wide_perp_offsets);
  add("_segment_dir", &segment_dir);
  add("_occupied_cells_for", &occupied_cells_for);
  add("_wide_score_multiplier", &Main::_wide_score_multiplier);

  // Rotten fruit.
  add("_rotten_food_positions", &Main::_rotten_food_positions);
  add("_expire_rotten_food", &Main::_expire_rotten_food);
  add("_is_heading_toward", &Main::_is_heading_toward);

  // Movement, speed, input, path search.
  add("_on_tick", &Main::_on_tick);
  add("_speed_floor", &Main::_speed_floor);
  add("_apply_effective_speed", &Main::_apply_effective_speed);
  add("_distance_to_wall", &Main::_distance_to_wall);
  add("_is_safe_door_ahead", &Main::_is_safe_door_ahead);
  add("_set_direction", &Main::_set_direction);
  add("_would_self_collide", &Main::_would_self_collide);
  add("_astar_path", &Main::_astar_path);

  // Levels and doors.
  add("_levels_active", &Main::_levels_active);
  add("_is_door_exit", &Main::_is_door_exit);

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
  add("_load_options", &Main::_load_options);
  add("_save_options", &Main::_save_options);

  // Layout and drawing.
  add("_on_window_resized", &Main::_on_window_resized);
  add("_apply_layout", &Main::_apply_layout);
  add("_request_redraw", &Main::_request_redraw);
  add("_now_ms", &Main::_now_ms);
  add("_power_fruit_color", &power_fruit_color);
  add("_blink_palette_color", &blink_palette_color);
}

bool CallRegistry::call(Main& main, const std::string& op, const json& args,
                        std::optional<json>& result, std::string& err) const {
  const auto it = ops_.find(op);
  if (it == ops_.end()) {
    err = "\"" + op + "\" cannot be called";
    return false;
  }
  if (!args.is_array()) {
    err = "\"args\" must be a list";
    return false;
  }
  for (const Overload& o : it->second) {
    if (o.arity == args.size()) return o.run(main, args, result, err);
  }
  std::string counts;
  for (const Overload& o : it->second) {
    if (!counts.empty()) counts += " or ";
    counts += std::to_string(o.arity);
  }
  err = "\"" + op + "\" takes " + counts + " argument(s), got " + std::to_string(args.size());
  return false;
}
