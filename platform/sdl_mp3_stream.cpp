#include "platform/sdl_mp3_stream.hpp"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

// A decoder that keeps giving nothing while saying all is well would hold the sound device's
// thread for ever; this many empty answers in a row end the track instead.
constexpr int MAX_EMPTY_READS = 64;

mpg123_ssize_t read_source(void* handle, void* buffer, std::size_t bytes) {
  auto* s = static_cast<Mp3Stream::Source*>(handle);
  if (s->file) {
    // A read error reads as the end of the file: a looping track starts again, another ends.
    return static_cast<mpg123_ssize_t>(SDL_RWread(s->file, buffer, 1, bytes));
  }
  const std::size_t n = std::min(bytes, s->size - s->pos);
  std::memcpy(buffer, s->data + s->pos, n);
  s->pos += n;
  return static_cast<mpg123_ssize_t>(n);
}

off_t seek_source(void* handle, off_t offset, int whence) {
  auto* s = static_cast<Mp3Stream::Source*>(handle);
  if (s->file) {
    const int from = whence == SEEK_CUR   ? RW_SEEK_CUR
                     : whence == SEEK_END ? RW_SEEK_END
                                          : RW_SEEK_SET;
    const Sint64 to = SDL_RWseek(s->file, static_cast<Sint64>(offset), from);
    return to < 0 ? -1 : static_cast<off_t>(to);
  }
  off_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<off_t>(s->pos);
  if (whence == SEEK_END) base = static_cast<off_t>(s->size);
  const off_t to = base + offset;
  if (to < 0 || to > static_cast<off_t>(s->size)) return -1;
  s->pos = static_cast<std::size_t>(to);
  return to;
}

}  // namespace

Mp3Stream::Mp3Stream() {
  int err = MPG123_OK;
  handle_ = mpg123_new(nullptr, &err);
  if (!handle_) return;
  mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  // Any rate, mono or stereo, always 16-bit signed: the converter does the rest.
  mpg123_format_none(handle_);
  const long* rates = nullptr;
  std::size_t rate_count = 0;
  mpg123_rates(&rates, &rate_count);
  for (std::size_t i = 0; i < rate_count; ++i) {
    mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  }
  if (mpg123_replace_reader_handle(handle_, read_source, seek_source, nullptr) != MPG123_OK) {
    mpg123_delete(handle_);
    handle_ = nullptr;
  }
}

Mp3Stream::~Mp3Stream() {
  close();
  if (handle_) mpg123_delete(handle_);
}

void Mp3Stream::close() {
  if (open_) mpg123_close(handle_);
  open_ = false;
  if (convert_) SDL_FreeAudioStream(convert_);
  convert_ = nullptr;
  if (source_.file) SDL_RWclose(source_.file);
  source_ = Source{};
}

bool Mp3Stream::open(const std::uint8_t* data, std::size_t size, int rate, int channels) {
  close();
  if (!data || size == 0) return false;
  source_ = Source{data, size, 0, nullptr};
  return open_source(rate, channels);
}

bool Mp3Stream::open_file(const char* path, int rate, int channels) {
  close();
  if (!path) return false;
  source_.file = SDL_RWFromFile(path, "rb");
  if (!source_.file) return false;
  if (open_source(rate, channels)) return true;
  close();
  return false;
}

bool Mp3Stream::open_source(int rate, int channels) {
  if (!handle_ || rate <= 0 || (channels != 1 && channels != 2)) return false;
  if (mpg123_open_handle(handle_, &source_) != MPG123_OK) return false;
  long file_rate = 0;
  int file_channels = 0, encoding = 0;
  if (mpg123_getformat(handle_, &file_rate, &file_channels, &encoding) != MPG123_OK ||
      file_rate <= 0 || (file_channels != 1 && file_channels != 2) ||
      encoding != MPG123_ENC_SIGNED_16) {
    mpg123_close(handle_);
    return false;
  }
  if (file_rate != rate || file_channels != channels) {
    convert_ = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(file_channels),
                                  static_cast<int>(file_rate), AUDIO_S16SYS,
                                  static_cast<Uint8>(channels), rate);
    if (!convert_) {
      mpg123_close(handle_);
      return false;
    }
  }
  file_rate_ = file_rate;
  file_channels_ = file_channels;
  // SDL's converter rounds the length of what it makes from each piece it is given, and the
  // roundings add up to a drift; pieces of a whole number of the rates' common periods convert
  // to a whole number of samples.
  const std::size_t frame = static_cast<std::size_t>(file_channels) * 2;
  const std::size_t period = static_cast<std::size_t>(file_rate / std::gcd(file_rate, long{rate}));
  const std::size_t capacity = sizeof pending_ / frame;
  convert_piece_ = (capacity >= period ? capacity / period * period : capacity) * frame;
  open_ = true;
  ended_ = false;
  flushed_ = false;
  decoded_since_start_ = false;
  return true;
}

bool Mp3Stream::restart() {
  if (mpg123_seek(handle_, 0, SEEK_SET) < 0) return false;
  decoded_since_start_ = false;
  return true;
}

std::size_t Mp3Stream::decode(std::uint8_t* out, std::size_t bytes, bool loop) {
  std::size_t done = 0;
  int empty = 0;
  while (done < bytes && !ended_) {
    std::size_t got = 0;
    const int r = mpg123_read(handle_, out + done, bytes - done, &got);
    done += got;
    if (got > 0) {
      decoded_since_start_ = true;
      empty = 0;
    } else if (++empty > MAX_EMPTY_READS) {
      ended_ = true;
    }
    if (r == MPG123_OK) continue;
    if (r == MPG123_NEW_FORMAT) {
      // A stream that changes its format part-way is not one of ours: it ends there.
      long rate = 0;
      int channels = 0, encoding = 0;
      mpg123_getformat(handle_, &rate, &channels, &encoding);
      if (rate != file_rate_ || channels != file_channels_ || encoding != MPG123_ENC_SIGNED_16) {
        ended_ = true;
      }
      continue;
    }
    // The end of the file, or a damaged part that cannot be read past: a looping track goes on
    // from its beginning (unless it gave nothing since then), another ends.
    if (!loop || !decoded_since_start_ || !restart()) ended_ = true;
  }
  return done;
}

std::size_t Mp3Stream::read(std::uint8_t* out, std::size_t bytes, bool loop) {
  if (!open_) return 0;
  if (!convert_) return decode(out, bytes, loop);
  std::size_t done = 0;
  while (done < bytes) {
    const int got = SDL_AudioStreamGet(convert_, out + done, static_cast<int>(bytes - done));
    if (got > 0) {
      done += static_cast<std::size_t>(got);
      continue;
    }
    if (flushed_) break;
    const std::size_t n = decode(pending_, convert_piece_, loop);
    if (n == 0) {
      SDL_AudioStreamFlush(convert_);
      flushed_ = true;
    } else if (SDL_AudioStreamPut(convert_, pending_, static_cast<int>(n)) != 0) {
      break;
    }
  }
  return done;
}

bool Mp3Stream::gives_samples() {
  std::uint8_t first[4608];
  return read(first, sizeof first, false) > 0;
}

bool Mp3Stream::decodes(const std::uint8_t* data, std::size_t size) {
  Mp3Stream probe;
  return probe.open(data, size, 44100, 2) && probe.gives_samples();
}

bool Mp3Stream::decodes_file(const char* path) {
  Mp3Stream probe;
  return probe.open_file(path, 44100, 2) && probe.gives_samples();
}
