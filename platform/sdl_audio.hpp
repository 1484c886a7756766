// The real sound device through SDL2_mixer: every sound fully decoded into a chunk (music too, so
// that two tracks can sound at once during a cross-fade), played on the mixer's numbered channels.
//
// Decoding the MP3 music takes a good part of the start-up, so on the desktop it runs on a thread
// of its own, in the order the sounds were loaded (the menu theme first): the window shows its
// first frame meanwhile. A sound asked to play before it is decoded starts as soon as it is, unless
// its channel has been stopped or given another sound by then. In the browser, which has no
// threads here, every sound is decoded when it is loaded (see platform/web_audio.hpp).
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/audio_backend.hpp"

struct Mix_Chunk;
class Platform;

class SdlAudio : public AudioBackend {
 public:
  // The channels the game plays on: three music players and four effect players.
  static constexpr int CHANNELS = 7;

  enum class Decoding { IN_BACKGROUND, ON_LOAD };

  // Opens the default device (44.1 kHz, 16-bit stereo); null when there is none, and the game
  // then keeps its silent device. SDL's audio subsystem must be initialised.
  static std::unique_ptr<SdlAudio> open(const Platform& platform,
                                        Decoding decoding = Decoding::IN_BACKGROUND);
  // Waits for a decoding under way, halts every channel, frees the sounds and closes the device.
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // Decoding in the background, a present asset that turns out unreadable keeps its number and
  // never sounds.
  int load_sound(const std::string& asset) override;
  void play(int channel, int sound, bool loop) override;
  void stop(int channel) override;
  // True too while the channel waits for its sound to be decoded.
  bool playing(int channel) const override;
  void set_volume(int channel, double gain) override;
  double position(int channel) const override;

  // Blocks until every sound loaded so far has been decoded (for tools and benchmarks).
  void wait_decoded();

 private:
  struct Sound {
    std::string path;
    Mix_Chunk* chunk = nullptr;
    bool decoded = false;  // tried: `chunk` stays null when the file could not be decoded
  };
  struct Waiting {
    int sound = -1;  // the sound the channel waits for; -1 for none
    bool loop = false;
  };

  SdlAudio(const Platform& platform, Decoding decoding) : platform_(platform), decoding_(decoding) {}
  bool valid(int channel) const { return channel >= 0 && channel < CHANNELS; }
  // Both with mutex_ held.
  void start(int channel, Mix_Chunk* chunk, bool loop);
  void decode_loop();
  // Without mutex_ held: a sound file whole into a chunk, null when it cannot be decoded.
  static Mix_Chunk* decode_in_background(const std::string& path);

  const Platform& platform_;
  const Decoding decoding_;
  mutable std::mutex mutex_;  // guards everything below; the decoder thread takes it too
  std::condition_variable changed_;
  std::vector<Sound> sounds_;
  std::size_t next_to_decode_ = 0;
  bool closing_ = false;
  Waiting waiting_[CHANNELS];
  Uint64 started_at_[CHANNELS] = {};  // SDL ticks (ms) when each channel's sound started
  std::thread decoder_;
};
