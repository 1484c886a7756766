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
  // The turns are played on the snake as it is, without copying it: before turn k (from 1) the
  // body is the k - 1 heads already made, newest first, then the snake less its last k - 1
  // cells, n cells in all; the new head collides with any of them.
  const int n = static_cast<int>(snake.size());
  if (n == 0) return false;
  const int turns = static_cast<int>(candidate_queue.size());
  Cell head = snake.front();
  for (int k = 1; k <= turns; ++k) {
    head = head + candidate_queue[k - 1];
    // The heads made by turns j < k, of which the body still holds those from k - n on.
    Cell earlier = snake.front();
    for (int j = 1; j < k; ++j) {
      earlier = earlier + candidate_queue[j - 1];
      if (j >= k - n && earlier == head) return true;
    }
    // The snake's own first n - k + 1 cells: all its segments on the cell, less those among the
    // k - 1 that have left.
    if (k <= n) {
      int on_cell = snake.count(head);
      for (int i = n - k + 1; i < n && on_cell > 0; ++i) on_cell -= snake[i] == head;
      if (on_cell > 0) return true;
    }
  }
  return false;
}
