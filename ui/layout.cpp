// Screens and layout: the current screen, the choice of layout and where the board goes.
#include "game/main.hpp"

// Both panel flags are cleared on every change of screen, so a caller that wants a panel shown
// must set its flag afterwards.
void Main::_set_screen(AppState s) {
  app_state = s;
  game_over_panel_visible = false;
  name_entry_panel_visible = false;
  _update_autoplay_label();
  _request_redraw();
}

void Main::_on_window_resized(double w, double h) {
  window_w = w;
  window_h = h;
  _apply_layout();
}

void Main::_apply_layout() {
  if (layout_mode_override >= 0) {
    layout_mode = static_cast<LayoutMode>(layout_mode_override);
  } else {
    layout_mode = window_w > window_h ? LayoutMode::DESKTOP : LayoutMode::PORTRAIT;
  }
  if (layout_mode == LayoutMode::DESKTOP) {
    board_offset_x = (window_w - BOARD_PIXEL_W) / 2.0;
    board_offset_y = (window_h - BOARD_PIXEL_H) / 2.0;
  } else {
    board_offset_x = 24.0;
    board_offset_y = 130.0;
  }
  _request_redraw();
}

void Main::_on_frame() {}

bool Main::run_frame() {
  _on_frame();
  if (!redraw_requested) return false;
  // Cleared before drawing, so a request made during the drawing is kept for the next frame.
  // Without a request the recorded picture stays as it is and the result is false.
  redraw_requested = false;
  board_picture.clear();
  _draw_board(board_picture);
  return true;
}
