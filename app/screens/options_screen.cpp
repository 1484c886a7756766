// The options screen: its title (which also leads to the developer screen), a scrolling list of
// twelve rows and Back. Every row changes its value, applies what must happen at once, refreshes
// the texts and writes the options file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/main.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/scroll_area.hpp"
#include "ui/widgets/widget.hpp"

namespace {

constexpr int MIN_FOOD_COUNT = 1;
constexpr int MAX_FOOD_COUNT = 8;
constexpr double SPEED_STEP_MPS = 0.5;
constexpr double MUSIC_VOLUME_STEP = 0.1;

// The block is 600 x 1106: the title, the list and Back, 16 px apart (the column's spacing).
constexpr double BLOCK_W = 600;
constexpr double TITLE_H = 80;
constexpr double BACK_W = 260, BACK_H = 80;
constexpr double COLUMN_SPACING = 16;
constexpr double LIST_H = 1106 - TITLE_H - BACK_H - 2 * COLUMN_SPACING;
// Rows of the list: 12 x 64 px and 11 gaps of 12 px fill 900 of its 914 px.
constexpr double ROW_W = 560, ROW_H = 64, ROW_SPACING = 12;
constexpr int ROW_FONT = 22;
constexpr double STEP_BUTTON_SIDE = 64;
constexpr int STEP_BUTTON_FONT = 32;
constexpr double STEP_GAP = 16;
constexpr double STEP_LABEL_W = ROW_W - 2 * STEP_BUTTON_SIDE - 2 * STEP_GAP;
constexpr int STEP_LABEL_FONT = 24;
constexpr double ROW_ICON_MAX_W = 36;
constexpr double TITLE_ICON_MAX_W = 48;

constexpr const char* TITLE_ID = "options_title";
constexpr const char* RESET_KEY = "options_reset_scores";

// The on/off rows, in their order on the screen (the step rows stand between the first two).
struct ToggleRow {
  const char* key;
  const char* icon;
  bool OptionsStore::*field;
};
constexpr ToggleRow SOUND_ROW{"options_sound", "speaker", &OptionsStore::sound_enabled};
constexpr ToggleRow ASSISTED_ROW{"options_assisted", "info",
                                 &OptionsStore::assisted_gameplay_enabled};
constexpr ToggleRow FEATURE_ROWS[] = {
    {"options_power_fruits", "grapes", &OptionsStore::power_fruits_enabled},
    {"options_wide_fruit", "effect", &OptionsStore::wide_fruit_enabled},
    {"options_rotten_fruits", "leaf", &OptionsStore::rotten_fruits_enabled},
    {"options_mouse_hunt", "mouse", &OptionsStore::mouse_hunt_enabled},
    {"options_levels", "door", &OptionsStore::levels_enabled},
    {"options_autoplay_continuous", "robot", &OptionsStore::autoplay_auto_restart_enabled},
};

constexpr const char* VOLUME_KEY = "options_music_volume";
constexpr const char* FOOD_KEY = "options_food_count";
constexpr const char* SPEED_KEY = "options_max_speed";

// Repeated steps of 0.1 or 0.5 pile up binary noise (0.8 + 0.1 + 0.1 is not 1.0): a stepped value
// is the nearest double to its decimal value with nine places, which keeps values that were off
// the step grid in the file where they were, and values on it exactly on it.
double tidy(double v) {
  return std::round(v * 1e9) / 1e9;
}

// The next fruit count: "-" never below 1 and "+" never above 8, from whatever the file held (a
// count of 20 steps down to 19, or up to 8).
int food_count_down(int count) {
  return static_cast<int>(std::max<std::int64_t>(MIN_FOOD_COUNT, std::int64_t{count} - 1));
}
int food_count_up(int count) {
  return static_cast<int>(std::min<std::int64_t>(MAX_FOOD_COUNT, std::int64_t{count} + 1));
}

// "-" never goes below the lower limit and "+" never above the upper one; at a limit a press
// leaves the value as it is.
double step_down(double v, double step, double lo) {
  return std::max(lo, tidy(v - step));
}
double step_up(double v, double step, double hi) {
  return std::min(hi, tidy(v + step));
}

// What every row does after changing its value: new texts, then the file.
void after_option_change(Main& m) {
  m._refresh_options_panel();
  m.options._save_options();
}

void add_toggle_row(Main& m, Column* list, const ToggleRow& row, void (*effect)(Main&)) {
  Button* b = list->add<Button>("", ROW_FONT);
  b->id = row.key;
  b->set_min_size({ROW_W, ROW_H});
  b->on_pressed = [&m, field = row.field, effect] {
    m.options.*field = !(m.options.*field);
    if (effect) effect(m);
    after_option_change(m);
  };
}

void add_step_row(Main& m, Column* list, const std::string& key, void (*minus)(Main&),
                  void (*plus)(Main&)) {
  Row* row = list->add<Row>(STEP_GAP);
  row->set_min_size({ROW_W, ROW_H});
  row->arrow_steps = true;
  Button* down = row->add<Button>("-", STEP_BUTTON_FONT);
  down->id = key + ":minus";
  down->set_min_size({STEP_BUTTON_SIDE, STEP_BUTTON_SIDE});
  Label* label = row->add<Label>("", STEP_LABEL_FONT);
  label->id = key;
  label->align = Align::CENTER;
  label->set_min_size({STEP_LABEL_W, 0});
  Button* up = row->add<Button>("+", STEP_BUTTON_FONT);
  up->id = key + ":plus";
  up->set_min_size({STEP_BUTTON_SIDE, STEP_BUTTON_SIDE});
  down->on_pressed = [&m, minus] {
    minus(m);
    after_option_change(m);
  };
  up->on_pressed = [&m, plus] {
    plus(m);
    after_option_change(m);
  };
}

}  // namespace

void Main::_build_options_screen(Column* column) {
  Button* title = _make_button(column, "menu_options", "", BLOCK_W, TITLE_H, 42,
                               &Main::_on_options_title_tapped);
  title->id = TITLE_ID;
  title->flat = true;
  title->focusable = false;
  _set_btn_icon(title, "gear", TITLE_ICON_MAX_W);

  ScrollArea* scroll = column->add<ScrollArea>();
  scroll->id = "options_scroll";
  scroll->set_min_size({BLOCK_W, LIST_H});
  Column* list = scroll->add<Column>(ROW_SPACING);
  list->align = Align::BEGIN;

  // Sound and volume reach the mixer at once, so the change is heard on the menu music.
  add_toggle_row(*this, list, SOUND_ROW, [](Main& m) { m._apply_audio_settings(); });
  add_step_row(
      *this, list, VOLUME_KEY,
      [](Main& m) {
        m.options.music_volume = step_down(m.options.music_volume, MUSIC_VOLUME_STEP, 0.0);
        m._apply_audio_settings();
      },
      [](Main& m) {
        m.options.music_volume = step_up(m.options.music_volume, MUSIC_VOLUME_STEP, 1.0);
        m._apply_audio_settings();
      });
  add_step_row(
      *this, list, FOOD_KEY,
      [](Main& m) { m.options.food_count = food_count_down(m.options.food_count); },
      [](Main& m) { m.options.food_count = food_count_up(m.options.food_count); });
  add_step_row(
      *this, list, SPEED_KEY,
      [](Main& m) {
        m.options.max_speed_mps = step_down(m.options.max_speed_mps, SPEED_STEP_MPS, MIN_SPEED_MPS);
      },
      [](Main& m) {
        m.options.max_speed_mps = step_up(m.options.max_speed_mps, SPEED_STEP_MPS, MAX_SPEED_MPS);
      });
  add_toggle_row(*this, list, ASSISTED_ROW,
                 [](Main& m) { m.run_rule(&Round::_apply_effective_speed); });
  for (const ToggleRow& row : FEATURE_ROWS) add_toggle_row(*this, list, row, nullptr);

  Button* reset = list->add<Button>("", ROW_FONT);
  reset->id = RESET_KEY;
  reset->set_min_size({ROW_W, ROW_H});
  reset->on_pressed = [this] { _on_reset_scores_pressed(); };

  _make_button(column, "btn_back", "back", BACK_W, BACK_H, 28, &Main::_on_back_to_menu_pressed);
  _refresh_options_panel();
}

void Main::_refresh_options_panel() {
  Widget* root = options_column;
  if (!root) return;
  const auto refresh_toggle = [&](const ToggleRow& row) {
    if (auto* b = dynamic_cast<Button*>(find_widget(root, row.key))) {
      b->set_text(tr_format(t(row.key), t(options.*(row.field) ? "word_on" : "word_off")));
      _set_btn_icon(b, row.icon, ROW_ICON_MAX_W);
    }
  };
  refresh_toggle(SOUND_ROW);
  refresh_toggle(ASSISTED_ROW);
  for (const ToggleRow& row : FEATURE_ROWS) refresh_toggle(row);
  if (auto* l = dynamic_cast<Label*>(find_widget(root, VOLUME_KEY))) {
    // A whole percentage, halves away from zero.
    l->set_text(tr_format(t(VOLUME_KEY), std::lround(options.music_volume * 100.0)));
  }
  if (auto* l = dynamic_cast<Label*>(find_widget(root, FOOD_KEY))) {
    l->set_text(tr_format(t(FOOD_KEY), options.food_count));
  }
  if (auto* l = dynamic_cast<Label*>(find_widget(root, SPEED_KEY))) {
    l->set_text(tr_format(t(SPEED_KEY), options.max_speed_mps));
  }
  if (auto* b = dynamic_cast<Button*>(find_widget(root, RESET_KEY))) {
    b->set_text(t(reset_scores_armed ? "confirm_tap_again" : RESET_KEY));
    _set_btn_icon(b, reset_scores_armed ? "warning" : "trash", ROW_ICON_MAX_W);
  }
}

void Main::_on_reset_scores_pressed() {
  if (!reset_scores_armed) {
    reset_scores_armed = true;
    reset_scores_arm_timer.start();
  } else {
    reset_scores_armed = false;
    reset_scores_arm_timer.stop();
    score_store._reset_scores();
  }
  _refresh_options_panel();
}

void Main::_on_reset_scores_arm_timeout() {
  reset_scores_armed = false;
  _refresh_options_panel();
}
