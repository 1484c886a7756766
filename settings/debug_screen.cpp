// The developer screen, opened by three quick taps on the options title.
#include "game/main.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/widget.hpp"

// The title and body text go through t() here, while _make_button is handed the bare key, so a new
// button takes a key too.
void Main::_build_debug_screen(Column* column) {
  _make_title_row(column, t("debug_title"), "test_tube", 42, 600, 0, true);
  Label* body = column->add<Label>(t("debug_body"), 24);
  body->set_wrap(true);
  body->align = Align::CENTER;
  // Gives the wrapped text a width of at least 580; the 0 asks for no minimum height.
  body->set_min_size({580, 0});
  _make_button(column, "debug_test_btn", "play", 400, 80, 28, &Main::_on_test_button_pressed);
  _make_button(column, "btn_back", "back", 260, 80, 28, &Main::_on_debug_back_pressed);
}

void Main::_on_options_title_tapped() {}

void Main::_on_options_title_tap_reset() {}

void Main::_refresh_debug_panel() {}

void Main::_on_toggle_layout_override() {}
