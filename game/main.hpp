// Main: the game's one controller. It owns every piece of game state and every handler.
//
// The state is plain data in public fields, so that tests and vc-driver can read and set it; the
// behaviour lives in one source file per area (game/tick.cpp, game/speed.cpp, ...). Main reaches
// the outside world only through its Platform, so it runs the same in a window and headless.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "game/board_mask.hpp"
#include "game/cell.hpp"
#include "game/constants.hpp"
#include "game/input_event.hpp"
#include "game/random.hpp"
#include "game/timer.hpp"
#include "platform/platform.hpp"
#include "ui/canvas.hpp"
#include "ui/recording_canvas.hpp"

enum class AppState {
  MENU,
  PLAYING,
  SCORES,
  ABOUT,
  OPTIONS,
  DEBUG,
  DONATE,
  TRACKS,
  TRACK_DETAIL,
  TRACK_IMPORT
};
const char* app_state_name(AppState s);

enum class LayoutMode { PORTRAIT = 0, DESKTOP = 1 };
const char* layout_mode_name(LayoutMode m);

struct FoodItem {
  Cell pos;
  double spawn_time = 0.0;  // monotonic seconds when placed
};

struct PowerFruit {
  Cell pos;
  std::string type;  // "purple", "yellow", "blink", "green" or "wide"
};

struct MouseState {
  Cell pos;
};

struct TrackRecord;  // a stored track (the track library)

class Main {
 public:
  explicit Main(Platform& platform);
  Main(const Main&) = delete;
  Main& operator=(const Main&) = delete;

  // ---- Lifecycle -------------------------------------------------------------------------
  void start_up();
  void _start_new_game();
  void _reset_round_state(bool keep_snake = false);
  void _end_game(const std::string& cause);

  // Entry points that start or leave a game.
  void _on_start_game_pressed();
  void _on_autoplay_menu_pressed();
  void _on_restart_pressed();
  void _on_auto_play_pressed();
  void _on_test_button_pressed();
  void _on_autoplay_restart_timeout();
  void _on_menu_from_gameover_pressed();

  // ---- Board and fruit -------------------------------------------------------------------
  void _place_classic_snake();
  void _spawn_food();
  void _spawn_foods_to_fill();
  std::vector<Cell> _food_positions() const;
  // Every cell the snake covers (side cells of a wide snake included).
  std::unordered_set<Cell, CellHash> _snake_occupied_set() const;
  // The same, restricted to the board, as a mask; the hot paths use this form.
  void _fill_snake_occupied_mask(BoardMask& mask) const;
  std::vector<Cell> _head_occupied_cells(Cell pos) const;
  bool _is_obstacle(Cell c) const;

  // ---- Wide snake (side cells) ------------------------------------------------------------
  std::vector<Cell> _wide_perp_offsets(Cell dir) const;
  Cell _segment_dir(const std::vector<Cell>& arr, int i) const;
  std::vector<Cell> _occupied_cells_for(const std::vector<Cell>& arr, int i) const;
  int _wide_score_multiplier() const;

  // ---- Rotten fruit ----------------------------------------------------------------------
  double _food_age(const FoodItem& f) const;
  bool _is_food_rotten(const FoodItem& f) const;
  std::vector<Cell> _rotten_food_positions() const;
  void _expire_rotten_food();
  bool _is_heading_toward(Cell head, Cell dir, Cell target, int max_dist) const;

  // ---- Movement tick ---------------------------------------------------------------------
  void _on_tick();

  // ---- Speed -----------------------------------------------------------------------------
  double _speed_floor() const;
  void _apply_effective_speed();
  int _distance_to_wall(Cell head, Cell dir) const;
  bool _is_safe_door_ahead(Cell head, Cell dir) const;
  double displayed_speed_mps() const;

  // ---- Input -----------------------------------------------------------------------------
  // An input event that no widget consumed, in layout pixels.
  void _on_input_event(const InputEvent& ev);
  void _set_direction(Cell d);
  bool _would_self_collide(const std::vector<Cell>& candidate_queue) const;

  // ---- Path search -----------------------------------------------------------------------
  std::vector<Cell> _astar_path(Cell from, Cell to, const std::vector<Cell>& blocked) const;

  // ---- Autoplay --------------------------------------------------------------------------
  Cell _compute_auto_direction();

  // ---- Power fruit, mouse (their rules land with those features) -------------------------
  void _on_power_fruit_spawn_check();
  void _on_power_fruit_expired();
  void _eat_power_fruit(const std::string& kind);
  void _on_phase_mode_end();
  void _on_speed_boost_end();
  void _on_wide_end();
  void _arm_mouse_spawn_timer();
  void _on_mouse_spawn_check();
  void _spawn_mouse();
  void _on_mouse_tick();
  void _resolve_mouse_caught();

  // ---- Levels and doors ------------------------------------------------------------------
  bool _levels_active() const;
  bool _is_door_exit(Cell head, Cell dir, Cell new_head) const;
  void _spawn_level_obstacles();
  void _open_level_door();
  void _open_track_door();
  void _tick_door_crossing();
  void _start_level_load_pause();
  void _on_door_reenter_timeout();

  // ---- Screens, HUD, layout --------------------------------------------------------------
  void _set_screen(AppState s);
  void _on_window_resized(double w, double h);
  void _apply_layout();
  void _update_score_label();
  void _update_speed_label();
  void _update_autoplay_label();
  // Confirmation windows and feedback timers of the screens.
  void _on_options_title_tap_reset();
  void _on_reset_scores_arm_timeout();
  void _on_track_delete_arm_timeout();

  // ---- Audio -----------------------------------------------------------------------------
  void _play_sfx(const char* asset);

  // ---- Drawing ---------------------------------------------------------------------------
  void _request_redraw() { redraw_requested = true; }
  // Paints the board from the current state (nothing outside PLAYING).
  void _draw_board(Canvas& canvas) const;
  void _draw_cell(Canvas& canvas, Cell c, Color color) const;
  void _draw_door(Canvas& canvas) const;
  Color _food_color(const FoodItem& f) const;
  static Color _power_fruit_color(const std::string& type, std::int64_t now_ms);
  static Color _blink_palette_color(int offset, std::int64_t now_ms);
  std::int64_t _now_ms() const;

  // The per-frame callback, then at most one board drawing if one was requested.
  // Returns true when the board picture changed.
  bool run_frame();
  void _on_frame();

  // ---- The outside world ------------------------------------------------------------------
  Platform& platform;
  Random rng;
  TimerQueue timers;
  double now() const { return platform.monotonic_seconds(); }

  // ---- Lifecycle state ---------------------------------------------------------------------
  bool game_over = false;
  int score = 0;
  bool auto_play = false;
  bool was_auto_play_run = false;
  bool debug_test_mode = false;
  int current_level = 1;
  int next_level_score = LEVEL_UP_SCORE_STEP;
  int next_phase_score = 0;
  std::shared_ptr<TrackRecord> active_track;  // empty in a classic game
  int active_track_phase_index = 0;
  bool active_track_completed = false;
  bool autoplay_restart_suspended_by_touch = false;
  std::string game_version;
  std::optional<std::string> last_end_game_cause;

  // ---- Board --------------------------------------------------------------------------------
  std::vector<Cell> snake;
  Cell direction = DIR_RIGHT;
  std::vector<Cell> direction_queue;
  std::vector<FoodItem> food_list;
  std::vector<Cell> obstacles;

  // ---- Options (the options file) -------------------------------------------------------------
  int food_count = DEFAULT_FOOD_COUNT;
  double max_speed_mps = DEFAULT_MAX_SPEED_MPS;
  bool assisted_gameplay_enabled = true;
  bool power_fruits_enabled = false;
  bool wide_fruit_enabled = false;
  bool rotten_fruits_enabled = false;
  bool mouse_hunt_enabled = false;
  bool levels_enabled = false;
  bool autoplay_auto_restart_enabled = false;
  std::string last_player_name;
  bool sound_enabled = true;
  double music_volume = 0.8;

  // ---- Speed --------------------------------------------------------------------------------
  double base_speed = START_SPEED;
  double door_crossing_speed = START_SPEED;

  // ---- Input --------------------------------------------------------------------------------
  double touch_start_x = 0.0, touch_start_y = 0.0;
  bool touch_active = false;

  // ---- Power fruit, wide snake, mouse ---------------------------------------------------------
  std::optional<PowerFruit> power_fruit;
  bool phase_mode_active = false;
  bool speed_boost_active = false;
  int wide_level = 0;
  std::optional<MouseState> mouse;
  Cell mouse_burrow;
  bool mouse_appeared_this_level = false;

  // ---- Doors --------------------------------------------------------------------------------
  bool door_open = false;
  int door_row = 0;
  Cell door_exit_dir = DIR_LEFT;
  bool door_crossing_active = false;
  int door_crossing_ticks_elapsed = 0;
  bool door_crossing_paused = false;
  int pending_reentry_length = 0;

  // ---- Screens and layout -----------------------------------------------------------------------
  AppState app_state = AppState::MENU;
  LayoutMode layout_mode = LayoutMode::PORTRAIT;
  int layout_mode_override = -1;  // -1: the window's shape decides
  double window_w = 720.0, window_h = 1280.0;  // layout pixels
  double board_offset_x = 24.0, board_offset_y = 130.0;
  bool game_over_panel_visible = false;
  bool name_entry_panel_visible = false;

  // ---- Drawing ------------------------------------------------------------------------------
  bool redraw_requested = false;
  RecordingCanvas board_picture;  // the board as last drawn; kept until the next drawing

  // ---- Timers (created stopped at start-up) --------------------------------------------------
  Timer move_timer;
  Timer power_fruit_spawn_timer;
  Timer power_fruit_despawn_timer;
  Timer phase_mode_timer;
  Timer speed_boost_timer;
  Timer wide_timer;
  Timer mouse_spawn_timer;
  Timer mouse_move_timer;
  Timer door_reenter_timer;
  Timer autoplay_restart_timer;
  Timer options_title_tap_reset_timer;
  Timer reset_scores_arm_timer;
  Timer track_delete_arm_timer;

 private:
  // Scratch space of the hot paths, kept to avoid allocating on every tick.
  mutable BoardMask scratch_mask_;
  mutable std::vector<Cell> scratch_cells_;
};
