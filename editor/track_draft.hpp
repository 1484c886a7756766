// A track as the editor holds it: plain values for every field a player edits, written to the
// game's JSON document and track code in one stable form, and read back from either.
//
// The stable form is the one our sample tracks are written in: the document's members in the
// order format, track (name, description, loop_enabled), phases; each phase's members in the
// order name, grid_width, grid_height, snake_start, snake_start_dir, obstacles, food_points,
// door_enabled, door_side and door_row (only while the door is enabled or holds another place
// than the default one), target_score (when set), then the phase's members of its own. The
// track's and the document's members of their own likewise come after the ones named. The code
// carries that document compactly; the document file is indented, its cell lists wrapped at 100
// columns. A draft written and opened again is the same draft.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cell.hpp"
#include "tracks/track_problem.hpp"

struct DraftPhase {
  std::string name{};
  std::vector<Cell> obstacles{};  // in the order painted; no duplicates
  std::optional<Cell> snake_start{};
  Cell snake_start_dir = DIR_RIGHT;
  bool door_enabled = false;
  Cell door_side = DIR_RIGHT;  // DIR_LEFT or DIR_RIGHT
  int door_row = GRID_H / 2;
  std::vector<Cell> food_points{};  // no duplicates
  std::optional<int> target_score{};
  // The phase's members of its own, as the text of a JSON object holding just them ("" when
  // there are none); written back after the members above.
  std::string extra_members{};

  bool operator==(const DraftPhase&) const = default;
};

struct TrackDraft {
  std::string name{}, description{};
  bool loop_enabled = true;
  std::vector<DraftPhase> phases = std::vector<DraftPhase>(1);  // a new draft: one empty phase
  // Members of their own, as DraftPhase keeps them: the document's (beside format, track and
  // phases), written after the phases, and its track's, written after loop_enabled.
  std::string extra_members{}, track_extra_members{};

  bool operator==(const TrackDraft&) const = default;
};

// The JSON document, indented, as a .json file holds it.
std::string draft_to_document_text(const TrackDraft& draft);
// The same document without white space outside its texts: what the track code carries.
std::string draft_to_compact_text(const TrackDraft& draft);
// "VCTRACK1:..." of the compact document; "" when it is too large for a code.
std::string draft_to_code(const TrackDraft& draft);

struct DraftOpen {
  bool ok = false;
  TrackProblem problem;  // why the text was refused; NONE when ok
  TrackDraft draft;
};
// A code (prefix optional, white space allowed) or a JSON document, as pasted or read from a
// .txt or .json file. Text that begins with "{" or "[" is read as a document, anything else as
// a code; either is refused with the problem the game's import would name. Never throws.
DraftOpen open_track_text(std::string_view text);
