// Every change to a draft as a value, with undo and redo.
//
// What each edit reads of Edit (phase: the phase's index from 0, for every edit of one phase):
//   TOGGLE_OBSTACLE  cell: an obstacle there is removed, else one is added
//   SET_OBSTACLE     cell, on: paints (on) or erases (!on) an obstacle, as a drag does
//   CLEAR_CELL       cell: removes the obstacle, the fruit and the snake's start there
//   SET_START        cell: the snake's start
//   SET_START_DIR    dir: DIR_UP, DIR_DOWN, DIR_LEFT or DIR_RIGHT
//   TOGGLE_FOOD      cell: a fixed fruit there is removed, else one is added
//   SET_DOOR_ENABLED on
//   SET_DOOR_SIDE    dir: DIR_LEFT or DIR_RIGHT
//   SET_DOOR_ROW     number: TRACK_DOOR_ROW_MIN to TRACK_DOOR_ROW_MAX
//   SET_TARGET       value: 1 or more, or nothing for the game's own level step
//   SET_PHASE_NAME   text (bytes that are not UTF-8 become U+FFFD, here and in the two below)
//   ADD_PHASE        phase: the index the new empty phase takes, 0 to the number of phases
//   DUPLICATE_PHASE  phase: its copy is put right after it (unless the track would then be too
//                    large for a code)
//   DELETE_PHASE     phase (the last phase left is kept)
//   MOVE_PHASE       phase to the index `number`
//   SET_TRACK_NAME, SET_DESCRIPTION  text
//   SET_LOOP         on
// An edit is refused (apply gives false and nothing changes) when it would change nothing, names
// a phase or cell that is not there, a value out of its range, or goes past the game's limits
// (TRACK_MAX_PHASES, TRACK_MAX_OBSTACLES_PER_PHASE, TRACK_MAX_FOOD_PER_PHASE). What the game's
// validator refuses but a player may pass through while editing (the start on an obstacle, a
// fruit on an obstacle, a blank name) is allowed, and check_draft names it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/cell.hpp"
#include "editor/track_draft.hpp"

enum class EditKind {
  TOGGLE_OBSTACLE,
  SET_OBSTACLE,
  CLEAR_CELL,
  SET_START,
  SET_START_DIR,
  TOGGLE_FOOD,
  SET_DOOR_ENABLED,
  SET_DOOR_SIDE,
  SET_DOOR_ROW,
  SET_TARGET,
  SET_PHASE_NAME,
  ADD_PHASE,
  DUPLICATE_PHASE,
  DELETE_PHASE,
  MOVE_PHASE,
  SET_TRACK_NAME,
  SET_DESCRIPTION,
  SET_LOOP,
};

struct Edit {
  EditKind kind;
  int phase = 0;
  Cell cell{};
  bool on = false;
  int number = 0;
  std::optional<int> value{};
  std::string text{};
  Cell dir{};
};

// The most steps undo goes back, and about the most memory their record may take (the last step
// is always kept); older steps are forgotten.
inline constexpr std::size_t EDITOR_UNDO_LIMIT = 1000;
inline constexpr std::size_t EDITOR_UNDO_BYTES = 64 * 1024 * 1024;

class TrackEditor {
 public:
  TrackEditor();  // a new track
  explicit TrackEditor(TrackDraft draft);

  const TrackDraft& draft() const { return draft_; }
  // False (and nothing changes) when the edit changes nothing or is out of range.
  bool apply(const Edit& e);
  // The edits applied between these two (a drag of the pointer, say) undo as one step. They
  // nest; undo and redo end a stroke left open.
  void begin_stroke();
  void end_stroke();
  bool can_undo() const;
  bool can_redo() const;
  bool undo();
  bool redo();
  // Rises on every change of the draft (apply, undo, redo, replace).
  int revision() const { return revision_; }
  // Opening another track: the draft replaced, the history begun anew.
  void replace(TrackDraft draft);

 private:
  // One change of the draft, with what it replaced, so that it can be made and unmade.
  struct Change {
    enum class Kind { TRACK, PHASE, INSERT, ERASE, MOVE };
    Kind kind = Kind::PHASE;
    int index = 0;  // the phase's index (MOVE: where it was)
    int to = 0;     // MOVE: where it goes
    // PHASE: the phase before and after, without its members of its own (no edit changes them,
    // and they may be large); INSERT: `after` is the phase put in; ERASE: `before` is the phase
    // taken out.
    DraftPhase before, after;
    // TRACK: the track's own fields before and after.
    struct TrackFields {
      std::string name, description;
      bool loop_enabled = true;
      bool operator==(const TrackFields&) const = default;
    };
    TrackFields track_before, track_after;
  };
  struct Step {
    std::vector<Change> changes;
    std::size_t bytes = 0;  // about what the changes hold
  };
  // Makes the change (forward) or unmakes it.
  void make(const Change& change, bool forward);
  void record(Change change);
  void commit_stroke();
  void push_undo(Step step);
  static std::size_t change_bytes(const Change& change);

  TrackDraft draft_;
  std::vector<Step> undo_, redo_;
  std::size_t undo_bytes_ = 0;
  Step stroke_;
  int stroke_depth_ = 0;
  int revision_ = 0;
};
