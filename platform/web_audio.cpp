/*
 * Stands between the game and the real device. The game's sound numbers index sounds_, whose
 * entries hold the device's own number once decoded. Both play and decode_next decode through the
 * same step, which opens the device if need be. Loops without a file sit in waiting_ until
 * decode_next starts them or stop removes them.
 */
#include "platform/web_audio.hpp"

#include <algorithm>
#include <utility>

#include "platform/web_platform.hpp"

DeferredAudio::DeferredAudio(Opener open_device, WebPlatform& platform)
    : open_device_(std::move(open_device)), platform_(platform) {}

bool DeferredAudio::open() {
  if (!opened_) {
    // Set before the attempt, so an opener that yields no device is not called again.
    opened_ = true;
    if (open_device_) device_ = open_device_();
    open_device_ = nullptr;
    // Gains of -1 mark channels never set: a first call for channel 2 with 0.5 leaves {-1, -1,
    // 0.5}, and only channel 2 is passed on.
    for (std::size_t c = 0; device_ && c < gains_.size(); ++c) {
      if (gains_[c] >= 0) device_->set_volume(static_cast<int>(c), gains_[c]);
    }
  }
  return device_ != nullptr;
}

void DeferredAudio::set_volume(int channel, double gain) {
  if (device_) {
    device_->set_volume(channel, gain);
  } else if (!opened_ && channel >= 0 && channel < 64) {
    if (gains_.size() <= static_cast<std::size_t>(channel)) gains_.resize(channel + 1, -1.0);
    gains_[static_cast<std::size_t>(channel)] = gain;
  }
}

int DeferredAudio::load_sound(const std::string& asset) {
  if (!platform_.asset_exists(asset)) return -1;
  sounds_.push_back(Sound{asset});
  return static_cast<int>(sounds_.size()) - 1;
}

bool DeferredAudio::decode(Sound& s) {
  // True means settled, not playable: after a failed decoding, decoded stays -1 and callers check
  // it.
  if (s.tried) return true;
  if (!platform_.asset_ready(s.asset)) return false;
  s.tried = true;
  s.decoded = open() ? device_->load_sound(s.asset) : -1;
  return true;
}

void DeferredAudio::play(int channel, int sound, bool loop) {
  // Comes before the range check, so an invalid sound still silences the channel, and a channel
  // never has two waiting entries.
  stop(channel);
  if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return;
  Sound& s = sounds_[static_cast<std::size_t>(sound)];
  if (!decode(s)) {
    platform_.request_asset(s.asset);
    if (loop) waiting_.push_back(Waiting{channel, sound});
    return;
  }
  if (s.decoded >= 0 && open()) device_->play(channel, s.decoded, loop);
}

void DeferredAudio::stop(int channel) {
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                [channel](const Waiting& w) { return w.channel == channel; }),
                 waiting_.end());
  if (device_) device_->stop(channel);
}

bool DeferredAudio::playing(int channel) const {
  return waiting(channel) || (device_ && device_->playing(channel));
}

bool DeferredAudio::waiting(int channel) const {
  return std::any_of(waiting_.begin(), waiting_.end(),
                     [channel](const Waiting& w) { return w.channel == channel; });
}

bool DeferredAudio::decode_next() {
  // Opening the device is a whole step by itself; decoding begins with the next call.
  if (!opened_) {
    open();
    return true;
  }
  for (std::size_t i = 0; i < waiting_.size(); ++i) {
    // Copied because the erase below would invalidate a reference.
    const Waiting w = waiting_[i];
    Sound& s = sounds_[static_cast<std::size_t>(w.sound)];
    if (!decode(s)) continue;
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
    // Only loops are put in waiting_, hence the fixed true.
    if (s.decoded >= 0 && device_) device_->play(w.channel, s.decoded, true);
    return true;
  }
  for (Sound& s : sounds_) {
    if (!s.tried && decode(s)) return true;
  }
  return false;
}
