// A phase of the track being made, played in the editor's window by the game's own rules: a Round
// started with the draft's phases from the chosen one on as its track, steered by keys and
// swipes, or by the pilot to watch it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/track_draft.hpp"
#include "game/round.hpp"

class TestPlay {
 public:
  // The track the round plays: the draft's phases from `first` on, as the game reads a stored
  // track's phases.
  static std::shared_ptr<TrackRecord> track_from(const TrackDraft& draft, int first);

  void start(std::shared_ptr<const TrackRecord> track, const RoundOptions& options,
             std::uint64_t seed, double now);
  // A new game of the same track.
  void restart(double now);
  void stop() { active_ = false; }
  bool active() const { return active_; }
  bool over() const { return round_.game_over; }

  void steer(Cell dir, double now);
  void set_autoplay(bool on, double now);
  bool autoplay() const { return round_.options.auto_play; }
  // A finger put down, and where it moved to: a swipe past the game's threshold turns the snake.
  void touch_press(double x, double y);
  void touch_drag(double x, double y, double now);

  // Fires every timer due by `now`; true when the round had something to tell (the board, the
  // score or the end of the game changed).
  bool advance(double now, double resync_after);
  double next_deadline() const;
  const Round& round() const { return round_; }

 private:
  bool drain();

  Round round_;
  std::vector<RoundEvent> events_;
  bool active_ = false;
  bool touching_ = false;
  double touch_x_ = 0, touch_y_ = 0;
};
