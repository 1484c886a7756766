// The sound device as the game uses it: decoded sounds played on numbered channels, each with its
// own volume. The game's mixer (buses, players, fades) computes every channel's volume itself.
//
// The SDL backend mixes on SDL's audio device, or stays silent when no device opens; the recording
// backend of the headless platform plays nothing and remembers what it was asked.
#pragma once

#include <string>

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Loads and fully decodes a packaged sound (WAV or MP3) by its asset path; -1 when it is absent
  // or cannot be read. A loaded sound lives as long as the backend.
  virtual int load_sound(const std::string& asset) = 0;
  // Starts a sound on a channel from its beginning, cutting off what the channel played.
  virtual void play(int channel, int sound, bool loop) = 0;
  virtual void stop(int channel) = 0;
  virtual bool playing(int channel) const = 0;
  // Linear gain of a channel, 0 (silent) to 1 (full).
  virtual void set_volume(int channel, double gain) = 0;
  // Seconds the channel has played since its sound started (for tools and tests).
  virtual double position(int channel) const = 0;
};
