/*
 * Turns pointer and key events on the board into cell callbacks. A press opens a drag, moves
 * extend it cell by cell through cell_at, and the release closes it, with pressing_ and last_
 * carrying the drag from one event to the next.
 */
#include "editor_app/board_widget.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/constants.hpp"

Size BoardWidget::measure(TextMetrics&, double) {
  return {BOARD_PIXEL_W, BOARD_PIXEL_H};
}

std::optional<Cell> BoardWidget::cell_at(double x, double y) const {
  if (!rect.contains(x, y)) return std::nullopt;
  const Cell c{static_cast<int>(std::floor((x - rect.x) / CELL_SIZE)),
               static_cast<int>(std::floor((y - rect.y) / CELL_SIZE))};
  // A point can lie inside rect and still fall past the last cell, so the cell is checked too.
  return in_board(c) ? std::optional<Cell>(c) : std::nullopt;
}

bool BoardWidget::on_pointer(const InputEvent& ev) {
  if (is_pointer_press(ev)) {
    pressing_ = true;
    last_ = cell_at(ev.x, ev.y);
    if (last_ && on_press) on_press(*last_);
  } else if (is_pointer_move(ev) && pressing_) {
    const std::optional<Cell> c = cell_at(ev.x, ev.y);
    if (c && c != last_ && on_drag) {
      // A quick drag reports positions cells apart: every cell on the way between them is
      // crossed too, so that a stroke leaves no gaps.
      if (last_) {
        const int dx = c->x - last_->x, dy = c->y - last_->y;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        // From (2,3) to (6,5) steps is 4, so this sends (3,4), (4,4) and (5,5), and the end cell
        // follows below. The cells differ, so steps is at least 1 and never divides by zero.
        for (int i = 1; i < steps; ++i) {
          on_drag({last_->x + static_cast<int>(std::lround(static_cast<double>(dx) * i / steps)),
                   last_->y + static_cast<int>(std::lround(static_cast<double>(dy) * i / steps))});
        }
      }
      on_drag(*c);
    }
    // Off the board last_ stays, so a drag that comes back is joined to the cell it left from.
    if (c) last_ = c;
  } else if (is_pointer_release(ev) && pressing_) {
    pressing_ = false;
    last_.reset();
    if (on_release) on_release();
  }
  return true;
}

bool BoardWidget::on_key(const InputEvent& ev) {
  if (ev.type != InputType::KEY_PRESS || ev.ctrl || !on_board_key) return false;
  switch (ev.key) {
    case Key::UP:
    case Key::DOWN:
    case Key::LEFT:
    case Key::RIGHT:
    case Key::ENTER:
    case Key::KP_ENTER:
    case Key::DELETE:
    case Key::ACTIVATE:
    case Key::ESCAPE:
      return on_board_key(ev);
    case Key::CHARACTER:
      return ev.text == " " && on_board_key(ev);
    default:
      return false;
  }
}
