/*
 * Converts tracks between JSON and the records the game plays and saves. The shapes tell the
 * pruning reader which values to put in a tree and which to report as spans of the source text. A
 * record therefore holds a track twice: as typed fields for play, and as `members`, an ordered
 * list of keys with their raw JSON text for saving. Reading fills both; writing repeats the member
 * texts and takes just the id and the scores from the fields. What the game does not understand
 * thus survives a load and a save.
 */
#include "tracks/track_record.hpp"

#include <algorithm>
#include <limits>

#include "core/json_values.hpp"
#include "core/utf8.hpp"
#include "tracks/track_code.hpp"

namespace {

using json = nlohmann::json;
using Kind = JsonShape::Kind;

// Compact output; the replace handler turns invalid UTF-8 into U+FFFD, where the default one would
// throw.
std::string dump(const json& v) {
  return v.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The pointer leads into `obj` and lasts no longer than that value. A member holding JSON null is
// still found, so a null pointer means an absent key or a value that is not an object.
const json* member(const json& obj, const char* key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}

// An absent member, one of another kind and an empty text all give "", so callers cannot tell them
// apart.
std::string text_of(const json& obj, const char* key) {
  const json* v = member(obj, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

// Entries that are not board cells are dropped, so the result can be shorter than the list and its
// indexes need not match the list's.
std::vector<Cell> cells_of(const json& phase, const char* key) {
  std::vector<Cell> out;
  const json* list = member(phase, key);
  if (!list || !list->is_array()) return out;
  out.reserve(list->size());
  for (const json& entry : *list) {
    if (auto c = parse_track_cell(entry)) out.push_back(*c);
  }
  return out;
}

const JsonShape SCALAR{.kind = Kind::SCALAR};
// A cell is two numbers: three elements are enough to tell a list that is not one.
const JsonShape CELL{.kind = Kind::ARRAY, .element = &SCALAR, .max_elements = 3};
// One entry above the limit, 201 here, is enough for validation to see that a list is too long
// without holding the rest of it.
const JsonShape OBSTACLES{
    .kind = Kind::ARRAY, .element = &CELL, .max_elements = TRACK_MAX_OBSTACLES_PER_PHASE + 1};
const JsonShape FOOD_POINTS{
    .kind = Kind::ARRAY, .element = &CELL, .max_elements = TRACK_MAX_FOOD_PER_PHASE + 1};

// A member of a stored record: its value in the tree when it is a scalar, its span otherwise.
const JsonShape RECORD_SCALAR{.kind = Kind::SCALAR, .span = true};
const JsonShape RECORD_OTHER{.kind = Kind::SPAN};
const JsonShape WHOLE{.kind = Kind::WHOLE};

}  // namespace

// The members of a phase that play and validation read. Imported documents and stored records
// share this shape through PHASES, so a member added here is read from both; TrackPhase::from_json
// must then pick it up.
const JsonShape TRACK_PHASE_SHAPE{.kind = Kind::OBJECT,
                                  .members = {{"grid_width", &SCALAR},
                                              {"grid_height", &SCALAR},
                                              {"obstacles", &OBSTACLES},
                                              {"snake_start", &CELL},
                                              {"snake_start_dir", &SCALAR},
                                              {"door_enabled", &SCALAR},
                                              {"door_side", &SCALAR},
                                              {"door_row", &SCALAR},
                                              {"food_points", &FOOD_POINTS},
                                              {"target_score", &SCALAR},
                                              {"name", &SCALAR}}};

namespace {
// A track has at most 50 phases: one more is enough to tell a list that has too many.
const JsonShape PHASES{.kind = Kind::ARRAY,
                       .element = &TRACK_PHASE_SHAPE,
                       .max_elements = TRACK_MAX_PHASES + 1,
                       .span = true};
}  // namespace

// The scores are held whole because the game changes and merges them. Members not named here are
// reported as spans, which is how they reach the record's `members` and get written back. The
// record's own span is what an entry that is not an object is kept by.
const JsonShape TRACK_RECORD_SHAPE{.kind = Kind::OBJECT,
                                   .members = {{"id", &RECORD_SCALAR},
                                               {"name", &RECORD_SCALAR},
                                               {"description", &RECORD_SCALAR},
                                               {"loop_enabled", &RECORD_SCALAR},
                                               {"scores", &WHOLE},
                                               {"phases", &PHASES}},
                                   .other_members = &RECORD_OTHER,
                                   .span = true};

namespace {
// The spans of this list, its records and their members come at depths 1, 2 and 3, which
// read_track_records relies on; another level of nesting here would shift them.
const JsonShape TRACK_LIST{.kind = Kind::ARRAY, .element = &TRACK_RECORD_SHAPE, .span = true};
}  // namespace

const JsonShape TRACKS_FILE_SHAPE{.kind = Kind::OBJECT, .members = {{"tracks", &TRACK_LIST}}};

namespace {
const JsonShape TRACK_INFO{
    .kind = Kind::OBJECT,
    .members = {{"name", &SCALAR}, {"description", &SCALAR}, {"loop_enabled", &SCALAR}}};
}  // namespace

const JsonShape TRACK_DOCUMENT_SHAPE{
    .kind = Kind::OBJECT,
    .members = {{"format", &SCALAR}, {"track", &TRACK_INFO}, {"phases", &PHASES}}};

// Lenient by design of its helpers: a value that does not fit falls back instead of failing, so a
// stored phase that was not validated still gives a TrackPhase. Refusing bad phases is left to
// validate_track_phase.
TrackPhase TrackPhase::from_json(const json& phase) {
  TrackPhase p;
  p.obstacles = cells_of(phase, "obstacles");
  if (const json* start = member(phase, "snake_start")) p.snake_start = parse_track_cell(*start);
  p.snake_start_dir = dir_string_to_vector(text_of(phase, "snake_start_dir"));
  if (const json* enabled = member(phase, "door_enabled")) {
    p.door_enabled = json_bool(*enabled).value_or(false);
  }
  p.door_side = text_of(phase, "door_side") == "left" ? DIR_LEFT : DIR_RIGHT;
  // An absent row keeps the field's default, an unreadable one becomes the middle of the board,
  // and a number is pulled into the allowed range: 0 becomes 2.
  if (const json* row = member(phase, "door_row")) {
    p.door_row =
        std::clamp(json_int(*row).value_or(GRID_H / 2), TRACK_DOOR_ROW_MIN, TRACK_DOOR_ROW_MAX);
  }
  p.food_points = cells_of(phase, "food_points");
  if (const json* target = member(phase, "target_score")) p.target_score = json_int(*target);
  p.name = text_of(phase, "name");
  return p;
}

// Expects a document that decoded successfully. The phases are copied as source text as well as
// parsed, so members the pruned tree leaves out are saved too.
std::shared_ptr<TrackRecord> TrackRecord::from_document(const TrackDecodeResult& decoded,
                                                        std::string id, std::int64_t imported_at) {
  auto r = std::make_shared<TrackRecord>();
  const json* track = member(decoded.document, "track");
  static const json none = json::object();
  const json& info = track ? *track : none;
  r->id = std::move(id);
  // Trimmed before it is cut, so that leading white space does not use up any of the 40
  // characters.
  r->name = utf8_prefix(trim_text(text_of(info, "name")), TRACK_NAME_MAX_LEN);
  r->description = text_of(info, "description");
  const json* loop = member(info, "loop_enabled");
  r->loop_enabled = !loop || !loop->is_boolean() || loop->get<bool>();
  if (const json* phases = member(decoded.document, "phases"); phases && phases->is_array()) {
    for (const json& phase : *phases) r->phases.push_back(TrackPhase::from_json(phase));
  }
  // This order is the order in the saved file. The empty texts of `id` and `scores` are
  // placeholders: append_text fills in the current field values, so an id assigned later is saved
  // correctly.
  r->members = {
      {"id", ""},
      {"name", dump(json(r->name))},
      {"description", dump(json(r->description))},
      {"phases", std::string(decoded.phases_text())},
      {"loop_enabled", r->loop_enabled ? "true" : "false"},
      {"imported_at", std::to_string(imported_at)},
      {"scores", ""},
  };
  return r;
}

// Goes through text because the member texts come from spans, which a parsed value does not have.
// A value that cannot be read back gives an empty record, not a null pointer.
std::shared_ptr<TrackRecord> TrackRecord::from_json(const json& stored) {
  auto records = read_track_records("{\"tracks\":[" + dump(stored) + "]}");
  return records && records->size() == 1 ? records->front() : std::make_shared<TrackRecord>();
}

std::string_view TrackRecord::phases_text() const {
  for (const auto& [key, text] : members) {
    if (key == "phases") return text;
  }
  return "[]";
}

bool TrackRecord::has_member(std::string_view key) const {
  return std::any_of(members.begin(), members.end(), [&](const auto& m) { return m.first == key; });
}

// Replaces the text in place, so a changed member keeps its position in the saved object; a new
// key goes to the end.
void TrackRecord::set_member(std::string_view key, std::string text) {
  for (auto& [k, t] : members) {
    if (k == key) {
      t = std::move(text);
      return;
    }
  }
  members.emplace_back(std::string(key), std::move(text));
}

std::string TrackRecord::to_text() const {
  std::string out;
  out.reserve(stored_size());
  append_text(out);
  return out;
}

// Only `id` and `scores` are taken from the fields. A change to another field, such as `name`,
// reaches the file only if set_member also stores its new JSON text.
void TrackRecord::append_text(std::string& out) const {
  if (is_opaque()) {
    out += opaque;
    return;
  }
  out += '{';
  bool first = true;
  auto put = [&](const std::string& key, std::string_view text) {
    if (!first) out += ',';
    first = false;
    out += dump(json(key));
    out += ':';
    out += text;
  };
  // A member stays the text it was until the game changes it.
  const bool id_changed = id != id_as_read;
  // A `scores` member that was not a list, say null, leaves the field empty and is written back as
  // it was; the first score added makes the list replace it.
  const bool scores_changed = scores_is_list || !scores.empty();
  bool has_id = false, has_scores = false;
  for (const auto& [key, text] : members) {
    if (key == "id") {
      put(key, id_changed || text.empty() ? dump(json(id)) : text);
      has_id = true;
    } else if (key == "scores") {
      put(key, scores_changed || text.empty() ? dump(scores) : text);
      has_scores = true;
    } else {
      put(key, text);
    }
  }
  // Covers a track stored without an id: the one it gets after loading has no member to replace
  // and is appended.
  if (!has_id && !id.empty()) put("id", dump(json(id)));
  if (!has_scores && !scores.empty()) put("scores", dump(scores));
  out += '}';
}

// With exceptions off, text that does not parse yields a discarded value, which callers can test
// for.
json TrackRecord::to_json() const {
  return json::parse(to_text(), nullptr, false);
}

// An estimate made without building the text. Each member costs its key, its text and 4 bytes:
// "name":"A" with its comma is 4 + 3 + 4 = 11. The id and the scores are added from the fields
// because their member texts may be placeholders.
std::size_t TrackRecord::stored_size() const {
  if (is_opaque()) return opaque.size();
  // Keys and texts, their quotes, colons and commas; the id and the records as written.
  std::size_t n = 2 + 2 * (id.size() + 8);
  for (const auto& [key, text] : members) n += key.size() + text.size() + 4;
  return n + dump(scores).size();
}

// One pass yields the pruned tree and the spans, which are then matched by record index. Nothing
// is returned when the text does not read or has no `tracks` list; an entry that is no object does
// not fail the file.
std::optional<std::vector<std::shared_ptr<TrackRecord>>> read_track_records(std::string_view text) {
  const PrunedJson file = read_pruned_json(text, TRACKS_FILE_SHAPE);
  const json* list = member(file.value, "tracks");
  if (!file.ok || !list || !list->is_array()) return std::nullopt;

  // The spans of the records (depth 2, by their index) and of their members (depth 3), in the
  // order they begin: a record's members follow its own span.
  std::vector<std::shared_ptr<TrackRecord>> records(list->size());
  std::vector<const JsonSpan*> record_span(list->size(), nullptr);
  std::vector<std::vector<const JsonSpan*>> member_spans(list->size());
  std::size_t current = 0;
  // Spans may also come from an earlier `tracks` list longer than the last one, hence the index
  // checks against the size of the list in the tree.
  for (const JsonSpan& s : file.spans) {
    if (s.depth == 1) {  // a "tracks" list: when the key is repeated, the last one counts
      std::fill(record_span.begin(), record_span.end(), nullptr);
      for (auto& spans : member_spans) spans.clear();
      current = list->size();
    } else if (s.depth == 2 && s.index < list->size()) {
      current = s.index;
      record_span[current] = &s;
    } else if (s.depth == 3 && current < list->size()) {
      member_spans[current].push_back(&s);
    }
  }
  // Copies, because the records outlive the text they were read from.
  auto span_text = [&](const JsonSpan& s) {
    return std::string(text.substr(s.begin, s.end - s.begin));
  };

  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& value = (*list)[i];
    auto record = std::make_shared<TrackRecord>();
    records[i] = record;
    // Kept as its source text, so that a save puts the entry back unchanged in its place.
    if (!value.is_object()) {
      record->opaque = record_span[i] ? span_text(*record_span[i]) : dump(value);
      continue;
    }
    record->id = text_of(value, "id");
    // Remembered so that append_text can tell a new id from the one read and otherwise repeat the
    // original text.
    record->id_as_read = record->id;
    record->name = text_of(value, "name");
    record->description = text_of(value, "description");
    const json* loop = member(value, "loop_enabled");
    record->loop_enabled = !loop || !loop->is_boolean() || loop->get<bool>();
    if (const json* scores = member(value, "scores")) {
      record->scores_is_list = scores->is_array();
      if (scores->is_array()) record->scores = *scores;
    }
    if (const json* phases = member(value, "phases"); phases && phases->is_array()) {
      record->phases.reserve(phases->size());
      for (const json& phase : *phases) record->phases.push_back(TrackPhase::from_json(phase));
    }
    // Lists and objects as their text; scalars as they read (the last of a repeated key wins, as
    // it does when the file is parsed).
    for (const JsonSpan* s : member_spans[i]) record->set_member(s->key, span_text(*s));
    // Must follow the spans: a list such as `phases` is pruned in the tree, and since its full
    // text is already a member, the shortened version does not overwrite it.
    for (const auto& [key, v] : value.items()) {
      // Scalars, and what the tree holds whole (the records).
      if (v.is_primitive() || !record->has_member(key)) record->set_member(key, dump(v));
    }
  }
  return records;
}

// The 16 bytes cover the 13 of the wrapper, and each record adds one for its comma. Null records
// are skipped, without leaving a stray comma.
std::string write_track_records(const std::vector<std::shared_ptr<TrackRecord>>& records) {
  std::size_t size = 16;
  for (const auto& r : records) size += r ? r->stored_size() + 1 : 0;
  std::string out;
  out.reserve(size);
  out += "{\"tracks\":[";
  bool first = true;
  for (const auto& r : records) {
    if (!r) continue;
    if (!first) out += ',';
    first = false;
    r->append_text(out);
  }
  out += "]}";
  return out;
}
