// The editor's live check: the first problem of each phase, the cell it concerns, and whether the
// track can be exported, each as the game's own import would judge the code.
#include "editor/draft_check.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/track_editor.hpp"
#include "tracks/track_code.hpp"

namespace vc_editor_check_test {

// Two phases that pass the check. They differ in their start alone, (10,10) and (10,11), and no
// start, obstacle or fruit shares a cell, so a case that spoils one thing produces just the fault
// it names.
TrackDraft valid_draft() {
  TrackDraft d;
  d.name = "Checked";
  // Drops whatever phases a default draft begins with, so that the loop leaves exactly two.
  d.phases.clear();
  for (int i = 0; i < 2; ++i) {
    DraftPhase p;
    p.snake_start = Cell{10, 10 + i};
    p.obstacles = {{4, 4}, {5, 5}};
    p.food_points = {{8, 8}, {9, 9}};
    d.phases.push_back(p);
  }
  return d;
}

// One change made to a fresh valid draft and what the check must say of it. A case names either a
// fault of the whole track or a fault of one phase; with phase left at -1 no phase is expected to
// be faulty.
struct CheckCase {
  const char* label;
  std::function<void(TrackDraft&)> change;
  TrackFault track = TrackFault::NONE;
  // The faulty phase's index, its fault and cell; every other phase is valid.
  int phase = -1;
  TrackFault fault = TrackFault::NONE;
  std::optional<Cell> cell = std::nullopt;
};

TEST(DraftCheck, FirstProblemOfEachPhaseWithItsCell) {
  using F = TrackFault;
  const std::vector<CheckCase> cases = {
      {"valid", [](TrackDraft&) {}},
      {"blank name", [](TrackDraft& d) { d.name = " \t "; }, F::TRACK_NAME},
      {"no phases", [](TrackDraft& d) { d.phases.clear(); }, F::PHASES_MISSING},
      {"too many phases", [](TrackDraft& d) { d.phases.resize(TRACK_MAX_PHASES + 1, d.phases[0]); },
       F::TOO_MANY_PHASES},
      {"obstacle on the start",
       [](TrackDraft& d) {
         // This is the start of phase 0, and the cell expected back is the shared one.
         d.phases[0].obstacles.push_back({10, 10});
       },
       F::NONE, 0, F::SNAKE_ON_OBSTACLE, Cell{10, 10}},
      {"fruit on an obstacle",
       [](TrackDraft& d) {
         d.phases[1].obstacles.push_back({9, 9});
       },
       F::NONE, 1, F::FOOD_ON_OBSTACLE, Cell{9, 9}},
      {"the start named before the fruit",
       [](TrackDraft& d) {
         // Covers both the fruit at (8,8) and the start at (10,11), with the fruit's cell first in
         // the list. The start is still the one expected, so the order of the checks decides, not
         // the order of the obstacles.
         d.phases[1].obstacles.insert(d.phases[1].obstacles.end(), {{8, 8}, {10, 11}});
       },
       F::NONE, 1, F::SNAKE_ON_OBSTACLE, Cell{10, 11}},
      {"no start", [](TrackDraft& d) { d.phases[1].snake_start.reset(); }, F::NONE, 1,
       F::SNAKE_START},
      {"too many obstacles",
       [](TrackDraft& d) {
         auto& o = d.phases[0].obstacles;
         o.clear();
         // The loop includes the limit itself, which makes one obstacle too many. Cells fill rows
         // of 20 from the top, so i = 25 gives (5,1) and none repeats; a fault of count names no
         // cell.
         for (int i = 0; i <= TRACK_MAX_OBSTACLES_PER_PHASE; ++i) o.push_back({i % 20, i / 20});
       },
       F::NONE, 0, F::TOO_MANY_OBSTACLES},
      {"too many fruit",
       [](TrackDraft& d) {
         auto& f = d.phases[0].food_points;
         f.clear();
         // One fruit above the limit, laid out in the same way from row 20 down: i = 25 gives
         // (5,21).
         for (int i = 0; i <= TRACK_MAX_FOOD_PER_PHASE; ++i) f.push_back({i % 20, 20 + i / 20});
       },
       F::NONE, 0, F::TOO_MANY_FOOD},
      {"door row off the wall",
       [](TrackDraft& d) {
         // The row is judged while the door is on; the next case sets the same row with the door
         // off and expects no fault.
         d.phases[1].door_enabled = true;
         d.phases[1].door_row = 1;
       },
       F::NONE, 1, F::DOOR_ROW},
      {"door row off while the door is off", [](TrackDraft& d) { d.phases[1].door_row = 1; }},
      {"target of nothing", [](TrackDraft& d) { d.phases[0].target_score = 0; }, F::NONE, 0,
       F::TARGET_SCORE},
      {"members of its own that are not JSON",
       [](TrackDraft& d) { d.phases[0].extra_members = R"({"a":})"; }, F::JSON_SYNTAX},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.label);
    TrackDraft draft = valid_draft();
    c.change(draft);
    const DraftCheck check = check_draft(draft);
    EXPECT_EQ(check.track.fault, c.track);
    // Must hold before the loop, which indexes the check's phases and the draft's phases as pairs.
    ASSERT_EQ(check.phases.size(), draft.phases.size());
    for (std::size_t i = 0; i < check.phases.size(); ++i) {
      const PhaseCheck& phase = check.phases[i];
      // With c.phase at -1 no index matches, so each phase must then be without a fault.
      const bool faulty = static_cast<int>(i) == c.phase;
      EXPECT_EQ(phase.problem.fault, faulty ? c.fault : F::NONE) << "phase " << i;
      // The problem counts phases from 1 and uses 0 for none, while the case counts from 0: a
      // fault in phases[1] is reported as phase 2.
      EXPECT_EQ(phase.problem.phase, faulty ? c.phase + 1 : 0) << "phase " << i;
      EXPECT_EQ(phase.cell, faulty ? c.cell : std::nullopt) << "phase " << i;
    }
    const bool valid = c.track == F::NONE && c.phase < 0;
    EXPECT_EQ(check.exportable, valid);
    // Exportable exactly when the game imports the code.
    EXPECT_EQ(check.exportable, decode_track_code(draft_to_code(draft)).ok);
  }
}

// A new editor's draft already holds one phase, with no name on the track and no start in the
// phase. The two problems are reported side by side; the track's does not hide the phase's.
TEST(DraftCheck, ANewTrackNeedsItsNameAndStart) {
  const TrackEditor editor;
  const DraftCheck check = check_draft(editor.draft());
  EXPECT_EQ(check.track.fault, TrackFault::TRACK_NAME);
  ASSERT_EQ(check.phases.size(), 1u);
  EXPECT_EQ(check.phases[0].problem.fault, TrackFault::SNAKE_START);
  EXPECT_FALSE(check.exportable);
}

TEST(DraftCheck, EveryPhaseIsToldItsOwnProblem) {
  TrackDraft draft = valid_draft();
  // Copied before the first phase loses its start, so the third phase keeps the start at (10,10)
  // that the obstacle below is put on.
  draft.phases.push_back(draft.phases[0]);
  draft.phases[0].snake_start.reset();
  draft.phases[2].obstacles.push_back({10, 10});
  const DraftCheck check = check_draft(draft);
  EXPECT_EQ(check.phases[0].problem.fault, TrackFault::SNAKE_START);
  EXPECT_EQ(check.phases[1].problem.fault, TrackFault::NONE);
  EXPECT_EQ(check.phases[2].problem.fault, TrackFault::SNAKE_ON_OBSTACLE);
  EXPECT_EQ(check.phases[2].problem.phase, 3);
  EXPECT_EQ(check.phases[2].cell, (Cell{10, 10}));
  // The game's import names the first of them.
  EXPECT_EQ(decode_track_code(draft_to_code(draft)).problem, check.phases[0].problem);
}

}  // namespace vc_editor_check_test
