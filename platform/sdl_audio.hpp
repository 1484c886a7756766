// The real sound device through SDL2_mixer: every sound fully decoded into a chunk (music too, so
// that two tracks can sound at once during a cross-fade), played on the mixer's numbered channels.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/audio_backend.hpp"

struct Mix_Chunk;
class Platform;

class SdlAudio : public AudioBackend {
 public:
  // The channels the game plays on: three music players and four effect players.
  static constexpr int CHANNELS = 7;

  // Opens the default device (44.1 kHz, 16-bit stereo); null when there is none, and the game
  // then keeps its silent device. SDL's audio subsystem must be initialised.
  static std::unique_ptr<SdlAudio> open(const Platform& platform);
  // Halts every channel, frees the sounds and closes the device.
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  int load_sound(const std::string& asset) override;
  void play(int channel, int sound, bool loop) override;
  void stop(int channel) override;
  bool playing(int channel) const override;
  void set_volume(int channel, double gain) override;
  double position(int channel) const override;

 private:
  explicit SdlAudio(const Platform& platform) : platform_(platform) {}
  bool valid(int channel) const { return channel >= 0 && channel < CHANNELS; }

  const Platform& platform_;
  std::vector<Mix_Chunk*> chunks_;
  Uint64 started_at_[CHANNELS] = {};  // SDL ticks (ms) when each channel's sound started
};
