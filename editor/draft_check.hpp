// Live validation of a draft with the game's own reader and validator: the document the draft
// writes is read as an import reads it, so the editor refuses exactly what the game refuses.
#pragma once

#include <optional>
#include <vector>

#include "core/cell.hpp"
#include "editor/track_draft.hpp"
#include "tracks/track_problem.hpp"

// A phase's first problem (NONE when it is valid), and the board cell it concerns, if any: the
// start on an obstacle, or a fruit on an obstacle.
struct PhaseCheck {
  TrackProblem problem;
  std::optional<Cell> cell;
};

struct DraftCheck {
  TrackProblem track;              // the first problem outside the phases; NONE when none
  std::vector<PhaseCheck> phases;  // one for each phase of the draft, in order
  bool exportable = false;         // no problem anywhere: the code imports in the game
};

DraftCheck check_draft(const TrackDraft& draft);
