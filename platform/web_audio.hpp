// A sound device that decodes its sounds after the page has shown its first frame.
//
// The game loads every sound at start-up, and decoding the MP3 music there would hold the page's
// first frame back by a good part of a second. In the browser the sounds are only noted at start
// (an absent asset still answers -1 at once, as the game expects), and decoded one per frame once
// the page is drawn; a sound asked to play before its turn is decoded on the spot. Music waits for
// the first press anyway, so it is normally ready long before it plays.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/audio_backend.hpp"

class Platform;

class DeferredAudio : public AudioBackend {
 public:
  DeferredAudio(std::unique_ptr<AudioBackend> device, const Platform& platform);

  int load_sound(const std::string& asset) override;
  void play(int channel, int sound, bool loop) override;
  void stop(int channel) override { device_->stop(channel); }
  bool playing(int channel) const override { return device_->playing(channel); }
  void set_volume(int channel, double gain) override { device_->set_volume(channel, gain); }
  double position(int channel) const override { return device_->position(channel); }

  // Decodes the next sound not yet decoded; false when none is left.
  bool decode_next();

 private:
  struct Sound {
    std::string asset;
    int decoded = -1;  // the device's sound; -1 while not decoded or when decoding failed
    bool tried = false;
  };
  void decode(Sound& s);

  std::unique_ptr<AudioBackend> device_;
  const Platform& platform_;
  std::vector<Sound> sounds_;
  std::size_t next_ = 0;
};
