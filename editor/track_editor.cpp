#include "editor/track_editor.hpp"

#include <algorithm>
#include <utility>

#include "core/utf8.hpp"
#include "tracks/track_code.hpp"

namespace {

bool has_cell(const std::vector<Cell>& cells, Cell c) {
  return std::find(cells.begin(), cells.end(), c) != cells.end();
}

bool remove_cell(std::vector<Cell>& cells, Cell c) {
  const auto it = std::find(cells.begin(), cells.end(), c);
  if (it == cells.end()) return false;
  cells.erase(it);
  return true;
}

// Adds the cell when there is room; false when the list is full.
bool add_cell(std::vector<Cell>& cells, Cell c, int limit) {
  if (static_cast<int>(cells.size()) >= limit) return false;
  cells.push_back(c);
  return true;
}

bool toggle_cell(std::vector<Cell>& cells, Cell c, int limit) {
  return remove_cell(cells, c) || add_cell(cells, c, limit);
}

bool is_direction(Cell d) {
  return d == DIR_UP || d == DIR_DOWN || d == DIR_LEFT || d == DIR_RIGHT;
}

bool is_cell_edit(EditKind kind) {
  switch (kind) {
    case EditKind::TOGGLE_OBSTACLE:
    case EditKind::SET_OBSTACLE:
    case EditKind::CLEAR_CELL:
    case EditKind::SET_START:
    case EditKind::TOGGLE_FOOD:
      return true;
    default:
      return false;
  }
}

// Makes an edit of one phase on a copy of it; false when the edit is out of range.
bool edit_phase(DraftPhase& p, const Edit& e) {
  if (is_cell_edit(e.kind) && !in_board(e.cell)) return false;
  switch (e.kind) {
    case EditKind::TOGGLE_OBSTACLE:
      return toggle_cell(p.obstacles, e.cell, TRACK_MAX_OBSTACLES_PER_PHASE);
    case EditKind::SET_OBSTACLE:
      if (e.on == has_cell(p.obstacles, e.cell)) return true;
      return e.on ? add_cell(p.obstacles, e.cell, TRACK_MAX_OBSTACLES_PER_PHASE)
                  : remove_cell(p.obstacles, e.cell);
    case EditKind::CLEAR_CELL:
      remove_cell(p.obstacles, e.cell);
      remove_cell(p.food_points, e.cell);
      if (p.snake_start == e.cell) p.snake_start.reset();
      return true;
    case EditKind::SET_START:
      p.snake_start = e.cell;
      return true;
    case EditKind::SET_START_DIR:
      if (!is_direction(e.dir)) return false;
      p.snake_start_dir = e.dir;
      return true;
    case EditKind::TOGGLE_FOOD:
      return toggle_cell(p.food_points, e.cell, TRACK_MAX_FOOD_PER_PHASE);
    case EditKind::SET_DOOR_ENABLED:
      p.door_enabled = e.on;
      return true;
    case EditKind::SET_DOOR_SIDE:
      if (e.dir != DIR_LEFT && e.dir != DIR_RIGHT) return false;
      p.door_side = e.dir;
      return true;
    case EditKind::SET_DOOR_ROW:
      if (e.number < TRACK_DOOR_ROW_MIN || e.number > TRACK_DOOR_ROW_MAX) return false;
      p.door_row = e.number;
      return true;
    case EditKind::SET_TARGET:
      if (e.value && *e.value < 1) return false;
      p.target_score = e.value;
      return true;
    case EditKind::SET_PHASE_NAME:
      p.name = utf8_sanitize(e.text);
      return true;
    default:
      return false;
  }
}

bool is_phase_edit(EditKind kind) {
  return kind <= EditKind::SET_PHASE_NAME;
}

}  // namespace

TrackEditor::TrackEditor() = default;

TrackEditor::TrackEditor(TrackDraft draft) : draft_(std::move(draft)) {}

bool TrackEditor::apply(const Edit& e) {
  auto& phases = draft_.phases;
  const int count = static_cast<int>(phases.size());
  const bool phase_named = e.phase >= 0 && e.phase < count;
  Change c;
  c.kind = Change::Kind::PHASE;
  c.index = e.phase;

  if (is_phase_edit(e.kind)) {
    if (!phase_named) return false;
    c.before = phases[static_cast<std::size_t>(e.phase)];
    c.after = c.before;
    if (!edit_phase(c.after, e) || c.after == c.before) return false;
  } else {
    switch (e.kind) {
      case EditKind::ADD_PHASE:
        if (e.phase < 0 || e.phase > count || count >= TRACK_MAX_PHASES) return false;
        c.kind = Change::Kind::INSERT;
        break;
      case EditKind::DUPLICATE_PHASE:
        if (!phase_named || count >= TRACK_MAX_PHASES) return false;
        c.kind = Change::Kind::INSERT;
        c.index = e.phase + 1;
        c.after = phases[static_cast<std::size_t>(e.phase)];
        break;
      case EditKind::DELETE_PHASE:
        if (!phase_named || count <= 1) return false;
        c.kind = Change::Kind::ERASE;
        c.before = phases[static_cast<std::size_t>(e.phase)];
        break;
      case EditKind::MOVE_PHASE:
        if (!phase_named || e.number < 0 || e.number >= count || e.number == e.phase) {
          return false;
        }
        c.kind = Change::Kind::MOVE;
        c.to = e.number;
        break;
      case EditKind::SET_TRACK_NAME:
      case EditKind::SET_DESCRIPTION:
      case EditKind::SET_LOOP: {
        c.kind = Change::Kind::TRACK;
        c.track_before = {draft_.name, draft_.description, draft_.loop_enabled};
        c.track_after = c.track_before;
        // Texts are kept as they are written: bytes that are not UTF-8 become U+FFFD.
        if (e.kind == EditKind::SET_TRACK_NAME) c.track_after.name = utf8_sanitize(e.text);
        if (e.kind == EditKind::SET_DESCRIPTION) c.track_after.description = utf8_sanitize(e.text);
        if (e.kind == EditKind::SET_LOOP) c.track_after.loop_enabled = e.on;
        if (c.track_after == c.track_before) return false;
        break;
      }
      default:
        return false;
    }
  }
  record(std::move(c));
  return true;
}

void TrackEditor::make(const Change& c, bool forward) {
  auto& phases = draft_.phases;
  const auto at = [&](int index) { return phases.begin() + index; };
  switch (c.kind) {
    case Change::Kind::TRACK: {
      const Change::TrackFields& t = forward ? c.track_after : c.track_before;
      draft_.name = t.name;
      draft_.description = t.description;
      draft_.loop_enabled = t.loop_enabled;
      break;
    }
    case Change::Kind::PHASE:
      phases[static_cast<std::size_t>(c.index)] = forward ? c.after : c.before;
      break;
    case Change::Kind::INSERT:
      if (forward) {
        phases.insert(at(c.index), c.after);
      } else {
        phases.erase(at(c.index));
      }
      break;
    case Change::Kind::ERASE:
      if (forward) {
        phases.erase(at(c.index));
      } else {
        phases.insert(at(c.index), c.before);
      }
      break;
    case Change::Kind::MOVE: {
      const int from = forward ? c.index : c.to;
      const int to = forward ? c.to : c.index;
      DraftPhase moved = std::move(phases[static_cast<std::size_t>(from)]);
      phases.erase(at(from));
      phases.insert(at(to), std::move(moved));
      break;
    }
  }
  ++revision_;
}

void TrackEditor::record(Change c) {
  make(c, true);
  redo_.clear();
  if (stroke_depth_ == 0) {
    undo_.push_back(Step{std::move(c)});
    trim_history();
    return;
  }
  // A drag over one phase keeps one change of it: the phase as it was and as it is now.
  if (!stroke_.empty() && c.kind == Change::Kind::PHASE &&
      stroke_.back().kind == Change::Kind::PHASE && stroke_.back().index == c.index) {
    stroke_.back().after = std::move(c.after);
    return;
  }
  stroke_.push_back(std::move(c));
}

void TrackEditor::trim_history() {
  if (undo_.size() > EDITOR_UNDO_LIMIT) {
    undo_.erase(undo_.begin(), undo_.begin() + (undo_.size() - EDITOR_UNDO_LIMIT));
  }
}

void TrackEditor::begin_stroke() {
  ++stroke_depth_;
}

void TrackEditor::end_stroke() {
  if (stroke_depth_ == 0) return;
  if (--stroke_depth_ == 0) commit_stroke();
}

void TrackEditor::commit_stroke() {
  stroke_depth_ = 0;
  // A phase painted and erased back to what it was is no step.
  std::erase_if(stroke_, [](const Change& c) {
    return c.kind == Change::Kind::PHASE && c.before == c.after;
  });
  if (stroke_.empty()) return;
  undo_.push_back(std::move(stroke_));
  stroke_.clear();
  trim_history();
}

bool TrackEditor::can_undo() const {
  return !undo_.empty() || !stroke_.empty();
}

bool TrackEditor::can_redo() const {
  return !redo_.empty();
}

bool TrackEditor::undo() {
  commit_stroke();
  if (undo_.empty()) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  for (auto it = step.rbegin(); it != step.rend(); ++it) make(*it, false);
  redo_.push_back(std::move(step));
  return true;
}

bool TrackEditor::redo() {
  commit_stroke();
  if (redo_.empty()) return false;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  for (const Change& c : step) make(c, true);
  undo_.push_back(std::move(step));
  return true;
}

void TrackEditor::replace(TrackDraft draft) {
  draft_ = std::move(draft);
  undo_.clear();
  redo_.clear();
  stroke_.clear();
  stroke_depth_ = 0;
  ++revision_;
}
