/*
 * Drives a Round as a small game of its own, with the caller supplying the time. A draft is copied
 * into a track record, which start() hands to a fresh Round; after that the timers fire through
 * advance(), and keys or swipes reach the round through steer(). Whatever the round reports is
 * collected by drain(), and advance() passes on whether there was anything.
 */
#include "editor_app/test_play.hpp"

#include <cmath>
#include <limits>

// A copy, so later edits of the draft do not reach a running game. A negative `first` counts as 0.
std::shared_ptr<TrackRecord> TestPlay::track_from(const TrackDraft& draft, int first) {
  auto track = std::make_shared<TrackRecord>();
  track->name = draft.name;
  track->description = draft.description;
  track->loop_enabled = draft.loop_enabled;
  for (std::size_t i = static_cast<std::size_t>(std::max(first, 0)); i < draft.phases.size(); ++i) {
    const DraftPhase& d = draft.phases[i];
    TrackPhase p;
    p.obstacles = d.obstacles;
    p.snake_start = d.snake_start;
    p.snake_start_dir = d.snake_start_dir;
    p.door_enabled = d.door_enabled;
    p.door_side = d.door_side;
    p.door_row = d.door_row;
    p.food_points = d.food_points;
    p.target_score = d.target_score;
    p.name = d.name;
    track->phases.push_back(std::move(p));
  }
  return track;
}

void TestPlay::start(std::shared_ptr<const TrackRecord> track, const RoundOptions& options,
                     std::uint64_t seed, double now) {
  round_ = Round();
  round_.seed(seed);
  round_.options = options;
  round_.options.auto_play = false;
  round_.active_track = std::move(track);
  active_ = true;
  restart(now);
}

void TestPlay::restart(double now) {
  round_.set_now(now);
  round_._set_track_progress(0, false);
  round_._start_new_game();
  drain();
}

void TestPlay::steer(Cell dir, double now) {
  if (!active_ || round_.game_over) return;
  round_.set_now(now);
  round_._set_direction(dir);
  drain();
}

// restart() leaves the options alone, so the pilot stays on in the new game.
void TestPlay::set_autoplay(bool on, double now) {
  round_.set_now(now);
  round_.options.auto_play = on;
  if (on && round_.game_over) restart(now);
}

void TestPlay::touch_press(double x, double y) {
  touching_ = true;
  touch_x_ = x;
  touch_y_ = y;
}

void TestPlay::touch_drag(double x, double y, double now) {
  if (!touching_) return;
  const double dx = x - touch_x_, dy = y - touch_y_;
  if (std::hypot(dx, dy) <= SWIPE_THRESHOLD) return;
  // The longer axis decides, a tie going to the vertical: (30, -50) turns up.
  if (std::abs(dx) > std::abs(dy)) {
    steer(dx > 0 ? DIR_RIGHT : DIR_LEFT, now);
  } else {
    steer(dy > 0 ? DIR_DOWN : DIR_UP, now);
  }
  // Measuring anew from here lets one unbroken drag make several turns.
  touch_x_ = x;
  touch_y_ = y;
}

bool TestPlay::advance(double now, double resync_after) {
  if (!active_) return false;
  round_.resync_timers(now, resync_after);
  // drain() stands left of the || so that it runs after every timer, even once told is true.
  bool told = false;
  while (round_.fire_next_due(now)) told = drain() || told;
  round_.set_now(now);
  return told;
}

double TestPlay::next_deadline() const {
  return active_ ? round_.next_deadline() : std::numeric_limits<double>::infinity();
}

bool TestPlay::drain() {
  round_.take_events(events_);
  return !events_.empty();
}
