#include "platform/sdl_effect_file.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstring>

EffectSamples load_effect(const char* path, int rate, int channels) {
  SDL_AudioSpec wav{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1, &wav, &data, &bytes)) return {};
  EffectSamples effect;
  std::vector<std::int16_t>& samples = effect.samples;
  if (wav.format == AUDIO_S16SYS && wav.freq == rate && wav.channels == 1 && channels >= 1) {
    // The effects as they are made, 16-bit mono at the device's rate: kept as they are, each
    // sample sent to every output channel when mixed (SDL's converter goes through floats and
    // scales them by 32767/32768).
    const auto* mono = reinterpret_cast<const std::int16_t*>(data);
    samples.assign(mono, mono + bytes / sizeof(std::int16_t));
    effect.spread = channels;
    SDL_FreeWAV(data);
    return effect;
  }
  // SDL_AudioCVT converts the whole at once; SDL's audio stream, flushed, gives back only part
  // of a resampled sound.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS,
                        static_cast<Uint8>(channels), rate) >= 0 &&
      bytes > 0 && bytes <= static_cast<Uint32>(SDL_MAX_SINT32 / std::max(cvt.len_mult, 1))) {
    std::vector<Uint8> work(static_cast<std::size_t>(bytes) *
                            static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), data, bytes);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) == 0) {
      const std::size_t frame = sizeof(std::int16_t) * static_cast<std::size_t>(channels);
      samples.resize(static_cast<std::size_t>(cvt.len_cvt) / frame * frame / sizeof(std::int16_t));
      std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
    }
  }
  SDL_FreeWAV(data);
  return effect;
}
