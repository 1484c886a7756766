/*
 * Plays sounds through one SDL device whose callback mixes music streams and effect channels into
 * the same buffer. Loading sorts an asset by its extension: an MP3 keeps its path and is streamed,
 * anything else is decoded into samples at the device's rate. Both kinds share the channel
 * numbers, so starting, stopping and setting a gain must keep the two mixers in step. Effect
 * channels are touched under the device lock, because the callback runs on SDL's audio thread.
 */
#include "platform/sdl_audio.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/platform.hpp"
#include "platform/sdl_effect_channels.hpp"
#include "platform/sdl_effect_file.hpp"
#include "platform/sdl_mp3_stream.hpp"
#include "platform/sdl_music_streams.hpp"

namespace {

bool is_mp3(const std::string& path) {
  const std::size_t n = path.size();
  // The length is tested first, as the pointer would otherwise start before a short path.
  return n >= 4 && SDL_strcasecmp(path.c_str() + n - 4, ".mp3") == 0;
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(const Platform& platform) {
  std::unique_ptr<SdlAudio> audio(new SdlAudio(platform));
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudio::mix;
  want.userdata = audio.get();
  // The format and the channels are ours (SDL converts them for the device if it must); the rate
  // is the device's, and the sounds are made for it.
  audio->device_ =
      SDL_OpenAudioDevice(nullptr, 0, &want, &audio->spec_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  // The destructor runs on this return and skips the close, since the device id is 0.
  if (audio->device_ == 0) return nullptr;
  audio->effects_ = std::make_unique<EffectChannels>(CHANNELS);
  audio->music_ =
      std::make_unique<MusicStreams>(CHANNELS, audio->spec_.freq, audio->spec_.channels);
  // SDL opens a device paused. Both mixers must exist before this line, because the callback uses
  // them without a check.
  SDL_PauseAudioDevice(audio->device_, 0);
  return audio;
}

SdlAudio::SdlAudio(const Platform& platform) : platform_(platform) {}

SdlAudio::~SdlAudio() {
  // Closed first: once this returns, the device's callback no longer reads the sounds.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
}

void SdlAudio::mix(void* self, Uint8* stream, int len) {
  auto* audio = static_cast<SdlAudio*>(self);
  const std::size_t bytes = static_cast<std::size_t>(std::max(len, 0));
  // SDL does not clear the buffer, and a callback with nothing to play must give silence.
  std::memset(stream, 0, bytes);
  audio->music_->mix(stream, bytes);
  // The effects count samples, not bytes or frames: 1024 stereo frames are 4096 bytes and 2048
  // samples.
  audio->effects_->mix(reinterpret_cast<std::int16_t*>(stream), bytes / sizeof(std::int16_t));
}

int SdlAudio::load_sound(const std::string& asset) {
  if (!platform_.asset_exists(asset)) return -1;
  const std::string path = platform_.asset_path(asset);
  Sound sound;
  if (is_mp3(path)) {
    if (!Mp3Stream::decodes_file(path.c_str())) return -1;
    sound.file = path;
  } else {
    sound.effect = load_effect(path.c_str(), spec_.freq, spec_.channels);
    // No samples means that the file gave nothing to play, so it gets no handle.
    if (sound.effect.samples.empty()) return -1;
  }
  // The effects' samples stay where they are as the list grows: a channel keeps pointing at them.
  sounds_.push_back(std::move(sound));
  return static_cast<int>(sounds_.size()) - 1;
}

void SdlAudio::play(int channel, int sound, bool loop) {
  if (!valid(channel) || sound < 0 || sound >= static_cast<int>(sounds_.size())) return;
  // The channel may hold the other kind of sound; without this an old effect would go on under a
  // new track.
  stop(channel);
  const Sound& s = sounds_[static_cast<std::size_t>(sound)];
  bool started = false;
  // A file name marks a streamed track; an effect leaves it empty.
  if (!s.file.empty()) {
    started = music_->start_file(channel, s.file.c_str(), loop);
  } else {
    SDL_LockAudioDevice(device_);
    effects_->play(channel, s.effect.samples.data(), s.effect.samples.size(), loop,
                   s.effect.spread);
    SDL_UnlockAudioDevice(device_);
    started = true;
  }
  // A track that fails to start leaves the old time, which does not show: the channel is stopped,
  // so its position is 0.
  if (started) started_at_[channel] = SDL_GetTicks64();
}

void SdlAudio::stop(int channel) {
  if (!valid(channel)) return;
  SDL_LockAudioDevice(device_);
  effects_->halt(channel);
  SDL_UnlockAudioDevice(device_);
  music_->stop(channel);
}

bool SdlAudio::playing(int channel) const {
  if (!valid(channel)) return false;
  if (music_->playing(channel)) return true;
  SDL_LockAudioDevice(device_);
  const bool effect = effects_->playing(channel);
  SDL_UnlockAudioDevice(device_);
  return effect;
}

void SdlAudio::set_volume(int channel, double gain) {
  if (!valid(channel)) return;
  SDL_LockAudioDevice(device_);
  effects_->set_gain(channel, gain);
  SDL_UnlockAudioDevice(device_);
  // Both mixers get the gain, whatever is playing, so it holds for either kind of sound started
  // later.
  music_->set_gain(channel, gain);
}

double SdlAudio::position(int channel) const {
  if (!playing(channel)) return 0.0;
  // Time since the start, not samples heard: 2500 ticks give 2.5 seconds, and a looping sound
  // counts on past its length.
  return static_cast<double>(SDL_GetTicks64() - started_at_[channel]) / 1000.0;
}
