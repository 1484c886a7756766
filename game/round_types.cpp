/*
 * Turns power fruit kinds and death causes into lower-case names and back. The parsers compare
 * against the naming functions, so each spelling is written once and both directions agree.
 */
#include "game/round_types.hpp"

const char* power_fruit_kind_name(PowerFruitKind k) {
  switch (k) {
    case PowerFruitKind::PURPLE:
      return "purple";
    case PowerFruitKind::YELLOW:
      return "yellow";
    case PowerFruitKind::BLINK:
      return "blink";
    case PowerFruitKind::GREEN:
      return "green";
    case PowerFruitKind::WIDE:
      return "wide";
  }
  return "purple";
}

std::optional<PowerFruitKind> parse_power_fruit_kind(std::string_view name) {
  // A new kind must join this list as well as the switch, or its name will not parse. Matching is
  // exact: "green" is found fourth, "Green" gives nullopt.
  for (PowerFruitKind k : {PowerFruitKind::PURPLE, PowerFruitKind::YELLOW, PowerFruitKind::BLINK,
                           PowerFruitKind::GREEN, PowerFruitKind::WIDE}) {
    if (name == power_fruit_kind_name(k)) return k;
  }
  return std::nullopt;
}

const char* death_cause_name(DeathCause c) {
  switch (c) {
    case DeathCause::WALL:
      return "wall";
    case DeathCause::SELF:
      return "self";
    case DeathCause::OBSTACLE:
      return "obstacle";
  }
  // Reached only by a value outside the enum.
  return "wall";
}

std::optional<DeathCause> parse_death_cause(std::string_view name) {
  for (DeathCause c : {DeathCause::WALL, DeathCause::SELF, DeathCause::OBSTACLE}) {
    if (name == death_cause_name(c)) return c;
  }
  return std::nullopt;
}
