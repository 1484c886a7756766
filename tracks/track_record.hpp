// A stored track: one element of "tracks" in tracks.json.
//
// Its phases are decoded once, into what play reads (TrackPhase). For saving, every member the
// record carries is kept as the JSON text it was stored as (a phase's members of its own
// included), so a load and a save keep a track unchanged, and the memory a track costs stays in
// proportion to its text, whatever its members hold.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cell.hpp"
#include "tracks/pruned_json.hpp"

// One phase as play reads it. Cells that are not valid cells are left out; every field has the
// value play uses when the stored phase lacks it.
struct TrackPhase {
  std::vector<Cell> obstacles;
  std::optional<Cell> snake_start;
  Cell snake_start_dir = DIR_RIGHT;
  bool door_enabled = false;
  Cell door_side = DIR_RIGHT;  // the wall that holds the door: DIR_LEFT or DIR_RIGHT
  int door_row = GRID_H / 2;   // the door's middle row, 2 to 27
  std::vector<Cell> food_points;
  std::optional<int> target_score;  // truncated toward zero
  std::string name;                 // "" when absent or not a text

  // From a phase value read with TRACK_PHASE_SHAPE (or any phase value).
  static TrackPhase from_json(const nlohmann::json& phase);
};

struct TrackRecord {
  // Read from the stored members (the default where a member is absent or of another kind).
  std::string id;
  std::string name;
  std::string description;
  bool loop_enabled = true;
  std::vector<TrackPhase> phases;
  nlohmann::json scores = nlohmann::json::array();  // TrackScoreEntry objects, in saved order

  // Every stored member as its JSON text; "id" and "scores" are written from the fields above
  // once they changed. An element of the library that is not an object is kept as its text in
  // `opaque`, shown nowhere and written back as it was.
  std::vector<std::pair<std::string, std::string>> members;
  std::string opaque;
  std::string id_as_read;      // the id as stored ("" when absent or not a text)
  bool scores_is_list = true;  // false: "scores" is stored as something else than a list

  bool is_opaque() const { return !opaque.empty(); }
  // The stored text of the phases list ("[]" when the record has none).
  std::string_view phases_text() const;
  // The record as the JSON text it is saved as, or appended to `out`.
  std::string to_text() const;
  void append_text(std::string& out) const;
  // The same, parsed (for tools and tests; the game itself never builds it).
  nlohmann::json to_json() const;
  // Its size as saved, in bytes: what it adds to the library's size.
  std::size_t stored_size() const;
  // Sets a member's text, adding the member when the record lacks it.
  void set_member(std::string_view key, std::string text);
  bool has_member(std::string_view key) const;

  // A new record of a validated document (decode_track_code's result), as the import stores it:
  // the name trimmed and cut to TRACK_NAME_MAX_LEN characters, the phases as the code carries
  // them, no scores.
  // The record that tracks.json holding `stored` as an element gives.
  static std::shared_ptr<TrackRecord> from_json(const nlohmann::json& stored);

  static std::shared_ptr<TrackRecord> from_document(const struct TrackDecodeResult& decoded,
                                                    std::string id, std::int64_t imported_at);
};

// The shapes of a phase and of a stored record, for read_pruned_json: what validation and play
// read of a phase, and every member of a record, its phases list noted as a span.
extern const JsonShape TRACK_PHASE_SHAPE;
extern const JsonShape TRACK_RECORD_SHAPE;
// tracks.json: {"tracks": [record, ...]}, each record's span noted.
extern const JsonShape TRACKS_FILE_SHAPE;
// A track code's document: its format, its track's name, description and looping, and its
// phases (the list's span noted), without any member of their own.
extern const JsonShape TRACK_DOCUMENT_SHAPE;

// The records of a tracks.json text; nothing when it is not a JSON object with a "tracks" list.
std::optional<std::vector<std::shared_ptr<TrackRecord>>> read_track_records(std::string_view text);
// tracks.json's text for these records.
std::string write_track_records(const std::vector<std::shared_ptr<TrackRecord>>& records);
