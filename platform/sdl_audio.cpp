#include "platform/sdl_audio.hpp"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "core/platform.hpp"
#ifndef __EMSCRIPTEN__
#include "platform/sdl_mp3_stream.hpp"
#include "platform/sdl_music_streams.hpp"
#endif

#ifndef __EMSCRIPTEN__
namespace {

bool is_mp3(const std::string& path) {
  const std::size_t n = path.size();
  return n >= 4 && SDL_strcasecmp(path.c_str() + n - 4, ".mp3") == 0;
}

}  // namespace
#endif

std::unique_ptr<SdlAudio> SdlAudio::open(const Platform& platform) {
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return nullptr;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_AllocateChannels(CHANNELS) < CHANNELS || Mix_QuerySpec(&rate, &format, &channels) == 0 ||
      format != AUDIO_S16SYS || (channels != 1 && channels != 2)) {
    Mix_CloseAudio();
    return nullptr;
  }
  std::unique_ptr<SdlAudio> audio(new SdlAudio(platform));
#ifndef __EMSCRIPTEN__
  audio->music_ = std::make_unique<MusicStreams>(CHANNELS, rate, channels);
  Mix_HookMusic(&SdlAudio::mix_music, audio.get());
#endif
  return audio;
}

SdlAudio::SdlAudio(const Platform& platform) : platform_(platform) {}

SdlAudio::~SdlAudio() {
  // Unhooked first: once this returns, the device's callback no longer reads the streams.
  Mix_HookMusic(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (Sound& s : sounds_) {
    if (s.chunk) Mix_FreeChunk(s.chunk);
  }
  Mix_CloseAudio();
}

void SdlAudio::mix_music([[maybe_unused]] void* self, [[maybe_unused]] Uint8* stream,
                         [[maybe_unused]] int len) {
#ifndef __EMSCRIPTEN__
  static_cast<SdlAudio*>(self)->music_->mix(stream, static_cast<std::size_t>(std::max(len, 0)));
#endif
}

int SdlAudio::load_sound(const std::string& asset) {
  if (!platform_.asset_exists(asset)) return -1;
  const std::string path = platform_.asset_path(asset);
  Sound sound;
#ifndef __EMSCRIPTEN__
  if (is_mp3(path)) {
    if (!Mp3Stream::decodes_file(path.c_str())) return -1;
    sound.file = path;
  }
#endif
  if (sound.file.empty()) {
    // Mix_LoadWAV decodes MP3 and the other formats too, whole, into one chunk in memory.
    sound.chunk = Mix_LoadWAV(path.c_str());
    if (!sound.chunk) return -1;
  }
  sounds_.push_back(std::move(sound));
  return static_cast<int>(sounds_.size()) - 1;
}

void SdlAudio::play(int channel, int sound, bool loop) {
  if (!valid(channel) || sound < 0 || sound >= static_cast<int>(sounds_.size())) return;
  stop(channel);
  const Sound& s = sounds_[static_cast<std::size_t>(sound)];
  bool started = false;
#ifndef __EMSCRIPTEN__
  if (!s.file.empty()) started = music_->start_file(channel, s.file.c_str(), loop);
#endif
  if (s.chunk) started = Mix_PlayChannel(channel, s.chunk, loop ? -1 : 0) == channel;
  if (started) started_at_[channel] = SDL_GetTicks64();
}

void SdlAudio::stop(int channel) {
  if (!valid(channel)) return;
  Mix_HaltChannel(channel);
#ifndef __EMSCRIPTEN__
  music_->stop(channel);
#endif
}

bool SdlAudio::playing(int channel) const {
  if (!valid(channel)) return false;
#ifndef __EMSCRIPTEN__
  if (music_->playing(channel)) return true;
#endif
  return Mix_Playing(channel) != 0;
}

void SdlAudio::set_volume(int channel, double gain) {
  if (!valid(channel)) return;
  const double g = std::isfinite(gain) ? std::clamp(gain, 0.0, 1.0) : 0.0;
  Mix_Volume(channel, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
#ifndef __EMSCRIPTEN__
  music_->set_gain(channel, g);
#endif
}

double SdlAudio::position(int channel) const {
  if (!playing(channel)) return 0.0;
  return static_cast<double>(SDL_GetTicks64() - started_at_[channel]) / 1000.0;
}
