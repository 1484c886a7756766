/*
 * Paints a board by turning a BoardScene into fills and lines on a Canvas, reading the round
 * without changing it. Paint order is the layering: a square drawn later covers what stands in the
 * same cell, so the snake ends up on top. The changing colours (ageing fruit, pulsing door,
 * blinking snake) are computed from the scene's clock and kept nowhere, so the same scene gives
 * the same picture.
 */
#include "ui/board_drawing.hpp"

#include <cmath>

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

// In the warning span the colour flips every 0.2 s, starting with the fresh one: 0.1 s in is step
// 0 and fresh, 0.3 s in is step 1 and rotten. After the span the fruit stays dark.
Color food_color(const BoardScene& s, const FoodItem& f) {
  if (!s.rotten_fruits_enabled) return FRUIT_FRESH;
  const double age = s.now - f.spawn_time;
  if (age < ROTTEN_WARNING_AFTER) return FRUIT_FRESH;
  if (age < ROTTEN_WARNING_AFTER + ROTTEN_WARNING_DURATION) {
    // Whole 0.2 s steps since the warning began; a small epsilon keeps 30.2 s in step 1 despite
    // the rounding of the subtraction.
    const auto k = static_cast<std::int64_t>(std::floor((age - ROTTEN_WARNING_AFTER) / 0.2 + 1e-9));
    return k % 2 == 0 ? FRUIT_FRESH : FRUIT_ROTTEN;
  }
  return FRUIT_ROTTEN;
}

void draw_door(Canvas& canvas, const BoardScene& s) {
  const double t = static_cast<double>(board_clock_ms(s.now));
  // Swings between 0.2 and 1.0, one full pulse in about 880 ms (2π × 140), which moves the door's
  // green between 0.66 and 0.9.
  const float p = static_cast<float>(0.6 + 0.4 * std::sin(t / 140.0));
  const Color door{1.0f, 0.6f + 0.3f * p, 0.1f + 0.2f * p};
  // door_row is the middle of three rows, so the door starts one row higher; 2 pixels stay free at
  // both ends.
  const double top = s.y + CELL_SIZE * (s.round.door_row - 1) + 2;
  const double x = s.round.door_exit_dir.x < 0 ? s.x - 26 : s.x + BOARD_PIXEL_W;
  canvas.fill_rect(x, top, 26, 3 * CELL_SIZE - 4, door);
}

}  // namespace

std::int64_t board_clock_ms(double now) {
  return static_cast<std::int64_t>(std::floor(now * 1000.0));
}

Color blink_palette_color(int offset, std::int64_t now_ms) {
  // The second modulo keeps the index in 0 to 4 for a negative clock too: -220 ms gives -2, then
  // 3.
  const std::int64_t idx = ((now_ms / 110 + offset) % 5 + 5) % 5;
  return BLINK_PALETTE[idx];
}

Color power_fruit_color(PowerFruitKind type, std::int64_t now_ms) {
  if (type == PowerFruitKind::PURPLE) return POWER_PURPLE;
  if (type == PowerFruitKind::YELLOW) return POWER_YELLOW;
  if (type == PowerFruitKind::GREEN) return POWER_GREEN;
  if (type == PowerFruitKind::WIDE) return POWER_WIDE;
  return blink_palette_color(0, now_ms);
}

void draw_board_cell(Canvas& canvas, double x, double y, Cell c, Color color) {
  canvas.fill_rect(x + CELL_SIZE * c.x + 2, y + CELL_SIZE * c.y + 2, CELL_SIZE - 4, CELL_SIZE - 4,
                   color);
}

void draw_board(Canvas& canvas, const BoardScene& s) {
  const Round& r = s.round;
  const double ox = s.x;
  const double oy = s.y;
  const auto cell = [&](Cell c, Color color) { draw_board_cell(canvas, ox, oy, c, color); };
  canvas.fill_rect(ox, oy, BOARD_PIXEL_W, BOARD_PIXEL_H, BOARD_BG);
  for (int k = 0; k <= GRID_W; ++k) {
    canvas.draw_line(ox + CELL_SIZE * k, oy, ox + CELL_SIZE * k, oy + BOARD_PIXEL_H, GRID_LINE);
  }
  for (int k = 0; k <= GRID_H; ++k) {
    canvas.draw_line(ox, oy + CELL_SIZE * k, ox + BOARD_PIXEL_W, oy + CELL_SIZE * k, GRID_LINE);
  }

  const std::int64_t now_ms = board_clock_ms(s.now);
  for (const FoodItem& f : r.food_list) cell(f.pos, food_color(s, f));
  if (r.power_fruit) cell(r.power_fruit->pos, power_fruit_color(r.power_fruit->type, now_ms));
  // The burrow goes first, so a mouse sitting in it stays visible.
  if (r.mouse) {
    cell(r.mouse_burrow, BURROW);
    cell(r.mouse->pos, MOUSE);
  }
  for (Cell o : r.obstacles) cell(o, OBSTACLE);
  if (r.door_open) draw_door(canvas, s);

  for (int i = 0; i < static_cast<int>(r.snake.size()); ++i) {
    const Cell c = r.snake[i];
    // A segment outside the board is skipped together with its wide sides.
    if (!in_board(c)) continue;
    Color color = i == 0 ? SNAKE_HEAD : SNAKE_BODY;
    // Neighbouring segments sit two palette entries apart (0, 2, 4, 1, 3), so they never share a
    // colour.
    if (r.phase_mode_active) color = blink_palette_color(2 * i, now_ms);
    cell(c, color);
    if (r.wide_level > 0) {
      Cell offsets[2];
      const int n = r._wide_perp_offsets_into(r._snake_segment_dir(i), offsets);
      for (int k = 0; k < n; ++k) {
        if (in_board(c + offsets[k])) cell(c + offsets[k], color);
      }
    }
  }
}
