/*
 * Stands in for a sound device by logging calls with the platform's clock and keeping a small
 * state for each channel. Handles from loading are indexes into the list of assets, which playing
 * and the log use to name the sound. No sound ends by itself: a channel plays until it is stopped,
 * looping or not.
 */
#include "platform/recording_audio.hpp"

#include <algorithm>
#include <utility>

#include "core/platform.hpp"

int RecordingAudio::load_sound(const std::string& asset) {
  // Recorded before the check, so a load of an absent asset shows in the log too.
  record({Op::LOAD, -1, asset, 0.0, platform_.monotonic_seconds()});
  if (!platform_.asset_exists(asset)) return -1;
  sounds_.push_back(asset);
  return static_cast<int>(sounds_.size()) - 1;
}

void RecordingAudio::play(int channel, int sound, bool loop) {
  if (!valid(channel) || sound < 0 || sound >= static_cast<int>(sounds_.size())) return;
  const double now = platform_.monotonic_seconds();
  record({Op::PLAY, channel, sounds_[sound], loop ? 1.0 : 0.0, now});
  // The gain is left alone, so a volume set before the start still holds.
  Channel& c = channels_[channel];
  c.playing = true;
  c.sound = sound;
  c.loop = loop;
  c.started_at = now;
  ++c.starts;
}

void RecordingAudio::stop(int channel) {
  if (!valid(channel)) return;
  record(
      {Op::STOP, channel, asset_of(channels_[channel].sound), 0.0, platform_.monotonic_seconds()});
  channels_[channel].playing = false;
}

bool RecordingAudio::playing(int channel) const {
  return valid(channel) && channels_[channel].playing;
}

void RecordingAudio::set_volume(int channel, double gain) {
  if (!valid(channel)) return;
  record({Op::VOLUME, channel, asset_of(channels_[channel].sound), gain,
          platform_.monotonic_seconds()});
  channels_[channel].gain = gain;
}

double RecordingAudio::position(int channel) const {
  if (!playing(channel)) return 0.0;
  // Counts on without regard to the sound's length or its loops.
  return platform_.monotonic_seconds() - channels_[channel].started_at;
}

RecordingAudio::Channel RecordingAudio::channel(int channel) const {
  return valid(channel) ? channels_[channel] : Channel{};
}

std::string RecordingAudio::asset_of(int sound) const {
  if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return {};
  return sounds_[sound];
}

void RecordingAudio::record(Call call) {
  // Let go of the older half at twice the bound, so a call costs a constant time on average.
  if (calls_.size() >= 2 * KEPT_CALLS) {
    calls_.erase(calls_.begin(), calls_.begin() + KEPT_CALLS);
    // With 8192 calls held, 4096 go and the new one makes 4097; the count of all calls still moves
    // from 8192 to 8193.
    dropped_ += KEPT_CALLS;
  }
  calls_.push_back(std::move(call));
}

std::span<const RecordingAudio::Call> RecordingAudio::calls_since(std::size_t from) const {
  // With 4096 dropped, place 5000 skips 904 kept calls and place 100 skips none. A place past the
  // end gives an empty span. A later call may move the list, so read the span before making one.
  const std::size_t skip = from > dropped_ ? from - dropped_ : 0;
  return std::span<const Call>(calls_).subspan(std::min(skip, calls_.size()));
}
