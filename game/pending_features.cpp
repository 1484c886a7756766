// Hooks of features that are not built yet: the tick and the round reset already call them at
// their places, so each feature replaces its hook here with its own file when it lands.
#include "game/main.hpp"

// The track library's delete confirmation.
void Main::_on_track_delete_arm_timeout() {}

// Sound effects and music.
void Main::_play_sfx(const char*) {}
void Main::_play_looping(MusicPlayer) {}
void Main::_stop_music(MusicPlayer) {}
void Main::_cancel_music_fade() {}
void Main::_crossfade_music(MusicPlayer, MusicPlayer) {}
void Main::_refresh_menu_music() {}

// Track phases in play (they come with the track code reader).
const nlohmann::json* Main::_current_phase() const { return nullptr; }
int Main::_phase_target_score(const nlohmann::json&) const { return score + LEVEL_UP_SCORE_STEP; }
void Main::_place_track_snake() { _place_classic_snake(); }
void Main::_spawn_track_phase_obstacles() {}
void Main::_lay_track_fixed_fruit() {}
void Main::_open_track_door() {}
void Main::_advance_track_phase() {}
