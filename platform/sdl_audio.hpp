// The real sound device through SDL2_mixer. The effects are decoded whole into chunks when they
// are loaded (they are short, and start at once) and play on the mixer's numbered channels. The
// MP3 music is read from its file and decoded as it plays, in the device's callback, by
// the music streams hooked into the mixer (platform/sdl_music_streams.hpp): a channel given a
// track plays it from the next callback on, and two tracks sound at once during a cross-fade.
//
// In the browser, where the game's MP3 decoder is not built, SDL_mixer's own loader decodes the
// music whole like an effect (see platform/web_audio.hpp for when it does).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/audio_backend.hpp"

struct Mix_Chunk;
class MusicStreams;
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

  // -1 for an asset that is absent or does not decode (an MP3 is tried on its first frames).
  int load_sound(const std::string& asset) override;
  void play(int channel, int sound, bool loop) override;
  void stop(int channel) override;
  bool playing(int channel) const override;
  void set_volume(int channel, double gain) override;
  double position(int channel) const override;

 private:
  // An effect's chunk, or a streamed track's file.
  struct Sound {
    Mix_Chunk* chunk = nullptr;
    std::string file;
  };

  explicit SdlAudio(const Platform& platform);
  bool valid(int channel) const { return channel >= 0 && channel < CHANNELS; }
  static void mix_music(void* self, Uint8* stream, int len);

  const Platform& platform_;
  std::vector<Sound> sounds_;
#ifndef __EMSCRIPTEN__
  std::unique_ptr<MusicStreams> music_;
#endif
  Uint64 started_at_[CHANNELS] = {};  // SDL ticks (ms) when each channel's sound started
};
