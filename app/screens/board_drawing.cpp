// The board drawing: background, grid, fruit, power fruit, mouse and burrow, obstacles, the open
// door and the snake, painted in that order from the state of the moment.
#include <cmath>

#include "app/main.hpp"
#include "ui/colors.hpp"

namespace {
constexpr Color FRUIT_FRESH{0.9f, 0.25f, 0.25f};
constexpr Color FRUIT_ROTTEN{0.35f, 0.05f, 0.05f};
constexpr Color POWER_PURPLE{0.6f, 0.2f, 0.85f};
constexpr Color POWER_YELLOW{0.95f, 0.85f, 0.15f};
constexpr Color POWER_GREEN{0.2f, 0.9f, 0.3f};
constexpr Color POWER_WIDE{0.95f, 0.55f, 0.1f};
constexpr Color BURROW{0.4f, 0.28f, 0.15f};
constexpr Color MOUSE{0.75f, 0.75f, 0.78f};
constexpr Color OBSTACLE{0.45f, 0.42f, 0.4f};
constexpr Color SNAKE_HEAD{0.35f, 0.85f, 0.4f};
constexpr Color SNAKE_BODY{0.25f, 0.65f, 0.3f};
constexpr Color BLINK_PALETTE[5] = {{1.0f, 0.2f, 0.2f},
                                    {1.0f, 0.8f, 0.1f},
                                    {0.2f, 1.0f, 0.3f},
                                    {0.2f, 0.6f, 1.0f},
                                    {0.8f, 0.2f, 1.0f}};
}  // namespace

std::int64_t Main::_now_ms() const {
  return static_cast<std::int64_t>(std::floor(now() * 1000.0));
}

Color Main::_blink_palette_color(int offset, std::int64_t now_ms) {
  const std::int64_t idx = ((now_ms / 110 + offset) % 5 + 5) % 5;
  return BLINK_PALETTE[idx];
}

Color Main::_power_fruit_color(PowerFruitKind type, std::int64_t now_ms) {
  if (type == PowerFruitKind::PURPLE) return POWER_PURPLE;
  if (type == PowerFruitKind::YELLOW) return POWER_YELLOW;
  if (type == PowerFruitKind::GREEN) return POWER_GREEN;
  if (type == PowerFruitKind::WIDE) return POWER_WIDE;
  return _blink_palette_color(0, now_ms);
}

Color Main::_food_color(const FoodItem& f) const {
  if (!options.rotten_fruits_enabled) return FRUIT_FRESH;
  const double age = now() - f.spawn_time;
  if (age < ROTTEN_WARNING_AFTER) return FRUIT_FRESH;
  if (age < ROTTEN_WARNING_AFTER + ROTTEN_WARNING_DURATION) {
    // Whole 0.2 s steps since the warning began; a small epsilon keeps 30.2 s in step 1 despite
    // the rounding of the subtraction.
    const auto k = static_cast<std::int64_t>(std::floor((age - ROTTEN_WARNING_AFTER) / 0.2 + 1e-9));
    return k % 2 == 0 ? FRUIT_FRESH : FRUIT_ROTTEN;
  }
  return FRUIT_ROTTEN;
}

void Main::_draw_cell(Canvas& canvas, Cell c, Color color) const {
  canvas.fill_rect(board_offset_x + CELL_SIZE * c.x + 2, board_offset_y + CELL_SIZE * c.y + 2,
                   CELL_SIZE - 4, CELL_SIZE - 4, color);
}

void Main::_draw_door(Canvas& canvas) const {
  const double t = static_cast<double>(_now_ms());
  const float p = static_cast<float>(0.6 + 0.4 * std::sin(t / 140.0));
  const Color door{1.0f, 0.6f + 0.3f * p, 0.1f + 0.2f * p};
  const double top = board_offset_y + CELL_SIZE * (round().door_row - 1) + 2;
  const double x =
      round().door_exit_dir.x < 0 ? board_offset_x - 26 : board_offset_x + BOARD_PIXEL_W;
  canvas.fill_rect(x, top, 26, 3 * CELL_SIZE - 4, door);
}

void Main::_draw_board(Canvas& canvas) const {
  if (app_state != AppState::PLAYING) return;
  const double ox = board_offset_x;
  const double oy = board_offset_y;
  canvas.fill_rect(ox, oy, BOARD_PIXEL_W, BOARD_PIXEL_H, BOARD_BG);
  for (int k = 0; k <= GRID_W; ++k) {
    canvas.draw_line(ox + CELL_SIZE * k, oy, ox + CELL_SIZE * k, oy + BOARD_PIXEL_H, GRID_LINE);
  }
  for (int k = 0; k <= GRID_H; ++k) {
    canvas.draw_line(ox, oy + CELL_SIZE * k, ox + BOARD_PIXEL_W, oy + CELL_SIZE * k, GRID_LINE);
  }

  const std::int64_t now_ms = _now_ms();
  for (const FoodItem& f : round().food_list) _draw_cell(canvas, f.pos, _food_color(f));
  if (round().power_fruit)
    _draw_cell(canvas, round().power_fruit->pos,
               _power_fruit_color(round().power_fruit->type, now_ms));
  if (round().mouse) {
    _draw_cell(canvas, round().mouse_burrow, BURROW);
    _draw_cell(canvas, round().mouse->pos, MOUSE);
  }
  for (Cell o : round().obstacles) _draw_cell(canvas, o, OBSTACLE);
  if (round().door_open) _draw_door(canvas);

  for (int i = 0; i < static_cast<int>(round().snake.size()); ++i) {
    const Cell c = round().snake[i];
    if (!in_board(c)) continue;
    Color color = i == 0 ? SNAKE_HEAD : SNAKE_BODY;
    if (round().phase_mode_active) color = _blink_palette_color(2 * i, now_ms);
    _draw_cell(canvas, c, color);
    if (round().wide_level > 0) {
      Cell offsets[2];
      const int n = round()._wide_perp_offsets_into(round()._snake_segment_dir(i), offsets);
      for (int k = 0; k < n; ++k) {
        if (in_board(c + offsets[k])) _draw_cell(canvas, c + offsets[k], color);
      }
    }
  }
}
