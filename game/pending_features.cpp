// Hooks of features that are not built yet: the tick and the round reset already call them at
// their places, so each feature replaces its hook here with its own file when it lands.
#include "game/main.hpp"

// Autoplay: until the pilot exists the snake keeps its direction.
Cell Main::_compute_auto_direction() { return direction; }

// Power fruit, ghost mode, speed boost, wide snake.
void Main::_on_power_fruit_spawn_check() {}
void Main::_on_power_fruit_expired() {}
void Main::_eat_power_fruit(const std::string&) {}
void Main::_on_phase_mode_end() {}
void Main::_on_speed_boost_end() {}
void Main::_on_wide_end() {}

// The mouse.
void Main::_arm_mouse_spawn_timer() {}
void Main::_on_mouse_spawn_check() {}
void Main::_spawn_mouse() {}
void Main::_on_mouse_tick() {}
void Main::_resolve_mouse_caught() {}

// Level obstacles, doors and the level change.
void Main::_spawn_level_obstacles() { obstacles.clear(); }
void Main::_open_level_door() {}
void Main::_open_track_door() {}
void Main::_tick_door_crossing() {}
void Main::_start_level_load_pause() {}
void Main::_on_door_reenter_timeout() {}

// The track library's delete confirmation.
void Main::_on_track_delete_arm_timeout() {}

// Sound effects.
void Main::_play_sfx(const char*) {}
