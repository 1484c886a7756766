// Start-up, the start and end of a game, the round reset, and the entry points that start games.
#include <algorithm>

#include "game/main.hpp"
#include "audio/game_audio.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/ui_root.hpp"

const char* app_state_name(AppState s) {
  switch (s) {
    case AppState::MENU: return "MENU";
    case AppState::PLAYING: return "PLAYING";
    case AppState::SCORES: return "SCORES";
    case AppState::ABOUT: return "ABOUT";
    case AppState::OPTIONS: return "OPTIONS";
    case AppState::DEBUG: return "DEBUG";
    case AppState::DONATE: return "DONATE";
    case AppState::TRACKS: return "TRACKS";
    case AppState::TRACK_DETAIL: return "TRACK_DETAIL";
    case AppState::TRACK_IMPORT: return "TRACK_IMPORT";
  }
  // Reached only by a value outside the listed states. The switch has no default, so a compiler
  // can warn when a new state lacks its name.
  return "MENU";
}

const char* layout_mode_name(LayoutMode m) {
  return m == LayoutMode::DESKTOP ? "DESKTOP" : "PORTRAIT";
}

// A translator passed in is borrowed and must outlive this object; without one, Main creates and
// owns its own. The timer callbacks capture `this` and the clock captures the platform, so the
// object must stay at one address and the platform must outlive it.
Main::Main(Platform& p, I18n* given_i18n)
    : platform(p),
      owned_i18n_(given_i18n ? nullptr
                             : std::make_unique<I18n>(p.asset_path("locale/i18n.csv"),
                                                      [&p](const std::string& m) { p.log_warning(m); })),
      i18n(given_i18n ? *given_i18n : *owned_i18n_),
      timers([&p] { return p.monotonic_seconds(); }),
      move_timer(timers, "move_timer", START_SPEED, true, [this] { _on_tick(); }),
      power_fruit_spawn_timer(timers, "power_fruit_spawn_timer", POWER_FRUIT_CHECK_INTERVAL, true,
                              [this] { _on_power_fruit_spawn_check(); }),
      power_fruit_despawn_timer(timers, "power_fruit_despawn_timer", POWER_FRUIT_MIN_LIFETIME,
                                false, [this] { _on_power_fruit_expired(); }),
      phase_mode_timer(timers, "phase_mode_timer", BLINK_DURATION, false,
                       [this] { _on_phase_mode_end(); }),
      speed_boost_timer(timers, "speed_boost_timer", GREEN_DURATION, false,
                        [this] { _on_speed_boost_end(); }),
      wide_timer(timers, "wide_timer", WIDE_DURATION, false, [this] { _on_wide_end(); }),
      mouse_spawn_timer(timers, "mouse_spawn_timer", MOUSE_SPAWN_MIN_INTERVAL, false,
                        [this] { _on_mouse_spawn_check(); }),
      mouse_move_timer(timers, "mouse_move_timer", MOUSE_MOVE_INTERVAL, true,
                       [this] { _on_mouse_tick(); }),
      door_reenter_timer(timers, "door_reenter_timer", LEVEL_RELOAD_PAUSE_DURATION, false,
                         [this] { _on_door_reenter_timeout(); }),
      autoplay_restart_timer(timers, "autoplay_restart_timer", AUTOPLAY_RESTART_DELAY, false,
                             [this] { _on_autoplay_restart_timeout(); }),
      options_title_tap_reset_timer(timers, "options_title_tap_reset_timer",
                                    DEBUG_TAP_RESET_WINDOW, false,
                                    [this] { _on_options_title_tap_reset(); }),
      reset_scores_arm_timer(timers, "reset_scores_arm_timer", RESET_SCORES_CONFIRM_WINDOW, false,
                             [this] { _on_reset_scores_arm_timeout(); }),
      track_delete_arm_timer(timers, "track_delete_arm_timer", RESET_SCORES_CONFIRM_WINDOW, false,
                             [this] { _on_track_delete_arm_timeout(); }) {}

Main::~Main() = default;

void Main::start_up() {
  // 1. Seed the one random source.
  rng.reseed(platform.random_seed());
  // 2. The configured version.
  game_version = platform.version();
  // 3. The stored files (the options also set the language).
  score_store._load_scores();
  _load_options();
  track_library._load_tracks();
  // 4. The timers exist from construction on, stopped.
  // 5. Every widget, in the language just loaded.
  if (build_widgets) _build_ui();
  // 6. The mixer and the sound options; no music starts yet.
  _build_audio();
  // 7. Lay out for the current window (again on every resize).
  _apply_layout();
  // 8. A web page lets music play only after the player's first press.
  if (platform.is_web()) audio_unlocked = false;
  // 9. Show the menu (which starts the menu music where it may play).
  _set_screen(AppState::MENU);
}

// Callers set auto_play, debug_test_mode and the track fields first, because everything below
// reads them. The level and the door state are set before the round reset, which places obstacles
// by level, and the move timer starts only once the board is ready.
void Main::_start_new_game() {
  game_over = false;
  score = 0;
  // A copy taken at the start, since auto_play can change later, for instance on the way back to
  // the menu.
  was_auto_play_run = auto_play;
  current_level = 1;

  door_open = false;
  door_crossing_active = false;
  door_crossing_ticks_elapsed = 0;
  door_crossing_paused = false;
  door_reenter_timer.stop();

  next_level_score = debug_test_mode ? DEBUG_LEVEL_UP_SCORE_STEP : LEVEL_UP_SCORE_STEP;
  // The check for an empty list guards phases[0]. The callers that keep a track set its phase
  // index back to 0, which matches the phase used here.
  if (active_track && !active_track->phases.empty()) {
    next_phase_score = _phase_target_score(active_track->phases[0]);
  }

  _play_looping(MusicPlayer::GAME);
  _reset_round_state(false);
  move_timer.start();

  game_over_panel_visible = false;
  name_entry_panel_visible = false;
  if (game_over_panel) game_over_panel->set_visible(false);
  if (name_entry_panel) name_entry_panel->set_visible(false);

  _update_score_label();
  _request_redraw();
}

// Clears everything that belongs to one round and fills the board again. With keep_snake the snake
// and its queued turns stay as they are. Neither way touches wide_level or wide_timer, so a wide
// snake stays wide through a reset; _end_game is what ends that effect.
void Main::_reset_round_state(bool keep_snake) {
  mouse_appeared_this_level = false;

  if (!keep_snake) {
    direction_queue.clear();
    snake.clear();
    if (active_track) {
      _place_track_snake();
    } else {
      _place_classic_snake();
    }
  }

  // The old fruit must go before the obstacles are placed, or its cells would still count as
  // taken.
  food_list.clear();

  power_fruit.reset();
  power_fruit_despawn_timer.stop();
  phase_mode_active = false;
  phase_mode_timer.stop();
  speed_boost_active = false;
  speed_boost_timer.stop();
  if (power_fruits_enabled || debug_test_mode) {
    // The period is set on every reset because a test game and an ordinary one use different
    // intervals on the same timer.
    power_fruit_spawn_timer.set_period(debug_test_mode ? DEBUG_POWER_FRUIT_CHECK_INTERVAL
                                                       : POWER_FRUIT_CHECK_INTERVAL);
    power_fruit_spawn_timer.start();
  } else {
    power_fruit_spawn_timer.stop();
  }

  mouse.reset();
  mouse_move_timer.stop();
  mouse_spawn_timer.stop();

  _cancel_music_fade();
  _stop_music(MusicPlayer::MOUSE);
  _play_looping(MusicPlayer::GAME);

  // Obstacles come first so that fruit can be placed around them. A track's fixed fruit comes
  // before the filling, which only tops the list up to the wanted count.
  _spawn_level_obstacles();
  if (active_track) _lay_track_fixed_fruit();
  _spawn_foods_to_fill();

  door_open = false;

  // A test game gets its mouse at once, even with the mouse hunt switched off; otherwise the hunt
  // only arms a timer.
  if (debug_test_mode) {
    _spawn_mouse();
  } else if (mouse_hunt_enabled) {
    _arm_mouse_spawn_timer();
  }

  // These are seconds per cell, so the larger value is the slower one: a floor of 0.07 leaves the
  // start at 0.16, while a floor of 0.2 raises it to 0.2.
  base_speed = std::max(START_SPEED, _speed_floor());
  _apply_effective_speed();
}

// Any cause other than "self" or "obstacle" gets the wall sound, so a new cause needs its own
// branch to sound different.
void Main::_end_game(const std::string& cause) {
  last_end_game_cause = cause;
  if (cause == "self") {
    _play_sfx(SFX_DIE_SELF);
  } else if (cause == "obstacle") {
    _play_sfx(SFX_DIE_OBSTACLE);
  } else {
    _play_sfx(SFX_DIE_WALL);
  }

  _cancel_music_fade();
  _stop_music(MusicPlayer::GAME);
  _stop_music(MusicPlayer::MOUSE);

  // Set before _route_end_of_game, so whatever that shows already finds the game ended.
  game_over = true;

  move_timer.stop();
  power_fruit_spawn_timer.stop();
  power_fruit_despawn_timer.stop();
  phase_mode_timer.stop();
  speed_boost_timer.stop();
  wide_timer.stop();

  power_fruit.reset();
  phase_mode_active = false;
  speed_boost_active = false;
  wide_level = 0;

  mouse_spawn_timer.stop();
  mouse_move_timer.stop();
  mouse.reset();

  // The text is kept in a field as well, so it is there even when no widgets were built.
  final_score_label_text = tr_format(t("hud_score"), score);
  if (final_score_label) final_score_label->set_text(final_score_label_text);

  _route_end_of_game();

  // Continuous autoplay restarts after a delay, except in a test game or once a touch has
  // suspended it. The conditions are tested again when the timer fires, since they may change
  // during the wait.
  if (auto_play && autoplay_auto_restart_enabled && !autoplay_restart_suspended_by_touch &&
      !debug_test_mode) {
    autoplay_restart_timer.start();
  }
}

// A track stays active after its game-over panel only until the menu: the menu's Play and
// Autoplay and the developer screen's Test start a game without it.
void Main::_drop_active_track() {
  active_track.reset();
  active_track_phase_index = 0;
  active_track_completed = false;
}

// A game started by hand replaces a continuous-autoplay restart that is still waiting: otherwise
// the restart would fire a moment later and throw away the game just begun.
void Main::_cancel_pending_restart() { autoplay_restart_timer.stop(); }

void Main::_on_start_game_pressed() {
  _cancel_pending_restart();
  auto_play = false;
  debug_test_mode = false;
  // The track must be gone before _start_new_game, which picks the snake's start, the obstacles
  // and the score target by whether one is active.
  _drop_active_track();
  _set_screen(AppState::PLAYING);
  _start_new_game();
}

void Main::_on_autoplay_menu_pressed() {
  _cancel_pending_restart();
  auto_play = true;
  debug_test_mode = false;
  _drop_active_track();
  // Asking for autoplay lifts a suspension left by an earlier touch; otherwise this run would not
  // restart by itself.
  autoplay_restart_suspended_by_touch = false;
  _set_screen(AppState::PLAYING);
  _start_new_game();
}

void Main::_on_restart_pressed() {
  _cancel_pending_restart();
  auto_play = false;
  debug_test_mode = false;
  // A restart keeps the track but goes back to its first phase, whereas the menu's Play drops it.
  if (active_track) {
    active_track_phase_index = 0;
    active_track_completed = false;
  }
  _start_new_game();
}

void Main::_on_auto_play_pressed() {
  _cancel_pending_restart();
  auto_play = true;
  debug_test_mode = false;
  autoplay_restart_suspended_by_touch = false;
  if (active_track) {
    active_track_phase_index = 0;
    active_track_completed = false;
  }
  _start_new_game();
}

void Main::_on_test_button_pressed() {
  _cancel_pending_restart();
  auto_play = false;
  debug_test_mode = true;
  _drop_active_track();
  _set_screen(AppState::PLAYING);
  _start_new_game();
}

void Main::_on_autoplay_restart_timeout() {
  // The player may have left the playing screen or turned autoplay off while the timer ran, and a
  // new game must not start then.
  if (!auto_play || !autoplay_auto_restart_enabled || autoplay_restart_suspended_by_touch ||
      app_state != AppState::PLAYING) {
    return;
  }
  if (active_track) {
    active_track_phase_index = 0;
    active_track_completed = false;
  }
  _start_new_game();
}

void Main::_on_menu_from_gameover_pressed() {
  // The restart timer is not stopped here. If it still fires, _on_autoplay_restart_timeout finds
  // auto_play false and does nothing.
  auto_play = false;
  active_track.reset();
  active_track_completed = false;
  _set_screen(AppState::MENU);
}
