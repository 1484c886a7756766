// One MP3 track decoded as it plays, from its file (or its compressed bytes in memory), into
// 16-bit samples in the sound device's rate and channel count.
//
// A minute of music decoded whole holds about 10 MiB; this holds the decoder's few tens of KiB
// and reads the file a frame at a time as it goes (the system keeps the file cached: the player
// waits for no disk, and the game holds none of the file itself). A looping track starts again from
// its first sample straight after its last, with no gap: the decoder drops the encoder's padding at
// both ends (libmpg123's gapless mode) and the converter, when the file's format is not the
// device's, carries on over the seam.
//
// Reading allocates nothing once the stream is open, so that the sound device's thread can
// decode in its callback. A stream is used by one thread at a time.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

struct mpg123_handle_struct;

class Mp3Stream {
 public:
  // The decoder is made here, once; opening a track later reuses it.
  Mp3Stream();
  ~Mp3Stream();
  Mp3Stream(const Mp3Stream&) = delete;
  Mp3Stream& operator=(const Mp3Stream&) = delete;

  // Starts the file in `data` (which must outlive the stream's use of it) from its beginning,
  // converted to `rate` and `channels` (1 or 2); false when it holds no sound the decoder reads.
  bool open(const std::uint8_t* data, std::size_t size, int rate, int channels);
  // Starts the file at `path`, read as it plays; the stream keeps the file open until it is
  // closed or opens another track.
  bool open_file(const char* path, int rate, int channels);
  // Fills `out` with up to `bytes` bytes of samples (a whole number of sample frames). At the end
  // of the file a looping track goes on from its beginning. Fewer bytes than asked only at the
  // end of a track that does not loop, or of a file that cannot be read further.
  std::size_t read(std::uint8_t* out, std::size_t bytes, bool loop);
  bool is_open() const { return open_; }
  void close();

  // Whether `data`, or the file at `path`, opens as a track (a decoder of its own, for loading).
  static bool decodes(const std::uint8_t* data, std::size_t size);
  static bool decodes_file(const char* path);

  // The file as the decoder reads it: bytes in memory, or an open file (`file` not null).
  struct Source {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    SDL_RWops* file = nullptr;
  };

 private:
  // Decoded samples in the file's own format into `out`; at the end, back to the start when
  // looping. 0 at the end of the track, or when it cannot be read further.
  std::size_t decode(std::uint8_t* out, std::size_t bytes, bool loop);
  bool restart();
  // Opens the decoder on source_, whatever it reads from.
  bool open_source(int rate, int channels);
  // Whether the track opened gives samples (for loading).
  bool gives_samples();

  mpg123_handle_struct* handle_ = nullptr;
  Source source_;
  bool open_ = false;
  bool ended_ = false;
  long file_rate_ = 0;
  int file_channels_ = 0;
  bool decoded_since_start_ = false;    // an empty file must not loop for ever
  SDL_AudioStream* convert_ = nullptr;  // only when the file's format is not the device's
  bool flushed_ = false;
  std::size_t convert_piece_ = 0;  // bytes decoded for the converter at a time
  std::uint8_t pending_[8192];     // decoded, not yet converted
};
