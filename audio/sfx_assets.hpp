// The sound effects, by asset path.
#pragma once

// Each path also serves as the key: GameAudio finds an effect to play by the same text it was
// loaded with.
constexpr const char* SFX_EAT = "assets/sfx/Comeu.wav";
constexpr const char* SFX_EAT_BAD = "assets/sfx/Comeu2.wav";
constexpr const char* SFX_DIE_SELF = "assets/sfx/BateuCobra.wav";
constexpr const char* SFX_DIE_OBSTACLE = "assets/sfx/BateuObstculo.wav";
constexpr const char* SFX_DIE_WALL = "assets/sfx/BateuParede.wav";
constexpr const char* SFX_POWERUP = "assets/sfx/Powerup.wav";
