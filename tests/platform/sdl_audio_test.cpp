// The real sound device on SDL's dummy driver (it mixes, but plays nowhere): music starts at once
// from its compressed file, effects are decoded on load, and what cannot be decoded is not
// loaded. The streamed music sounds like another decoder's (SDL_mixer's) decoding of the same
// file.
#include "platform/sdl_audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless_platform.hpp"
#include "platform/sdl_mp3_stream.hpp"
#include "tests/game/game_fixture.hpp"

namespace sdl_audio_test {

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    platform_ = std::make_unique<HeadlessPlatform>(data_.path(), VC_SOURCE_DIR, 1, 0);
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

  vc_test::TempDir data_;
  std::unique_ptr<HeadlessPlatform> platform_;
};

// RMS of one channel of 16-bit stereo samples.
double rms(const std::int16_t* s, std::size_t frames, int channel) {
  double sum = 0;
  for (std::size_t i = 0; i < frames; ++i) sum += double(s[2 * i + channel]) * s[2 * i + channel];
  return std::sqrt(sum / double(frames));
}

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SdlAudioTest, TheStreamedMusicSoundsLikeAnotherDecoders) {
  // SDL_mixer decodes only for a device of its own, at the same format as the game's.
  ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  for (const char* track : {"assets/music/MainTheme.mp3", "assets/music/CatchTheMouse-02.mp3"}) {
    SCOPED_TRACE(track);
    const std::string path = platform_->asset_path(track);
    const std::vector<std::uint8_t> file = read_file(path);
    Mp3Stream stream;
    ASSERT_TRUE(stream.open(file.data(), file.size(), 44100, 2));
    std::vector<std::int16_t> ours(44100 * 2 * 400);
    const std::size_t bytes =
        stream.read(reinterpret_cast<std::uint8_t*>(ours.data()), ours.size() * 2, false);
    Mix_Chunk* theirs = Mix_LoadWAV(path.c_str());
    ASSERT_NE(theirs, nullptr);
    // The same length to within a few MP3 frames (decoders differ in the padding they drop)...
    EXPECT_NEAR(double(bytes), double(theirs->alen), 4.0 * 1152 * 4);
    // ... and the same loudness in each channel.
    const auto* their_samples = reinterpret_cast<const std::int16_t*>(theirs->abuf);
    for (int ch = 0; ch < 2; ++ch) {
      const double mine = rms(ours.data(), bytes / 4, ch);
      const double reference = rms(their_samples, theirs->alen / 4, ch);
      EXPECT_GT(mine, 100.0);
      EXPECT_NEAR(mine, reference, 0.01 * reference);
    }
    Mix_FreeChunk(theirs);
  }
  Mix_CloseAudio();
}

TEST_F(SdlAudioTest, WhatIsNotAnMp3DoesNotDecode) {
  for (const std::string& bytes :
       {std::string("ID3\x04\0\0\0\0\0\x7f", 10), std::string(50000, '\xff'),
        std::string("RIFF....WAVE"), std::string(4000, '\x55')}) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    EXPECT_FALSE(Mp3Stream::decodes(data, bytes.size())) << bytes.size() << " bytes";
  }
  EXPECT_FALSE(Mp3Stream::decodes(nullptr, 0));
  const std::vector<std::uint8_t> real =
      read_file(platform_->asset_path("assets/music/GameTheme.mp3"));
  EXPECT_TRUE(Mp3Stream::decodes(real.data(), real.size()));
  // The same from files, as the game reads its music.
  EXPECT_TRUE(Mp3Stream::decodes_file(platform_->asset_path("assets/music/GameTheme.mp3").c_str()));
  for (const char* other : {"assets/icons/icon_snake.png", "assets/music/Absent.mp3"}) {
    EXPECT_FALSE(Mp3Stream::decodes_file(platform_->asset_path(other).c_str())) << other;
  }
}

TEST_F(SdlAudioTest, MusicAndEffectsStartAtOnce) {
  std::unique_ptr<SdlAudio> device = SdlAudio::open(*platform_);
  ASSERT_NE(device, nullptr) << SDL_GetError();
  const int menu = device->load_sound("assets/music/MainTheme.mp3");
  const int game = device->load_sound("assets/music/GameTheme.mp3");
  const int eat = device->load_sound("assets/sfx/Comeu.wav");
  ASSERT_GE(menu, 0);
  ASSERT_GE(game, 0);
  ASSERT_GE(eat, 0);
  EXPECT_EQ(device->load_sound("assets/music/Absent.mp3"), -1);
  device->play(0, menu, true);
  device->play(1, game, true);
  EXPECT_TRUE(device->playing(0));
  EXPECT_TRUE(device->playing(1));
  device->stop(1);
  EXPECT_FALSE(device->playing(1));
  EXPECT_TRUE(device->playing(0));
  // A channel given an effect after a track plays the effect alone.
  device->play(0, eat, false);
  EXPECT_TRUE(device->playing(0));
  device->play(3, eat, false);
  EXPECT_TRUE(device->playing(3));
  device->stop(0);
  EXPECT_FALSE(device->playing(0));
}

TEST_F(SdlAudioTest, AnMp3ThatDoesNotDecodeIsNotLoaded) {
  const std::string dir = data_.path() + "/assets/music";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/Broken.mp3", std::ios::binary) << std::string(4000, '\x55');
  HeadlessPlatform here(data_.path(), data_.path(), 1, 0);
  std::unique_ptr<SdlAudio> device = SdlAudio::open(here);
  ASSERT_NE(device, nullptr) << SDL_GetError();
  EXPECT_EQ(device->load_sound("assets/music/Broken.mp3"), -1);
  device->play(0, -1, true);
  EXPECT_FALSE(device->playing(0));
}

}  // namespace sdl_audio_test
