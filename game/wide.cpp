// The wide snake: how wide it may become at the head, widening, and the end of the effect.
#include <algorithm>

#include "game/round.hpp"

int Round::_max_safe_wide_level(Cell pos, Cell dir) const {
  const Cell perp{-dir.y, dir.x};
  int count = 0;
  for (Cell side : {pos + perp, pos - perp}) {
    if (!in_board(side) || _is_obstacle(side)) break;
    ++count;
  }
  return count;
}

void Round::_widen_snake() {
  const int desired = std::min(WIDE_MAX_LEVEL, wide_level + 1);
  const int safe = snake.empty() ? 0 : _max_safe_wide_level(snake.front(), direction);
  wide_level = std::max(wide_level, std::min(desired, safe));
  wide_timer.set_period(WIDE_DURATION);
  start_timer(wide_timer);
  emit(RoundEventKind::WIDE_CHANGED);
  emit(RoundEventKind::BOARD_CHANGED);
}

void Round::_on_wide_end() {
  wide_level = 0;
  emit(RoundEventKind::WIDE_CHANGED);
  emit(RoundEventKind::SCORE_CHANGED);
  emit(RoundEventKind::BOARD_CHANGED);
}
