// The movement tick: one step of the snake and everything that follows from it, in fixed order.
#include <algorithm>
#include <span>

#include "game/round.hpp"

namespace {
bool contains(std::span<const Cell> cells, Cell c) {
  return std::find(cells.begin(), cells.end(), c) != cells.end();
}
}  // namespace

TickOutcome Round::_on_tick() {
  if (game_over) return TickOutcome::IDLE;

  _expire_rotten_food();

  if (door_crossing_active) {
    _tick_door_crossing();
    return TickOutcome::CROSSING;
  }
  if (snake.empty())
    return TickOutcome::IDLE;  // only during the level-load pause, when this timer is stopped

  // Direction of this move: the pilot's, or one queued turn.
  if (options.auto_play) {
    direction = _compute_auto_direction();
  } else if (!direction_queue.empty()) {
    // One turn is taken per tick, so turns queued close together are spread over successive cells.
    direction = direction_queue.front();
    direction_queue.erase(direction_queue.begin());
  }

  Cell new_head = snake.front() + direction;

  if (!in_board(new_head)) {
    // Tested before the phase-mode wrap, so an open exit takes the snake out instead of round to
    // the other side.
    if (_levels_active() && _is_door_exit(snake.front(), direction, new_head)) {
      door_crossing_active = true;
      door_crossing_ticks_elapsed = 0;
      // Caps the interval so that one tick per segment fits in DOOR_CROSSING_MAX_DURATION: 50
      // segments get at most a fiftieth of it each.
      door_crossing_speed =
          std::min(base_speed, DOOR_CROSSING_MAX_DURATION / std::max<double>(1.0, snake.size()));
      direction_queue.clear();
      _tick_door_crossing();
      return TickOutcome::CROSSING;
    }
    if (phase_mode_active) {
      // The remainder of a negative number is negative in C++, so GRID_W is added before the
      // second one: -1 becomes GRID_W - 1.
      new_head.x = ((new_head.x % GRID_W) + GRID_W) % GRID_W;
      new_head.y = ((new_head.y % GRID_H) + GRID_H) % GRID_H;
    } else {
      _end_game(DeathCause::WALL);
      return TickOutcome::DIED;
    }
  }

  // The head's cells: the new head and, for a wide snake, its side cells.
  Cell head_cell_array[3];
  const std::span<const Cell> head_cells(head_cell_array,
                                         _head_cells_into(new_head, head_cell_array));
  if (wide_level > 0 && !phase_mode_active) {
    // The first cell is new_head, already known to be on the board here; only the side cells can
    // still stick out.
    for (Cell c : head_cells.subspan(1)) {
      if (!in_board(c)) {
        _end_game(DeathCause::WALL);
        return TickOutcome::DIED;
      }
    }
  }

  // Must run before push_front, or the new head would collide with itself. The tail has not moved
  // yet, so stepping into the cell it is about to leave counts as a hit.
  if (!phase_mode_active) {
    for (Cell c : head_cells) {
      if (snake.contains(c)) {
        _end_game(DeathCause::SELF);
        return TickOutcome::DIED;
      }
      if (_is_obstacle(c)) {
        _end_game(DeathCause::OBSTACLE);
        return TickOutcome::DIED;
      }
    }
  }

  // The tail stays for now: the snake grows by one unless a branch below pops it. A caught mouse
  // pops it yet still reports ATE.
  snake.push_front(new_head);

  TickOutcome outcome = TickOutcome::ATE;
  if (mouse && contains(head_cells, mouse->pos)) {
    _resolve_mouse_caught();
    snake.pop_back();
  } else if (power_fruit && contains(head_cells, power_fruit->pos)) {
    _eat_power_fruit(power_fruit->type);
  } else {
    auto eaten = std::find_if(food_list.begin(), food_list.end(),
                              [&](const FoodItem& f) { return contains(head_cells, f.pos); });
    if (eaten != food_list.end()) {
      // Copied because erase invalidates the iterator, and the fruit is still needed for the
      // rotten check.
      const FoodItem fruit = *eaten;
      food_list.erase(eaten);
      if (!door_open) _spawn_food();
      if (_is_food_rotten(fruit)) {
        emit(RoundEventKind::ROTTEN_FRUIT_EATEN);
        score = std::max(0, score - ROTTEN_EAT_SCORE_PENALTY);
      } else {
        emit(RoundEventKind::FRUIT_EATEN);
        score += (_levels_active() ? LEVEL_FOOD_SCORE : FOOD_SCORE) * _wide_score_multiplier();
        base_speed = std::max(_speed_floor(), base_speed - SPEED_STEP);
        _apply_effective_speed();
      }
      emit(RoundEventKind::SCORE_CHANGED);
    } else {
      snake.pop_back();
      outcome = TickOutcome::MOVED;
    }
  }

  if (active_track) {
    // Compared with >= because one fruit can carry the score past the target.
    if (!active_track_completed && !door_open && score >= next_phase_score) _open_track_door();
  } else if (options.levels_enabled && !door_open && score >= next_level_score) {
    _open_level_door();
  }

  // Runs after the move, since the wall distance depends on where the head is now.
  _apply_effective_speed();
  emit(RoundEventKind::BOARD_CHANGED);
  return outcome;
}
