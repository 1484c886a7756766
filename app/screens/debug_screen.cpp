// The developer screen, opened by three quick taps on the options title: a forced layout for
// trying the other shape of window, and a test game.
#include <string>

#include "app/main.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/widget.hpp"

namespace {

constexpr int TAPS_TO_OPEN = 3;
constexpr const char* LAYOUT_BUTTON_ID = "debug_layout";
constexpr double BLOCK_W = 600;
constexpr double WIDE_BUTTON_W = 560, BUTTON_H = 80;

// The word for the layout in force: automatic, or the layout forced here.
const char* layout_state_key(int override_mode) {
  if (override_mode == static_cast<int>(LayoutMode::DESKTOP)) return "layout_forced_desktop";
  if (override_mode == static_cast<int>(LayoutMode::PORTRAIT)) return "layout_forced_portrait";
  return "layout_auto";
}

}  // namespace

void Main::_build_debug_screen(Column* column) {
  _make_title_row(column, t("debug_title"), "test_tube", 42, BLOCK_W, 0, true);
  Label* body = column->add<Label>(t("debug_body"), 24);
  body->id = "debug_body";
  body->set_wrap(true);
  body->align = Align::CENTER;
  body->set_min_size({BLOCK_W - 20, 0});
  Button* layout = _make_button(column, "debug_layout_template", "", WIDE_BUTTON_W, BUTTON_H, 24,
                                &Main::_on_toggle_layout_override);
  layout->id = LAYOUT_BUTTON_ID;
  _set_btn_icon(layout, "restart", 36);
  _make_button(column, "debug_test_btn", "play", WIDE_BUTTON_W, BUTTON_H, 28,
               &Main::_on_test_button_pressed);
  _make_button(column, "btn_back", "back", 260, BUTTON_H, 28, &Main::_on_debug_back_pressed);
  _refresh_debug_panel();
}

void Main::_on_options_title_tapped() {
  ++options_title_tap_count;
  options_title_tap_reset_timer.start();
  if (options_title_tap_count < TAPS_TO_OPEN) return;
  options_title_tap_count = 0;
  options_title_tap_reset_timer.stop();
  _refresh_debug_panel();
  _set_screen(AppState::DEBUG);
}

void Main::_on_options_title_tap_reset() {
  options_title_tap_count = 0;
}

void Main::_refresh_debug_panel() {
  if (auto* b = dynamic_cast<Button*>(find_widget(debug_column, LAYOUT_BUTTON_ID))) {
    b->set_text(tr_format(t("debug_layout_template"), t(layout_state_key(layout_mode_override))));
  }
}

void Main::_on_toggle_layout_override() {
  // Automatic, then DESKTOP, then PORTRAIT, then automatic again.
  if (layout_mode_override == static_cast<int>(LayoutMode::DESKTOP)) {
    layout_mode_override = static_cast<int>(LayoutMode::PORTRAIT);
  } else if (layout_mode_override == static_cast<int>(LayoutMode::PORTRAIT)) {
    layout_mode_override = -1;
  } else {
    layout_mode_override = static_cast<int>(LayoutMode::DESKTOP);
  }
  _refresh_debug_panel();
  _apply_layout();
}
