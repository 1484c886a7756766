/*
 * Mixes sound effects into the device's buffer. play(), halt() and set_gain() change a channel's
 * state; mix() reads that state at each callback, moves the sounding channels forward and silences
 * one that ends without looping. A null samples pointer is the one mark of a silent channel,
 * shared by all of them.
 */
#include "platform/sdl_effect_channels.hpp"

#include <algorithm>
#include <cmath>

EffectChannels::EffectChannels(int numbered_channels)
    : channels_(static_cast<std::size_t>(std::max(numbered_channels, 0))) {}

void EffectChannels::play(int channel, const std::int16_t* samples, std::size_t count, bool loop,
                          int spread) {
  if (!valid(channel)) return;
  Channel& c = channels_[static_cast<std::size_t>(channel)];
  // An empty effect or a spread below 1 leaves the channel silent, and what it played before is
  // dropped.
  c.samples = count > 0 && spread >= 1 ? samples : nullptr;
  c.spread = static_cast<std::size_t>(std::max(spread, 1));
  c.count = count;
  c.at = 0;
  c.loop = loop;
}

void EffectChannels::halt(int channel) {
  if (valid(channel)) channels_[static_cast<std::size_t>(channel)].samples = nullptr;
}

bool EffectChannels::playing(int channel) const {
  return valid(channel) && channels_[static_cast<std::size_t>(channel)].samples != nullptr;
}

void EffectChannels::set_gain(int channel, double gain) {
  if (!valid(channel)) return;
  // NaN would pass through clamp, so a gain that is not finite, infinity included, becomes 0.
  const double g = std::isfinite(gain) ? std::clamp(gain, 0.0, 1.0) : 0.0;
  channels_[static_cast<std::size_t>(channel)].gain = static_cast<float>(g);
}

void EffectChannels::mix(std::int16_t* out, std::size_t count) {
  if (std::none_of(channels_.begin(), channels_.end(),
                   [](const Channel& c) { return c.samples != nullptr; })) {
    return;
  }
  // The callback is the only caller, and the device asks for the same length every time: the sum
  // is allocated on the first callback and reused.
  if (sum_.size() < count) sum_.resize(count);
  std::copy(out, out + count, sum_.begin());
  for (Channel& c : channels_) {
    const std::size_t spread = c.spread;
    // With count 8, spread 2 and a looping effect of 3 samples, the first pass takes min(4, 3) = 3
    // and rewinds, the second takes 1 and fills the buffer.
    for (std::size_t at = 0; c.samples && at < count;) {
      const std::size_t n = std::min((count - at) / spread, c.count - c.at);
      if (n == 0) break;  // less than a frame left: the device asks for whole frames
      for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t v = std::lrint(c.samples[c.at + i] * c.gain);
        for (std::size_t k = 0; k < spread; ++k) sum_[at + i * spread + k] += v;
      }
      at += n * spread;
      c.at += n;
      if (c.at < c.count) continue;
      c.at = 0;
      if (!c.loop) c.samples = nullptr;
    }
  }
  // Clipping waits for the whole sum: 30000 + 10000 - 15000 gives 25000, where clipping after each
  // addition would give 17767.
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum_[i], -32768, 32767));
  }
}
