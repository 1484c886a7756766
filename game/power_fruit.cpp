// Power fruits: the spawn check, placement, type choice, lifetime with its protection, eating,
// and the ends of ghost mode and of the speed boost.
#include <algorithm>
#include <bit>

#include "game/round.hpp"

void Round::_on_power_fruit_spawn_check() {
  if (game_over || !(options.power_fruits_enabled || options.debug_test_mode) || power_fruit)
    return;
  const double chance =
      options.debug_test_mode ? DEBUG_POWER_FRUIT_SPAWN_PROBABILITY : POWER_FRUIT_SPAWN_PROBABILITY;
  if (rng.uniform01() > chance) return;
  _spawn_power_fruit();
}

// A wide fruit needs its whole 3x3 surroundings on the board and free of obstacles. The range test
// rejects the outermost cells first, so the loop only looks at board cells. The snake is not
// considered here.
bool Round::_is_safe_for_wide_spawn(Cell p) const {
  if (p.x < 1 || p.x > GRID_W - 2 || p.y < 1 || p.y > GRID_H - 2) return false;
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (_is_obstacle({p.x + dx, p.y + dy})) return false;
    }
  }
  return true;
}

// One pass over the columns collects the free cells and, among them, those fit for a wide fruit.
// The type is chosen next, because it decides which of the two lists the cell is drawn from.
void Round::_spawn_power_fruit() {
  // The board as columns of bits (bit y of column x is the cell (x, y)): the cells taken, and the
  // cells next to an obstacle or on one, where a wide fruit may not lie (_is_safe_for_wide_spawn).
  std::uint32_t taken[GRID_W];
  _taken_columns(taken);
  // Board column x is stored at index x + 1, so the columns left and right of any x can be read
  // without a bounds test.
  std::uint32_t obstacle_cols[GRID_W + 2] = {};  // with an empty column on each side
  for (Cell o : obstacles) {
    // The board test keeps both the index and the shift in range.
    if (in_board(o)) obstacle_cols[o.x + 1] |= 1u << o.y;
  }
  constexpr std::uint32_t INNER_ROWS = BOARD_COLUMN & ~1u & ~(1u << (GRID_H - 1));

  std::vector<Cell>& free_cells = scratch_free_cells_;
  std::vector<Cell>& safe_cells = scratch_safe_cells_;
  free_cells.clear();
  safe_cells.clear();
  for (int x = 0; x < GRID_W; ++x) {
    const std::uint32_t beside = obstacle_cols[x] | obstacle_cols[x + 1] | obstacle_cols[x + 2];
    // The shifts spread each obstacle one row up and down, as the three columns in `beside` spread
    // it sideways. An obstacle at (3, 5) thus rules out rows 4 to 6 in columns 2 to 4.
    const std::uint32_t near_obstacle = beside | (beside << 1) | (beside >> 1);
    const bool inner_column = x >= 1 && x <= GRID_W - 2;
    const std::uint32_t safe = inner_column ? INNER_ROWS & ~near_obstacle : 0u;
    for (std::uint32_t free = ~taken[x] & BOARD_COLUMN; free != 0; free &= free - 1) {
      const int y = std::countr_zero(free);
      free_cells.push_back({x, y});
      if ((safe >> y) & 1u) safe_cells.push_back({x, y});
    }
  }
  if (free_cells.empty()) return;
  // Wide is only offered when a safe cell exists, so the pool drawn from below is never empty.
  const PowerFruitKind type =
      _pick_power_fruit_type(options.wide_fruit_enabled && !safe_cells.empty());
  const std::vector<Cell>& pool = type == PowerFruitKind::WIDE ? safe_cells : free_cells;
  const Cell cell =
      pool[static_cast<std::size_t>(rng.uniform_int(static_cast<std::int64_t>(pool.size())))];
  power_fruit = PowerFruit{cell, type};
  power_fruit_despawn_timer.set_period(
      rng.uniform_real(POWER_FRUIT_MIN_LIFETIME, POWER_FRUIT_MAX_LIFETIME));
  start_timer(power_fruit_despawn_timer);
  emit(RoundEventKind::POWER_FRUIT_APPEARED, type);
  emit(RoundEventKind::BOARD_CHANGED);
}

// A weighted draw: r falls somewhere in the sum of the weights, and each weight passed is
// subtracted. If purple weighed 40 and yellow 30, r = 55 would leave 15 after purple and pick
// yellow. When wide is not allowed or the snake is at its widest, its weight is 0 and the last
// return cannot be reached.
PowerFruitKind Round::_pick_power_fruit_type(bool allow_wide) {
  const int wide_weight = allow_wide && wide_level < WIDE_MAX_LEVEL ? POWER_FRUIT_CHANCE_WIDE : 0;
  const int total = POWER_FRUIT_CHANCE_PURPLE + POWER_FRUIT_CHANCE_YELLOW +
                    POWER_FRUIT_CHANCE_BLINK + POWER_FRUIT_CHANCE_GREEN + wide_weight;
  auto r = static_cast<int>(rng.uniform_int(total));
  if (r < POWER_FRUIT_CHANCE_PURPLE) return PowerFruitKind::PURPLE;
  r -= POWER_FRUIT_CHANCE_PURPLE;
  if (r < POWER_FRUIT_CHANCE_YELLOW) return PowerFruitKind::YELLOW;
  r -= POWER_FRUIT_CHANCE_YELLOW;
  if (r < POWER_FRUIT_CHANCE_BLINK) return PowerFruitKind::BLINK;
  r -= POWER_FRUIT_CHANCE_BLINK;
  if (r < POWER_FRUIT_CHANCE_GREEN) return PowerFruitKind::GREEN;
  return PowerFruitKind::WIDE;
}

// The fruit stays while the snake is close and heading for it, so it does not vanish just before
// the head arrives. Each such expiry only sets a short recheck, and the fruit goes at the first
// one that finds the snake turned away.
void Round::_on_power_fruit_expired() {
  if (power_fruit && !snake.empty() &&
      _is_heading_toward(snake.front(), direction, power_fruit->pos, FRUIT_PROTECT_DISTANCE)) {
    power_fruit_despawn_timer.set_period(PROTECT_RECHECK_DELAY);
    start_timer(power_fruit_despawn_timer);
    return;
  }
  power_fruit.reset();
  emit(RoundEventKind::POWER_FRUIT_EXPIRED);
  emit(RoundEventKind::BOARD_CHANGED);
}

void Round::_eat_power_fruit(PowerFruitKind kind) {
  emit(RoundEventKind::POWER_FRUIT_EATEN, kind);
  // The lifetime ends with the meal; a timer left running could later expire a different fruit.
  power_fruit_despawn_timer.stop();
  power_fruit.reset();
  // Read before the kind is handled, so a wide fruit scores at the width the snake had when eating
  // it.
  const int m = _wide_score_multiplier();
  if (kind == PowerFruitKind::PURPLE) {
    score += PURPLE_SCORE * m;
    // Computed as int, so a short snake gives a small or negative number that the minimum
    // replaces, not a huge unsigned one. A snake already at or below the target keeps its length.
    // Cells come off the tail, as the head is at the front.
    const std::size_t target = static_cast<std::size_t>(std::max<int>(
        PURPLE_MIN_LENGTH, static_cast<int>(snake.size()) - 1 - PURPLE_SHRINK_AMOUNT));
    while (snake.size() > target) snake.pop_back();
  } else if (kind == PowerFruitKind::YELLOW) {
    score += YELLOW_SCORE * m;
  } else if (kind == PowerFruitKind::BLINK) {
    score += BLINK_SCORE * m;
    phase_mode_active = true;
    // The full duration is set each time because _on_phase_mode_end may have left the short
    // recheck delay in this timer.
    phase_mode_timer.set_period(BLINK_DURATION);
    start_timer(phase_mode_timer);
    emit(RoundEventKind::EFFECT_STARTED, kind);
    _apply_effective_speed();
  } else if (kind == PowerFruitKind::GREEN) {
    score += GREEN_SCORE * m;
    speed_boost_active = true;
    speed_boost_timer.set_period(GREEN_DURATION);
    start_timer(speed_boost_timer);
    emit(RoundEventKind::EFFECT_STARTED, kind);
    _apply_effective_speed();
  } else if (kind == PowerFruitKind::WIDE) {
    score += WIDE_SCORE * m;
    _widen_snake();
  }
  emit(RoundEventKind::SCORE_CHANGED);
}

// Tests every cell the head covers, up to three when wide, for an obstacle or another body
// segment.
bool Round::_would_die_if_ghost_ends() const {
  if (snake.empty()) return false;
  Cell cells[3];
  const int n = _head_cells_into(snake.front(), cells);
  for (int k = 0; k < n; ++k) {
    const Cell c = cells[k];
    if (_is_obstacle(c)) return true;
    // A segment behind the head on the cell: the head's own counts once.
    if (snake.count(c) > (c == snake.front() ? 1 : 0)) return true;
  }
  return false;
}

// Ghost mode outlasts its duration while the head overlaps something deadly. The flag stays set
// and the check repeats after a short delay until the head is clear.
void Round::_on_phase_mode_end() {
  if (_would_die_if_ghost_ends()) {
    phase_mode_timer.set_period(PROTECT_RECHECK_DELAY);
    start_timer(phase_mode_timer);
    return;
  }
  phase_mode_active = false;
  emit(RoundEventKind::EFFECT_ENDED, PowerFruitKind::BLINK);
  _apply_effective_speed();
  emit(RoundEventKind::SCORE_CHANGED);
}

// Unlike ghost mode, the boost ends at once, with no check of where the snake is.
void Round::_on_speed_boost_end() {
  speed_boost_active = false;
  emit(RoundEventKind::EFFECT_ENDED, PowerFruitKind::GREEN);
  _apply_effective_speed();
  emit(RoundEventKind::SCORE_CHANGED);
}
