// Start-up, the application's half of the start and end of a game, and the entry points that
// start games.
#include <algorithm>

#include "app/main.hpp"
#include "audio/game_audio.hpp"
#include "ui/board_drawing.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/ui_root.hpp"

const char* app_state_name(AppState s) {
  switch (s) {
    case AppState::MENU:
      return "MENU";
    case AppState::PLAYING:
      return "PLAYING";
    case AppState::SCORES:
      return "SCORES";
    case AppState::ABOUT:
      return "ABOUT";
    case AppState::OPTIONS:
      return "OPTIONS";
    case AppState::DEBUG:
      return "DEBUG";
    case AppState::DONATE:
      return "DONATE";
    case AppState::TRACKS:
      return "TRACKS";
    case AppState::TRACK_DETAIL:
      return "TRACK_DETAIL";
    case AppState::TRACK_IMPORT:
      return "TRACK_IMPORT";
  }
  return "MENU";
}

const char* layout_mode_name(LayoutMode m) {
  return m == LayoutMode::DESKTOP ? "DESKTOP" : "PORTRAIT";
}

Main::Main(Platform& p, I18n* given_i18n)
    : platform(p),
      owned_i18n_(given_i18n
                      ? nullptr
                      : std::make_unique<I18n>(p.asset_path("locale/i18n.csv"),
                                               [&p](const std::string& m) { p.log_warning(m); })),
      i18n(given_i18n ? *given_i18n : *owned_i18n_),
      timers([&p] { return p.monotonic_seconds(); }),
      autoplay_restart_timer(timers, "autoplay_restart_timer", AUTOPLAY_RESTART_DELAY, false,
                             [this] { _on_autoplay_restart_timeout(); }),
      options_title_tap_reset_timer(timers, "options_title_tap_reset_timer", DEBUG_TAP_RESET_WINDOW,
                                    false, [this] { _on_options_title_tap_reset(); }),
      reset_scores_arm_timer(timers, "reset_scores_arm_timer", RESET_SCORES_CONFIRM_WINDOW, false,
                             [this] { _on_reset_scores_arm_timeout(); }),
      track_delete_arm_timer(timers, "track_delete_arm_timer", RESET_SCORES_CONFIRM_WINDOW, false,
                             [this] { _on_track_delete_arm_timeout(); }) {
  // The board's picture grows with the snake, and with a phase's obstacles: set aside for the
  // largest at once (its pages are only touched as it fills), so that no frame allocates for it.
  board_picture.reserve(BOARD_DRAWING_MAX_OPS);
}

Main::~Main() = default;

void Main::start_up() {
  // 1. Seed the random sources: the round's, for every rule, and the application's own.
  const std::uint64_t seed = platform.random_seed();
  round_.seed(seed);
  rng.reseed(seed);
  // 2. The configured version.
  game_version = platform.version();
  // 3. The stored files (the options also set the language).
  score_store._load_scores();
  options._load_options();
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

void Main::_start_new_game() {
  _play_looping(MusicPlayer::GAME);
  mutable_round()._start_new_game();
  effect_icons_pending_ = true;  // loaded now rather than when an effect first shows

  game_over_panel_visible = false;
  name_entry_panel_visible = false;
  if (game_over_panel) game_over_panel->set_visible(false);
  if (name_entry_panel) name_entry_panel->set_visible(false);

  _drain_round_events();
}

void Main::_reset_round_state(bool keep_snake) {
  run_rule(&Round::_reset_round_state, keep_snake);
}

void Main::_end_game(const std::string& cause) {
  run_rule(&Round::_end_game, parse_death_cause(cause).value_or(DeathCause::WALL));
}

// The application's half of the end of a game: the sound of the death, the music, the final
// score, the record prompt or the game-over panel, and the next game of continuous autoplay.
void Main::_on_round_died(DeathCause cause) {
  switch (cause) {
    case DeathCause::SELF:
      _play_sfx(SFX_DIE_SELF);
      break;
    case DeathCause::OBSTACLE:
      _play_sfx(SFX_DIE_OBSTACLE);
      break;
    case DeathCause::WALL:
      _play_sfx(SFX_DIE_WALL);
      break;
  }

  _cancel_music_fade();
  _stop_music(MusicPlayer::GAME);
  _stop_music(MusicPlayer::MOUSE);

  final_score_label_text = tr_format(t("hud_score"), round_.score);
  if (final_score_label) final_score_label->set_text(final_score_label_text);

  _route_end_of_game();

  if (auto_play && options.autoplay_auto_restart_enabled && !autoplay_restart_suspended_by_touch &&
      !debug_test_mode) {
    autoplay_restart_timer.start();
  }
}

// A track stays active after its game-over panel only until the menu: the menu's Play and
// Autoplay and the developer screen's Test start a game without it.
void Main::_drop_active_track() {
  active_track.reset();
  round_._drop_active_track();
}

// A game started by hand replaces a continuous-autoplay restart that is still waiting: otherwise
// the restart would fire a moment later and throw away the game just begun.
void Main::_cancel_pending_restart() {
  autoplay_restart_timer.stop();
}

void Main::_on_start_game_pressed() {
  _cancel_pending_restart();
  auto_play = false;
  debug_test_mode = false;
  _drop_active_track();
  _set_screen(AppState::PLAYING);
  _start_new_game();
}

void Main::_on_autoplay_menu_pressed() {
  _cancel_pending_restart();
  auto_play = true;
  debug_test_mode = false;
  _drop_active_track();
  autoplay_restart_suspended_by_touch = false;
  _set_screen(AppState::PLAYING);
  _start_new_game();
}

void Main::_on_restart_pressed() {
  _cancel_pending_restart();
  auto_play = false;
  debug_test_mode = false;
  if (active_track) round_._set_track_progress(0, false);
  _start_new_game();
}

void Main::_on_auto_play_pressed() {
  _cancel_pending_restart();
  auto_play = true;
  debug_test_mode = false;
  autoplay_restart_suspended_by_touch = false;
  if (active_track) round_._set_track_progress(0, false);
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
  if (!auto_play || !options.autoplay_auto_restart_enabled || autoplay_restart_suspended_by_touch ||
      app_state != AppState::PLAYING) {
    return;
  }
  if (active_track) round_._set_track_progress(0, false);
  _start_new_game();
}

void Main::_on_menu_from_gameover_pressed() {
  auto_play = false;
  active_track.reset();
  round_._set_track_progress(round_.active_track_phase_index, false);
  _set_screen(AppState::MENU);
}
