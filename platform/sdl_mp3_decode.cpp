#include "platform/sdl_mp3_decode.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <mpg123.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct HandleCloser {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};
using Handle = std::unique_ptr<mpg123_handle, HandleCloser>;

struct StreamFreer {
  void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};

// The whole file as 16-bit samples at the rate and channel count it was made with.
bool decode_pcm(const std::string& path, std::vector<Uint8>& pcm, long& rate, int& channels) {
  int err = MPG123_OK;
  Handle h(mpg123_new(nullptr, &err));
  if (!h) return false;
  mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // Any rate, mono or stereo, always 16-bit signed: the device's converter does the rest.
  mpg123_format_none(h.get());
  const long* rates = nullptr;
  std::size_t rate_count = 0;
  mpg123_rates(&rates, &rate_count);
  for (std::size_t i = 0; i < rate_count; ++i) {
    mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  if (mpg123_open(h.get(), path.c_str()) != MPG123_OK) return false;
  int encoding = 0;
  if (mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK) return false;
  if (rate <= 0 || (channels != 1 && channels != 2) || encoding != MPG123_ENC_SIGNED_16) return false;
  const off_t frames = mpg123_length(h.get());
  if (frames > 0) pcm.reserve(static_cast<std::size_t>(frames) * channels * 2);
  unsigned char buffer[16384];
  for (;;) {
    std::size_t done = 0;
    const int r = mpg123_read(h.get(), buffer, sizeof buffer, &done);
    pcm.insert(pcm.end(), buffer, buffer + done);
    if (r == MPG123_DONE) break;
    if (r == MPG123_NEW_FORMAT) {
      // A stream that changes its format part-way is not one of ours: keep what came before.
      long r2 = 0;
      int c2 = 0, e2 = 0;
      mpg123_getformat(h.get(), &r2, &c2, &e2);
      if (r2 != rate || c2 != channels || e2 != encoding) break;
      continue;
    }
    if (r != MPG123_OK) {
      if (pcm.empty()) return false;
      break;  // a damaged end: play what could be read
    }
  }
  return !pcm.empty();
}

}  // namespace

Mix_Chunk* decode_mp3_chunk(const std::string& path) {
  int device_rate = 0, device_channels = 0;
  Uint16 device_format = 0;
  if (Mix_QuerySpec(&device_rate, &device_format, &device_channels) == 0) return nullptr;

  std::vector<Uint8> pcm;
  long rate = 0;
  int channels = 0;
  if (!decode_pcm(path, pcm, rate, channels)) return nullptr;

  std::unique_ptr<SDL_AudioStream, StreamFreer> stream(
      SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), static_cast<int>(rate),
                         device_format, static_cast<Uint8>(device_channels), device_rate));
  if (!stream) return nullptr;
  if (SDL_AudioStreamPut(stream.get(), pcm.data(), static_cast<int>(pcm.size())) != 0 ||
      SDL_AudioStreamFlush(stream.get()) != 0) {
    return nullptr;
  }
  pcm = {};
  const int available = SDL_AudioStreamAvailable(stream.get());
  if (available <= 0) return nullptr;
  auto* data = static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(available)));
  if (!data) return nullptr;
  const int got = SDL_AudioStreamGet(stream.get(), data, available);
  if (got <= 0) {
    SDL_free(data);
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(data, static_cast<Uint32>(got));
  if (!chunk) {
    SDL_free(data);
    return nullptr;
  }
  chunk->allocated = 1;  // Mix_FreeChunk frees the samples too (they came from SDL_malloc)
  return chunk;
}
