// Direction input: swipes and arrow keys become turns for the round.
#include <cmath>

#include "app/main.hpp"

// Turns touch and key events into turns while a game is on screen. A press sets an anchor, drags
// are measured from it, and one longer than the threshold goes to _set_direction, which passes it
// to the round.
void Main::_on_input_event(const InputEvent& ev) {
  if (app_state != AppState::PLAYING) return;
  switch (ev.type) {
    case InputType::TOUCH_PRESS:
      // The flag also keeps _on_round_died from starting the timer again, until autoplay is
      // started by hand.
      if (options.autoplay_auto_restart_enabled) {
        autoplay_restart_suspended_by_touch = true;
        autoplay_restart_timer.stop();
      }
      touch_start_x = ev.x;
      touch_start_y = ev.y;
      touch_active = true;
      break;
    case InputType::TOUCH_RELEASE:
      touch_active = false;
      break;
    case InputType::TOUCH_DRAG: {
      if (!touch_active) break;
      const double dx = ev.x - touch_start_x;
      const double dy = ev.y - touch_start_y;
      // A short drag leaves the anchor alone, so small moves add up.
      if (std::hypot(dx, dy) <= SWIPE_THRESHOLD) break;
      if (std::abs(dx) > std::abs(dy)) {
        _set_direction(dx > 0 ? DIR_RIGHT : DIR_LEFT);
      } else {
        _set_direction(dy > 0 ? DIR_DOWN : DIR_UP);
      }
      // Measuring restarts here, so one touch can steer several turns without lifting.
      touch_start_x = ev.x;
      touch_start_y = ev.y;
      break;
    }
    case InputType::KEY_PRESS:
      switch (ev.key) {
        case Key::UP:
          _set_direction(DIR_UP);
          break;
        case Key::DOWN:
          _set_direction(DIR_DOWN);
          break;
        case Key::LEFT:
          _set_direction(DIR_LEFT);
          break;
        case Key::RIGHT:
          _set_direction(DIR_RIGHT);
          break;
        case Key::ENTER:
        case Key::KP_ENTER:
          if (round().game_over && game_over_panel_visible) _on_restart_pressed();
          break;
        default:
          break;
      }
      break;
    default:
      break;  // mouse buttons and motion do not steer
  }
}
