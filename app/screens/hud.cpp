// The HUD during play and the two layouts: PORTRAIT (board near the top, rows above and below
// it) and DESKTOP (board centred, rows stacked at the left).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

#include "app/main.hpp"
#include "audio/game_audio.hpp"
#include "core/utf8.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/image.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/scroll_area.hpp"
#include "ui/widgets/ui_root.hpp"

namespace {
// The bits of a real, as a key that tells every speed apart (std::bit_cast is missing from the
// web build's library).
std::int64_t bits_of(double v) {
  std::int64_t out;
  std::memcpy(&out, &v, sizeof out);
  return out;
}
}  // namespace

namespace {
// Whole seconds left, taken upward and never below 0 (9.2 s shows 10, 0.2 s shows 1).
int seconds_left(const RoundTimer& t, double now) {
  return std::max(0, static_cast<int>(std::ceil(t.time_left(now) - 1e-9)));
}

// To the nearest whole pixel, halves away from zero.
double round_half_away(double v) {
  return std::round(v);
}

// In PORTRAIT both statuses share the second line with the score at its right end: together
// they are set smaller, so that the longer languages still end before the score.
void fit_second_line(Label* effect, Label* door, bool portrait) {
  const int size = portrait && effect->visible && door->visible ? 20 : 26;
  effect->set_font_size(size);
  door->set_font_size(size);
}

// The icon of each effect the HUD shows, by its number: 1 ghost mode, 2 speed boost, 3 wide.
constexpr const char* EFFECT_ICONS[] = {"", "rainbow_ghost", "green_circle_2", "effect"};
}  // namespace

void Main::_prepare_effect_icons(TextMetrics* m) {
  std::size_t longest = 0;
  for (const char* name : EFFECT_ICONS) {
    if (*name == '\0') continue;
    const std::string& path = _icon(name);
    longest = std::max(longest, path.size());
    double w = 0, h = 0;
    if (m && !path.empty()) m->image_size(path, w, h);
  }
  hud_effect_icon_asset_.reserve(longest);
  if (effect_status_icon) effect_status_icon->reserve_asset(longest);
  // The door's icon too, which first shows when a door opens.
  double w = 0, h = 0;
  if (m && door_status_icon && !door_status_icon->asset().empty()) {
    m->image_size(door_status_icon->asset(), w, h);
  }
}

void Main::_apply_layout() {
  if (layout_mode_override >= 0) {
    layout_mode = static_cast<LayoutMode>(layout_mode_override);
  } else {
    layout_mode = window_w > window_h ? LayoutMode::DESKTOP : LayoutMode::PORTRAIT;
  }
  if (ui) ui->set_size(window_w, window_h);
  const double W = window_w, H = window_h;
  if (layout_mode == LayoutMode::DESKTOP) {
    if (ui) {
      _ensure_parent(door_status_icon, door_status_row);
      _ensure_parent(door_status_label, door_status_row);
      _ensure_parent(effect_status_icon, effect_status_row);
      _ensure_parent(effect_status_label, effect_status_row);
      level_row->set_visible(false);
    }
    board_offset_x = (W - BOARD_PIXEL_W) / 2.0;
    board_offset_y = (H - BOARD_PIXEL_H) / 2.0;
    if (ui) {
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
      door_status_row->set_visible(false);
      effect_status_row->set_visible(false);
    }
    board_offset_x = 24;
    board_offset_y = 130;
    if (ui) {
      level_row->set_min_size({160, 40});
      level_row->align = Align::END;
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

void Main::_center_secondary_panels(double w, double h) {
  if (!ui) return;
  struct Block {
    Widget* column;
    double bw, bh;
  };
  const Block blocks[] = {{menu_column, 400, 884},       {about_column, 600, 980},
                          {donate_column, 600, 880},     {options_column, 600, 1106},
                          {debug_column, 600, 738},      {game_over_column, 400, 500},
                          {name_entry_column, 400, 360}, {track_import_column, 600, 760}};
  for (const Block& b : blocks) {
    if (b.column)
      b.column->set_pos(round_half_away((w - b.bw) / 2.0), round_half_away((h - b.bh) / 2.0));
  }
  const double ox = round_half_away((w - 720.0) / 2.0);
  const double oy = round_half_away((h - 1230.0) / 2.0);
  struct Piece {
    Widget* w;
    double dx, dy;
  };
  const double tracks_list_dy = tracks_editor_button ? 300 : 220;
  const Piece pieces[] = {{scores_title_row, 0, 50},         {scores_list, 40, 130},
                          {scores_back, 230, 1150},          {tracks_title_row, 0, 50},
                          {tracks_import_button, 160, 130},  {tracks_editor_button, 160, 210},
                          {tracks_list, 40, tracks_list_dy}, {tracks_back, 230, 1150},
                          {track_detail_title_row, 0, 50},   {track_play_button, 230, 130},
                          {track_detail_list, 40, 230},      {track_delete_button, 160, 1035},
                          {track_detail_back, 230, 1130}};
  for (const Piece& p : pieces) {
    if (p.w) p.w->set_pos(ox + p.dx, oy + p.dy);
  }
}

void Main::_set_door_msg_visible(bool on) {
  if (!ui) return;
  door_status_icon->set_visible(on);
  door_status_label->set_visible(on);
  if (layout_mode == LayoutMode::DESKTOP) door_status_row->set_visible(on);
  fit_second_line(effect_status_label, door_status_label, layout_mode == LayoutMode::PORTRAIT);
}

void Main::_set_effect_visible(bool on) {
  if (!ui) return;
  effect_status_icon->set_visible(on);
  effect_status_label->set_visible(on);
  if (layout_mode == LayoutMode::DESKTOP) effect_status_row->set_visible(on);
  fit_second_line(effect_status_label, door_status_label, layout_mode == LayoutMode::PORTRAIT);
}

std::string Main::_level_text() const {
  std::string out, pattern, part;
  _level_text_into(out, pattern, part);
  return out;
}

void Main::_level_text_into(std::string& out, std::string& pattern, std::string& part) const {
  if (!active_track) {
    i18n.t_into(pattern, "level_number");
    tr_format_into(out, pattern, round().current_level);
    return;
  }
  if (round().active_track_completed) {
    i18n.t_into(out, "level_track_complete");
    return;
  }
  part.clear();
  if (const TrackPhase* phase = round()._current_phase()) {
    const std::string_view name = trim_view(phase->name);
    if (!name.empty()) {
      i18n.t_into(pattern, "level_phase_name_suffix");
      tr_format_into(part, pattern, name);
    }
  }
  i18n.t_into(pattern, "level_phase");
  tr_format_into(out, pattern, round().active_track_phase_index + 1,
                 static_cast<int>(active_track->phases.size()), std::string_view(part));
}

template <class Format>
void Main::_set_hud_text(HudTextMemo& memo, Label* label, const std::array<std::int64_t, 6>& key,
                         Format&& format, bool show) {
  if (memo.label != label || memo.locale != i18n.locale) {
    for (HudTextMemo::Entry& e : memo.recent) e.used = false;
    memo.label = label;
    memo.locale = i18n.locale;
  }
  for (const HudTextMemo::Entry& e : memo.recent) {
    if (e.used && e.key == key) {
      if (show) label->set_text(e.text);  // nothing happens when the label shows it already
      return;
    }
  }
  HudTextMemo::Entry& e = memo.recent[memo.next];
  memo.next = (memo.next + 1) % memo.recent.size();
  if constexpr (std::is_invocable_v<Format&, std::string&>) {
    format(e.text);  // formats into the entry's storage
  } else {
    e.text = format();
  }
  e.key = key;
  e.used = true;
  if (show) label->set_text(e.text);
}

void Main::_update_score_label() {
  if (!ui) return;
  _sync_round();  // the level and door texts follow the options and the track as they are now
  const bool desktop = layout_mode == LayoutMode::DESKTOP;
  _set_hud_text(hud_score_memo_, score_label, {round().score, desktop}, [&](std::string& out) {
    i18n.t_into(hud_effect_pattern_, "hud_score");
    tr_format_into(out, desktop ? std::string_view(hud_effect_pattern_) : "%d", round().score);
  });

  // What the level text is made of (_level_text): the level, or the track's phase and its name.
  std::array<std::int64_t, 6> level_key{0, round().current_level, 0, 0, 0, 0};
  if (active_track) {
    std::int64_t name_key = 0;
    if (const TrackPhase* phase = round()._current_phase()) {
      name_key = static_cast<std::int64_t>(std::hash<std::string>{}(phase->name));
    }
    level_key = {1,
                 round().active_track_completed,
                 round().active_track_phase_index,
                 static_cast<std::int64_t>(active_track->phases.size()),
                 name_key,
                 0};
  }
  const bool levels = options.levels_enabled || active_track != nullptr;
  const bool left = round().door_exit_dir.x < 0;
  // Both texts format into the memo's own storage, a level's number as well as the door's side.
  auto door_text = [&](std::string& out) {
    i18n.t_into(hud_effect_pattern_, "door_open");
    i18n.t_into(hud_effect_word_, left ? "door_side_left" : "door_side_right");
    tr_format_into(out, hud_effect_pattern_, hud_effect_word_);
  };
  auto level_text = [&](std::string& out) {
    _level_text_into(out, hud_effect_pattern_, hud_level_part_);
  };
  if (!desktop) {
    level_row->set_visible(options.levels_enabled || active_track != nullptr);
    _set_hud_text(hud_level_memo_, level_label, level_key, level_text);
    _set_door_msg_visible(levels && round().door_open);
    if (round().door_open) _set_hud_text(hud_door_memo_, door_status_label, {1, left}, door_text);
  } else {
    level_row->set_visible(false);
    _set_door_msg_visible(levels);
    if (levels) {
      if (round().door_open) {
        _set_hud_text(hud_door_memo_, door_status_label, {1, left}, door_text);
      } else {
        std::array<std::int64_t, 6> key = level_key;
        key[5] = 2;  // the level text, not the door's
        _set_hud_text(hud_door_memo_, door_status_label, key, level_text);
      }
    }
  }

  // The effect shown, by priority: 1 ghost mode, 2 speed boost, 3 wide, 0 none.
  const int effect = round().phase_mode_active    ? 1
                     : round().speed_boost_active ? 2
                     : round().wide_level > 0     ? 3
                                                  : 0;
  if (effect == 0) {
    _set_effect_visible(false);
    return;
  }
  // The icon's path is looked up again when the effect changes (existence is cached per name).
  if (hud_effect_icon_widget_ != effect_status_icon || hud_effect_icon_kind_ != effect ||
      effect_status_icon->asset() != hud_effect_icon_asset_) {
    hud_effect_icon_asset_ = _icon(EFFECT_ICONS[effect]);
    effect_status_icon->set_asset(hud_effect_icon_asset_);
    hud_effect_icon_widget_ = effect_status_icon;
    hud_effect_icon_kind_ = effect;
  }
  if (effect == 1) {
    const int secs = seconds_left(round().phase_mode_timer, now());
    // The countdowns format into the memo's own storage: a second going by allocates nothing.
    _set_hud_text(hud_effect_memo_, effect_status_label, {effect, secs}, [&](std::string& out) {
      i18n.t_into(hud_effect_pattern_, "effect_ghost");
      tr_format_into(out, hud_effect_pattern_, secs);
    });
  } else if (effect == 2) {
    const int secs = seconds_left(round().speed_boost_timer, now());
    _set_hud_text(hud_effect_memo_, effect_status_label, {effect, secs}, [&](std::string& out) {
      i18n.t_into(hud_effect_pattern_, "effect_boost");
      tr_format_into(out, hud_effect_pattern_, secs);
    });
  } else {
    const int secs = seconds_left(round().wide_timer, now());
    const bool double_fat = round().wide_level >= WIDE_MAX_LEVEL;
    _set_hud_text(
        hud_effect_memo_, effect_status_label, {effect, secs, double_fat}, [&](std::string& out) {
          i18n.t_into(hud_effect_word_, double_fat ? "wide_word_double_fat" : "wide_word_fat");
          i18n.t_into(hud_effect_pattern_, "effect_wide");
          tr_format_into(out, hud_effect_pattern_, hud_effect_word_, secs);
        });
  }
  _set_effect_visible(true);
}

void Main::_update_speed_label() {
  if (ui) {
    _sync_round();  // the slow-down at a wall follows the assisted option as it is now
    const bool desktop = layout_mode == LayoutMode::DESKTOP;
    auto show = [&](double mps, bool now) {
      _set_hud_text(
          hud_speed_memo_, speed_label, {bits_of(mps), desktop},
          [&] { return tr_format(t(desktop ? "speed_label_full" : "speed_label"), mps); }, now);
    };
    show(round().displayed_speed_mps(), true);
    // The speeds the slow-down at a wall can still show at this speed are formatted with it, so
    // that the movement ticks near a wall find their texts ready.
    if (round()._wall_slowdown_applies()) {
      const double interval = round()._interval_before_walls();
      for (int d = 0; d < WALL_SLOWDOWN_DISTANCE; ++d) {
        show(CELL_SIZE_METERS / round()._wall_slowed_interval(interval, d), false);
      }
      show(CELL_SIZE_METERS / interval, false);
    }
  }
  _update_autoplay_label();
}

void Main::_update_autoplay_label() {
  if (ui) autoplay_row->set_visible(app_state == AppState::PLAYING && auto_play);
}

namespace {
// An effect's countdown shows in the HUD and moves on with every frame.
bool effect_counting_down(const Main& m) {
  const Round& r = m.round();
  return m.app_state == AppState::PLAYING && !r.game_over &&
         (r.phase_mode_active || r.speed_boost_active || r.wide_level > 0);
}
}  // namespace

void Main::_on_frame() {
  if (audio) audio->update(now());  // the music cross-fade moves with the frame clock
  if (effect_counting_down(*this)) _update_score_label();
}

bool Main::animating() const {
  return (audio && audio->crossfading()) || effect_counting_down(*this);
}
