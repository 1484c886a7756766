// The game's fixed numbers, under the names the rules use.
#pragma once

// Scores
constexpr int FOOD_SCORE = 1;
constexpr int LEVEL_FOOD_SCORE = 2;
constexpr int ROTTEN_EAT_SCORE_PENALTY = 3;

// Speed: names ending in _SPEED are seconds per cell, _MPS metres per second.
constexpr double START_SPEED = 0.16;
constexpr double CELL_SIZE_METERS = 0.5;
constexpr double MIN_SPEED_MPS = 3.5;
constexpr double MAX_SPEED_MPS = 15.0;
// The shortest step, 0.5 / 15, about 0.033 s per cell. The _SPEED values run backwards: a smaller
// number is a faster snake.
constexpr double MIN_SPEED = CELL_SIZE_METERS / MAX_SPEED_MPS;
constexpr double SPEED_STEP = 0.004;
constexpr double GREEN_SPEED_MULT = 1.5;
constexpr int WALL_SLOWDOWN_DISTANCE = 4;
constexpr double WALL_SLOWDOWN_MIN_FACTOR = 0.4;
constexpr double DOOR_CROSSING_MAX_DURATION = 3.0;
constexpr double DEFAULT_MAX_SPEED_MPS = 7.0;

// Input
constexpr int MAX_QUEUED_DIRECTIONS = 2;
constexpr double SWIPE_THRESHOLD = 40.0;

// Fruit
constexpr int DEFAULT_FOOD_COUNT = 3;
constexpr double ROTTEN_WARNING_AFTER = 30.0;
constexpr double ROTTEN_WARNING_DURATION = 3.0;
constexpr double ROTTEN_LIFETIME = 10.0;
constexpr int FRUIT_PROTECT_DISTANCE = 3;

// Power fruit
constexpr double POWER_FRUIT_CHECK_INTERVAL = 3.0;
constexpr double POWER_FRUIT_SPAWN_PROBABILITY = 0.35;
constexpr double POWER_FRUIT_MIN_LIFETIME = 5.0;
constexpr double POWER_FRUIT_MAX_LIFETIME = 8.0;
// The five chances add up to 115, so they cannot be read together as percentages of one draw.
constexpr int POWER_FRUIT_CHANCE_PURPLE = 25;
constexpr int POWER_FRUIT_CHANCE_YELLOW = 35;
constexpr int POWER_FRUIT_CHANCE_BLINK = 15;
constexpr int POWER_FRUIT_CHANCE_GREEN = 25;
constexpr int POWER_FRUIT_CHANCE_WIDE = 15;
constexpr int PURPLE_SCORE = 5;
constexpr int PURPLE_SHRINK_AMOUNT = 10;
constexpr int PURPLE_MIN_LENGTH = 4;
constexpr int YELLOW_SCORE = 10;
constexpr int BLINK_SCORE = 10;
constexpr double BLINK_DURATION = 10.0;
constexpr int GREEN_SCORE = 10;
constexpr double GREEN_DURATION = 5.0;
constexpr int WIDE_SCORE = 10;
// Level 1 adds a cell on one side of the body and level 2 on both. The board code treats a higher
// level just like 2.
constexpr int WIDE_MAX_LEVEL = 2;
constexpr double WIDE_DURATION = 30.0;
constexpr double PROTECT_RECHECK_DELAY = 0.2;
constexpr double DEBUG_POWER_FRUIT_CHECK_INTERVAL = 1.0;
constexpr double DEBUG_POWER_FRUIT_SPAWN_PROBABILITY = 1.0;

// Mouse
constexpr double MOUSE_SPAWN_MIN_INTERVAL = 60.0;
constexpr double MOUSE_SPAWN_MAX_INTERVAL = 120.0;
constexpr double MOUSE_SPAWN_PROBABILITY = 0.5;
constexpr double MOUSE_MOVE_INTERVAL = 0.18;
constexpr int MOUSE_CATCH_SCORE = 30;
constexpr int MOUSE_ESCAPE_PENALTY = 30;
constexpr int MOUSE_EAT_FRUIT_PENALTY = 2;
constexpr double DEBUG_MOUSE_SPAWN_DELAY = 0.05;

// Levels and doors
constexpr int LEVEL_UP_SCORE_STEP = 35;
constexpr int DEBUG_LEVEL_UP_SCORE_STEP = 10;
// Level 1 asks for 4 obstacles and level 2 for 6. Level 9 reaches the cap: 4 + 8 * 2 = 20.
constexpr int LEVEL_OBSTACLE_BASE_COUNT = 4;
constexpr int LEVEL_OBSTACLE_PER_LEVEL = 2;
constexpr int LEVEL_OBSTACLE_MAX_COUNT = 20;
constexpr int LEVEL_OBSTACLE_WALL_MARGIN = 2;
constexpr int LEVEL_DOOR_ROW_JITTER = 3;
// The snake is off the board for this long, from its last step out until door_reenter_timer brings
// it back.
constexpr double LEVEL_RELOAD_PAUSE_DURATION = 1.0;

// Autoplay and screens
constexpr double AUTOPLAY_RESTART_DELAY = 2.5;
constexpr double DEBUG_TAP_RESET_WINDOW = 1.6;
// Also the period of track_delete_arm_timer, so a change here alters the confirmation of a track
// deletion too.
constexpr double RESET_SCORES_CONFIRM_WINDOW = 3.0;
constexpr double DONATE_COPY_FEEDBACK_DURATION = 1.5;

// Board drawing
constexpr double BOARD_PIXEL_W = 680.0;   // GRID_W * CELL_SIZE
// Cells come out square at 34 pixels, 680 / 20 and 1020 / 30, so both sizes must change together
// with the grid.
constexpr double BOARD_PIXEL_H = 1020.0;  // GRID_H * CELL_SIZE
