// A sound device that opens after the page has shown its first frame and decodes its sounds as
// their files arrive.
//
// Opening the browser's audio output costs the first frame a good part of a tenth of a second on a
// slow phone, and nothing can be heard before it anyway, so the device opens on the first idle
// frame (or the first sound played, if that comes first); the channels' volumes set before are
// given to it then. The game loads every sound at start-up, but in the browser the sound files
// come after the first frame (platform/web_platform.hpp), and decoding the MP3 music at start
// would hold the first frame back by a good part of a second anyway. So the sounds are only noted
// at start (an asset
// that neither is here nor is coming still answers -1 at once, as the game expects) and decoded
// one per idle frame once their files are here. A sound asked to play whose file is here is
// decoded on the spot; one whose file is still coming is fetched at once, and music (a looping
// sound) then starts when it arrives unless its channel was stopped or given another sound by
// then, while an effect is dropped: heard seconds late it would be wrong.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/audio_backend.hpp"

class WebPlatform;

class DeferredAudio : public AudioBackend {
 public:
  // Opens the real device; null when there is none (the game then plays silent).
  using Opener = std::function<std::unique_ptr<AudioBackend>()>;

  DeferredAudio(Opener open_device, WebPlatform& platform);

  int load_sound(const std::string& asset) override;
  void play(int channel, int sound, bool loop) override;
  void stop(int channel) override;
  // True too while the channel's music waits for its file.
  bool playing(int channel) const override;
  void set_volume(int channel, double gain) override;
  double position(int channel) const override { return device_ ? device_->position(channel) : 0.0; }

  // One step of the work left, for a frame with time to spare: starts music whose file has
  // arrived, else decodes the next sound whose file is here. False when there was nothing to do.
  bool decode_next();
  // Whether the channel waits for its music's file.
  bool waiting(int channel) const;
  // Whether the device has opened (false before the first idle frame, and when there is none).
  bool has_device() const { return device_ != nullptr; }

 private:
  struct Sound {
    std::string asset;
    int decoded = -1;  // the device's sound; -1 while not decoded or when decoding failed
    bool tried = false;
  };
  struct Waiting {
    int channel;
    int sound;
  };
  // Decodes the sound when its file is here; false while it is not.
  bool decode(Sound& s);
  // Opens the device once; true when there is one.
  bool open();

  Opener open_device_;
  bool opened_ = false;
  std::vector<double> gains_;  // by channel, as set before the device opened
  std::unique_ptr<AudioBackend> device_;
  WebPlatform& platform_;
  std::vector<Sound> sounds_;
  std::vector<Waiting> waiting_;
};
