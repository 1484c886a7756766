// The HUD during play and the two layouts: PORTRAIT (board near the top, rows above and below
// it) and DESKTOP (board centred, rows stacked at the left).
#include <algorithm>
#include <cmath>

#include "audio/game_audio.hpp"
#include "game/main.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/image.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/scroll_area.hpp"
#include "ui/widgets/ui_root.hpp"
#include "ui/widgets/utf8.hpp"

namespace {
// Whole seconds left, taken upward and never below 0 (9.2 s shows 10, 0.2 s shows 1).
int seconds_left(const Timer& t) { return std::max(0, static_cast<int>(std::ceil(t.time_left() - 1e-9))); }

// To the nearest whole pixel, halves away from zero.
double round_half_away(double v) { return std::round(v); }
}  // namespace

void Main::_apply_layout() {
  // A negative override leaves the choice to the window's shape; a square window gets PORTRAIT, as
  // the comparison is strict.
  if (layout_mode_override >= 0) {
    layout_mode = static_cast<LayoutMode>(layout_mode_override);
  } else {
    layout_mode = window_w > window_h ? LayoutMode::DESKTOP : LayoutMode::PORTRAIT;
  }
  if (ui) ui->set_size(window_w, window_h);
  const double W = window_w, H = window_h;
  if (layout_mode == LayoutMode::DESKTOP) {
    if (ui) {
      // One set of door and effect widgets serves both layouts. DESKTOP gives each pair a row of
      // its own, while PORTRAIT puts both pairs into line2_left_row, so a change of layout has to
      // move them.
      _ensure_parent(door_status_icon, door_status_row);
      _ensure_parent(door_status_label, door_status_row);
      _ensure_parent(effect_status_icon, effect_status_row);
      _ensure_parent(effect_status_label, effect_status_row);
      level_row->set_visible(false);
    }
    // Computed even without a ui, because the board's position does not depend on the widgets.
    board_offset_x = (W - BOARD_PIXEL_W) / 2.0;
    board_offset_y = (H - BOARD_PIXEL_H) / 2.0;
    if (ui) {
      // Paired with rows by index: a row added to one array needs its entry in the other, and the
      // loop's count raised.
      double y[] = {30, 80, 120, 160, 200};
      Row* rows[] = {score_row, door_status_row, effect_status_row, speed_row, autoplay_row};
      for (int i = 0; i < 5; ++i) {
        rows[i]->set_min_size({320, 40});
        rows[i]->align = Align::BEGIN;
        rows[i]->set_pos(40, y[i]);
      }
    }
  } else {
    if (ui) {
      _ensure_parent(effect_status_icon, line2_left_row);
      _ensure_parent(effect_status_label, line2_left_row);
      _ensure_parent(door_status_icon, line2_left_row);
      _ensure_parent(door_status_label, line2_left_row);
      // These rows hold no door or effect widgets in PORTRAIT, and the visibility helpers below
      // touch them only in DESKTOP, so they are hidden here.
      door_status_row->set_visible(false);
      effect_status_row->set_visible(false);
    }
    board_offset_x = 24;
    board_offset_y = 130;
    if (ui) {
      level_row->set_min_size({160, 40});
      level_row->align = Align::END;
      // The row is at least 160 wide and ends its content at the right, so W - 180 leaves a 20
      // pixel margin; autoplay_row gets the same margin from 220 and W - 240.
      level_row->set_pos(W - 180, 26);
      line2_left_row->set_min_size({0, 0});
      line2_left_row->align = Align::BEGIN;
      line2_left_row->set_pos(20, 80);
      score_row->set_min_size({160, 34});
      score_row->align = Align::END;
      score_row->set_pos(W - 180, 80);
      speed_row->set_min_size({0, 0});
      speed_row->align = Align::BEGIN;
      speed_row->set_pos(20, 1166);
      autoplay_row->set_min_size({220, 34});
      autoplay_row->align = Align::END;
      autoplay_row->set_pos(W - 240, 1166);
    }
  }
  // Labels in rows aligned to one side line up with that side.
  for (Label* l : {score_label, level_label}) {
    if (l) l->align = layout_mode == LayoutMode::DESKTOP ? Align::BEGIN : Align::END;
  }
  _center_secondary_panels(W, H);
  _request_redraw();
}

// Places the panels in two ways: a column is centred by its own size, while the loose pieces of
// the score and track screens keep fixed offsets inside one centred 720 × 1230 frame.
void Main::_center_secondary_panels(double w, double h) {
  if (!ui) return;
  struct Block {
    Widget* column;
    double bw, bh;
  };
  // The sizes are written down here, not measured, so a column whose content grows or shrinks
  // stays centred only if its entry follows.
  const Block blocks[] = {{menu_column, 400, 884},         {about_column, 600, 980},
                          {donate_column, 600, 880},       {options_column, 600, 1106},
                          {debug_column, 600, 738},        {game_over_column, 400, 500},
                          {name_entry_column, 400, 360},   {track_import_column, 600, 760}};
  for (const Block& b : blocks) {
    // Rounding keeps panels on whole pixels: a 400 wide column in a 721 wide window lands at 161,
    // not 160.5. In a window narrower than the column the position turns negative and both sides
    // overflow equally.
    if (b.column) b.column->set_pos(round_half_away((w - b.bw) / 2.0), round_half_away((h - b.bh) / 2.0));
  }
  const double ox = round_half_away((w - 720.0) / 2.0);
  const double oy = round_half_away((h - 1230.0) / 2.0);
  struct Piece {
    Widget* w;
    double dx, dy;
  };
  // Offsets from the frame's corner: in a 720 × 1280 window the corner is (0, 25), which puts
  // scores_back at (230, 1175).
  const Piece pieces[] = {{scores_title_row, 0, 50},        {scores_list, 40, 130},
                          {scores_back, 230, 1150},         {tracks_title_row, 0, 50},
                          {tracks_import_button, 160, 130}, {tracks_list, 40, 220},
                          {tracks_back, 230, 1150},         {track_detail_title_row, 0, 50},
                          {track_play_button, 230, 130},    {track_detail_list, 40, 230},
                          {track_delete_button, 160, 1035}, {track_detail_back, 230, 1130}};
  for (const Piece& p : pieces) {
    if (p.w) p.w->set_pos(ox + p.dx, oy + p.dy);
  }
}

// In PORTRAIT the icon and label share their row with the effect, so only they are switched and
// the row is left alone.
void Main::_set_door_msg_visible(bool on) {
  if (!ui) return;
  door_status_icon->set_visible(on);
  door_status_label->set_visible(on);
  if (layout_mode == LayoutMode::DESKTOP) door_status_row->set_visible(on);
}

void Main::_set_effect_visible(bool on) {
  if (!ui) return;
  effect_status_icon->set_visible(on);
  effect_status_label->set_visible(on);
  if (layout_mode == LayoutMode::DESKTOP) effect_status_row->set_visible(on);
}

std::string Main::_level_text() const {
  if (!active_track) return tr_format(t("level_number"), current_level);
  if (active_track_completed) return t("level_track_complete");
  std::string suffix;
  // The suffix appears only for a name that is text and not blank: a missing phase, a number or a
  // name of spaces leaves it empty.
  if (const nlohmann::json* phase = _current_phase()) {
    auto it = phase->find("name");
    if (it != phase->end() && it->is_string()) {
      const std::string name = trim_text(it->get<std::string>());
      if (!name.empty()) suffix = tr_format(t("level_phase_name_suffix"), name);
    }
  }
  // The index counts from 0 and the text from 1: index 0 of three phases is passed on as 1 and 3.
  return tr_format(t("level_phase"), active_track_phase_index + 1,
                   static_cast<int>(active_track->phases().size()), suffix);
}

void Main::_update_score_label() {
  if (!ui) return;
  const bool desktop = layout_mode == LayoutMode::DESKTOP;
  score_label->set_text(desktop ? tr_format(t("hud_score"), score) : tr_format("%d", score));

  const bool levels = _levels_active();
  const std::string side = t(door_exit_dir.x < 0 ? "door_side_left" : "door_side_right");
  if (!desktop) {
    // PORTRAIT has a row for the level and shows the door message only while the door is open.
    // DESKTOP hides that row and lets the door's label do both jobs: the open door's side,
    // otherwise the level text.
    level_row->set_visible(levels_enabled || active_track != nullptr);
    level_label->set_text(_level_text());
    _set_door_msg_visible(levels && door_open);
    if (door_open) door_status_label->set_text(tr_format(t("door_open"), side));
  } else {
    level_row->set_visible(false);
    _set_door_msg_visible(levels);
    if (levels) door_status_label->set_text(door_open ? tr_format(t("door_open"), side) : _level_text());
  }

  // There is room for one effect, so the order of the tests is a priority: ghost, then boost, then
  // wide. With ghost and boost both running, the boost's countdown shows only after the ghost
  // ends.
  if (phase_mode_active) {
    effect_status_icon->set_asset(_icon("rainbow_ghost"));
    effect_status_label->set_text(tr_format(t("effect_ghost"), seconds_left(phase_mode_timer)));
    _set_effect_visible(true);
  } else if (speed_boost_active) {
    effect_status_icon->set_asset(_icon("green_circle_2"));
    effect_status_label->set_text(tr_format(t("effect_boost"), seconds_left(speed_boost_timer)));
    _set_effect_visible(true);
  } else if (wide_level > 0) {
    effect_status_icon->set_asset(_icon("effect"));
    const std::string word = t(wide_level >= WIDE_MAX_LEVEL ? "wide_word_double_fat" : "wide_word_fat");
    effect_status_label->set_text(tr_format(t("effect_wide"), word, seconds_left(wide_timer)));
    _set_effect_visible(true);
  } else {
    _set_effect_visible(false);
  }
}

void Main::_update_speed_label() {
  if (ui) {
    const char* key = layout_mode == LayoutMode::DESKTOP ? "speed_label_full" : "speed_label";
    speed_label->set_text(tr_format(t(key), displayed_speed_mps()));
  }
  _update_autoplay_label();
}

void Main::_update_autoplay_label() {
  if (ui) autoplay_row->set_visible(app_state == AppState::PLAYING && auto_play);
}

void Main::_on_frame() {
  if (audio) audio->update(now());  // the music cross-fade moves with the frame clock
  // A countdown changes with time alone, so the labels are refreshed every frame while an effect
  // runs. Once the last effect is cleared this branch stops, so hiding the effect row takes a
  // separate _update_score_label call.
  if (app_state == AppState::PLAYING && !game_over &&
      (phase_mode_active || speed_boost_active || wide_level > 0)) {
    _update_score_label();
  }
}
