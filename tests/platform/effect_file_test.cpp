// An effect's WAV file for the device: the game's own kind (16-bit mono at the device's rate)
// kept sample for sample, spread to every output channel, another rate through SDL's converter
// into the device's frames, and what is not a WAV not at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl_effect_file.hpp"
#include "tests/game/game_fixture.hpp"

namespace effect_file_test {

void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
void put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>(v >> 8);
}

// A 16-bit PCM WAV file of interleaved samples.
std::string write_wav(const std::string& path, int rate, int channels,
                      const std::vector<std::int16_t>& samples) {
  std::string w = "RIFF";
  put32(w, static_cast<std::uint32_t>(36 + samples.size() * 2));
  w += "WAVEfmt ";
  put32(w, 16);
  put16(w, 1);
  put16(w, static_cast<std::uint16_t>(channels));
  put32(w, static_cast<std::uint32_t>(rate));
  put32(w, static_cast<std::uint32_t>(rate * channels * 2));
  put16(w, static_cast<std::uint16_t>(channels * 2));
  put16(w, 16);
  w += "data";
  put32(w, static_cast<std::uint32_t>(samples.size() * 2));
  for (std::int16_t s : samples) put16(w, static_cast<std::uint16_t>(s));
  std::ofstream(path, std::ios::binary) << w;
  return path;
}

TEST(EffectFileTest, TheGamesOwnKindIsKeptSampleForSampleForEveryChannel) {
  vc_test::TempDir dir;
  const std::string mono =
      write_wav(dir.path() + "/mono.wav", 44100, 1, {100, -200, 32767, -32768});
  for (int channels : {1, 2, 6}) {
    const EffectSamples e = load_effect(mono.c_str(), 44100, channels);
    EXPECT_EQ(e.samples, (std::vector<std::int16_t>{100, -200, 32767, -32768}));
    EXPECT_EQ(e.spread, channels);
  }
}

TEST(EffectFileTest, AnotherRateIsConvertedToTheDevicesOwn) {
  vc_test::TempDir dir;
  std::vector<std::int16_t> level;  // 1000 stereo frames of one level on each channel
  for (int i = 0; i < 1000; ++i) level.insert(level.end(), {8000, -4000});
  const std::string file = write_wav(dir.path() + "/half.wav", 22050, 2, level);
  const EffectSamples e = load_effect(file.c_str(), 44100, 2);
  EXPECT_EQ(e.spread, 1);
  const std::vector<std::int16_t>& got = e.samples;
  ASSERT_EQ(got.size() % 2, 0u);
  EXPECT_EQ(got.size() / 2, 2000u);
  // Away from the edges the level is kept, to within the resampler's filter (0.5 %).
  for (std::size_t f = 100; f < 1900 && f < got.size() / 2; f += 97) {
    EXPECT_NEAR(got[2 * f], 8000, 40) << f;
    EXPECT_NEAR(got[2 * f + 1], -4000, 20) << f;
  }
}

TEST(EffectFileTest, WhatIsNotAWavGivesNothing) {
  vc_test::TempDir dir;
  const std::string junk = dir.path() + "/junk.wav";
  std::ofstream(junk, std::ios::binary) << std::string("RIFF....WAVEjunk") + std::string(64, 'x');
  EXPECT_TRUE(load_effect(junk.c_str(), 44100, 2).samples.empty());
  EXPECT_TRUE(load_effect((dir.path() + "/absent.wav").c_str(), 44100, 2).samples.empty());
}

}  // namespace effect_file_test
