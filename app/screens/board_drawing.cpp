// The game's board: its round in play, painted by the shared board drawing (ui/board_drawing.hpp).
#include "ui/board_drawing.hpp"

#include <cmath>

#include "app/main.hpp"

std::int64_t Main::_now_ms() const {
  return board_clock_ms(now());
}

Color Main::_blink_palette_color(int offset, std::int64_t now_ms) {
  return blink_palette_color(offset, now_ms);
}

Color Main::_power_fruit_color(PowerFruitKind type, std::int64_t now_ms) {
  return power_fruit_color(type, now_ms);
}

void Main::_draw_board(Canvas& canvas) const {
  if (app_state != AppState::PLAYING) return;
  draw_board(canvas,
             {round(), board_offset_x, board_offset_y, now(), options.rotten_fruits_enabled});
}
