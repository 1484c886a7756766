/*
 * Fires due timers before deciding on a frame, so a redraw they request can be painted in the same
 * step.
 */
#include "app/loop_step.hpp"

#include "app/loop_app.hpp"

StepDone LoopStep::run(LoopApp& game, LoopView& view, bool frame_time) {
  StepDone done;
  game.fire_due_timers(resync_after_);
  if (frame_time && (every_frame_ || frame_wanted(game))) {
    done.frame_ran = true;
    if (game.run_frame()) dirty_ = true;
    if (dirty_ || game.ui_needs_redraw()) {
      view.lay_out(game);
      view.paint(game);
      dirty_ = false;
      done.painted = true;
    }
  }
  // Asked after painting has cleared dirty_; asked earlier, an idle game would be given another
  // frame.
  done.next = next(game);
  return done;
}

NextRun LoopStep::next(const LoopApp& game) const {
  NextRun n;
  n.at_next_frame = every_frame_ || frame_wanted(game);
  n.deadline = game.next_deadline();
  return n;
}

bool LoopStep::frame_wanted(const LoopApp& game) const {
  // dirty_ outlasts steps without frame time, so an invalidation waits for its frame.
  return dirty_ || game.frame_wanted();
}
