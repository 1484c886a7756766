// Validating track documents: every rule with its fault and the fault's arguments, the message
// shown for it, the edge cases of each limit, and the kinds of values that the rules do not
// expect.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/tracks/track_fixture.hpp"
#include "tracks/track_code.hpp"

namespace vc_tracks_test {
namespace {

using Edit = std::function<void(json&)>;

using enum TrackFault;

// A case without a problem and a key is a document that stays valid.
struct DocCase {
  // Goes into SCOPED_TRACE, so a failing check says which entry of a long list it came from.
  std::string name;
  Edit edit;                  // applied to the valid one-phase document
  // Left at its default it stands for "no problem found", and the whole value is compared, so a
  // fault reported with a wrong phase, element or limit fails too.
  TrackProblem problem = {};  // the fault found, with its arguments
  std::string key = {};       // the message shown for it
  // Listed apart from the problem because the two differ: a grid_width of 21 is reported with
  // found 21 and limit 20, while its message takes the phase and both board sizes, {1, 20, 30}.
  std::vector<FormatArg> args = {};
};

// All other members keep their defaults, so the comparison in expect_cases also demands that the
// validator attaches no phase, element or limit to a fault of the track itself.
TrackProblem track_fault(TrackFault f) {
  return {.fault = f};
}
// A fault of phase `n` that names nothing else.
TrackProblem in_phase(TrackFault f, int n = 1) {
  // Phases are numbered from 1 here, although the JSON list is indexed from 0: the phase that
  // first() returns is phase 1.
  return {.fault = f, .phase = n};
}

// Returns a reference into the document, so assigning through it edits the document itself. The
// phase list must still be there when an edit runs, since the element is reached through it.
json& first(json& doc) {
  return doc["phases"][0];
}

// `count` distinct board cells, column by column from (x0, y0), none of them (5, 5).
json cells(int count, int y0) {
  json out = json::array();
  // The loop ends on the size of the list, and each pass adds one cell, so the result has exactly
  // `count` entries. The cast keeps the comparison between unsigned values.
  for (int i = 0; out.size() < static_cast<std::size_t>(count); ++i) {
    // Fills a row from x = 0 before moving down one. On the 20-wide board, cells(201, 10) covers
    // rows 10 to 19 and ends with (0, 20). Nothing here skips (5, 5) or checks the bottom edge:
    // callers stay clear of the start by passing row 10 or 20, and must keep `count` small enough
    // for the rows left below y0.
    const int x = i % GRID_W, y = y0 + i / GRID_W;
    out.push_back({x, y});
  }
  return out;
}

// Runs each case through the validator and then through the message lookup. The assertion on the
// table returns from this function only, so a caller that loops over several calls carries on
// after it fails.
void expect_cases(const std::vector<DocCase>& cases) {
  ASSERT_GT(table().size(), 0u);
  for (const DocCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh document for each case keeps one edit from leaking into the next, so a case can rely
    // on everything it does not touch being valid.
    json doc = valid_doc();
    c.edit(doc);
    const TrackProblem problem = validate_track_data(doc);
    // Both checks are non-fatal, so one wrong case does not hide the results of those after it.
    EXPECT_EQ(problem, c.problem);
    // The text is built from the problem that was found, not from the expected one, so this covers
    // the step from fault to message key and arguments as well.
    EXPECT_EQ(shown(problem), message(c.key, c.args));
  }
}

// Sets one member of the first phase; `erase` for a missing one.
const json ERASE = json::value_t::discarded;
// The key and value are captured by copy because the edit runs later, inside expect_cases, when
// the arguments of this call are gone.
Edit phase_member(const std::string& key, json value) {
  return [key, value](json& doc) {
    // A discarded value serves as the marker for removal because null has to stay usable as a test
    // value: passing nullptr stores a null member, which several rules treat differently from an
    // absent one. Null obstacles are a fault, for example, while absent obstacles are accepted.
    if (value.is_discarded()) {
      first(doc).erase(key);
    } else {
      first(doc)[key] = value;
    }
  };
}
// Follows the same convention as phase_member, with ERASE removing the key, but works on the
// "track" object. That object must still be present when the edit runs.
Edit track_member(const std::string& key, json value) {
  return [key, value](json& doc) {
    if (value.is_discarded()) {
      doc["track"].erase(key);
    } else {
      doc["track"][key] = value;
    }
  };
}
// Replaces the whole list with `count` copies of `phase`. The phase may be any JSON value, which
// lets a case fill the list with 51 sevens, and a count of 0 leaves an empty list rather than
// removing the member.
Edit phases_of(int count, const json& phase) {
  return [count, phase](json& doc) {
    doc["phases"] = json::array();
    for (int i = 0; i < count; ++i) doc["phases"].push_back(phase);
  };
}
// Applies `a` before `b`, so if both set the same member the second one wins. Calls can be nested
// to combine three edits, as the case with the door off does.
Edit both(Edit a, Edit b) {
  return [a, b](json& doc) {
    a(doc);
    b(doc);
  };
}

// The combined cases fix the order of the checks. With 51 phases that are all the number 7, the
// count is reported and not phase 1, so the limit comes before any look inside a phase. A bad
// description gives way to a faulty phase, so it is checked after them. A bad description and a
// missing track share one message key, so only the fault tells them apart.
TEST(TrackValidateDocument, TrackAndPhaseList) {
  expect_cases({
      {"valid", [](json&) {}},
      {"track absent", [](json& d) { d.erase("track"); }, track_fault(TRACK_MISSING),
       "err_track_no_data"},
      {"track a list", [](json& d) { d["track"] = json::array({1}); }, track_fault(TRACK_MISSING),
       "err_track_no_data"},
      {"track null", [](json& d) { d["track"] = nullptr; }, track_fault(TRACK_MISSING),
       "err_track_no_data"},
      {"name absent", track_member("name", ERASE), track_fault(TRACK_NAME), "err_track_no_name"},
      {"name of spaces", track_member("name", "   "), track_fault(TRACK_NAME), "err_track_no_name"},
      {"name of other blanks", track_member("name", "\t\u00a0\u3000\n"), track_fault(TRACK_NAME),
       "err_track_no_name"},
      {"name a number", track_member("name", 7), track_fault(TRACK_NAME), "err_track_no_name"},
      {"loop_enabled 1", track_member("loop_enabled", 1), track_fault(LOOP_ENABLED),
       "err_loop_enabled"},
      {"loop_enabled a text", track_member("loop_enabled", "true"), track_fault(LOOP_ENABLED),
       "err_loop_enabled"},
      {"loop_enabled null", track_member("loop_enabled", nullptr), track_fault(LOOP_ENABLED),
       "err_loop_enabled"},
      {"loop_enabled false", track_member("loop_enabled", false)},
      {"phases absent", [](json& d) { d.erase("phases"); }, track_fault(PHASES_MISSING),
       "err_track_no_phases"},
      {"phases an object", [](json& d) { d["phases"] = json::object(); },
       track_fault(PHASES_MISSING), "err_track_no_phases"},
      {"phases empty", phases_of(0, valid_phase()), track_fault(PHASES_MISSING),
       "err_track_no_phases"},
      {"50 phases", phases_of(50, valid_phase())},
      {"51 phases",
       phases_of(51, valid_phase()),
       {.fault = TOO_MANY_PHASES, .limit = 50},
       "err_track_too_many_phases",
       {50}},
      {"51 faulty phases",
       phases_of(51, 7),
       {.fault = TOO_MANY_PHASES, .limit = 50},
       "err_track_too_many_phases",
       {50}},
      {"members of our own everywhere",
       [](json& d) {
         // Unknown members at the top level, in the track and in a phase must all be ignored,
         // whatever their type.
         d["editor"] = "x";
         d["track"]["author"] = {{"a", 1}};
         first(d)["theme"] = json::array();
       }},
      {"no description", track_member("description", ERASE)},
      {"description not a text", track_member("description", 3), track_fault(DESCRIPTION),
       "err_track_no_data"},
      {"description not a text after faulty phases",
       both(track_member("description", nullptr), phase_member("snake_start_dir", "x")),
       in_phase(DIRECTION),
       "err_phase_direction",
       {1}},
  });
}

TEST(TrackValidateDocument, FirstFaultyPhaseIsNamed) {
  // The two bad phases break different rules, so the reported fault shows which of them was
  // reached first. With phases 2 and 3 both bad, the direction fault of phase 2 must win, even
  // though board size is checked before direction within a single phase.
  json bad_dir = valid_phase(), bad_board = valid_phase();
  bad_dir["snake_start_dir"] = "north";
  bad_board["grid_width"] = 21;
  // Takes complete phases, so that valid ones can stand before the bad one and the reported number
  // has to be counted rather than fixed at 1.
  auto phases = [](std::vector<json> list) { return [list](json& d) { d["phases"] = list; }; };
  expect_cases({
      {"phases 2 and 3 faulty",
       phases({valid_phase(), bad_dir, bad_board}),
       in_phase(DIRECTION, 2),
       "err_phase_direction",
       {2}},
      {"phase 3 faulty",
       phases({valid_phase(), valid_phase(), bad_board}),
       {.fault = BOARD_WIDTH, .phase = 3, .found = 21, .limit = 20},
       "err_phase_board_size",
       {3, 20, 30}},
      {"phase 2 not an object",
       phases({valid_phase(), "phase"}),
       in_phase(PHASE_NOT_OBJECT, 2),
       "err_phase_invalid",
       {2}},
  });
}

// Numbers are truncated before they are checked: a width of 20.9 passes as 20, and 19.99 fails
// with found 19. An absent or non-numeric size or door row is reported as found -1. For the door
// row the limit is the bound that was crossed, so 1 gives 2, 28 gives 27, and an absent row, being
// -1, gives 2.
TEST(TrackValidatePhase, RulesInOrder) {
  // Both coordinates truncate to 5, which puts this obstacle on the start cell (5, 5) of the valid
  // phase.
  const json on_start = json::array({{5.9, 5.2}});
  // Side and row of the door matter only when door_enabled is on: false, 0 or an absent flag skips
  // them, 1 counts as on, and a text or null is a fault of the flag itself. Fixed fruit is checked
  // one element at a time, cell first and obstacle clash second, so whichever bad element comes
  // first is reported, with its index counted from 0. A target may be any number above zero, 0.5
  // included, but true is not a number.
  expect_cases({
      {"phase not an object",
       [](json& d) { first(d) = 7; },
       in_phase(PHASE_NOT_OBJECT),
       "err_phase_invalid",
       {1}},
      {"grid_width 20.9", phase_member("grid_width", 20.9)},
      {"grid_width 21",
       phase_member("grid_width", 21),
       {.fault = BOARD_WIDTH, .phase = 1, .found = 21, .limit = 20},
       "err_phase_board_size",
       {1, 20, 30}},
      {"grid_width 19.99",
       phase_member("grid_width", 19.99),
       {.fault = BOARD_WIDTH, .phase = 1, .found = 19, .limit = 20},
       "err_phase_board_size",
       {1, 20, 30}},
      {"grid_height absent",
       phase_member("grid_height", ERASE),
       {.fault = BOARD_HEIGHT, .phase = 1, .found = -1, .limit = 30},
       "err_phase_board_size",
       {1, 20, 30}},
      {"grid_width a text",
       phase_member("grid_width", "20"),
       {.fault = BOARD_WIDTH, .phase = 1, .found = -1, .limit = 20},
       "err_phase_board_size",
       {1, 20, 30}},
      {"grid_height true",
       phase_member("grid_height", true),
       {.fault = BOARD_HEIGHT, .phase = 1, .found = -1, .limit = 30},
       "err_phase_board_size",
       {1, 20, 30}},
      {"grid_width a list",
       phase_member("grid_width", {20}),
       {.fault = BOARD_WIDTH, .phase = 1, .found = -1, .limit = 20},
       "err_phase_board_size",
       {1, 20, 30}},
      {"obstacles absent", phase_member("obstacles", ERASE)},
      {"obstacles null",
       phase_member("obstacles", nullptr),
       in_phase(OBSTACLES_NOT_LIST),
       "err_phase_obstacles",
       {1}},
      {"obstacles a text",
       phase_member("obstacles", "[]"),
       in_phase(OBSTACLES_NOT_LIST),
       "err_phase_obstacles",
       {1}},
      {"200 obstacles", phase_member("obstacles", cells(200, 10))},
      {"201 obstacles",
       phase_member("obstacles", cells(201, 10)),
       {.fault = TOO_MANY_OBSTACLES, .phase = 1, .limit = 200},
       "err_phase_obstacles",
       {1}},
      {"start absent",
       phase_member("snake_start", ERASE),
       in_phase(SNAKE_START),
       "err_phase_snake_start",
       {1}},
      {"start on an obstacle after truncation",
       phase_member("obstacles", on_start),
       {.fault = SNAKE_ON_OBSTACLE, .phase = 1, .cell = {5, 5}},
       "err_phase_snake_on_obstacle",
       {1}},
      {"start on an obstacle and a bad direction",
       both(phase_member("obstacles", on_start), phase_member("snake_start_dir", "x")),
       {.fault = SNAKE_ON_OBSTACLE, .phase = 1, .cell = {5, 5}},
       "err_phase_snake_on_obstacle",
       {1}},
      {"direction absent",
       phase_member("snake_start_dir", ERASE),
       in_phase(DIRECTION),
       "err_phase_direction",
       {1}},
      {"direction in capitals",
       phase_member("snake_start_dir", "UP"),
       in_phase(DIRECTION),
       "err_phase_direction",
       {1}},
      {"direction a number",
       phase_member("snake_start_dir", 1),
       in_phase(DIRECTION),
       "err_phase_direction",
       {1}},
      {"door side absent",
       phase_member("door_side", ERASE),
       in_phase(DOOR_SIDE),
       "err_phase_door_side",
       {1}},
      {"door side top",
       phase_member("door_side", "top"),
       in_phase(DOOR_SIDE),
       "err_phase_door_side",
       {1}},
      {"door side a number",
       phase_member("door_side", 0),
       in_phase(DOOR_SIDE),
       "err_phase_door_side",
       {1}},
      {"door row 2", phase_member("door_row", 2)},
      {"door row 27.9", phase_member("door_row", 27.9)},
      {"door row 1",
       phase_member("door_row", 1),
       {.fault = DOOR_ROW, .phase = 1, .found = 1, .limit = 2},
       "err_phase_door_row",
       {1}},
      {"door row 28",
       phase_member("door_row", 28),
       {.fault = DOOR_ROW, .phase = 1, .found = 28, .limit = 27},
       "err_phase_door_row",
       {1}},
      {"door row absent",
       phase_member("door_row", ERASE),
       {.fault = DOOR_ROW, .phase = 1, .found = -1, .limit = 2},
       "err_phase_door_row",
       {1}},
      {"door row a text",
       phase_member("door_row", "10"),
       {.fault = DOOR_ROW, .phase = 1, .found = -1, .limit = 2},
       "err_phase_door_row",
       {1}},
      {"door off with a bad side and row",
       both(phase_member("door_enabled", false),
            both(phase_member("door_side", "top"), phase_member("door_row", 99)))},
      {"door absent with a bad side",
       both(phase_member("door_enabled", ERASE), phase_member("door_side", "top"))},
      {"door_enabled 0 with a bad side",
       both(phase_member("door_enabled", 0), phase_member("door_side", "top"))},
      {"door_enabled 1 with a bad side",
       both(phase_member("door_enabled", 1), phase_member("door_side", "top")),
       in_phase(DOOR_SIDE),
       "err_phase_door_side",
       {1}},
      {"door_enabled a text",
       phase_member("door_enabled", "yes"),
       in_phase(DOOR_FLAG),
       "err_phase_door_side",
       {1}},
      {"door_enabled null",
       phase_member("door_enabled", nullptr),
       in_phase(DOOR_FLAG),
       "err_phase_door_side",
       {1}},
      {"fixed fruit absent", phase_member("food_points", ERASE)},
      {"fixed fruit null",
       phase_member("food_points", nullptr),
       in_phase(FOOD_NOT_LIST),
       "err_phase_fixed_food",
       {1}},
      {"fixed fruit an object",
       phase_member("food_points", json::object()),
       in_phase(FOOD_NOT_LIST),
       "err_phase_fixed_food",
       {1}},
      {"50 fixed fruit", phase_member("food_points", cells(50, 20))},
      {"51 fixed fruit",
       phase_member("food_points", cells(51, 20)),
       {.fault = TOO_MANY_FOOD, .phase = 1, .limit = 50},
       "err_phase_fixed_food",
       {1}},
      {"fixed fruit on the start", phase_member("food_points", {{5, 5}})},
      {"fixed fruit on an obstacle after truncation",
       phase_member("food_points", {{1.5, 1.9}}),
       {.fault = FOOD_ON_OBSTACLE, .phase = 1, .element = 0, .cell = {1, 1}},
       "err_phase_food_on_obstacle",
       {1}},
      {"bad fruit cell before an obstacle clash",
       phase_member("food_points", {{99, 0}, {1, 1}}),
       {.fault = FOOD_CELL, .phase = 1, .element = 0},
       "err_phase_fixed_food_pos",
       {1}},
      {"obstacle clash before a bad fruit cell",
       phase_member("food_points", {{1, 1}, {99, 0}}),
       {.fault = FOOD_ON_OBSTACLE, .phase = 1, .element = 0, .cell = {1, 1}},
       "err_phase_food_on_obstacle",
       {1}},
      {"target absent", phase_member("target_score", ERASE)},
      {"target 0.5", phase_member("target_score", 0.5)},
      {"target 0",
       phase_member("target_score", 0),
       in_phase(TARGET_SCORE),
       "err_phase_target_score",
       {1}},
      {"target -5",
       phase_member("target_score", -5),
       in_phase(TARGET_SCORE),
       "err_phase_target_score",
       {1}},
      {"target null",
       phase_member("target_score", nullptr),
       in_phase(TARGET_SCORE),
       "err_phase_target_score",
       {1}},
      {"target a text",
       phase_member("target_score", "10"),
       in_phase(TARGET_SCORE),
       "err_phase_target_score",
       {1}},
      {"target true",
       phase_member("target_score", true),
       in_phase(TARGET_SCORE),
       "err_phase_target_score",
       {1}},
      {"first of several faults",
       both(phase_member("grid_width", 21), phase_member("snake_start_dir", "x")),
       {.fault = BOARD_WIDTH, .phase = 1, .found = 21, .limit = 20},
       "err_phase_board_size",
       {1, 20, 30}},
      {"phase name absent", phase_member("name", ERASE)},
      {"phase name a number",
       phase_member("name", 3),
       in_phase(PHASE_NAME),
       "err_phase_invalid",
       {1}},
  });
}

// Each cell value as an obstacle, as the start and as a fixed fruit.
TEST(TrackValidatePhase, CellsEverywhere) {
  // Truncation goes toward zero and comes before the range check, so 19.5 fits as 19 and -0.5
  // becomes 0, while 20 and -1 are refused. 1e300 cannot be held by an int and must be turned
  // down, not converted. The last value is an object, because the JSON library reads a list of
  // pairs that each begin with a text that way. None of the accepted cells is the start (5, 5) or
  // the obstacle (1, 1), so no clash can disturb the cases below.
  const std::vector<std::pair<json, std::optional<Cell>>> values = {
      {{19.5, 29.5}, Cell{19, 29}}, {{-0.5, 0}, Cell{0, 0}},
      {{0, 29}, Cell{0, 29}},       {{20, 0}, std::nullopt},
      {{0, 30}, std::nullopt},      {{-1, 0}, std::nullopt},
      {{3}, std::nullopt},          {{3, 4, 5}, std::nullopt},
      {{true, 1}, std::nullopt},    {{nullptr, 1}, std::nullopt},
      {{"3", 4}, std::nullopt},     {{1e300, 0}, std::nullopt},
      {"3,4", std::nullopt},        {{{"x", 3}, {"y", 4}}, std::nullopt},
  };
  for (const auto& [value, cell] : values) {
    SCOPED_TRACE(value.dump());
    // Checks the parser alone first, which separates a parsing mistake from one in the rules that
    // use it.
    EXPECT_EQ(parse_track_cell(value), cell);
    // A valid cell leaves the document valid; any other value is a fault of that member.
    expect_cases({
        {"obstacle",
         phase_member("obstacles", json::array({value})),
         cell ? TrackProblem{} : TrackProblem{.fault = OBSTACLE_CELL, .phase = 1, .element = 0},
         cell ? "" : "err_phase_obstacle_pos",
         {1}},
        {"start",
         phase_member("snake_start", value),
         cell ? TrackProblem{} : in_phase(SNAKE_START),
         cell ? "" : "err_phase_snake_start",
         {1}},
        {"fixed fruit",
         phase_member("food_points", json::array({value})),
         cell ? TrackProblem{} : TrackProblem{.fault = FOOD_CELL, .phase = 1, .element = 0},
         cell ? "" : "err_phase_fixed_food_pos",
         {1}},
    });
  }
}

// Matching is case-sensitive, and a name that is not known falls back to right instead of
// reporting an error. Refusing such a name is the validator's work, as the "direction in capitals"
// case shows.
TEST(TrackValidatePhase, DirectionNames) {
  const std::vector<std::pair<std::string, Cell>> cases = {
      {"up", DIR_UP},       {"down", DIR_DOWN}, {"left", DIR_LEFT},
      {"right", DIR_RIGHT}, {"", DIR_RIGHT},    {"UP", DIR_RIGHT},
  };
  for (const auto& [name, dir] : cases) EXPECT_EQ(dir_string_to_vector(name), dir) << name;
}

}  // namespace
}  // namespace vc_tracks_test
