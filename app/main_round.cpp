// Main and its round: the options copied in before each call, the thin wrappers the screens and
// the driver call, the events drained after each call, and the timers of both in one order.
#include "app/main.hpp"
#include "audio/game_audio.hpp"

// Feeds the round the controller's current options, flags, track and clock, and turns the events
// it reports into sounds, music and label updates. A round timer shows the order of calls: sync,
// run the rule, then drain the events. The controller and the round hold separate timer sets,
// which are merged here by deadline so that they fire as one sequence.
void Main::_sync_round() {
  RoundOptions& o = round_.options;
  options.copy_into(o);
  o.debug_test_mode = debug_test_mode;
  o.auto_play = auto_play;
  if (round_.active_track != active_track) round_.active_track = active_track;
  round_.set_now(now());
}

// Syncs before handing out the round, but drains nothing: a caller that changes the round drains
// its events afterwards, as _start_new_game does.
Round& Main::mutable_round() {
  _sync_round();
  return round_;
}

void Main::_on_tick() {
  run_rule(&Round::_on_tick);
}

void Main::_set_direction(Cell d) {
  run_rule(&Round::_set_direction, d);
}

void Main::_drain_round_events() {
  round_.take_events(drained_events_);
  if (drained_events_.empty()) return;
  // Labels are marked in the loop and updated after it, so a batch with both SCORE_CHANGED and
  // LEVEL_UP formats the score label once.
  bool score_label = false, speed_label = false, autoplay_label = false;
  for (const RoundEvent& e : drained_events_) {
    switch (e.kind) {
      case RoundEventKind::FRUIT_EATEN:
        _play_sfx(SFX_EAT);
        break;
      case RoundEventKind::ROTTEN_FRUIT_EATEN:
        _play_sfx(SFX_EAT_BAD);
        break;
      case RoundEventKind::POWER_FRUIT_EATEN:
        _play_sfx(SFX_POWERUP);
        break;
      case RoundEventKind::MOUSE_APPEARED:
        _crossfade_music(MusicPlayer::MOUSE, MusicPlayer::GAME);
        break;
      case RoundEventKind::MOUSE_CAUGHT:
        _play_sfx(SFX_POWERUP);
        _crossfade_music(MusicPlayer::GAME, MusicPlayer::MOUSE);
        break;
      case RoundEventKind::MOUSE_ESCAPED:
        _play_sfx(SFX_EAT_BAD);
        _crossfade_music(MusicPlayer::GAME, MusicPlayer::MOUSE);
        break;
      case RoundEventKind::BOARD_RESET:
        _cancel_music_fade();
        _stop_music(MusicPlayer::MOUSE);
        _play_looping(MusicPlayer::GAME);
        break;
      case RoundEventKind::AUTOPLAY_ENDED:
        // Left true, the flag would be copied back into the round's options by the next
        // _sync_round, and a DIED later in this batch could start the autoplay restart timer.
        auto_play = false;
        score_label = autoplay_label = true;
        break;
      case RoundEventKind::DIED:
        // The labels first: the end of the game shows the panels over the final HUD.
        if (score_label) _update_score_label();
        if (speed_label) _update_speed_label();
        // Cleared so that the updates after the loop run again only if a later event asks for
        // them.
        score_label = speed_label = false;
        _on_round_died(e.cause);
        break;
      case RoundEventKind::SCORE_CHANGED:
      case RoundEventKind::DOOR_OPENED:
      case RoundEventKind::EFFECT_ENDED:
      case RoundEventKind::WIDE_CHANGED:
      case RoundEventKind::PHASE_ADVANCED:
      case RoundEventKind::LEVEL_UP:
      case RoundEventKind::TRACK_COMPLETED:
        score_label = true;
        break;
      case RoundEventKind::SPEED_CHANGED:
        speed_label = true;
        break;
      case RoundEventKind::BOARD_CHANGED:
        _request_redraw();
        break;
      case RoundEventKind::POWER_FRUIT_APPEARED:
      case RoundEventKind::POWER_FRUIT_EXPIRED:
      case RoundEventKind::EFFECT_STARTED:
        break;  // their redraw and labels come with events of their own
    }
  }
  if (score_label) _update_score_label();
  if (speed_label) _update_speed_label();
  if (autoplay_label) _update_autoplay_label();
}

double Main::next_deadline() const {
  return std::min(timers.next_deadline(), round_.next_deadline());
}

bool Main::fire_next_due_timer() {
  const double t = now();
  const double mine = timers.next_deadline();
  const double rounds = round_.next_deadline();
  // A deadline equal to now counts as due.
  if (std::min(mine, rounds) > t) return false;
  // On a tie the round goes first: with both deadlines at 5.0 its timer fires in this call and the
  // controller's in a later one.
  if (rounds <= mine) {
    _sync_round();
    round_.fire_next_due(t);
    _drain_round_events();
    return true;
  }
  return timers.fire_next_due();
}

void Main::fire_due_timers(double resync_after) {
  const double t = now();
  // Both sets are resynced before anything fires, because the loop compares their deadlines with
  // each other.
  timers.resync(resync_after);
  round_.resync_timers(t, resync_after);
  // Each pass fires at most one timer and reads the deadlines afresh, so a timer started by a
  // callback takes its place in the order.
  while (fire_next_due_timer()) {
  }
}
