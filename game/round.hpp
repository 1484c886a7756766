// Round: the rules of one round of the game as a value of its own.
//
// A round holds the board (snake, queue, fruit, obstacles), the power fruits, the wide snake, the
// mouse, the doors and levels, a track's phases in play, the score and the speed, with its own
// random source and its own timers. It is started, steered, and advanced to a time; everything
// that the rest of the game must hear of (a sound, a label, a redraw, the end of the game) is
// appended to its event queue. It reads no clock but its own and holds no reference to anything
// outside itself, so a copy made at any moment plays on exactly as the original does.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/cell.hpp"
#include "core/random.hpp"
#include "game/board_mask.hpp"
#include "game/constants.hpp"
#include "game/path.hpp"
#include "game/round_event.hpp"
#include "game/round_timer.hpp"
#include "game/round_types.hpp"
#include "game/snake_body.hpp"
#include "tracks/track_record.hpp"

// What the options decide for a round. The application copies them in before each call, so a
// change counts from the next rule that reads it.
struct RoundOptions {
  int food_count = DEFAULT_FOOD_COUNT;
  double max_speed_mps = DEFAULT_MAX_SPEED_MPS;
  bool assisted_gameplay_enabled = true;
  bool power_fruits_enabled = false;
  bool wide_fruit_enabled = false;
  bool rotten_fruits_enabled = false;
  bool mouse_hunt_enabled = false;
  bool levels_enabled = false;
  bool debug_test_mode = false;
  bool auto_play = false;

  bool operator==(const RoundOptions&) const = default;
};

class Round {
 public:
  Round();

  // ---- Time ----------------------------------------------------------------------------------
  // Sets the round's clock to `t` and fires every timer due by then in deadline order. A
  // repeating timer more than `resync_after` seconds behind is re-anchored to `t` first, instead
  // of firing a burst of catch-ups.
  void advance_to(double t, double resync_after = NO_RESYNC);
  // Sets the clock to `t` and fires the earliest timer due by then, if any: true when one fired.
  bool fire_next_due(double t);
  // Sets the clock to `t` without firing anything: for an input that arrives between two expiries.
  void set_now(double t) { now_ = t; }
  // Re-anchors to `t` each repeating timer more than `resync_after` seconds behind it.
  void resync_timers(double t, double resync_after);
  double now() const { return now_; }
  // The earliest deadline of a running timer, or +infinity.
  double next_deadline() const;
  std::array<const RoundTimer*, 9> timer_list() const;
  RoundTimer* find_timer(RoundTimerId id);
  void start_timer(RoundTimer& t);
  static constexpr double NO_RESYNC = 1e300;

  // ---- Events --------------------------------------------------------------------------------
  const std::vector<RoundEvent>& events() const { return events_; }
  // Moves the pending events into `out` (its old content is dropped); storage is kept both ways.
  void take_events(std::vector<RoundEvent>& out);

  // ---- Lifecycle -----------------------------------------------------------------------------
  void seed(std::uint64_t s) { rng.reseed(s); }
  void _start_new_game();
  void _reset_round_state(bool keep_snake = false);
  void _end_game(DeathCause cause);
  void _drop_active_track();
  void _set_track_progress(int phase_index, bool completed);

  // ---- Board and fruit -----------------------------------------------------------------------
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

  // ---- Wide snake (side cells) ---------------------------------------------------------------
  std::vector<Cell> _wide_perp_offsets(Cell dir) const;
  int _wide_perp_offsets_into(Cell dir, Cell (&out)[2]) const;
  // The way segment `i` of a list of cells (head first) travelled, as the side cells follow it;
  // the snake's own form reads the snake.
  Cell _segment_dir(const std::vector<Cell>& arr, int i) const;
  Cell _snake_segment_dir(int i) const;
  std::vector<Cell> _occupied_cells_for(const std::vector<Cell>& arr, int i) const;
  int _wide_score_multiplier() const;

  // ---- Rotten fruit --------------------------------------------------------------------------
  double _food_age(const FoodItem& f) const;
  bool _is_food_rotten(const FoodItem& f) const;
  std::vector<Cell> _rotten_food_positions() const;
  void _expire_rotten_food();
  bool _is_heading_toward(Cell head, Cell dir, Cell target, int max_dist) const;

  // ---- Movement tick -------------------------------------------------------------------------
  TickOutcome _on_tick();

  // ---- Speed ---------------------------------------------------------------------------------
  double _speed_floor() const;
  void _apply_effective_speed();
  int _distance_to_wall(Cell head, Cell dir) const;
  bool _is_safe_door_ahead(Cell head, Cell dir) const;
  double displayed_speed_mps() const;
  // The speed model's pieces: the interval before any slow-down at a wall, the interval slowed
  // for a wall `d` cells ahead, and whether the slow-down applies at all.
  double _interval_before_walls() const;
  static double _wall_slowed_interval(double interval, int d);
  bool _wall_slowdown_applies() const;

  // ---- Input ---------------------------------------------------------------------------------
  void _set_direction(Cell d);
  bool _would_self_collide(const std::vector<Cell>& candidate_queue) const;

  // ---- Path search and autoplay --------------------------------------------------------------
  std::vector<Cell> _astar_path(Cell from, Cell to, const std::vector<Cell>& blocked) const;
  Cell _compute_auto_direction();
  Cell _fallback_safe_direction(const std::vector<Cell>& blocked, Cell head,
                                const std::vector<Cell>& rotten_cells = {}) const;

  // ---- Power fruit, ghost mode, speed boost --------------------------------------------------
  void _on_power_fruit_spawn_check();
  void _spawn_power_fruit();
  bool _is_safe_for_wide_spawn(Cell p) const;
  PowerFruitKind _pick_power_fruit_type(bool allow_wide = true);
  void _on_power_fruit_expired();
  void _eat_power_fruit(PowerFruitKind kind);
  bool _would_die_if_ghost_ends() const;
  void _on_phase_mode_end();
  void _on_speed_boost_end();

  // ---- Wide snake ----------------------------------------------------------------------------
  int _max_safe_wide_level(Cell pos, Cell dir) const;
  void _widen_snake();
  void _on_wide_end();

  // ---- Mouse ---------------------------------------------------------------------------------
  void _arm_mouse_spawn_timer();
  void _on_mouse_spawn_check();
  void _spawn_mouse();
  void _on_mouse_tick();
  void _resolve_mouse_caught();
  void _resolve_mouse_escaped();
  // Every cell the snake covers, side cells included, as a list (for path searches).
  void _snake_occupied_cells(std::vector<Cell>& out) const;

  // ---- Levels and doors ----------------------------------------------------------------------
  bool _levels_active() const;
  bool _is_door_exit(Cell head, Cell dir, Cell new_head) const;
  void _spawn_level_obstacles();
  std::pair<Cell, int> _random_door_dir_and_row();
  void _open_level_door();
  void _activate_door(Cell dir, int row);

  // ---- Track phases in play ------------------------------------------------------------------
  const TrackPhase* _current_phase() const;  // null without an active track
  int _phase_target_score(const TrackPhase& phase) const;
  void _place_track_snake();
  void _spawn_track_phase_obstacles();
  void _lay_track_fixed_fruit();
  void _open_track_door();
  void _advance_track_phase();
  void _tick_door_crossing();
  void _start_level_load_pause();
  void _on_door_reenter_timeout();

  // ---- State ---------------------------------------------------------------------------------
  RoundOptions options;
  Random rng;

  bool game_over = false;
  int score = 0;
  bool was_auto_play_run = false;
  int current_level = 1;
  int next_level_score = LEVEL_UP_SCORE_STEP;
  int next_phase_score = 0;
  std::shared_ptr<const TrackRecord> active_track;  // empty in a classic game
  int active_track_phase_index = 0;
  bool active_track_completed = false;
  std::optional<DeathCause> last_end_game_cause;

  SnakeBody snake;
  Cell direction = DIR_RIGHT;
  std::vector<Cell> direction_queue;
  std::vector<FoodItem> food_list;
  std::vector<Cell> obstacles;

  double base_speed = START_SPEED;
  double door_crossing_speed = START_SPEED;

  std::optional<PowerFruit> power_fruit;
  bool phase_mode_active = false;
  bool speed_boost_active = false;
  int wide_level = 0;
  std::optional<MouseState> mouse;
  Cell mouse_burrow;
  bool mouse_appeared_this_level = false;

  bool door_open = false;
  int door_row = 0;
  Cell door_exit_dir = DIR_LEFT;
  bool door_crossing_active = false;
  int door_crossing_ticks_elapsed = 0;
  bool door_crossing_paused = false;
  int pending_reentry_length = 0;

  // The timers, all stopped until a game starts them.
  RoundTimer move_timer{RoundTimerId::MOVE, "move_timer", START_SPEED, true};
  RoundTimer power_fruit_spawn_timer{RoundTimerId::POWER_FRUIT_SPAWN, "power_fruit_spawn_timer",
                                     POWER_FRUIT_CHECK_INTERVAL, true};
  RoundTimer power_fruit_despawn_timer{RoundTimerId::POWER_FRUIT_DESPAWN,
                                       "power_fruit_despawn_timer", POWER_FRUIT_MIN_LIFETIME,
                                       false};
  RoundTimer phase_mode_timer{RoundTimerId::PHASE_MODE, "phase_mode_timer", BLINK_DURATION, false};
  RoundTimer speed_boost_timer{RoundTimerId::SPEED_BOOST, "speed_boost_timer", GREEN_DURATION,
                               false};
  RoundTimer wide_timer{RoundTimerId::WIDE, "wide_timer", WIDE_DURATION, false};
  RoundTimer mouse_spawn_timer{RoundTimerId::MOUSE_SPAWN, "mouse_spawn_timer",
                               MOUSE_SPAWN_MIN_INTERVAL, false};
  RoundTimer mouse_move_timer{RoundTimerId::MOUSE_MOVE, "mouse_move_timer", MOUSE_MOVE_INTERVAL,
                              true};
  RoundTimer door_reenter_timer{RoundTimerId::DOOR_REENTER, "door_reenter_timer",
                                LEVEL_RELOAD_PAUSE_DURATION, false};

 private:
  void emit(RoundEventKind kind) { events_.push_back({kind}); }
  void emit(RoundEventKind kind, PowerFruitKind fruit) {
    events_.push_back({kind, DeathCause::WALL, fruit});
  }
  void fire(RoundTimerId id);
  RoundTimer* earliest_timer();

  // The cells a head at `pos` covers, moving in `direction`: the cell and its side cells (at
  // most two). The allocation-free form of _head_occupied_cells, for the tick.
  int _head_cells_into(Cell pos, Cell (&out)[3]) const;

  // The board as 20 columns of bits, bit y of column x the cell (x, y): the cells the snake covers
  // (as _fill_snake_occupied_mask), and those taken by the snake, a fruit or an obstacle.
  static constexpr std::uint32_t BOARD_COLUMN = (1u << GRID_H) - 1;
  void _snake_occupied_columns(std::uint32_t (&cols)[GRID_W]) const;
  void _taken_columns(std::uint32_t (&cols)[GRID_W]) const;

  double now_ = 0.0;
  std::uint64_t next_timer_order_ = 0;
  std::vector<RoundEvent> events_;

  // Scratch space of the hot paths, kept to avoid allocating on every tick.
  mutable BoardMask scratch_mask_;
  mutable std::vector<Cell> scratch_cells_;
  std::vector<Cell> scratch_blocked_;
  std::vector<Cell> scratch_path_;
  std::vector<Cell> scratch_free_cells_;
  std::vector<Cell> scratch_safe_cells_;
  // The pilot's breadth-first layers: around rotten fruit, and over it (game/autoplay.cpp).
  std::vector<std::uint32_t> scratch_layers_;
  std::vector<std::uint32_t> scratch_layers_over_;
  std::vector<Cell> scratch_targets_;
};
