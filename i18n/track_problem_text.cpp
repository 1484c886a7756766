/*
 * Turns the fault of a refused track code into a message in two steps. The fault alone picks a
 * message key, and the key's translation is then filled with values taken from the problem or from
 * the board's constants. Both steps switch on the same fault, so a key and the arguments passed
 * for it have to be changed together, in every translation as well.
 */
#include "i18n/track_problem_text.hpp"

#include <string_view>

#include "core/cell.hpp"
#include "i18n/format.hpp"

namespace {

// The message key of a fault; "" for none.
std::string_view key_of(TrackFault fault) {
  // There is no default case, so a compiler that checks enum switches can report a fault added
  // without a key. The keys are string literals, so the returned view stays valid after the call.
  switch (fault) {
    case TrackFault::NONE:
      return "";
    case TrackFault::BASE64:
    case TrackFault::SHORT_ENVELOPE:
      return "err_code_invalid";
    case TrackFault::MAGIC:
      return "err_code_not_track";
    case TrackFault::VERSION:
      return "err_code_version";
    case TrackFault::DECLARED_SIZE:
      return "err_code_size";
    case TrackFault::GZIP_DAMAGED:
    case TrackFault::GZIP_TRAILING:
    case TrackFault::CONTENT_LONGER:
    case TrackFault::CONTENT_SHORTER:
      return "err_code_corrupt_decompress";
    case TrackFault::JSON_TOO_DEEP:
    case TrackFault::JSON_SYNTAX:
      return "err_code_corrupt_json";
    case TrackFault::NOT_AN_OBJECT:
    case TrackFault::FORMAT:
      return "err_code_unknown_format";
    case TrackFault::TRACK_MISSING:
    case TrackFault::DESCRIPTION:
      return "err_track_no_data";
    case TrackFault::TRACK_NAME:
      return "err_track_no_name";
    case TrackFault::LOOP_ENABLED:
      return "err_loop_enabled";
    case TrackFault::PHASES_MISSING:
      return "err_track_no_phases";
    case TrackFault::TOO_MANY_PHASES:
      return "err_track_too_many_phases";
    case TrackFault::PHASE_NOT_OBJECT:
    case TrackFault::PHASE_NAME:
      return "err_phase_invalid";
    case TrackFault::BOARD_WIDTH:
    case TrackFault::BOARD_HEIGHT:
      return "err_phase_board_size";
    // A list that is too long shares its key with a value that is no list, so its limit is not
    // passed to the message, unlike that of TOO_MANY_PHASES.
    case TrackFault::OBSTACLES_NOT_LIST:
    case TrackFault::TOO_MANY_OBSTACLES:
      return "err_phase_obstacles";
    case TrackFault::OBSTACLE_CELL:
      return "err_phase_obstacle_pos";
    case TrackFault::SNAKE_START:
      return "err_phase_snake_start";
    case TrackFault::SNAKE_ON_OBSTACLE:
      return "err_phase_snake_on_obstacle";
    case TrackFault::DIRECTION:
      return "err_phase_direction";
    // A door flag of another kind is a fault of the door as a whole.
    case TrackFault::DOOR_FLAG:
    case TrackFault::DOOR_SIDE:
      return "err_phase_door_side";
    case TrackFault::DOOR_ROW:
      return "err_phase_door_row";
    case TrackFault::FOOD_NOT_LIST:
    case TrackFault::TOO_MANY_FOOD:
      return "err_phase_fixed_food";
    case TrackFault::FOOD_CELL:
      return "err_phase_fixed_food_pos";
    case TrackFault::FOOD_ON_OBSTACLE:
      return "err_phase_food_on_obstacle";
    case TrackFault::TARGET_SCORE:
      return "err_phase_target_score";
  }
  // Reached only by a value that no case lists; it then ends as an empty text, like NONE.
  return "";
}

}  // namespace

std::string track_problem_text(const TrackProblem& p, const I18n& i18n) {
  const std::string_view key = key_of(p.fault);
  // Tested before the lookup, so an empty key is never passed to the translations.
  if (key.empty()) return {};
  const std::string text = i18n.t(key);
  // Only messages with arguments of their own are listed here. For example, DOOR_ROW in phase 3
  // takes the default, and if is_phase_fault accepts it, the text is formatted with 3.
  switch (p.fault) {
    case TrackFault::VERSION:
      return tr_format(text, p.found);
    case TrackFault::TOO_MANY_PHASES:
      return tr_format(text, p.limit);
    // The message names the whole board, whichever side is wrong.
    case TrackFault::BOARD_WIDTH:
    case TrackFault::BOARD_HEIGHT:
      // Both faults share one key, so they must pass the same arguments in the same order: phase,
      // width, height.
      return tr_format(text, p.phase, GRID_W, GRID_H);
    default:
      break;
  }
  // Every other message of a phase names the phase; the rest take no argument.
  return is_phase_fault(p.fault) ? tr_format(text, p.phase) : text;
}
