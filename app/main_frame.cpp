// The frame: per-frame work, the board's redraw on request, and the widget layer's layout.
#include "app/main.hpp"
#include "ui/widgets/focused_field.hpp"
#include "ui/widgets/ui_root.hpp"

void Main::_on_window_resized(double w, double h) {
  window_w = w;
  window_h = h;
  const LayoutMode before = layout_mode;
  _apply_layout();
  // The rows stay on screen through a game and under its game-over panel; a change of layout
  // gives their texts the new layout's form at once ("0" upright where wide shows "Score: 0"),
  // rather than at the next tick, which never comes once the game is over.
  if (ui && layout_mode != before && app_state == AppState::PLAYING) {
    _update_score_label();
    _update_speed_label();
  }
}

bool Main::run_frame() {
  _on_frame();
  if (!redraw_requested) return false;
  redraw_requested = false;
  board_picture.clear();
  _draw_board(board_picture);
  return true;
}

FontFace Main::font_face() const {
  return i18n.locale == "ja_JP" ? FontFace::JAPANESE : FontFace::STANDARD;
}

void Main::layout_ui(TextMetrics& m) {
  if (!ui) return;
  m.set_font_face(font_face());
  ui->layout_if_needed(m);
  if (const auto field = focused_field_view(*ui)) {
    platform.start_text_input(*field);
  } else {
    platform.stop_text_input();
  }
}

void Main::paint(Canvas& c) {
  board_picture.replay(c);
  draw_ui(c);
}

void Main::draw_ui(Canvas& c) {
  if (ui) ui->draw(c);
}

bool Main::ui_needs_redraw() const {
  return ui && ui->needs_redraw();
}
