// The music as the sound device plays it: on each numbered channel at most one MP3 track,
// decoded as it plays, all of them added together into the device's output at their own gains.
// Two or three tracks sound at once during a cross-fade, each from its own decoder.
//
// The game's thread starts, stops and sets the gain of channels; the device's thread calls mix()
// from its callback, which decodes just as much as it is asked for. A started track is heard from
// the next callback on: there is nothing to wait for.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sdl_mp3_stream.hpp"

class MusicStreams {
 public:
  // Output in 16-bit samples at `rate`, with `channels` samples a frame (1 or 2).
  MusicStreams(int numbered_channels, int rate, int channels);

  // Starts the file in `data` (kept alive by the caller) on a channel from its beginning,
  // replacing what the channel played; false, and the channel silent, when it cannot be decoded.
  bool start(int channel, const std::uint8_t* data, std::size_t size, bool loop);
  // The same for the file at `path`, read as it plays.
  bool start_file(int channel, const char* path, bool loop);
  void stop(int channel);
  // False once a track that does not loop has ended.
  bool playing(int channel) const;
  // Linear, 0 to 1; the gain stays with the channel from one track to the next.
  void set_gain(int channel, double gain);

  // Adds every playing track into `out` (`bytes` of interleaved 16-bit samples), with clipping.
  // A channel at gain 0 still moves on, so a muted track goes on from where it has got to.
  void mix(std::uint8_t* out, std::size_t bytes);

 private:
  struct Slot {
    std::unique_ptr<Mp3Stream> stream;  // made on the channel's first track, then reused
    bool playing = false;
    bool loop = false;
    std::atomic<float> gain{1.0f};
  };
  bool valid(int channel) const { return channel >= 0 && channel < static_cast<int>(count_); }
  // Opens a track on the channel's stream with `open`, under the lock.
  template <class Open>
  bool start_with(int channel, bool loop, Open open);

  const int rate_, channels_;
  const std::size_t count_;
  std::unique_ptr<Slot[]> slots_;
  mutable std::mutex mutex_;           // the tracks and their state; the gains are read without it
  std::vector<std::int16_t> scratch_;  // one piece of one track's samples
};
