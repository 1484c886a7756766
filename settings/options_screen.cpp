// The options screen: its title (which also leads to the developer screen), its rows and Back.
#include "game/main.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/widget.hpp"

void Main::_build_options_screen(Column* column) {
  Button* title = _make_button(column, "menu_options", "", 0, 0, 42, &Main::_on_options_title_tapped);
  title->id = "options_title";
  title->flat = true;
  _set_btn_icon(title, "gear", 48);
  _make_button(column, "btn_back", "back", 260, 80, 28, &Main::_on_back_to_menu_pressed);
}

void Main::_refresh_options_panel() {}

void Main::_on_reset_scores_pressed() {}

void Main::_on_reset_scores_arm_timeout() {}
