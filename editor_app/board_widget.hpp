// The board's place among the editor's widgets: it takes presses and drags on the board and, with
// the keyboard focus, the arrows, Space, Enter and Delete, and hands them on as cells and keys.
// It paints nothing itself: the board is the window's board picture, under the widgets.
#pragma once

#include <functional>
#include <optional>

#include "core/cell.hpp"
#include "ui/widgets/widget.hpp"

class BoardWidget : public Widget {
 public:
  const char* type_name() const override { return "Board"; }
  Size measure(TextMetrics& m, double avail_w) override;
  void draw(Canvas&) override {}
  bool takes_pointer() const override { return true; }
  bool takes_focus() const override { return true; }
  bool on_pointer(const InputEvent& ev) override;
  bool on_key(const InputEvent& ev) override;

  // The cell under a point of the layout, or nothing off the board.
  std::optional<Cell> cell_at(double x, double y) const;

  // A press on a cell, the cells a drag then crosses, and the release (also off the board).
  std::function<void(Cell)> on_press, on_drag;
  std::function<void()> on_release;
  // A key the board takes while it has the focus: an arrow, Space or Enter (a gamepad's A),
  // Delete, and Escape (a gamepad's B), which leaves the board, since its arrows are its own.
  std::function<bool(const InputEvent&)> on_board_key;

 private:
  bool pressing_ = false;
  std::optional<Cell> last_;
};
