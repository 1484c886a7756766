// Arbitrary bytes opened in the track editor, both as pasted text (a code, or a document when it
// begins with "{" or "[") and as the JSON text inside a well-formed code. Opening never throws and
// refuses with a problem; a track it opens is exportable, its code and its document open again
// as the very same draft, and the game reads the draft's code as it read what was opened: every
// phase with the same obstacles, start, fruit, door, target and name.
#include <algorithm>
#include <cstdint>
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
