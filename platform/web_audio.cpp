#include "platform/web_audio.hpp"

#include <utility>

#include "core/platform.hpp"

DeferredAudio::DeferredAudio(std::unique_ptr<AudioBackend> device, const Platform& platform)
    : device_(std::move(device)), platform_(platform) {}

int DeferredAudio::load_sound(const std::string& asset) {
  if (!platform_.asset_exists(asset)) return -1;
  sounds_.push_back(Sound{asset});
  return static_cast<int>(sounds_.size()) - 1;
}

void DeferredAudio::decode(Sound& s) {
  if (s.tried) return;
  s.tried = true;
  s.decoded = device_->load_sound(s.asset);
}

void DeferredAudio::play(int channel, int sound, bool loop) {
  if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return;
  Sound& s = sounds_[static_cast<std::size_t>(sound)];
  decode(s);
  if (s.decoded >= 0) device_->play(channel, s.decoded, loop);
}

bool DeferredAudio::decode_next() {
  while (next_ < sounds_.size() && sounds_[next_].tried) ++next_;
  if (next_ >= sounds_.size()) return false;
  decode(sounds_[next_++]);
  return true;
}
