// The editor's input: the shortcuts first (undo, redo), then the widgets (the board takes its
// presses, drags and keys), then what the fields took in; in test play the arrows and swipes
// steer and Escape goes back to editing.
#include <algorithm>

#include "editor_app/board_widget.hpp"
#include "editor_app/editor_window.hpp"
#include "tracks/track_code.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/ui_root.hpp"

namespace {
bool is_letter(const InputEvent& ev, char lower) {
  return ev.type == InputType::KEY_PRESS && ev.key == Key::CHARACTER && ev.text.size() == 1 &&
         (ev.text[0] == lower || ev.text[0] == lower - 'a' + 'A');
}
}  // namespace

void EditorWindow::handle_input(const InputEvent& ev) {
  if (play_.active()) {
    if (play_input(ev)) return;
    ui_->dispatch(ev);
    return;
  }
  if (shortcut(ev)) return;
  const bool taken = ui_->dispatch(ev);
  // Delete clears the cursor's cell wherever the focus is, unless a field is being typed in.
  if (!taken && ev.type == InputType::KEY_PRESS && ev.key == Key::DELETE &&
      !dynamic_cast<LineEdit*>(ui_->focused())) {
    edit({.kind = EditKind::CLEAR_CELL, .phase = selected_, .cell = cursor_});
  }
  take_field_edits();
  if (editor_.revision() != seen_revision_) refresh();
  // The cursor shows while the board has the keyboard's focus, which keys and presses move.
  if (ev.type == InputType::KEY_PRESS || is_pointer_press(ev)) redraw_requested_ = true;
}

bool EditorWindow::shortcut(const InputEvent& ev) {
  if (!ev.ctrl) return false;
  if (is_letter(ev, 'z')) {
    ev.shift ? redo() : undo();
    return true;
  }
  if (is_letter(ev, 'y')) {
    redo();
    return true;
  }
  return false;
}

bool EditorWindow::play_input(const InputEvent& ev) {
  const double t = now();
  switch (ev.type) {
    case InputType::TOUCH_PRESS:
      play_.touch_press(ev.x, ev.y);
      return false;  // a press on a button still presses it
    case InputType::TOUCH_DRAG:
      play_.touch_drag(ev.x, ev.y, t);
      redraw_requested_ = true;
      return false;
    case InputType::KEY_PRESS:
      break;
    default:
      return false;
  }
  Cell dir{};
  switch (ev.key) {
    case Key::UP:
      dir = DIR_UP;
      break;
    case Key::DOWN:
      dir = DIR_DOWN;
      break;
    case Key::LEFT:
      dir = DIR_LEFT;
      break;
    case Key::RIGHT:
      dir = DIR_RIGHT;
      break;
    case Key::ESCAPE:
      stop_test_play();
      return true;
    default:
      return false;
  }
  play_.steer(dir, t);
  redraw_requested_ = true;
  refresh_play_hud();
  return true;
}

bool EditorWindow::board_key(const InputEvent& ev) {
  switch (ev.key) {
    case Key::UP:
    case Key::DOWN:
    case Key::LEFT:
    case Key::RIGHT: {
      const Cell step = ev.key == Key::UP     ? DIR_UP
                        : ev.key == Key::DOWN ? DIR_DOWN
                        : ev.key == Key::LEFT ? DIR_LEFT
                                              : DIR_RIGHT;
      const Cell next = cursor_ + step;
      if (in_board(next)) cursor_ = next;
      ui_->show_focus_ring(true);
      redraw_requested_ = true;
      return true;
    }
    case Key::DELETE:
      edit({.kind = EditKind::CLEAR_CELL, .phase = selected_, .cell = cursor_});
      return true;
    case Key::ESCAPE:
      ui_->focus(tool_buttons_[0]);
      redraw_requested_ = true;  // the cursor goes with the focus
      return true;
    default:  // Space, Enter or a gamepad's A
      ui_->show_focus_ring(true);
      apply_tool_at(cursor_);
      return true;
  }
}

void EditorWindow::board_press(Cell c) {
  // The keys then act where the pointer did.
  cursor_ = c;
  ui_->focus(board_);
  stroke_open_ = true;
  stroke_cells_.clear();
  editor_.begin_stroke();
  const DraftPhase& p = phase();
  // A press on an obstacle erases along the drag, a press elsewhere paints.
  stroke_paints_ = std::find(p.obstacles.begin(), p.obstacles.end(), c) == p.obstacles.end();
  board_drag(c);
}

void EditorWindow::board_drag(Cell c) {
  if (!stroke_open_) return;
  cursor_ = c;
  switch (tool_) {
    case EditorTool::OBSTACLE:
      edit({.kind = EditKind::SET_OBSTACLE, .phase = selected_, .cell = c, .on = stroke_paints_});
      break;
    case EditorTool::ERASE:
      edit({.kind = EditKind::CLEAR_CELL, .phase = selected_, .cell = c});
      break;
    case EditorTool::START:
      edit({.kind = EditKind::SET_START, .phase = selected_, .cell = c});
      break;
    case EditorTool::FRUIT:
      // Each cell a drag crosses is turned over once.
      if (std::find(stroke_cells_.begin(), stroke_cells_.end(), c) != stroke_cells_.end()) break;
      stroke_cells_.push_back(c);
      edit({.kind = EditKind::TOGGLE_FOOD, .phase = selected_, .cell = c});
      break;
    case EditorTool::DOOR: {
      // The door goes into the wall nearer the cell, its middle at the cell's row.
      edit({.kind = EditKind::SET_DOOR_ENABLED, .phase = selected_, .on = true});
      edit({.kind = EditKind::SET_DOOR_SIDE,
            .phase = selected_,
            .dir = c.x < GRID_W / 2 ? DIR_LEFT : DIR_RIGHT});
      edit({.kind = EditKind::SET_DOOR_ROW,
            .phase = selected_,
            .number = std::clamp(c.y, TRACK_DOOR_ROW_MIN, TRACK_DOOR_ROW_MAX)});
      break;
    }
  }
  if (editor_.revision() != seen_revision_) refresh();
  redraw_requested_ = true;
}

void EditorWindow::board_release() {
  if (!stroke_open_) return;
  stroke_open_ = false;
  editor_.end_stroke();
  refresh();
}

void EditorWindow::apply_tool_at(Cell c) {
  board_press(c);
  board_release();
}
