// Why a track code or a track document is refused: the fault, and the values that say where and
// by how much. The player's text for it is made further up (i18n/track_problem_text.hpp), so
// that decoding knows nothing of languages and tools can tell faults apart that share one text.
#pragma once

#include <cstdint>

#include "core/cell.hpp"

enum class TrackFault : std::uint8_t {
  NONE,
  // The code's text and its envelope.
  BASE64,          // not Base64: a character outside the alphabet, a misplaced or extra "=", a
                   // last group of one digit
  SHORT_ENVELOPE,  // fewer bytes than the envelope's header; found: the byte count
  MAGIC,           // the envelope does not begin with "VCTK"
  VERSION,         // found: the version byte
  DECLARED_SIZE,   // found: the size the envelope declares (or the text to encode has);
                   // limit: TRACK_CODE_MAX_BYTES
  // The gzip payload.
  GZIP_DAMAGED,     // not gzip, damaged, failing its own check, or stopping short
  GZIP_TRAILING,    // bytes after the end of the stream (a second member too); found: their count
  CONTENT_LONGER,   // the stream holds more than the declared size; limit: that size
  CONTENT_SHORTER,  // found: the bytes the stream holds; limit: the declared size
  // The JSON text.
  JSON_TOO_DEEP,  // limit: the deepest nesting allowed
  JSON_SYNTAX,    // not one JSON value in valid UTF-8; found: the byte offset where reading stopped
  NOT_AN_OBJECT,  // a JSON value of another kind than an object
  FORMAT,         // `format` absent, not a text, or another text
  // The document.
  TRACK_MISSING,    // `track` absent or not an object (or the document not an object)
  TRACK_NAME,       // the track's `name` absent, not a text, or blank
  LOOP_ENABLED,     // `loop_enabled` present and not a boolean
  PHASES_MISSING,   // `phases` absent, not a list, or empty
  TOO_MANY_PHASES,  // limit: TRACK_MAX_PHASES
  DESCRIPTION,      // the track's `description` not a text
  // One phase; phase: its number, counted from 1. These stay last (is_phase_fault).
  PHASE_NOT_OBJECT,
  BOARD_WIDTH,         // found: `grid_width` truncated (-1 when absent or not a number);
                       // limit: GRID_W
  BOARD_HEIGHT,        // the same of `grid_height` and GRID_H
  OBSTACLES_NOT_LIST,  // `obstacles` present and not a list
  TOO_MANY_OBSTACLES,  // limit: TRACK_MAX_OBSTACLES_PER_PHASE
  OBSTACLE_CELL,       // element: the index of the entry that is not a board cell
  SNAKE_START,         // `snake_start` absent or not a board cell
  SNAKE_ON_OBSTACLE,   // cell: the start
  DIRECTION,           // `snake_start_dir` not one of the four names
  DOOR_FLAG,           // `door_enabled` neither a boolean nor a number
  DOOR_SIDE,           // a door enabled without the side "left" or "right"
  DOOR_ROW,            // found: `door_row` truncated (-1 when absent or not a number);
                       // limit: the bound it passes, TRACK_DOOR_ROW_MIN or TRACK_DOOR_ROW_MAX
  FOOD_NOT_LIST,       // `food_points` present and not a list
  TOO_MANY_FOOD,       // limit: TRACK_MAX_FOOD_PER_PHASE
  FOOD_CELL,           // element: the index of the entry that is not a board cell
  FOOD_ON_OBSTACLE,    // element: the entry's index; cell: the cell
  TARGET_SCORE,        // `target_score` present and not a number above 0
  PHASE_NAME,          // the phase's `name` not a text
};

// A fault of one phase, which the problem's `phase` names.
constexpr bool is_phase_fault(TrackFault fault) {
  return fault >= TrackFault::PHASE_NOT_OBJECT;
}

struct TrackProblem {
  TrackFault fault = TrackFault::NONE;
  int phase = 0;           // the phase's number from 1; 0 for a fault outside the phases
  int element = -1;        // an entry of a phase's cell list, from 0; -1 when none is named
  Cell cell{};             // the cell concerned, where one is named
  std::int64_t found = 0;  // the value found, where the fault names one
  std::int64_t limit = 0;  // the bound that value breaks, where the fault names one

  bool ok() const { return fault == TrackFault::NONE; }
  bool operator==(const TrackProblem&) const = default;
};
