// The round's own clock and timers, its event queue, and the start, reset and end of a game.
#include "game/round.hpp"

#include <algorithm>
#include <limits>

namespace {
// A repeating timer never fires more often than this, so a zero period cannot lock the game.
constexpr double MIN_REPEAT_PERIOD = 1e-4;
// Room for the events of a busy tick, so that queueing them never allocates while playing.
constexpr std::size_t EVENT_CAPACITY = 64;
}  // namespace

// The switch has no default, so a compiler can warn about an enumerator without a name; "?" is
// left for a value outside the enum.
const char* round_event_kind_name(RoundEventKind k) {
  switch (k) {
    case RoundEventKind::FRUIT_EATEN:
      return "FRUIT_EATEN";
    case RoundEventKind::ROTTEN_FRUIT_EATEN:
      return "ROTTEN_FRUIT_EATEN";
    case RoundEventKind::DIED:
      return "DIED";
    case RoundEventKind::POWER_FRUIT_APPEARED:
      return "POWER_FRUIT_APPEARED";
    case RoundEventKind::POWER_FRUIT_EATEN:
      return "POWER_FRUIT_EATEN";
    case RoundEventKind::POWER_FRUIT_EXPIRED:
      return "POWER_FRUIT_EXPIRED";
    case RoundEventKind::EFFECT_STARTED:
      return "EFFECT_STARTED";
    case RoundEventKind::EFFECT_ENDED:
      return "EFFECT_ENDED";
    case RoundEventKind::WIDE_CHANGED:
      return "WIDE_CHANGED";
    case RoundEventKind::DOOR_OPENED:
      return "DOOR_OPENED";
    case RoundEventKind::PHASE_ADVANCED:
      return "PHASE_ADVANCED";
    case RoundEventKind::LEVEL_UP:
      return "LEVEL_UP";
    case RoundEventKind::TRACK_COMPLETED:
      return "TRACK_COMPLETED";
    case RoundEventKind::SCORE_CHANGED:
      return "SCORE_CHANGED";
    case RoundEventKind::SPEED_CHANGED:
      return "SPEED_CHANGED";
    case RoundEventKind::MOUSE_APPEARED:
      return "MOUSE_APPEARED";
    case RoundEventKind::MOUSE_CAUGHT:
      return "MOUSE_CAUGHT";
    case RoundEventKind::MOUSE_ESCAPED:
      return "MOUSE_ESCAPED";
    case RoundEventKind::AUTOPLAY_ENDED:
      return "AUTOPLAY_ENDED";
    case RoundEventKind::BOARD_RESET:
      return "BOARD_RESET";
    case RoundEventKind::BOARD_CHANGED:
      return "BOARD_CHANGED";
  }
  return "?";
}

Round::Round() {
  events_.reserve(EVENT_CAPACITY);
  // The lists the turn filter and the power fruit's placement fill, sized once for the longest they
  // can be, so that they never grow while playing.
  scratch_cells_.reserve(MAX_QUEUED_DIRECTIONS + 1);
  scratch_free_cells_.reserve(BOARD_CELLS);
  scratch_safe_cells_.reserve(BOARD_CELLS);
}

// ---- Time ------------------------------------------------------------------------------------

std::array<const RoundTimer*, 9> Round::timer_list() const {
  return {&move_timer,        &power_fruit_spawn_timer, &power_fruit_despawn_timer,
          &phase_mode_timer,  &speed_boost_timer,       &wide_timer,
          &mouse_spawn_timer, &mouse_move_timer,        &door_reenter_timer};
}

RoundTimer* Round::find_timer(RoundTimerId id) {
  for (const RoundTimer* t : timer_list()) {
    // The cast is sound because this method is not const, so the timers it points at belong to a
    // modifiable round.
    if (t->id == id) return const_cast<RoundTimer*>(t);
  }
  return nullptr;
}

// Starting a running timer restarts it: the deadline moves to a full period from now and it goes
// behind the timers started earlier. A negative period counts as zero, which makes the timer due
// at once.
void Round::start_timer(RoundTimer& t) {
  t.running_ = true;
  t.deadline_ = now_ + std::max(0.0, t.period_);
  t.order_ = next_timer_order_++;
}

// A linear scan over the running timers. Equal deadlines are settled by the lower order number, so
// the result does not depend on the list's order and a copied round fires in the same sequence.
RoundTimer* Round::earliest_timer() {
  RoundTimer* best = nullptr;
  for (const RoundTimer* c : timer_list()) {
    RoundTimer* t = const_cast<RoundTimer*>(c);
    if (!t->running_) continue;
    if (!best || t->deadline_ < best->deadline_ ||
        (t->deadline_ == best->deadline_ && t->order_ < best->order_)) {
      best = t;
    }
  }
  return best;
}

double Round::next_deadline() const {
  // The cast only reaches the shared scan, which changes nothing.
  const RoundTimer* t = const_cast<Round*>(this)->earliest_timer();
  return t ? t->deadline_ : std::numeric_limits<double>::infinity();
}

bool Round::fire_next_due(double t) {
  // Handlers see the time asked for, not the timer's own deadline, so a timer they start counts
  // from `t` even when the expiry was earlier.
  now_ = t;
  RoundTimer* timer = earliest_timer();
  if (!timer || timer->deadline_ > now_) return false;
  if (timer->repeating_) {
    // Adding to the old deadline rather than to the clock keeps the rhythm free of drift. With
    // deadline 1.0, period 0.2 and `t` 1.5, the next deadline is 1.2, still due, so the next call
    // can fire it again.
    timer->deadline_ += std::max(MIN_REPEAT_PERIOD, timer->period_);
    // A fresh order number puts the timer behind others with the same deadline, so they get their
    // turn first.
    timer->order_ = next_timer_order_++;
  } else {
    timer->running_ = false;
  }
  // The timer is re-armed or stopped before its handler runs, so whatever the handler does to it,
  // such as stopping it at the end of the game or starting it again, is what remains.
  fire(timer->id);
  return true;
}

void Round::resync_timers(double t, double resync_after) {
  for (const RoundTimer* c : timer_list()) {
    RoundTimer* timer = const_cast<RoundTimer*>(c);
    // With `t` 10 and `resync_after` 0.5, a deadline of 9.4 moves to 10 and fires once, while 9.6
    // stays and catches up. One-shot timers keep their deadlines, since they have no backlog to
    // skip.
    if (timer->running_ && timer->repeating_ && timer->deadline_ < t - resync_after) {
      timer->deadline_ = t;
    }
  }
}

void Round::advance_to(double t, double resync_after) {
  resync_timers(t, resync_after);
  // Each pass looks for the earliest timer again, so timers that a handler stops, starts or
  // re-times are taken into account at once.
  while (fire_next_due(t)) {
  }
}

void Round::fire(RoundTimerId id) {
  switch (id) {
    case RoundTimerId::MOVE:
      _on_tick();
      break;
    case RoundTimerId::POWER_FRUIT_SPAWN:
      _on_power_fruit_spawn_check();
      break;
    case RoundTimerId::POWER_FRUIT_DESPAWN:
      _on_power_fruit_expired();
      break;
    case RoundTimerId::PHASE_MODE:
      _on_phase_mode_end();
      break;
    case RoundTimerId::SPEED_BOOST:
      _on_speed_boost_end();
      break;
    case RoundTimerId::WIDE:
      _on_wide_end();
      break;
    case RoundTimerId::MOUSE_SPAWN:
      _on_mouse_spawn_check();
      break;
    case RoundTimerId::MOUSE_MOVE:
      _on_mouse_tick();
      break;
    case RoundTimerId::DOOR_REENTER:
      _on_door_reenter_timeout();
      break;
  }
}

void Round::take_events(std::vector<RoundEvent>& out) {
  // Clearing must come before the swap, or the caller's old events would become pending ones. The
  // caller's buffer then serves as the new queue, and storage is added only if it is too small.
  out.clear();
  out.swap(events_);
  if (events_.capacity() < EVENT_CAPACITY) events_.reserve(EVENT_CAPACITY);
}

// ---- Lifecycle -------------------------------------------------------------------------------

void Round::_start_new_game() {
  game_over = false;
  score = 0;
  was_auto_play_run = options.auto_play;
  current_level = 1;

  door_open = false;
  door_crossing_active = false;
  door_crossing_ticks_elapsed = 0;
  door_crossing_paused = false;
  door_reenter_timer.stop();

  next_level_score = options.debug_test_mode ? DEBUG_LEVEL_UP_SCORE_STEP : LEVEL_UP_SCORE_STEP;
  // The track must be in place before this call: its first phase sets the score target here, and
  // the reset below chooses the snake's placement by it. Without phases the target keeps its
  // former value.
  if (active_track && !active_track->phases.empty()) {
    next_phase_score = _phase_target_score(active_track->phases[0]);
  }

  _reset_round_state(false);
  // The deadline is computed from the period at this moment, so the start follows the reset, which
  // settles the speed last.
  start_timer(move_timer);
  emit(RoundEventKind::SCORE_CHANGED);
  emit(RoundEventKind::BOARD_CHANGED);
}

// With `keep_snake` the body and the queued turns carry over, while fruit, power fruit, ghost
// mode, speed boost and mouse are cleared either way. The wide level and its timer are not touched
// here.
void Round::_reset_round_state(bool keep_snake) {
  mouse_appeared_this_level = false;

  if (!keep_snake) {
    direction_queue.clear();
    snake.clear();
    if (active_track) {
      _place_track_snake();
    } else {
      _place_classic_snake();
    }
  }

  food_list.clear();

  power_fruit.reset();
  power_fruit_despawn_timer.stop();
  phase_mode_active = false;
  phase_mode_timer.stop();
  speed_boost_active = false;
  speed_boost_timer.stop();
  if (options.power_fruits_enabled || options.debug_test_mode) {
    // The period is set before the start because a later change would not move a deadline already
    // computed.
    power_fruit_spawn_timer.set_period(options.debug_test_mode ? DEBUG_POWER_FRUIT_CHECK_INTERVAL
                                                               : POWER_FRUIT_CHECK_INTERVAL);
    start_timer(power_fruit_spawn_timer);
  } else {
    power_fruit_spawn_timer.stop();
  }

  mouse.reset();
  mouse_move_timer.stop();
  mouse_spawn_timer.stop();

  // Queued before the board is filled, so it precedes any event the placements below append.
  emit(RoundEventKind::BOARD_RESET);

  // Obstacles and a track's own fruit go down first, so the fill runs with both already in place.
  _spawn_level_obstacles();
  if (active_track) _lay_track_fixed_fruit();
  _spawn_foods_to_fill();

  door_open = false;

  // Debug mode brings the mouse out at once, even with the mouse option off; otherwise it waits
  // for its timer.
  if (options.debug_test_mode) {
    _spawn_mouse();
  } else if (options.mouse_hunt_enabled) {
    _arm_mouse_spawn_timer();
  }

  // These are seconds per step, so larger means slower: a start of 0.15 with a floor of 0.20 would
  // give 0.20.
  base_speed = std::max(START_SPEED, _speed_floor());
  _apply_effective_speed();
}

// Stops play and clears the temporary effects, but leaves the snake, the fruit, the obstacles and
// the score as they stood.
void Round::_end_game(DeathCause cause) {
  last_end_game_cause = cause;
  game_over = true;

  move_timer.stop();
  power_fruit_spawn_timer.stop();
  power_fruit_despawn_timer.stop();
  phase_mode_timer.stop();
  speed_boost_timer.stop();
  wide_timer.stop();

  power_fruit.reset();
  phase_mode_active = false;
  speed_boost_active = false;
  wide_level = 0;

  mouse_spawn_timer.stop();
  mouse_move_timer.stop();
  mouse.reset();

  // Pushed directly because neither form of emit takes a cause.
  events_.push_back({RoundEventKind::DIED, cause});
}

void Round::_drop_active_track() {
  // Gives up only this round's share of the record; a copy of the round keeps its own.
  active_track.reset();
  active_track_phase_index = 0;
  active_track_completed = false;
}

void Round::_set_track_progress(int phase_index, bool completed) {
  active_track_phase_index = phase_index;
  active_track_completed = completed;
}
