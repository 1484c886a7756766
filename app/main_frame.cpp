// The frame: per-frame work, the board's redraw on request, and the widget layer's layout.
#include "app/main.hpp"
#include "ui/widgets/ui_root.hpp"

void Main::_on_window_resized(double w, double h) {
  window_w = w;
  window_h = h;
  _apply_layout();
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
}

void Main::draw_ui(Canvas& c) {
  if (ui) ui->draw(c);
}

bool Main::ui_needs_redraw() const { return ui && ui->needs_redraw(); }
