// Track codes: the text a player pastes into the import screen, turned into a validated track
// document or into the first problem found (tracks/track_problem.hpp), which the import screen
// puts into words.
//
// A code is, outside in: optional white space, the optional prefix "VCTRACK1:", and Base64 of the
// envelope "VCTK", version byte 1, the JSON text's size as 4 bytes little-endian, and the JSON
// text gzipped. Codes come from outside the game, so every step below is written for hostile
// input: it never throws, never crashes, never grows a buffer past the declared size, and runs in
// time linear in the length of the code.
//
// Our decisions where the format leaves room:
// - White space: the code is trimmed of ASCII white space (space, tab, CR, LF, VT, FF) at both
//   ends; inside the Base64 text, space, tab, CR and LF are skipped, since codes pasted from chats
//   come back broken into lines.
// - Base64: the standard alphabet, with "-" and "_" (the URL-safe alphabet) read as "+" and "/";
//   the "=" padding may be left out. Any other character, "=" anywhere but at the end, more "="
//   than the last group needs, or a last group of a single character makes the text invalid
//   Base64 (TrackFault::BASE64). Unused low bits of the last group are ignored.
// - The payload must be exactly one gzip stream: bytes after its end (trailing garbage or a
//   second gzip member) make it corrupt (GZIP_TRAILING). A declared size of 0 leaves no text,
//   whatever the payload holds, and the empty text is no JSON (JSON_SYNTAX).
// - The JSON text must be valid UTF-8 and nest arrays and objects at most 64 deep (the document
//   object itself counts as one level); deeper text is refused (JSON_TOO_DEEP) before it is
//   parsed, so that no later copy, save or load of the track can exhaust the stack. A UTF-8
//   byte order mark at the start of the text is skipped.
// - A `format` member that is not a string is not the expected text (FORMAT).
//
// Values of kinds the document's rules do not expect are refused with the fault of the field
// concerned, never converted:
// - `grid_width`, `grid_height`, `door_row` that are not numbers: their fault, as if absent.
// - `snake_start_dir`, `door_side` that are not strings: their fault.
// - `door_enabled` that is neither a boolean nor a number (null, a text, a list...): DOOR_FLAG,
//   told to the player as a fault of the door, at the place of the door test.
// - A track `description` that is not a string: DESCRIPTION; a phase `name` that is not a string:
//   PHASE_NAME. These two are tested last, after every phase for the description and after the
//   target score for the phase name, so that they never hide a fault that the format itself
//   names.
// - Track names are trimmed as the game trims every text it shows (white space and control
//   characters, Unicode spaces included) before the blank test.
//
// Memory: the Base64 is decoded into one buffer of three quarters of the code's length, freed
// once inflated; the text gets exactly its declared size plus one byte, and is kept; it is read
// once into a tree of only what validation and play read (tracks/pruned_json.hpp), whose size is
// bounded by the limits on phases, cells and fruit, and by the lengths of the texts it keeps:
// members of their own, however many values they hold, cost only their text.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/cell.hpp"
#include "tracks/track_problem.hpp"

inline constexpr std::string_view TRACK_CODE_PREFIX = "VCTRACK1:";
inline constexpr std::string_view TRACK_CODE_MAGIC = "VCTK";
inline constexpr int TRACK_CODE_FORMAT_VERSION = 1;
inline constexpr std::size_t TRACK_CODE_HEADER_BYTES = 9;
inline constexpr std::uint32_t TRACK_CODE_MAX_BYTES = 5 * 1024 * 1024;
// The longest text a valid code can be, and so the most the import field holds, in bytes:
// - the prefix;
// - the Base64 (4 characters for every 3 bytes, the last group padded) of the envelope: its 9
//   header bytes and the largest gzip stream of a TRACK_CODE_MAX_BYTES document, which is zlib's
//   deflateBound for any compression settings (9-bit literals throughout plus block headers: a
//   little over 13 % above the document; default settings stay far below it) with the gzip
//   header and trailer (18 bytes) in place of zlib's 6;
// - a line break (CR LF) after every 64 characters of that Base64, as mail and chats wrap it
//   (the decoder skips white space inside the code), and a kilobyte of white space around it.
// Some 7.8 MiB in all.
inline constexpr std::size_t TRACK_CODE_MAX_GZIP_BYTES =
    TRACK_CODE_MAX_BYTES + (TRACK_CODE_MAX_BYTES >> 3) + (TRACK_CODE_MAX_BYTES >> 8) +
    (TRACK_CODE_MAX_BYTES >> 9) + 4 + 18;
inline constexpr std::size_t TRACK_CODE_MAX_BASE64_CHARS =
    (TRACK_CODE_HEADER_BYTES + TRACK_CODE_MAX_GZIP_BYTES + 2) / 3 * 4;
inline constexpr std::size_t TRACK_CODE_MAX_TEXT_BYTES =
    TRACK_CODE_PREFIX.size() + TRACK_CODE_MAX_BASE64_CHARS +
    2 * (TRACK_CODE_MAX_BASE64_CHARS / 64 + 1) + 1024;
inline constexpr std::string_view TRACK_JSON_FORMAT = "velvetcrawl_track_v1";
inline constexpr int TRACK_JSON_MAX_DEPTH = 64;

inline constexpr int TRACK_MAX_PHASES = 50;
inline constexpr int TRACK_MAX_OBSTACLES_PER_PHASE = 200;
inline constexpr int TRACK_MAX_FOOD_PER_PHASE = 50;
inline constexpr int TRACK_DOOR_ROW_MIN = 2;
inline constexpr int TRACK_DOOR_ROW_MAX = GRID_H - 3;
// A stored track's name, in characters (code points), not bytes.
inline constexpr std::size_t TRACK_NAME_MAX_LEN = 40;
// The library as saved in tracks.json may grow to this size: room for six tracks of the largest
// document and thousands of ordinary ones. An import beyond it is refused as too large.
inline constexpr std::size_t TRACK_LIBRARY_MAX_BYTES = 32 * 1024 * 1024;

struct TrackDecodeResult {
  bool ok = false;
  // The first fault found; TrackFault::NONE on success.
  TrackProblem problem;
  // On success: the document's JSON text as the code carries it, and what the game reads of it
  // (TRACK_DOCUMENT_SHAPE: the track's name, description and looping, and the phases without
  // the members of their own they may carry, which stay in `text`); null otherwise.
  std::string text;
  nlohmann::json document;
  // Where the phases list stands in `text`.
  std::size_t phases_begin = 0, phases_end = 0;
  std::string_view phases_text() const {
    return std::string_view(text).substr(phases_begin, phases_end - phases_begin);
  }
};

// Runs every step of decoding a pasted code, the validation of the document last.
TrackDecodeResult decode_track_code(std::string_view text);

// The document's first fault; TrackFault::NONE when it is a valid track.
TrackProblem validate_track_data(const nlohmann::json& doc);
// The phase's first fault (`number` counts from 1, and is the problem's `phase`); TrackFault::NONE
// when it is valid.
TrackProblem validate_track_phase(const nlohmann::json& phase, int number);

// A cell [x, y] of two numbers, each truncated toward zero, lying on the board; nothing for any
// other value. Also what play uses to read obstacles, fixed fruit and the start.
std::optional<Cell> parse_track_cell(const nlohmann::json& v);
// "up", "down", "left" give their unit vectors; every other text gives right.
Cell dir_string_to_vector(const std::string& dir);

// True when no array or object in the JSON text, outside strings, is nested deeper than
// `max_depth`. Looks only at brackets and strings, so it is meant to run before a parse.
bool json_depth_within(std::string_view text, int max_depth = TRACK_JSON_MAX_DEPTH);
