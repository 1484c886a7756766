/*
 * Applies edits to a track draft and keeps the history that lets them be undone and redone. An
 * edit is first checked and turned into a Change holding what is needed to go either way; record
 * then carries it out through make, the same function undo and redo use. Outside a stroke each
 * change becomes its own undo step, while changes made between begin_stroke and the matching
 * end_stroke are gathered into one. Undo and redo close an open stroke first, so the history they
 * walk is complete.
 */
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

// Removal is tried first, so a cell can still be toggled off when the list is at its limit.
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
  // Only the board's bounds are checked here. A start or a fruit may be placed on an obstacle;
  // check_draft reports that instead.
  if (is_cell_edit(e.kind) && !in_board(e.cell)) return false;
  switch (e.kind) {
    case EditKind::TOGGLE_OBSTACLE:
      return toggle_cell(p.obstacles, e.cell, TRACK_MAX_OBSTACLES_PER_PHASE);
    case EditKind::SET_OBSTACLE:
      // A cell already in the wanted state counts as success with nothing changed; apply then
      // finds both copies equal and records no step. Dragging twice over a cell thus leaves it
      // painted, where a toggle would clear it.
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
      // No value at all is accepted and takes the target away; a value that is given must be at
      // least 1.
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

// Compares by the order of the enum, so the kinds that edit one phase must be declared no later
// than SET_PHASE_NAME, and the others after it.
bool is_phase_edit(EditKind kind) {
  return kind <= EditKind::SET_PHASE_NAME;
}

// About the size of the document's text for a phase, and for a draft.
std::size_t document_bytes(const DraftPhase& p) {
  constexpr std::size_t MEMBERS = 200;  // the names of the members and their fixed values
  constexpr std::size_t CELL = 8;       // "[19,29],"
  // A phase with a 5-byte name, 10 obstacles, 5 fruits and no extra members counts 200 + 5 + 15 *
  // 8 = 325 bytes.
  return MEMBERS + p.name.size() + p.extra_members.size() +
         (p.obstacles.size() + p.food_points.size()) * CELL;
}

std::size_t document_bytes(const TrackDraft& d) {
  std::size_t bytes =
      d.name.size() + d.description.size() + d.extra_members.size() + d.track_extra_members.size();
  for (const DraftPhase& p : d.phases) bytes += document_bytes(p);
  return bytes;
}

// Measures the phase in memory, for the undo budget, unlike document_bytes, which estimates its
// written text.
std::size_t phase_bytes(const DraftPhase& p) {
  return sizeof(DraftPhase) + p.name.size() + p.extra_members.size() +
         (p.obstacles.size() + p.food_points.size()) * sizeof(Cell);
}

}  // namespace

// About the memory a change holds.
std::size_t TrackEditor::change_bytes(const Change& c) {
  return sizeof(Change) + phase_bytes(c.before) + phase_bytes(c.after) +
         c.track_before.name.size() + c.track_before.description.size() +
         c.track_after.name.size() + c.track_after.description.size();
}

TrackEditor::TrackEditor() = default;

TrackEditor::TrackEditor(TrackDraft draft) : draft_(std::move(draft)) {}

// Returns true only when the draft changed. A refused edit, or one that would change nothing,
// leaves the draft, the redo steps and the revision as they were.
bool TrackEditor::apply(const Edit& e) {
  auto& phases = draft_.phases;
  const int count = static_cast<int>(phases.size());
  const bool phase_named = e.phase >= 0 && e.phase < count;
  Change c;
  c.kind = Change::Kind::PHASE;
  c.index = e.phase;

  if (is_phase_edit(e.kind)) {
    if (!phase_named) return false;
    DraftPhase& phase = phases[static_cast<std::size_t>(e.phase)];
    // The extra members can be long and no phase edit touches them, so they are set aside while
    // the phase is copied and put back before the edit is tried. Neither side of a PHASE change
    // holds them.
    std::string extra = std::move(phase.extra_members);
    c.before = phase;
    phase.extra_members = std::move(extra);
    c.after = c.before;
    if (!edit_phase(c.after, e) || c.after == c.before) return false;
  } else {
    switch (e.kind) {
      case EditKind::ADD_PHASE:
        // An index equal to the count appends. The new phase is the default one already in
        // c.after.
        if (e.phase < 0 || e.phase > count || count >= TRACK_MAX_PHASES) return false;
        c.kind = Change::Kind::INSERT;
        break;
      case EditKind::DUPLICATE_PHASE:
        if (!phase_named || count >= TRACK_MAX_PHASES) return false;
        // A copy that could never be exported is no copy worth keeping in memory.
        if (document_bytes(draft_) + document_bytes(phases[static_cast<std::size_t>(e.phase)]) >
            TRACK_CODE_MAX_BYTES) {
          return false;
        }
        c.kind = Change::Kind::INSERT;
        c.index = e.phase + 1;
        // Copied whole, extra members included, because an INSERT puts back exactly what the
        // change holds. ERASE keeps its phase whole for the same reason.
        c.after = phases[static_cast<std::size_t>(e.phase)];
        break;
      case EditKind::DELETE_PHASE:
        // The last remaining phase cannot be deleted.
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

// Carries a change out, or reverses it when forward is false. Indexes refer to the draft as it
// stood at that point in the history, so changes must be made in their recorded order and reversed
// in the opposite one.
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
    case Change::Kind::PHASE: {
      DraftPhase& phase = phases[static_cast<std::size_t>(c.index)];
      // The stored copies lack the extra members, so the live ones are carried across the
      // assignment, which would otherwise wipe them.
      std::string extra = std::move(phase.extra_members);
      phase = forward ? c.after : c.before;
      phase.extra_members = std::move(extra);
      break;
    }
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
      // The target is a position in the list after removal. Moving index 0 to 2 in A B C D leaves
      // B C D, then gives B C A D; going back takes index 2 and inserts it at 0.
      const int from = forward ? c.index : c.to;
      const int to = forward ? c.to : c.index;
      DraftPhase moved = std::move(phases[static_cast<std::size_t>(from)]);
      phases.erase(at(from));
      phases.insert(at(to), std::move(moved));
      break;
    }
  }
  // Counts up when undoing too, so an undo also shows as a new revision.
  ++revision_;
}

void TrackEditor::record(Change c) {
  make(c, true);
  // The undone steps were recorded against a draft that this change has just altered, so they can
  // no longer be replayed.
  redo_.clear();
  if (stroke_depth_ == 0) {
    Step step;
    step.changes.push_back(std::move(c));
    push_undo(std::move(step));
    return;
  }
  // A drag over one phase keeps one change of it: the phase as it was and as it is now.
  auto& changes = stroke_.changes;
  // Only the latest change may be merged into: an insertion, removal or move in between could make
  // the same index name another phase.
  if (!changes.empty() && c.kind == Change::Kind::PHASE &&
      changes.back().kind == Change::Kind::PHASE && changes.back().index == c.index) {
    changes.back().after = std::move(c.after);
    return;
  }
  changes.push_back(std::move(c));
}

void TrackEditor::push_undo(Step step) {
  step.bytes = 0;
  for (const Change& c : step.changes) step.bytes += change_bytes(c);
  undo_bytes_ += step.bytes;
  undo_.push_back(std::move(step));
  std::size_t forget = 0;
  // The newest step is kept even if it alone exceeds the byte budget, so the latest action can be
  // undone. Old steps are counted first and then erased together.
  while (undo_.size() - forget > 1 &&
         (undo_.size() - forget > EDITOR_UNDO_LIMIT || undo_bytes_ > EDITOR_UNDO_BYTES)) {
    undo_bytes_ -= undo_[forget++].bytes;
  }
  undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(forget));
}

void TrackEditor::begin_stroke() {
  ++stroke_depth_;
}

void TrackEditor::end_stroke() {
  // An end without an open stroke is ignored. This happens when undo, redo or replace has closed
  // the stroke before its own end arrives.
  if (stroke_depth_ == 0) return;
  if (--stroke_depth_ == 0) commit_stroke();
}

void TrackEditor::commit_stroke() {
  stroke_depth_ = 0;
  // A phase painted and erased back to what it was is no step.
  std::erase_if(stroke_.changes, [](const Change& c) {
    return c.kind == Change::Kind::PHASE && c.before == c.after;
  });
  // The gathered changes are taken out and the stroke reset, so the next one starts empty.
  Step step = std::move(stroke_);
  stroke_ = {};
  if (!step.changes.empty()) push_undo(std::move(step));
}

// Changes in an open stroke count, since undo commits them before looking for a step.
bool TrackEditor::can_undo() const {
  return !undo_.empty() || !stroke_.changes.empty();
}

bool TrackEditor::can_redo() const {
  return !redo_.empty();
}

bool TrackEditor::undo() {
  commit_stroke();
  if (undo_.empty()) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  undo_bytes_ -= step.bytes;
  // Backwards, because later changes rely on earlier ones: if a stroke inserted a phase and then
  // edited it, the edit must be reversed before the phase is erased.
  for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) make(*it, false);
  redo_.push_back(std::move(step));
  return true;
}

bool TrackEditor::redo() {
  commit_stroke();
  if (redo_.empty()) return false;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  for (const Change& c : step.changes) make(c, true);
  // The step returns with the size measured when it was first pushed. No limit is applied, as it
  // only restores a history that had already been trimmed.
  undo_bytes_ += step.bytes;
  undo_.push_back(std::move(step));
  return true;
}

// Starts a new history: steps recorded for the old draft hold indexes and phases that need not fit
// this one.
void TrackEditor::replace(TrackDraft draft) {
  draft_ = std::move(draft);
  undo_.clear();
  redo_.clear();
  undo_bytes_ = 0;
  stroke_ = {};
  stroke_depth_ = 0;
  ++revision_;
}
