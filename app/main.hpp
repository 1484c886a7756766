// Main: the application. It owns the round being played (game/round.hpp), the screens and their
// timers, the audio and the stores.
//
// The state is plain data in public fields, so that tests and vc-driver can read and set it. The
// rules live in the round: Main reads it through const access, calls into it through thin
// wrappers that copy the options in first, and drains its events after each call, input and
// timer (sounds, music, HUD labels, redraws, the end of a game). Main reaches the outside world
// only through its Platform, so it runs the same in a window and headless.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/loop_app.hpp"
#include "audio/sfx_assets.hpp"
#include "core/cell.hpp"
#include "core/input_event.hpp"
#include "core/platform.hpp"
#include "core/random.hpp"
#include "core/timer.hpp"
#include "game/constants.hpp"
#include "game/round.hpp"
#include "i18n/format.hpp"
#include "i18n/i18n.hpp"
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

#include "records/score_store.hpp"
#include "settings/options_store.hpp"
#include "tracks/track_library.hpp"
#include "tracks/track_record.hpp"
class GameAudio;
class UiRoot;
class Widget;
class Panel;
class Row;
class Column;
class Label;
class Button;
class Image;
class ScrollArea;
class LineEdit;
class TextEdit;

// The donation address shown and copied by the donation screen; empty until there is one.
inline constexpr const char* DONATION_LIGHTNING_ADDRESS = "";
inline constexpr const char* DONATION_QR_PATH = "assets/donation_qr.png";

class Main : public LoopApp {
 public:
  // `i18n` is the loaded string table; without one, Main loads "locale/i18n.csv" itself.
  explicit Main(Platform& platform, I18n* i18n = nullptr);
  ~Main() override;
  Main(const Main&) = delete;
  Main& operator=(const Main&) = delete;

  // ---- Lifecycle -------------------------------------------------------------------------
  void start_up();
  void _start_new_game();
  void _reset_round_state(bool keep_snake = false);
  // `cause` is "wall", "self" or "obstacle" (any other text counts as "wall").
  void _end_game(const std::string& cause);

  // Entry points that start or leave a game.
  void _on_start_game_pressed();
  void _on_autoplay_menu_pressed();
  void _on_restart_pressed();
  void _on_auto_play_pressed();
  void _on_test_button_pressed();
  void _on_autoplay_restart_timeout();
  void _on_menu_from_gameover_pressed();
  void _drop_active_track();
  void _cancel_pending_restart();

  // ---- The round --------------------------------------------------------------------------
  // The round as the application sees it.
  const Round& round() const { return round_; }
  // For tests and vc-driver only: the round to write into directly, its options and clock brought
  // up to date first. Nothing is drained: what a write changes shows as `set` leaves it.
  Round& mutable_round();
  // Runs one rule of the round as the game would: the options and the clock brought up to date,
  // the rule called, its events drained.
  template <class Fn, class... A>
  auto run_rule(Fn fn, A&&... args);
  void _on_tick();
  void _set_direction(Cell d);
  // Handles the round's events: the sounds, the music, the HUD, redraws and the end of a game.
  void _drain_round_events();
  // Seconds until the round timer's next expiry, by the platform clock; 0 when stopped.
  double time_left(const RoundTimer& t) const { return t.time_left(now()); }

  // ---- Timers: the application's and the round's, in one deadline order -------------------------
  double next_deadline() const override;
  // Fires every due timer in deadline order; a repeating timer more than `resync_after` seconds
  // behind (the process was stalled) is re-anchored to now instead of firing a burst.
  void fire_due_timers(double resync_after = Round::NO_RESYNC) override;
  // Fires the earliest due timer; false when none is due.
  bool fire_next_due_timer();

  // ---- Input ---------------------------------------------------------------------------------
  // An input event that no widget consumed, in layout pixels.
  void _on_input_event(const InputEvent& ev);

  // ---- The scores screen (the store itself is score_store) ----------------------------------
  void _refresh_scores_panel();
  void _add_section_header(Column* list, const std::string& text, const std::string& icon = "");
  void _add_score_line_text(Column* list, const std::string& text);

  // ---- Game over and record entry --------------------------------------------------------------
  void _route_end_of_game();  // the second half of _end_game
  void _prompt_new_record(int score, int level, bool qualifies_score, bool qualifies_level,
                          const std::string& track_id = "");
  std::string _join_pt(const std::vector<std::string>& texts) const;
  void _on_save_name_pressed();
  void _on_skip_name_pressed();
  void _show_game_over_panel();
  // ---- The track screens (the library itself is track_library) ------------------------------
  void _refresh_tracks_panel();
  void _on_track_row_pressed(const std::string& id);
  void _refresh_track_detail_panel();
  void _on_play_track_pressed();
  void _on_delete_track_pressed();
  void _on_track_delete_arm_timeout();
  void _on_import_track_pressed();
  void _on_track_editor_pressed();
  void _on_track_import_paste_pressed();
  void _on_track_import_confirm_pressed();

  // ---- Options ------------------------------------------------------------------------------
  void _build_options_screen(Column* column);  // the title, the twelve rows and Back
  void _refresh_options_panel();
  void _on_reset_scores_pressed();

  // ---- Developer screen and test mode -----------------------------------------------------------
  void _build_debug_screen(Column* column);
  void _on_options_title_tapped();
  void _refresh_debug_panel();
  void _on_toggle_layout_override();

  // ---- Screens, HUD, layout --------------------------------------------------------------
  void _build_ui();
  void _set_screen(AppState s);
  Panel* _panel_for(AppState s) const;
  // The icon's asset path, or "" when absent; kept, so that asking again allocates nothing.
  const std::string& _icon(const std::string& name);
  void _set_btn_icon(Button* b, const std::string& name, double max_width = 40);
  Row* _make_title_row(Widget* parent, const std::string& text, const std::string& icon,
                       int font_size, double min_w = 0, double min_h = 0, bool autowrap = false);
  Button* _make_button(Widget* parent, const std::string& key, const std::string& icon, double w,
                       double h, int font_size, void (Main::*handler)());
  void _ensure_parent(Widget* w, Widget* row);
  void _center_secondary_panels(double w, double h);
  void _set_door_msg_visible(bool on);
  void _set_effect_visible(bool on);
  std::string _level_text() const;
  // The same into `out`, the patterns and the phase's name part looked up and formatted into the
  // other two, all kept storage: a phase's text is made without allocating once they are long
  // enough.
  void _level_text_into(std::string& out, std::string& pattern, std::string& part) const;
  // Navigation.
  void _on_view_tracks_pressed();
  void _on_view_scores_pressed();
  void _on_about_pressed();
  void _on_options_pressed();
  void _on_donate_pressed();
  void _on_language_pressed();
  void _on_back_to_menu_pressed();
  void _on_debug_back_pressed();
  void _on_track_detail_back_pressed();
  void _on_track_import_back_pressed();
  void _refresh_donate_panel();
  void _on_donate_copy_pressed();
  void _on_donate_copy_reset();
  void _rebuild_ui_for_locale();
  // An input event from the window: the widgets see it first, the game gets what they leave.
  void handle_input(const InputEvent& ev) override;
  // Work that waits until the current event is handled (the rebuild after a language change).
  void after_event();
  // Lays the widgets out (when something changed) with the given text metrics.
  void layout_ui(TextMetrics& m) override;
  // Draws the widget layer (above the board).
  void draw_ui(Canvas& c);
  bool ui_needs_redraw() const override;
  FontFace font_face() const;
  std::string t(std::string_view key) const { return i18n.t(key); }
  void _on_window_resized(double w, double h) override;
  void _apply_layout();
  void _update_score_label();
  // Resolves the effect icons' paths and sizes the HUD's storage for the longest; with metrics,
  // also loads their images, so that an effect shown in the middle of a round loads nothing.
  void _prepare_effect_icons(TextMetrics* m);
  void _update_speed_label();
  void _update_autoplay_label();
  // Confirmation windows and feedback timers of the screens.
  void _on_options_title_tap_reset();
  void _on_reset_scores_arm_timeout();

  // ---- Audio (the mixer itself is GameAudio, audio/game_audio.hpp) ---------------------------
  enum class MusicPlayer { MENU, GAME, MOUSE };
  void _build_audio();
  void _apply_audio_settings();
  void _play_sfx(const char* asset);
  void _play_looping(MusicPlayer player);
  void _stop_music(MusicPlayer player);
  void _cancel_music_fade();
  void _crossfade_music(MusicPlayer target, MusicPlayer other);
  void _refresh_menu_music();

  // ---- Drawing ---------------------------------------------------------------------------
  void _request_redraw() { redraw_requested = true; }
  // Paints the board from the current state (nothing outside PLAYING) with the shared board
  // drawing (ui/board_drawing.hpp), whose colour rules the driver reaches through the two below.
  void _draw_board(Canvas& canvas) const;
  static Color _power_fruit_color(PowerFruitKind type, std::int64_t now_ms);
  static Color _blink_palette_color(int offset, std::int64_t now_ms);
  std::int64_t _now_ms() const;

  // The per-frame callback, then at most one board drawing if one was requested.
  // Returns true when the board picture changed.
  bool run_frame() override;
  bool frame_wanted() const override {
    return redraw_requested || ui_needs_redraw() || animating();
  }
  // The board picture as last drawn, then the widgets.
  void paint(Canvas& c) override;
  void _on_frame();
  // Whether the per-frame callback moves something on at the next frame with nothing else
  // changed: the music's cross-fade, or the HUD counting an effect down.
  bool animating() const;

  // ---- The outside world ------------------------------------------------------------------
  Platform& platform;

 private:
  std::unique_ptr<I18n> owned_i18n_;

 public:
  I18n& i18n;
  Random rng;  // the application's own draws (track ids); the round has its own
  TimerQueue timers;
  double now() const { return platform.monotonic_seconds(); }

  // ---- Lifecycle state ---------------------------------------------------------------------
  bool auto_play = false;
  bool debug_test_mode = false;
  std::shared_ptr<TrackRecord> active_track;  // empty in a classic game; the round reads it
  bool autoplay_restart_suspended_by_touch = false;
  std::string game_version;

  // ---- Records ----------------------------------------------------------------------------------
  ScoreStore score_store{platform};
  int pending_score = 0;
  int pending_level = 1;
  bool pending_qualifies_score = false;
  bool pending_qualifies_level = false;
  std::string pending_track_id;

  // ---- Tracks -----------------------------------------------------------------------------------
  TrackLibrary track_library{platform, rng};  // new ids draw on the application's random source
  std::string selected_track_id;
  bool track_delete_armed = false;

  // ---- Options (the options file) -------------------------------------------------------------
  OptionsStore options{platform, i18n};  // loading sets the string table's language

  // ---- Options screen and developer screen ----------------------------------------------------
  bool reset_scores_armed = false;
  int options_title_tap_count = 0;

  // ---- Input --------------------------------------------------------------------------------
  double touch_start_x = 0.0, touch_start_y = 0.0;
  bool touch_active = false;

  // ---- Screens and layout -----------------------------------------------------------------------
  AppState app_state = AppState::MENU;
  LayoutMode layout_mode = LayoutMode::PORTRAIT;
  int layout_mode_override = -1;               // -1: the window's shape decides
  double window_w = 720.0, window_h = 1280.0;  // layout pixels
  double board_offset_x = 24.0, board_offset_y = 130.0;
  bool game_over_panel_visible = false;
  bool name_entry_panel_visible = false;

  // ---- Widgets (rebuilt whole on a change of language) ------------------------------------------
  // Off for headless simulations that never show anything: the game then builds no widgets.
  bool build_widgets = true;
  std::unique_ptr<UiRoot> ui;
  bool rebuild_pending = false;
  std::unordered_map<std::string, std::string> icon_path_cache;  // by icon name; "" when absent
  // HUD
  Row* score_row = nullptr;
  Label* score_label = nullptr;
  Row* door_status_row = nullptr;
  Image* door_status_icon = nullptr;
  Label* door_status_label = nullptr;
  Row* effect_status_row = nullptr;
  Image* effect_status_icon = nullptr;
  Label* effect_status_label = nullptr;
  Row* line2_left_row = nullptr;
  Row* level_row = nullptr;
  Label* level_label = nullptr;
  Row* speed_row = nullptr;
  Label* speed_label = nullptr;
  Row* autoplay_row = nullptr;
  Label* autoplay_label = nullptr;
  // Panels and their content columns
  Panel* game_over_panel = nullptr;
  Panel* name_entry_panel = nullptr;
  Panel* menu_panel = nullptr;
  Panel* scores_panel = nullptr;
  Panel* about_panel = nullptr;
  Panel* options_panel = nullptr;
  Panel* debug_panel = nullptr;
  Panel* donate_panel = nullptr;
  Panel* tracks_panel = nullptr;
  Panel* track_detail_panel = nullptr;
  Panel* track_import_panel = nullptr;
  Column* menu_column = nullptr;
  Column* about_column = nullptr;
  Column* donate_column = nullptr;
  Column* options_column = nullptr;
  Column* debug_column = nullptr;
  Column* game_over_column = nullptr;
  Column* name_entry_column = nullptr;
  Column* track_import_column = nullptr;
  // Pieces of the screens placed at fixed offsets from their block.
  Row* scores_title_row = nullptr;
  ScrollArea* scores_list = nullptr;
  Button* scores_back = nullptr;
  Row* tracks_title_row = nullptr;
  Button* tracks_import_button = nullptr;
  Button* tracks_editor_button = nullptr;  // where the site has the editor's page
  ScrollArea* tracks_list = nullptr;
  Button* tracks_back = nullptr;
  Row* track_detail_title_row = nullptr;
  Button* track_play_button = nullptr;
  ScrollArea* track_detail_list = nullptr;
  Button* track_delete_button = nullptr;
  Label* track_detail_title = nullptr;
  TextEdit* track_code_field = nullptr;
  Label* track_import_error = nullptr;
  Button* track_detail_back = nullptr;
  // Menu, game over, record prompt, donation
  Label* version_label = nullptr;
  Button* language_button = nullptr;
  Label* final_score_label = nullptr;
  std::string final_score_label_text;
  Label* name_score_label = nullptr;
  LineEdit* name_field = nullptr;
  Image* donate_image = nullptr;
  Button* donate_copy_button = nullptr;
  std::unique_ptr<Timer> donate_copy_reset_timer;

  // ---- Audio --------------------------------------------------------------------------------
  std::unique_ptr<GameAudio> audio;
  bool audio_unlocked = true;       // false while a web page holds the music until the first press
  bool audio_hold_pressed = false;  // the press came while the browser kept the sound in

  // ---- Drawing ------------------------------------------------------------------------------
  bool redraw_requested = false;
  RecordingCanvas board_picture;  // the board as last drawn; kept until the next drawing

  // ---- Timers of the screens (created stopped at start-up) --------------------------------------
  Timer autoplay_restart_timer;
  Timer options_title_tap_reset_timer;
  Timer reset_scores_arm_timer;
  Timer track_delete_arm_timer;

 private:
  // A HUD text as last formatted, with what it was formatted from: the HUD update formats a text
  // again only when that has changed, so the update that runs every frame during an effect costs
  // a few comparisons and allocates nothing (app/screens/hud.cpp).
  // A few recent texts are kept, so a value that goes back and forth (the speed near a wall) is
  // not formatted again either.
  struct HudTextMemo {
    struct Entry {
      Entry() { text.reserve(64); }  // a countdown's new text then fits without allocating
      std::array<std::int64_t, 6> key{};
      std::string text;
      bool used = false;
    };
    const void* label = nullptr;
    std::string locale;
    std::array<Entry, 8> recent;
    std::size_t next = 0;
  };
  // The pattern and word of a HUD text (a countdown, the door's side, the level), looked up into
  // storage that is kept.
  std::string hud_effect_pattern_, hud_effect_word_, hud_level_part_;
  // Shows the text for `key` in `label`, formatting it only when it is not among the recent ones;
  // with `show` false, only makes sure it is among them.
  template <class Format>
  void _set_hud_text(HudTextMemo& memo, Label* label, const std::array<std::int64_t, 6>& key,
                     Format&& format, bool show = true);
  HudTextMemo hud_score_memo_, hud_level_memo_, hud_door_memo_, hud_effect_memo_, hud_speed_memo_;
  const void* hud_effect_icon_widget_ = nullptr;  // the effect icon and the effect it was set for
  int hud_effect_icon_kind_ = -1;
  std::string hud_effect_icon_asset_;
  bool effect_icons_pending_ = false;  // a round started: the next layout loads the effect icons

  // Copies the options and the track into the round and sets its clock to now.
  void _sync_round();
  void _on_round_died(DeathCause cause);

  Round round_;
  std::vector<RoundEvent> drained_events_;
};

template <class Fn, class... A>
auto Main::run_rule(Fn fn, A&&... args) {
  Round& r = mutable_round();
  if constexpr (std::is_void_v<std::invoke_result_t<Fn, Round&, A...>>) {
    std::invoke(fn, r, std::forward<A>(args)...);
    _drain_round_events();
  } else {
    auto result = std::invoke(fn, r, std::forward<A>(args)...);
    _drain_round_events();
    return result;
  }
}
