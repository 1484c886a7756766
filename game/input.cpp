// Turns: a queued turn is filtered before it is queued, and a turn by hand ends autoplay.
#include "game/round.hpp"

void Round::_set_direction(Cell d) {
  if (options.auto_play) {
    options.auto_play = false;
    direction_queue.clear();
    emit(RoundEventKind::AUTOPLAY_ENDED);
  }
  const Cell last = direction_queue.empty() ? direction : direction_queue.back();
  if (d == last) return;
  if (snake.size() > 1 && d == -last) return;
  if (static_cast<int>(direction_queue.size()) >= MAX_QUEUED_DIRECTIONS) return;
  if (options.assisted_gameplay_enabled && snake.size() > 1) {
    std::vector<Cell>& candidate = scratch_cells_;
    candidate.assign(direction_queue.begin(), direction_queue.end());
    candidate.push_back(d);
    if (_would_self_collide(candidate)) return;
  }
  direction_queue.push_back(d);
}

bool Round::_would_self_collide(const std::vector<Cell>& candidate_queue) const {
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
