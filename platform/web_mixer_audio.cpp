// The sound device in the browser: SDL_mixer's, which decodes the music whole like an effect (the
// game's own MP3 decoder is not built here).
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "core/platform.hpp"
#include "platform/sdl_audio.hpp"

std::unique_ptr<SdlAudio> SdlAudio::open(const Platform& platform) {
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return nullptr;
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // The mixer must grant all CHANNELS and run in signed 16-bit, mono or stereo; otherwise the
  // audio just opened is closed again.
  if (Mix_AllocateChannels(CHANNELS) < CHANNELS || Mix_QuerySpec(&rate, &format, &channels) == 0 ||
      format != AUDIO_S16SYS || (channels != 1 && channels != 2)) {
    Mix_CloseAudio();
    return nullptr;
  }
  return std::unique_ptr<SdlAudio>(new SdlAudio(platform));
}

SdlAudio::SdlAudio(const Platform& platform) : platform_(platform) {}

SdlAudio::~SdlAudio() {
  // Playback on all channels (-1) ends first, then the chunks are freed while the mixer is still
  // open.
  Mix_HaltChannel(-1);
  for (Sound& s : sounds_) {
    if (s.chunk) Mix_FreeChunk(s.chunk);
  }
  Mix_CloseAudio();
}

int SdlAudio::load_sound(const std::string& asset) {
  if (!platform_.asset_exists(asset)) return -1;
  // Mix_LoadWAV decodes MP3 and the other formats too, whole, into one chunk in memory.
  Sound sound;
  sound.chunk = Mix_LoadWAV(platform_.asset_path(asset).c_str());
  // A failed load adds no entry, so each number returned stays the position in sounds_.
  if (!sound.chunk) return -1;
  sounds_.push_back(sound);
  return static_cast<int>(sounds_.size()) - 1;
}

void SdlAudio::play(int channel, int sound, bool loop) {
  // Checked before stopping: an invalid sound leaves whatever the channel is playing untouched.
  if (!valid(channel) || sound < 0 || sound >= static_cast<int>(sounds_.size())) return;
  stop(channel);
  const Sound& s = sounds_[static_cast<std::size_t>(sound)];
  // SDL_mixer counts repeats: -1 loops without end, 0 plays once. It returns the channel on
  // success, so a failed start leaves the old start time.
  if (Mix_PlayChannel(channel, s.chunk, loop ? -1 : 0) == channel) {
    started_at_[channel] = SDL_GetTicks64();
  }
}

void SdlAudio::stop(int channel) {
  if (valid(channel)) Mix_HaltChannel(channel);
}

bool SdlAudio::playing(int channel) const {
  return valid(channel) && Mix_Playing(channel) != 0;
}

void SdlAudio::set_volume(int channel, double gain) {
  if (!valid(channel)) return;
  // NaN and infinities become silence; a gain of 0.5 gives 64 of MIX_MAX_VOLUME's 128.
  const double g = std::isfinite(gain) ? std::clamp(gain, 0.0, 1.0) : 0.0;
  Mix_Volume(channel, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
}

double SdlAudio::position(int channel) const {
  if (!playing(channel)) return 0.0;
  // Clock time since play, not a place in the sound: 2500 ms gives 2.5, and a loop counts on past
  // its length.
  return static_cast<double>(SDL_GetTicks64() - started_at_[channel]) / 1000.0;
}
