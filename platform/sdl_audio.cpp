#include "platform/sdl_audio.hpp"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "core/platform.hpp"
#ifndef __EMSCRIPTEN__
#include "platform/sdl_mp3_decode.hpp"
#endif

std::unique_ptr<SdlAudio> SdlAudio::open(const Platform& platform, Decoding decoding) {
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return nullptr;
  if (Mix_AllocateChannels(CHANNELS) < CHANNELS) {
    Mix_CloseAudio();
    return nullptr;
  }
  return std::unique_ptr<SdlAudio>(new SdlAudio(platform, decoding));
}

SdlAudio::~SdlAudio() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (decoder_.joinable()) decoder_.join();
  Mix_HaltChannel(-1);
  for (Sound& s : sounds_) {
    if (s.chunk) Mix_FreeChunk(s.chunk);
  }
  Mix_CloseAudio();
}

int SdlAudio::load_sound(const std::string& asset) {
  if (!platform_.asset_exists(asset)) return -1;
  // Mix_LoadWAV decodes MP3 and the other music formats too, into one chunk in memory.
  const std::string path = platform_.asset_path(asset);
  if (decoding_ == Decoding::ON_LOAD) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return -1;
    std::lock_guard<std::mutex> lock(mutex_);
    sounds_.push_back(Sound{path, chunk, true});
    return static_cast<int>(sounds_.size()) - 1;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  sounds_.push_back(Sound{path});
  if (!decoder_.joinable()) {
    try {
      decoder_ = std::thread([this] { decode_loop(); });
    } catch (const std::system_error&) {
      // No thread to be had: this sound and the later ones are decoded here and now.
      Sound& s = sounds_.back();
      s.chunk = Mix_LoadWAV(s.path.c_str());
      s.decoded = true;
      next_to_decode_ = sounds_.size();
      return s.chunk ? static_cast<int>(sounds_.size()) - 1 : -1;
    }
  }
  changed_.notify_all();
  return static_cast<int>(sounds_.size()) - 1;
}

Mix_Chunk* SdlAudio::decode_in_background(const std::string& path) {
#ifndef __EMSCRIPTEN__
  // SDL_mixer decodes music with the audio callback locked out; our own decoder does not.
  const std::size_t n = path.size();
  if (n >= 4 && SDL_strcasecmp(path.c_str() + n - 4, ".mp3") == 0) return decode_mp3_chunk(path);
#endif
  return Mix_LoadWAV(path.c_str());
}

void SdlAudio::decode_loop() {
  // Background work: on a machine with one free core the window's first frames go first.
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return closing_ || next_to_decode_ < sounds_.size(); });
    if (closing_) return;
    const std::size_t index = next_to_decode_;
    const std::string path = sounds_[index].path;
    lock.unlock();
    Mix_Chunk* chunk = decode_in_background(path);
    lock.lock();
    Sound& s = sounds_[index];
    s.chunk = chunk;
    s.decoded = true;
    ++next_to_decode_;
    for (int ch = 0; ch < CHANNELS; ++ch) {
      if (waiting_[ch].sound == static_cast<int>(index)) {
        if (chunk) start(ch, chunk, waiting_[ch].loop);
        waiting_[ch] = Waiting{};
      }
    }
    changed_.notify_all();
  }
}

void SdlAudio::wait_decoded() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return closing_ || next_to_decode_ >= sounds_.size(); });
}

void SdlAudio::start(int channel, Mix_Chunk* chunk, bool loop) {
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel) {
    started_at_[channel] = SDL_GetTicks64();
  }
}

void SdlAudio::play(int channel, int sound, bool loop) {
  if (!valid(channel)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return;
  waiting_[channel] = Waiting{};
  const Sound& s = sounds_[static_cast<std::size_t>(sound)];
  if (s.decoded) {
    if (s.chunk) start(channel, s.chunk, loop);
    return;
  }
  // What the channel played stops now, as it would for a sound ready to play.
  Mix_HaltChannel(channel);
  waiting_[channel] = Waiting{sound, loop};
}

void SdlAudio::stop(int channel) {
  if (!valid(channel)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  waiting_[channel] = Waiting{};
  Mix_HaltChannel(channel);
}

bool SdlAudio::playing(int channel) const {
  if (!valid(channel)) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  return waiting_[channel].sound >= 0 || Mix_Playing(channel) != 0;
}

void SdlAudio::set_volume(int channel, double gain) {
  if (!valid(channel)) return;
  const double g = std::isfinite(gain) ? std::clamp(gain, 0.0, 1.0) : 0.0;
  Mix_Volume(channel, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
}

double SdlAudio::position(int channel) const {
  if (!valid(channel)) return 0.0;
  std::lock_guard<std::mutex> lock(mutex_);
  if (waiting_[channel].sound >= 0 || Mix_Playing(channel) == 0) return 0.0;
  return static_cast<double>(SDL_GetTicks64() - started_at_[channel]) / 1000.0;
}
