// An effect's WAV file decoded whole into the sound device's format: interleaved 16-bit samples
// at the device's rate with `channels` samples a frame. Empty when the file cannot be read.
//
// The game's effects are 16-bit mono at the device's usual rate, and each of their samples goes
// to every output channel as it is; anything else goes through SDL's converter.
#pragma once

#include <cstdint>
#include <vector>

std::vector<std::int16_t> load_effect(const char* path, int rate, int channels);
