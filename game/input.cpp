// Direction input: swipes and arrow keys become queued turns, filtered before they are queued.
#include <cmath>

#include "game/main.hpp"

void Main::_on_input_event(const InputEvent& ev) {
  if (app_state != AppState::PLAYING) return;
  switch (ev.type) {
    case InputType::TOUCH_PRESS:
      if (autoplay_auto_restart_enabled) {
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
      if (std::hypot(dx, dy) <= SWIPE_THRESHOLD) break;
      if (std::abs(dx) > std::abs(dy)) {
        _set_direction(dx > 0 ? DIR_RIGHT : DIR_LEFT);
      } else {
        _set_direction(dy > 0 ? DIR_DOWN : DIR_UP);
      }
      touch_start_x = ev.x;
      touch_start_y = ev.y;
      break;
    }
    case InputType::KEY_PRESS:
      switch (ev.key) {
        case Key::UP: _set_direction(DIR_UP); break;
        case Key::DOWN: _set_direction(DIR_DOWN); break;
        case Key::LEFT: _set_direction(DIR_LEFT); break;
        case Key::RIGHT: _set_direction(DIR_RIGHT); break;
        case Key::ENTER:
        case Key::KP_ENTER:
          if (game_over && game_over_panel_visible) _on_restart_pressed();
          break;
        default: break;
      }
      break;
    default:
      break;  // mouse buttons and motion do not steer
  }
}

void Main::_set_direction(Cell d) {
  if (auto_play) {
    auto_play = false;
    direction_queue.clear();
    _update_score_label();
    _update_autoplay_label();
  }
  const Cell last = direction_queue.empty() ? direction : direction_queue.back();
  if (d == last) return;
  if (snake.size() > 1 && d == -last) return;
  if (static_cast<int>(direction_queue.size()) >= MAX_QUEUED_DIRECTIONS) return;
  if (assisted_gameplay_enabled && snake.size() > 1) {
    std::vector<Cell>& candidate = scratch_cells_;
    candidate.assign(direction_queue.begin(), direction_queue.end());
    candidate.push_back(d);
    if (_would_self_collide(candidate)) return;
  }
  direction_queue.push_back(d);
}

bool Main::_would_self_collide(const std::vector<Cell>& candidate_queue) const {
  if (snake.empty()) return false;
  std::vector<Cell> copy = snake;
  for (Cell d : candidate_queue) {
    const Cell head = copy.front() + d;
    for (Cell c : copy) {
      if (c == head) return true;
    }
    copy.insert(copy.begin(), head);
    copy.pop_back();
  }
  return false;
}
