// The real sound device, mixed by the game itself in SDL's audio callback. The effects are decoded
// whole when they are loaded (they are short, and start at once), converted once to the device's
// format, and play on numbered channels (platform/sdl_effect_channels.hpp). The MP3 music is read
// from its file and decoded as it plays, in the same callback, by the music streams
// (platform/sdl_music_streams.hpp): a channel given a track plays it from the next callback on,
// and two tracks sound at once during a cross-fade. The callback adds the music and the effects
// and clips their sum.
//
// In the browser, where the game's MP3 decoder is not built, the device is SDL_mixer's, whose own
// loader decodes the music whole like an effect (platform/web_mixer_audio.cpp; see
// platform/web_audio.hpp for when it does).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/audio_backend.hpp"
#ifndef __EMSCRIPTEN__
#include "platform/sdl_effect_file.hpp"
#endif

struct Mix_Chunk;
class EffectChannels;
class MusicStreams;
class Platform;

class SdlAudio : public AudioBackend {
 public:
  // The channels the game plays on: three music players and four effect players.
  static constexpr int CHANNELS = 7;

  // Opens the default device (16-bit stereo, 44.1 kHz or the rate the device prefers); null when
  // there is none, and the game then keeps its silent device. SDL's audio subsystem must be
  // initialised.
  static std::unique_ptr<SdlAudio> open(const Platform& platform);
  // Closes the device, then frees the sounds.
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
#ifdef __EMSCRIPTEN__
  struct Sound {
    Mix_Chunk* chunk = nullptr;
  };
#else
  // An effect's samples, or a streamed track's file.
  struct Sound {
    EffectSamples effect;
    std::string file;
  };
  static void SDLCALL mix(void* self, Uint8* stream, int len);
#endif

  explicit SdlAudio(const Platform& platform);
  bool valid(int channel) const {
    return channel >= 0 && channel < CHANNELS;
  }

  const Platform& platform_;
  std::vector<Sound> sounds_;
#ifndef __EMSCRIPTEN__
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};  // what the device plays
  std::unique_ptr<EffectChannels> effects_;
  std::unique_ptr<MusicStreams> music_;
#endif
  Uint64 started_at_[CHANNELS] = {};  // SDL ticks (ms) when each channel's sound started
};
