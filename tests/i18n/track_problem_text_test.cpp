// The player's text of every track fault, in every language: the message key it has always been
// shown with, formatted with the problem's own numbers.
#include "i18n/track_problem_text.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "i18n/format.hpp"
#include "i18n/i18n.hpp"

namespace {

using enum TrackFault;

// Pairs a problem with the message key and arguments its text must be built from. Which number is
// shown depends on the fault: VERSION shows the value found, TOO_MANY_PHASES the limit, and the
// phase faults their phase. BOARD_WIDTH and BOARD_HEIGHT both show 20 and 30, although each
// problem carries only its own limit.
struct TextCase {
  TrackProblem problem;
  std::string key;  // "" for no text
  // Stays empty for messages without placeholders. The list must match the message's placeholders
  // in kind and order, or tr_vformat returns the message unformatted.
  std::vector<FormatArg> args = {};
};

// One problem of every fault, each in a phase and with values of its own, so that a text
// formatted with another problem's numbers or with the game's limits would show it.
const std::vector<TextCase> CASES = {
    {{}, ""},
    {{.fault = BASE64}, "err_code_invalid"},
    {{.fault = SHORT_ENVELOPE, .found = 8}, "err_code_invalid"},
    {{.fault = MAGIC}, "err_code_not_track"},
    {{.fault = VERSION, .found = 7}, "err_code_version", {7}},
    {{.fault = DECLARED_SIZE, .found = 6'000'000, .limit = 5'242'880}, "err_code_size"},
    {{.fault = GZIP_DAMAGED}, "err_code_corrupt_decompress"},
    {{.fault = GZIP_TRAILING, .found = 3}, "err_code_corrupt_decompress"},
    {{.fault = CONTENT_LONGER, .limit = 100}, "err_code_corrupt_decompress"},
    {{.fault = CONTENT_SHORTER, .found = 99, .limit = 100}, "err_code_corrupt_decompress"},
    {{.fault = JSON_TOO_DEEP, .limit = 64}, "err_code_corrupt_json"},
    {{.fault = JSON_SYNTAX, .found = 12}, "err_code_corrupt_json"},
    {{.fault = NOT_AN_OBJECT}, "err_code_unknown_format"},
    {{.fault = FORMAT}, "err_code_unknown_format"},
    {{.fault = TRACK_MISSING}, "err_track_no_data"},
    {{.fault = TRACK_NAME}, "err_track_no_name"},
    {{.fault = LOOP_ENABLED}, "err_loop_enabled"},
    {{.fault = PHASES_MISSING}, "err_track_no_phases"},
    {{.fault = TOO_MANY_PHASES, .limit = 49}, "err_track_too_many_phases", {49}},
    {{.fault = DESCRIPTION}, "err_track_no_data"},
    {{.fault = PHASE_NOT_OBJECT, .phase = 4}, "err_phase_invalid", {4}},
    {{.fault = BOARD_WIDTH, .phase = 5, .found = 21, .limit = 20},
     "err_phase_board_size",
     {5, 20, 30}},
    {{.fault = BOARD_HEIGHT, .phase = 6, .found = -1, .limit = 30},
     "err_phase_board_size",
     {6, 20, 30}},
    {{.fault = OBSTACLES_NOT_LIST, .phase = 7}, "err_phase_obstacles", {7}},
    {{.fault = TOO_MANY_OBSTACLES, .phase = 8, .limit = 200}, "err_phase_obstacles", {8}},
    {{.fault = OBSTACLE_CELL, .phase = 9, .element = 3}, "err_phase_obstacle_pos", {9}},
    {{.fault = SNAKE_START, .phase = 10}, "err_phase_snake_start", {10}},
    {{.fault = SNAKE_ON_OBSTACLE, .phase = 11, .cell = {4, 4}},
     "err_phase_snake_on_obstacle",
     {11}},
    {{.fault = DIRECTION, .phase = 12}, "err_phase_direction", {12}},
    {{.fault = DOOR_FLAG, .phase = 13}, "err_phase_door_side", {13}},
    {{.fault = DOOR_SIDE, .phase = 14}, "err_phase_door_side", {14}},
    {{.fault = DOOR_ROW, .phase = 15, .found = 28, .limit = 27}, "err_phase_door_row", {15}},
    {{.fault = FOOD_NOT_LIST, .phase = 16}, "err_phase_fixed_food", {16}},
    {{.fault = TOO_MANY_FOOD, .phase = 17, .limit = 50}, "err_phase_fixed_food", {17}},
    {{.fault = FOOD_CELL, .phase = 18, .element = 0}, "err_phase_fixed_food_pos", {18}},
    {{.fault = FOOD_ON_OBSTACLE, .phase = 19, .element = 1, .cell = {2, 2}},
     "err_phase_food_on_obstacle",
     {19}},
    {{.fault = TARGET_SCORE, .phase = 20}, "err_phase_target_score", {20}},
    {{.fault = PHASE_NAME, .phase = 50}, "err_phase_invalid", {50}},
};

TEST(TrackProblemText, EveryFaultInEveryLanguage) {
  // VC_SOURCE_DIR must be a string literal, as it is joined to the rest of the path at compile
  // time. The table read here is the one in the source tree, not a fixture.
  I18n i18n(VC_SOURCE_DIR "/locale/i18n.csv");
  // With an empty table each lookup would return its key, so there would be no messages to
  // compare.
  ASSERT_GT(i18n.size(), 0u);
  std::set<int> covered;
  for (const TextCase& c : CASES) covered.insert(static_cast<int>(c.problem.fault));
  // Requires a case for each value from 0 to PHASE_NAME. A fault numbered above PHASE_NAME is not
  // asked for until this bound is raised.
  for (int f = 0; f <= static_cast<int>(PHASE_NAME); ++f) {
    EXPECT_TRUE(covered.count(f)) << "fault " << f << " has no case";
  }
  for (const std::string_view locale : I18n::LOCALES) {
    // track_problem_text gets the same object, so this choice decides the language of both the
    // tested text and the expected one.
    i18n.set_locale(locale);
    for (const TextCase& c : CASES) {
      // Adds the locale and key to any failure in this round, since the comparisons alone do not
      // tell which case they belong to.
      SCOPED_TRACE(std::string(locale) + " " + (c.key.empty() ? "no fault" : c.key));
      if (c.key.empty()) {
        EXPECT_EQ(track_problem_text(c.problem, i18n), "");
        // The default problem has no fault and no key, so there is no message to look up.
        continue;
      }
      // A lookup without any text returns the key itself. A language that lacks only its own text
      // passes here, because it falls back to English.
      ASSERT_NE(i18n.t(c.key), c.key) << "the table lacks the message";
      // The expected text comes from the same table, so this checks the choice of key and numbers,
      // not the wording of a translation.
      EXPECT_EQ(track_problem_text(c.problem, i18n), tr_vformat(i18n.t(c.key), c.args));
    }
  }
}

}  // namespace
