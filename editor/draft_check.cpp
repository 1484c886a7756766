#include "editor/draft_check.hpp"

#include "editor/json_text.hpp"
#include "tracks/pruned_json.hpp"
#include "tracks/track_code.hpp"
#include "tracks/track_record.hpp"

namespace {

std::optional<Cell> cell_of(const TrackProblem& problem) {
  if (problem.fault == TrackFault::SNAKE_ON_OBSTACLE ||
      problem.fault == TrackFault::FOOD_ON_OBSTACLE) {
    return problem.cell;
  }
  return std::nullopt;
}

// The document's first fault outside its phases, found as the decoder finds it in a code.
TrackProblem track_problem(const std::string& text, const PrunedJson& doc) {
  if (text.size() > TRACK_CODE_MAX_BYTES) {
    return {.fault = TrackFault::DECLARED_SIZE,
            .found = static_cast<std::int64_t>(text.size()),
            .limit = TRACK_CODE_MAX_BYTES};
  }
  if (!json_depth_within(text)) {
    return {.fault = TrackFault::JSON_TOO_DEEP, .limit = TRACK_JSON_MAX_DEPTH};
  }
  if (!doc.ok) {
    return {.fault = TrackFault::JSON_SYNTAX, .found = static_cast<std::int64_t>(doc.error_at)};
  }
  TrackProblem problem = validate_track_data(doc.value);
  // Each phase's own problem is told beside it; the description is always a text.
  if (is_phase_fault(problem.fault)) problem = {};
  return problem;
}

}  // namespace

DraftCheck check_draft(const TrackDraft& draft) {
  DraftCheck check;
  const std::string text = draft_to_compact_text(draft);
  const bool readable = text.size() <= TRACK_CODE_MAX_BYTES && json_depth_within(text);
  const PrunedJson doc = readable ? read_pruned_json(text, TRACK_DOCUMENT_SHAPE) : PrunedJson{};
  check.track = track_problem(text, doc);
  bool all_valid = check.track.ok();

  // Every phase read from its own text, however many the draft holds.
  std::optional<std::vector<std::string_view>> phase_texts;
  for (const JsonSpan& s : doc.spans) {
    if (s.depth == 1 && s.key == "phases") {
      phase_texts = json_array_elements(std::string_view(text).substr(s.begin, s.end - s.begin));
    }
  }
  for (std::size_t i = 0; i < draft.phases.size(); ++i) {
    PhaseCheck phase;
    const int number = static_cast<int>(i) + 1;
    // A document that cannot be read at all has its problem told for the whole track.
    if (phase_texts && i < phase_texts->size()) {
      const PrunedJson value = read_pruned_json((*phase_texts)[i], TRACK_PHASE_SHAPE);
      phase.problem = validate_track_phase(value.value, number);
    }
    phase.cell = cell_of(phase.problem);
    all_valid = all_valid && phase.problem.ok();
    check.phases.push_back(phase);
  }
  check.exportable = all_valid && !draft.phases.empty();
  return check;
}
