// Opening a pasted code or a document file as a draft: the text goes through the game's own
// decoder, and the draft is made of what the game reads of it, plus the members of their own
// that the document, its track and each phase carry, as their text.
#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <span>

#include "editor/json_text.hpp"
#include "editor/track_draft.hpp"
#include "tracks/track_code.hpp"
#include "tracks/track_code_writer.hpp"
#include "tracks/track_record.hpp"

namespace {

using json = nlohmann::json;

// The members a draft holds as fields; every other member is one of its own.
using Fields = std::span<const std::string_view>;
constexpr std::string_view DOCUMENT_FIELDS[] = {"format", "track", "phases"};
constexpr std::string_view TRACK_FIELDS[] = {"name", "description", "loop_enabled"};
constexpr std::string_view PHASE_FIELDS[] = {
    "name",        "grid_width",   "grid_height", "snake_start", "snake_start_dir", "obstacles",
    "food_points", "door_enabled", "door_side",   "door_row",    "target_score"};

// The key as a text ("" for a key that does not read as one).
std::string key_text(std::string_view key_json) {
  const json key = json::parse(key_json, nullptr, false);
  return key.is_string() ? key.get<std::string>() : std::string();
}

bool is_field(std::string_view key_json, Fields fields) {
  const std::string key = key_text(key_json);
  return std::find(fields.begin(), fields.end(), key) != fields.end();
}

// The text of an object holding an object's members of its own; "" when it has none.
std::string extra_members_of(std::string_view object_text, Fields fields) {
  const auto members = json_object_members(object_text);
  if (!members) return {};
  std::string out;
  for (const JsonMemberText& m : *members) {
    if (is_field(m.key, fields)) continue;
    out += out.empty() ? '{' : ',';
    out += m.key;
    out += ':';
    out += compact_json_text(m.value);
  }
  if (!out.empty()) out += '}';
  return out;
}

// The text of the document's `track` (the last one, should the key be repeated, as the game reads).
std::string_view track_text(std::string_view document_text) {
  std::string_view out;
  if (const auto members = json_object_members(document_text)) {
    for (const JsonMemberText& m : *members) {
      if (key_text(m.key) == "track") out = m.value;
    }
  }
  return out;
}

// Cells in their first order, each once.
std::vector<Cell> unique_cells(const std::vector<Cell>& cells) {
  std::vector<Cell> out;
  std::array<bool, BOARD_CELLS> seen{};
  for (const Cell c : cells) {
    bool& was = seen[static_cast<std::size_t>(cell_index(c))];
    if (!was) out.push_back(c);
    was = true;
  }
  return out;
}

DraftPhase draft_phase_of(const json& value, std::string_view text) {
  const TrackPhase read = TrackPhase::from_json(value);
  DraftPhase p;
  p.name = read.name;
  p.obstacles = unique_cells(read.obstacles);
  p.snake_start = read.snake_start;
  p.snake_start_dir = read.snake_start_dir;
  p.door_enabled = read.door_enabled;
  p.door_side = read.door_side;
  p.door_row = read.door_row;
  p.food_points = unique_cells(read.food_points);
  // A target below one point opens the door at once, as one point does.
  if (read.target_score) p.target_score = std::max(1, *read.target_score);
  p.extra_members = extra_members_of(text, PHASE_FIELDS);
  return p;
}

TrackDraft draft_of(const TrackDecodeResult& decoded) {
  const json& doc = decoded.document;
  const json& track = doc.at("track");
  TrackDraft draft;
  draft.name = track.at("name").get<std::string>();
  if (const auto d = track.find("description"); d != track.end() && d->is_string()) {
    draft.description = d->get<std::string>();
  }
  if (const auto loop = track.find("loop_enabled"); loop != track.end()) {
    draft.loop_enabled = loop->get<bool>();
  }
  draft.extra_members = extra_members_of(decoded.text, DOCUMENT_FIELDS);
  draft.track_extra_members = extra_members_of(track_text(decoded.text), TRACK_FIELDS);
  const json& phases = doc.at("phases");
  const auto texts = json_array_elements(decoded.phases_text());
  draft.phases.clear();
  for (std::size_t i = 0; i < phases.size(); ++i) {
    const std::string_view text = texts && i < texts->size() ? (*texts)[i] : std::string_view();
    draft.phases.push_back(draft_phase_of(phases[i], text));
  }
  return draft;
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A document begins with an object or a list (a UTF-8 byte order mark allowed before it); a code
// with anything else.
bool looks_like_document(std::string_view text) {
  std::size_t i = 0;
  if (text.starts_with("\xEF\xBB\xBF")) i = 3;
  while (i < text.size() && is_space(text[i])) ++i;
  return i < text.size() && (text[i] == '{' || text[i] == '[');
}

}  // namespace

DraftOpen open_track_text(std::string_view text) {
  DraftOpen out;
  TrackDecodeResult decoded;
  if (looks_like_document(text)) {
    // The document as the code of it reads, so that it meets every test a code meets.
    const std::string code =
        text.size() > TRACK_CODE_MAX_BYTES ? std::string() : encode_track_code(text);
    if (code.empty()) {
      out.problem = {.fault = TrackFault::DECLARED_SIZE,
                     .found = static_cast<std::int64_t>(text.size()),
                     .limit = TRACK_CODE_MAX_BYTES};
      return out;
    }
    decoded = decode_track_code(code);
  } else {
    decoded = decode_track_code(text);
  }
  if (!decoded.ok) {
    out.problem = decoded.problem;
    return out;
  }
  out.ok = true;
  out.draft = draft_of(decoded);
  return out;
}
