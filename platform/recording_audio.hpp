// The headless platform's sound device: plays nothing, remembers what it was asked, and keeps
// each channel's state so that tests and vc-driver can read what would be heard.
//
// The record of calls is bounded: a fade sets a volume every frame, so a session that runs for
// hours would otherwise hold every one of them. The latest KEPT_CALLS at least are kept, and each
// call keeps its place in the count of all calls ever made, so a reader can go on from where it
// stopped.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/audio_backend.hpp"

class Platform;

class RecordingAudio : public AudioBackend {
 public:
  enum class Op { LOAD, PLAY, STOP, VOLUME };
  struct Call {
    Op op;
    int channel = -1;   // -1 for a load
    std::string asset;  // the sound's asset (a load names the one asked for)
    double value = 0;   // VOLUME: the gain; PLAY: 1 when looping
    double time = 0;    // the platform's clock when asked
  };
  struct Channel {
    bool playing = false;
    int sound = -1;
    bool loop = false;
    double gain = 1.0;
    double started_at = 0.0;
    int starts = 0;  // how often a sound was started on it
  };

  // Existence of assets and the clock come from the platform.
  explicit RecordingAudio(const Platform& platform) : platform_(platform) {}

  int load_sound(const std::string& asset) override;
  void play(int channel, int sound, bool loop) override;
  void stop(int channel) override;
  bool playing(int channel) const override;
  void set_volume(int channel, double gain) override;
  double position(int channel) const override;

  // The state of a channel; a fresh one for a channel never used.
  Channel channel(int channel) const;
  // The asset a loaded sound came from; empty for an unknown handle.
  std::string asset_of(int sound) const;
  // The calls still kept, oldest first.
  std::span<const Call> calls() const { return calls_; }
  // How many calls were ever made: the place the next one takes.
  std::size_t call_count() const { return dropped_ + calls_.size(); }
  // The kept calls from place `from` on (those before the oldest kept are gone).
  std::span<const Call> calls_since(std::size_t from) const;
  static constexpr std::size_t KEPT_CALLS = 4096;

 private:
  static constexpr int MAX_CHANNELS = 64;
  bool valid(int channel) const { return channel >= 0 && channel < MAX_CHANNELS; }

  const Platform& platform_;
  std::vector<std::string> sounds_;  // asset by handle
  std::vector<Channel> channels_ = std::vector<Channel>(MAX_CHANNELS);
  std::vector<Call> calls_;
  std::size_t dropped_ = 0;  // calls let go of, the oldest first
  void record(Call call);
};
