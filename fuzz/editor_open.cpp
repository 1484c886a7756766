// Arbitrary bytes opened in the track editor, both as pasted text (a code, or a document when it
// begins with "{" or "[") and as the JSON text inside a well-formed code. Opening never throws and
// refuses with a problem; a track it opens is exportable, its code and its document open again
// as the very same draft, and the game reads the draft's code as it read what was opened: every
// phase with the same obstacles, start, fruit, door, target and name, and every member of their
// own of the document, its track and its phases with the same value in the same order.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "editor/draft_check.hpp"
#include "editor/track_draft.hpp"
#include "fuzz/fuzz_support.hpp"
#include "tracks/track_code.hpp"
#include "tracks/track_record.hpp"

namespace {

using namespace vc_fuzz;

std::vector<Cell> each_once(const std::vector<Cell>& cells) {
  std::vector<Cell> out;
  for (const Cell c : cells) {
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

// What play reads of a phase, the same for both: repeated cells are laid once, a door's place
// matters only while it is on, and a target below one point opens the door at the first point.
void check_plays_alike(const TrackPhase& was, const TrackPhase& now) {
  check(each_once(was.obstacles) == now.obstacles, "the obstacles changed");
  check(each_once(was.food_points) == now.food_points, "the fixed fruit changed");
  check(was.snake_start == now.snake_start && was.snake_start_dir == now.snake_start_dir,
        "the start changed");
  check(was.door_enabled == now.door_enabled, "the door was switched");
  check(!was.door_enabled || (was.door_side == now.door_side && was.door_row == now.door_row),
        "the door moved");
  const auto target = [](const TrackPhase& p) {
    return p.target_score ? std::max(1, *p.target_score) : 0;
  };
  check(target(was) == target(now), "the target changed");
  check(was.name == now.name, "the phase name changed");
}

// An object's members of its own (those not named), in order, as the JSON library reads them.
nlohmann::ordered_json own_members(const nlohmann::ordered_json& object,
                                   std::initializer_list<std::string_view> named) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  if (!object.is_object()) return out;
  for (const auto& [key, value] : object.items()) {
    if (std::find(named.begin(), named.end(), key) == named.end()) out[key] = value;
  }
  return out;
}

// Every member of its own the opened text carried, in the document, its track and its phases,
// is written back with the same value and in the same order.
void check_members_kept(const std::string& was_text, const std::string& now_text) {
  using ordered = nlohmann::ordered_json;
  const ordered was = ordered::parse(was_text, nullptr, false);
  const ordered now = ordered::parse(now_text, nullptr, false);
  check(!was.is_discarded() && !now.is_discarded(), "a decoded text does not parse");
  check(own_members(was, {"format", "track", "phases"}) ==
            own_members(now, {"format", "track", "phases"}),
        "the document's members of its own changed");
  const std::initializer_list<std::string_view> track = {"name", "description", "loop_enabled"};
  check(own_members(was["track"], track) == own_members(now["track"], track),
        "the track's members of its own changed");
  const std::initializer_list<std::string_view> phase = {
      "name",        "grid_width",   "grid_height", "snake_start", "snake_start_dir", "obstacles",
      "food_points", "door_enabled", "door_side",   "door_row",    "target_score"};
  for (std::size_t i = 0; i < was["phases"].size(); ++i) {
    check(own_members(was["phases"][i], phase) == own_members(now["phases"][i], phase),
          "a phase's members of its own changed");
  }
}

void open_checked(std::string_view input, bool is_document) {
  const DraftOpen opened = open_track_text(input);
  if (!opened.ok) {
    check(!opened.problem.ok(), "a text was refused without a problem");
    return;
  }
  const TrackDraft& draft = opened.draft;
  check(check_draft(draft).exportable, "an opened track is not exportable");
  const std::string code = draft_to_code(draft);
  const DraftOpen from_code = open_track_text(code);
  check(from_code.ok && from_code.draft == draft, "the draft's code opens as another draft");
  const DraftOpen from_document = open_track_text(draft_to_document_text(draft));
  check(from_document.ok && from_document.draft == draft,
        "the draft's document opens as another draft");

  const TrackDecodeResult was = decode_track_code(is_document ? code_of(input) : input);
  const TrackDecodeResult now = decode_track_code(code);
  check(was.ok && now.ok, "the game refuses what the editor opened, or what it wrote");
  const auto& was_phases = was.document["phases"];
  const auto& now_phases = now.document["phases"];
  check(was_phases.size() == now_phases.size(), "the number of phases changed");
  for (std::size_t i = 0; i < was_phases.size(); ++i) {
    check_plays_alike(TrackPhase::from_json(was_phases[i]), TrackPhase::from_json(now_phases[i]));
  }
  check_members_kept(was.text, now.text);
  const auto& was_track = was.document["track"];
  const auto& now_track = now.document["track"];
  check(was_track["name"] == now_track["name"] &&
            was_track.value("description", "") == now_track["description"] &&
            was_track.value("loop_enabled", true) == now_track["loop_enabled"],
        "the track's name, description or looping changed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Read as a document when it begins, after a byte order mark and white space, as one does.
  std::string_view rest = text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
  rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(" \t\r\n\v\f")));
  const bool is_document = rest.starts_with('{') || rest.starts_with('[');
  open_checked(text, is_document);
  open_checked(code_of(text), false);
  return 0;
}
