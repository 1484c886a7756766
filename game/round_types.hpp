// The small values a round is made of: fruit, power fruit, the mouse, and the enums that name a
// power fruit's kind, a cause of death and what a movement tick did.
#pragma once

#include <optional>
#include <string_view>

#include "core/cell.hpp"

struct FoodItem {
  Cell pos;
  double spawn_time = 0.0;  // the round's clock when placed
};

enum class PowerFruitKind { PURPLE, YELLOW, BLINK, GREEN, WIDE };
// "purple", "yellow", "blink", "green" or "wide": the names the files and the driver use.
const char* power_fruit_kind_name(PowerFruitKind k);
std::optional<PowerFruitKind> parse_power_fruit_kind(std::string_view name);

struct PowerFruit {
  Cell pos;
  PowerFruitKind type = PowerFruitKind::PURPLE;
};

struct MouseState {
  Cell pos;
};

enum class DeathCause { WALL, SELF, OBSTACLE };
// "wall", "self" or "obstacle".
const char* death_cause_name(DeathCause c);
std::optional<DeathCause> parse_death_cause(std::string_view name);

// What one movement tick did.
enum class TickOutcome {
  IDLE,      // no move: the game is over, or the snake is off the board between levels
  MOVED,     // one step, nothing eaten
  ATE,       // one step onto a fruit, a power fruit or the mouse
  CROSSING,  // one step of the run out through the open door
  DIED,      // the step ended the game
};
