// The music decoded as it plays, against the same files decoded whole at once: read in pieces of
// any size the stream gives exactly the whole decoding, its loop goes on from the first sample
// straight after the last, and tracks mixed together during a cross-fade are each one's whole
// decoding at its gain (to within one step of rounding per track).
#include <SDL.h>
#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl_mp3_stream.hpp"
#include "platform/sdl_music_streams.hpp"

namespace music_streams_test {

const std::string MENU = std::string(VC_SOURCE_DIR) + "/assets/music/MainTheme.mp3";
const std::string GAME = std::string(VC_SOURCE_DIR) + "/assets/music/GameTheme.mp3";
const std::string MOUSE = std::string(VC_SOURCE_DIR) + "/assets/music/CatchTheMouse-02.mp3";

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file decoded whole, straight from its path, by a decoder of its own: 16-bit stereo at
// 44.1 kHz, as the game's files are.
std::vector<std::int16_t> whole_decode(const std::string& path) {
  std::vector<std::int16_t> pcm;
  int err = MPG123_OK;
  mpg123_handle* h = mpg123_new(nullptr, &err);
  if (!h) return pcm;
  mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  mpg123_format_none(h);
  mpg123_format(h, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open(h, path.c_str()) == MPG123_OK) {
    std::int16_t buffer[8192];
    for (;;) {
      std::size_t done = 0;
      const int r = mpg123_read(h, buffer, sizeof buffer, &done);
      pcm.insert(pcm.end(), buffer, buffer + done / 2);
      if (r != MPG123_OK && r != MPG123_NEW_FORMAT) break;
    }
    mpg123_close(h);
  }
  mpg123_delete(h);
  return pcm;
}

// Reads `samples` samples from the stream in pieces of ever-changing sizes (in frames).
std::vector<std::int16_t> read_in_pieces(Mp3Stream& s, std::size_t samples, int channels,
                                         bool loop) {
  static constexpr std::size_t PIECES[] = {1, 37, 1024, 4099, 3, 512, 1151, 1153};
  std::vector<std::int16_t> out(samples);
  std::size_t at = 0;
  for (std::size_t i = 0; at < samples; ++i) {
    const std::size_t want = std::min(PIECES[i % 8] * channels, samples - at);
    const std::size_t got =
        s.read(reinterpret_cast<std::uint8_t*>(out.data() + at), want * 2, loop) / 2;
    at += got;
    if (got < want) break;
  }
  out.resize(at);
  return out;
}

// The first sample where `got` differs from `whole` repeated, or -1.
long first_difference(const std::vector<std::int16_t>& got,
                      const std::vector<std::int16_t>& whole) {
  for (std::size_t i = 0; i < got.size(); ++i) {
    if (got[i] != whole[i % whole.size()]) return static_cast<long>(i);
  }
  return -1;
}

TEST(Mp3StreamTest, ReadInPiecesItGivesTheWholeDecodingAndLoopsWithoutAGap) {
  for (const std::string& path : {MENU, GAME, MOUSE}) {
    SCOPED_TRACE(path);
    const std::vector<std::int16_t> whole = whole_decode(path);
    ASSERT_GT(whole.size(), 44100u * 2 * 10);
    const std::vector<std::uint8_t> file = read_file(path);
    // From the bytes in memory, and read from the file as it plays, as the game does.
    for (const bool from_file : {false, true}) {
      SCOPED_TRACE(from_file ? "from the file" : "from memory");
      Mp3Stream stream;
      auto open = [&] {
        return from_file ? stream.open_file(path.c_str(), 44100, 2)
                         : stream.open(file.data(), file.size(), 44100, 2);
      };
      ASSERT_TRUE(open());
      // Twice round the loop and on into a third time: both seams sample-exact.
      const std::vector<std::int16_t> looped =
          read_in_pieces(stream, whole.size() * 5 / 2 / 2 * 2, 2, true);
      ASSERT_EQ(looped.size(), whole.size() * 5 / 2 / 2 * 2);
      EXPECT_EQ(first_difference(looped, whole), -1);

      // Not looping, it ends after the last sample, and stays at the end.
      ASSERT_TRUE(open());
      const std::vector<std::int16_t> once = read_in_pieces(stream, whole.size() + 4096, 2, false);
      EXPECT_EQ(once.size(), whole.size());
      EXPECT_EQ(first_difference(once, whole), -1);
      std::int16_t more[64];
      EXPECT_EQ(stream.read(reinterpret_cast<std::uint8_t*>(more), sizeof more, false), 0u);
    }
  }
}

TEST(Mp3StreamTest, ForAnotherDeviceFormatItConvertsOverTheLoopSeamAsOneStreamWould) {
  const std::vector<std::int16_t> whole = whole_decode(MOUSE);
  ASSERT_FALSE(whole.empty());
  // The reference: the whole decoding, twice over, through one converter to 48 kHz mono. SDL's
  // converter gives slightly different samples for differently cut input, so it is fed in the
  // stream's pieces: 13 times the rates' common period of 147 frames.
  SDL_AudioStream* one = SDL_NewAudioStream(AUDIO_S16SYS, 2, 44100, AUDIO_S16SYS, 1, 48000);
  ASSERT_NE(one, nullptr) << SDL_GetError();
  std::vector<std::int16_t> twice(whole);
  twice.insert(twice.end(), whole.begin(), whole.end());
  const std::size_t piece = 13 * 147 * 2;
  for (std::size_t at = 0; at < twice.size(); at += piece) {
    const std::size_t n = std::min(piece, twice.size() - at);
    ASSERT_EQ(SDL_AudioStreamPut(one, twice.data() + at, static_cast<int>(n * 2)), 0);
  }
  const std::size_t compare = whole.size() / 2 * 48000 / 44100 * 3 / 2;  // past the seam
  std::vector<std::int16_t> reference(compare);
  ASSERT_EQ(SDL_AudioStreamGet(one, reference.data(), static_cast<int>(compare * 2)),
            static_cast<int>(compare * 2));
  SDL_FreeAudioStream(one);

  const std::vector<std::uint8_t> file = read_file(MOUSE);
  Mp3Stream stream;
  ASSERT_TRUE(stream.open(file.data(), file.size(), 48000, 1));
  const std::vector<std::int16_t> got = read_in_pieces(stream, compare, 1, true);
  ASSERT_EQ(got.size(), compare);
  EXPECT_EQ(first_difference(got, reference), -1);
}

// What MusicStreams::mix adds for one track: the sample at its gain, rounded, clipped.
std::int16_t add(std::int16_t out, std::int16_t in, float gain) {
  return static_cast<std::int16_t>(std::clamp(out + std::lrint(in * gain), -32768L, 32767L));
}

TEST(MusicStreamsTest, TracksSoundingTogetherAreEachTheirWholeDecodingAtItsGain) {
  const std::vector<std::int16_t> game = whole_decode(GAME);
  const std::vector<std::int16_t> mouse = whole_decode(MOUSE);
  ASSERT_FALSE(game.empty());
  ASSERT_FALSE(mouse.empty());
  const std::vector<std::uint8_t> game_file = read_file(GAME), mouse_file = read_file(MOUSE);

  MusicStreams music(3, 44100, 2);
  ASSERT_TRUE(music.start(1, game_file.data(), game_file.size(), true));
  ASSERT_TRUE(music.start(2, mouse_file.data(), mouse_file.size(), true));
  // A cross-fade from the game's track to the mouse's, a gain step per callback of 1024 frames,
  // run on past the end of the shorter track so that its loop seam falls inside the mix.
  const std::size_t block = 1024 * 2;
  const std::size_t blocks = mouse.size() / block + 200;
  std::vector<std::int16_t> out(block);
  std::size_t worst = 0, at = 0;
  for (std::size_t b = 0; b < blocks; ++b) {
    const float t = static_cast<float>(b) / static_cast<float>(blocks);
    const float game_gain = 1.0f - t, mouse_gain = t;
    music.set_gain(1, game_gain);
    music.set_gain(2, mouse_gain);
    std::fill(out.begin(), out.end(), std::int16_t{0});
    music.mix(reinterpret_cast<std::uint8_t*>(out.data()), out.size() * 2);
    for (std::size_t i = 0; i < block; ++i, ++at) {
      const std::int16_t expected =
          add(add(0, game[at % game.size()], game_gain), mouse[at % mouse.size()], mouse_gain);
      worst = std::max<std::size_t>(worst, std::abs(out[i] - expected));
    }
  }
  EXPECT_EQ(worst, 0u);
  EXPECT_TRUE(music.playing(1));
  EXPECT_TRUE(music.playing(2));
}

TEST(MusicStreamsTest, AMutedTrackMovesOnAStoppedOneAddsNothingAndAnEndedOneStops) {
  const std::vector<std::int16_t> menu = whole_decode(MENU);
  const std::vector<std::uint8_t> file = read_file(MENU);
  MusicStreams music(2, 44100, 2);
  std::vector<std::int16_t> out(4096);
  auto mix = [&] {
    std::fill(out.begin(), out.end(), std::int16_t{0});
    music.mix(reinterpret_cast<std::uint8_t*>(out.data()), out.size() * 2);
  };
  ASSERT_TRUE(music.start(0, file.data(), file.size(), false));
  music.set_gain(0, 0.0);
  mix();
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
  // Heard again, it goes on where it had got to.
  music.set_gain(0, 1.0);
  mix();
  EXPECT_TRUE(std::equal(out.begin(), out.end(), menu.begin() + 4096));

  music.stop(0);
  EXPECT_FALSE(music.playing(0));
  mix();
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));

  ASSERT_TRUE(music.start(1, file.data(), file.size(), false));
  for (std::size_t heard = 0; heard <= menu.size(); heard += out.size()) mix();
  EXPECT_FALSE(music.playing(1));
  EXPECT_FALSE(music.start(1, file.data(), 100, true));  // the file's first 100 bytes hold no sound
  EXPECT_FALSE(music.playing(1));
}

}  // namespace music_streams_test
