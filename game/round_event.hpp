// What a round reports to the application: one event per thing that happened, in order. The
// round never plays a sound or touches a label; whoever owns it drains these and does that.
#pragma once

#include "game/round_types.hpp"

enum class RoundEventKind {
  FRUIT_EATEN,
  ROTTEN_FRUIT_EATEN,
  DIED,                  // `cause`
  POWER_FRUIT_APPEARED,  // `fruit`
  POWER_FRUIT_EATEN,     // `fruit`
  POWER_FRUIT_EXPIRED,
  EFFECT_STARTED,  // `fruit`: BLINK (ghost mode) or GREEN (speed boost)
  EFFECT_ENDED,    // `fruit`: BLINK or GREEN
  WIDE_CHANGED,
  DOOR_OPENED,
  PHASE_ADVANCED,
  LEVEL_UP,
  TRACK_COMPLETED,
  SCORE_CHANGED,
  SPEED_CHANGED,
  MOUSE_APPEARED,
  MOUSE_CAUGHT,
  MOUSE_ESCAPED,
  AUTOPLAY_ENDED,  // a turn by hand took the snake back from the pilot
  BOARD_RESET,     // the board was laid out afresh (a new game or the next level)
  BOARD_CHANGED,   // the board looks different: a redraw is wanted
};

struct RoundEvent {
  RoundEventKind kind;
  DeathCause cause = DeathCause::WALL;
  PowerFruitKind fruit = PowerFruitKind::PURPLE;

  bool operator==(const RoundEvent&) const = default;
};

const char* round_event_kind_name(RoundEventKind k);
