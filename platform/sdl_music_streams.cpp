/*
 * Mixes MP3 tracks into the sound buffer one slot at a time: a slot's stream decodes a piece into
 * the shared scratch buffer, which is scaled and added to what the output already holds. The
 * caller must therefore fill the output, with silence or other sound, before mix(). One mutex
 * covers the streams, their flags and the scratch buffer, while gains are atomics that can change
 * during a decode.
 */
#include "platform/sdl_music_streams.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Samples decoded at a time: a callback asks for 1024 frames, so one piece covers it.
constexpr std::size_t SCRATCH_SAMPLES = 4096;

void add_with_gain(std::int16_t* out, const std::int16_t* in, std::size_t samples, float gain) {
  for (std::size_t i = 0; i < samples; ++i) {
    // The sum is made in a long and clamped before narrowing: 30000 plus 10000 at gain 0.5 is
    // 35000, stored as 32767 instead of wrapping negative.
    const long v = out[i] + std::lrint(in[i] * gain);
    out[i] = static_cast<std::int16_t>(std::clamp(v, -32768L, 32767L));
  }
}

}  // namespace

MusicStreams::MusicStreams(int numbered_channels, int rate, int channels)
    : rate_(rate),
      channels_(channels),
      count_(static_cast<std::size_t>(std::max(numbered_channels, 0))),
      slots_(new Slot[count_]),
      scratch_(SCRATCH_SAMPLES) {}

template <class Open>
bool MusicStreams::start_with(int channel, bool loop, Open open) {
  if (!valid(channel)) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  Slot& s = slots_[static_cast<std::size_t>(channel)];
  // Cleared before the open, so a failed open leaves the channel silent. The lock is held
  // throughout because mix() must not read a stream being reopened.
  s.playing = false;
  if (!s.stream) s.stream = std::make_unique<Mp3Stream>();
  if (!open(*s.stream)) return false;
  s.loop = loop;
  s.playing = true;
  return true;
}

bool MusicStreams::start(int channel, const std::uint8_t* data, std::size_t size, bool loop) {
  return start_with(channel, loop,
                    [&](Mp3Stream& m) { return m.open(data, size, rate_, channels_); });
}

bool MusicStreams::start_file(int channel, const char* path, bool loop) {
  return start_with(channel, loop,
                    [&](Mp3Stream& m) { return m.open_file(path, rate_, channels_); });
}

void MusicStreams::stop(int channel) {
  if (!valid(channel)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  slots_[static_cast<std::size_t>(channel)].playing = false;
}

bool MusicStreams::playing(int channel) const {
  if (!valid(channel)) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return slots_[static_cast<std::size_t>(channel)].playing;
}

void MusicStreams::set_gain(int channel, double gain) {
  if (!valid(channel)) return;
  // NaN would pass through clamp, so a gain that is not finite becomes 0.
  const double g = std::isfinite(gain) ? std::clamp(gain, 0.0, 1.0) : 0.0;
  slots_[static_cast<std::size_t>(channel)].gain.store(static_cast<float>(g),
                                                       std::memory_order_relaxed);
}

void MusicStreams::mix(std::uint8_t* out, std::size_t bytes) {
  const std::size_t frame = static_cast<std::size_t>(channels_);
  // Both lengths are cut to whole frames: in stereo, 4099 bytes give 2049 samples, of which 2048
  // are mixed.
  const std::size_t piece = scratch_.size() / frame * frame;
  auto* samples = reinterpret_cast<std::int16_t*>(out);
  const std::size_t total = bytes / sizeof(std::int16_t) / frame * frame;
  std::lock_guard<std::mutex> lock(mutex_);
  for (std::size_t c = 0; c < count_; ++c) {
    Slot& s = slots_[c];
    for (std::size_t at = 0; s.playing && at < total;) {
      const std::size_t want = std::min(piece, total - at);
      const std::size_t got = s.stream->read(reinterpret_cast<std::uint8_t*>(scratch_.data()),
                                             want * sizeof(std::int16_t), s.loop) /
                              sizeof(std::int16_t);
      const float gain = s.gain.load(std::memory_order_relaxed);
      if (gain > 0.0f) add_with_gain(samples + at, scratch_.data(), got, gain);
      at += got;
      // A looping track that cannot be read further stops here too, so a read of 0 cannot spin for
      // ever.
      if (got < want) s.playing = false;  // the end of a track that does not loop
    }
  }
}
