// An effect's WAV file decoded whole for the sound device: 16-bit samples at the device's rate.
// Empty when the file cannot be read.
//
// The game's effects are 16-bit mono at the device's usual rate: they are kept as they are, one
// sample a frame, and each sample goes to every output channel when they are mixed (half the
// memory of copying it to both channels of a stereo device). Anything else goes through SDL's
// converter into the device's own frames.
#pragma once

#include <cstdint>
#include <vector>

struct EffectSamples {
  std::vector<std::int16_t> samples;
  // How many output samples each sample goes to: the device's channels for a mono effect kept
  // mono, 1 for one converted to the device's frames.
  int spread = 1;
};

EffectSamples load_effect(const char* path, int rate, int channels);
