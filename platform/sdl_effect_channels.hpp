// The effects as the sound device plays them: on each numbered channel at most one effect, held
// whole in 16-bit samples at the device's rate, either in the device's own frames or one sample
// a frame that goes to every output channel, added into the device's output at the channel's
// gain.
//
// Nothing here locks: the sound device calls mix() from its own thread, and the game's thread
// makes its changes with the device locked (SDL_LockAudioDevice), so that a callback sees a
// channel either before or after a change, never half-way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class EffectChannels {
 public:
  explicit EffectChannels(int numbered_channels);

  // Plays `count` samples from `samples` (kept alive by the caller) on a channel from the
  // beginning, replacing what it played; round and round when `loop`. Each sample goes to
  // `spread` output samples in a row: 1 for an effect in the device's frames, the device's
  // channels for a mono one.
  void play(int channel, const std::int16_t* samples, std::size_t count, bool loop, int spread = 1);
  void halt(int channel);
  // False once an effect that does not loop has played its last sample.
  bool playing(int channel) const;
  // Linear, 0 to 1; the gain stays with the channel from one effect to the next.
  void set_gain(int channel, double gain);

  // Adds every playing effect into `out` (`count` interleaved 16-bit samples, whole frames, which
  // may already hold the music): each sample is the sum of what `out` held and every effect at its
  // gain, clipped once to the 16-bit range.
  void mix(std::int16_t* out, std::size_t count);

 private:
  struct Channel {
    const std::int16_t* samples = nullptr;  // null when the channel is silent
    std::size_t count = 0, at = 0;
    std::size_t spread = 1;
    bool loop = false;
    float gain = 1.0f;
  };
  bool valid(int channel) const {
    return channel >= 0 && channel < static_cast<int>(channels_.size());
  }

  std::vector<Channel> channels_;
  std::vector<std::int32_t> sum_;  // one callback's sum before clipping
};
