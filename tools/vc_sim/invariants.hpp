// The rules a running game must never break, checked from outside after every movement tick.
#pragma once

#include <string>
#include <vector>

#include "game/board_mask.hpp"
#include "game/round.hpp"

class InvariantChecker {
 public:
  // Remembers what the next check compares with (the fruit and the covered cells before a tick).
  void before_tick(const Round& round);
  // Every broken rule, one line each; empty when all hold.
  std::vector<std::string> after_tick(const Round& round) const;

 private:
  std::vector<FoodItem> food_before_;
  BoardMask covered_before_;
};
