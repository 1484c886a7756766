// The real sound device on SDL's dummy driver (it mixes, but plays nowhere): our own MP3 decoder
// gives what SDL_mixer's loader gives, and sounds decoded in the background start when asked to
// play before they were ready, unless their channel was stopped meanwhile.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/headless_platform.hpp"
#include "platform/sdl_audio.hpp"
#include "platform/sdl_mp3_decode.hpp"
#include "tests/game/game_fixture.hpp"

namespace {

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    platform_ = std::make_unique<HeadlessPlatform>(data_.path(), VC_SOURCE_DIR, 1, 0);
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

  // RMS of one channel of 16-bit stereo samples.
  static double rms(const Mix_Chunk* c, int channel) {
    const auto* s = reinterpret_cast<const std::int16_t*>(c->abuf);
    const std::size_t n = c->alen / 4;
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += double(s[2 * i + channel]) * s[2 * i + channel];
    return std::sqrt(sum / double(n));
  }

  vc_test::TempDir data_;
  std::unique_ptr<HeadlessPlatform> platform_;
};

TEST_F(SdlAudioTest, OurMp3DecoderGivesWhatTheMixersLoaderGives) {
  std::unique_ptr<SdlAudio> device = SdlAudio::open(*platform_);
  ASSERT_NE(device, nullptr) << SDL_GetError();
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  ASSERT_EQ(channels, 2);
  ASSERT_EQ(format, AUDIO_S16SYS);
  for (const char* track : {"assets/music/MainTheme.mp3", "assets/music/CatchTheMouse-02.mp3"}) {
    SCOPED_TRACE(track);
    const std::string path = platform_->asset_path(track);
    Mix_Chunk* ours = decode_mp3_chunk(path);
    Mix_Chunk* theirs = Mix_LoadWAV(path.c_str());
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    // The same length to within a few MP3 frames (decoders differ in the padding they drop)...
    EXPECT_NEAR(double(ours->alen), double(theirs->alen), 4.0 * 1152 * 4);
    // ... and the same loudness in each channel.
    for (int ch = 0; ch < 2; ++ch) {
      EXPECT_GT(rms(ours, ch), 100.0);
      EXPECT_NEAR(rms(ours, ch), rms(theirs, ch), 0.01 * rms(theirs, ch));
    }
    Mix_FreeChunk(ours);
    Mix_FreeChunk(theirs);
  }
}

TEST_F(SdlAudioTest, NotAnMp3DecodesToNothing) {
  std::unique_ptr<SdlAudio> device = SdlAudio::open(*platform_);
  ASSERT_NE(device, nullptr) << SDL_GetError();
  for (const std::string& bytes : {std::string(), std::string("ID3\x04\0\0\0\0\0\x7f", 10),
                                   std::string(50000, '\xff'), std::string("RIFF....WAVE")}) {
    const std::string path = data_.path() + "/bad.mp3";
    std::ofstream(path, std::ios::binary) << bytes;
    Mix_Chunk* chunk = decode_mp3_chunk(path);
    EXPECT_EQ(chunk, nullptr) << bytes.size() << " bytes";
    if (chunk) Mix_FreeChunk(chunk);
  }
  EXPECT_EQ(decode_mp3_chunk(data_.path() + "/absent.mp3"), nullptr);
}

TEST_F(SdlAudioTest, ASoundAskedToPlayBeforeItIsDecodedStartsOnceItIs) {
  std::unique_ptr<SdlAudio> device = SdlAudio::open(*platform_);
  ASSERT_NE(device, nullptr) << SDL_GetError();
  const int menu = device->load_sound("assets/music/MainTheme.mp3");
  const int game = device->load_sound("assets/music/GameTheme.mp3");
  const int eat = device->load_sound("assets/sfx/Comeu.wav");
  ASSERT_GE(menu, 0);
  ASSERT_GE(game, 0);
  EXPECT_EQ(device->load_sound("assets/music/Absent.mp3"), -1);
  device->play(0, menu, true);
  device->play(1, game, true);
  device->stop(1);  // stopped before its sound was ready: it stays silent
  EXPECT_TRUE(device->playing(0));
  EXPECT_FALSE(device->playing(1));
  device->wait_decoded();
  EXPECT_TRUE(device->playing(0));
  EXPECT_EQ(Mix_Playing(0), 1);
  EXPECT_FALSE(device->playing(1));
  EXPECT_EQ(Mix_Playing(1), 0);
  // Once decoded, a sound plays at once.
  device->play(1, game, false);
  EXPECT_EQ(Mix_Playing(1), 1);
  ASSERT_GE(eat, 0);
  {
    device->play(3, eat, false);
    EXPECT_EQ(Mix_Playing(3), 1);
  }
}

TEST_F(SdlAudioTest, AnUnreadableSoundNeverPlays) {
  const std::string dir = data_.path() + "/assets/music";
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/Broken.mp3", std::ios::binary) << std::string(4000, '\x55');
  HeadlessPlatform here(data_.path(), data_.path(), 1, 0);
  std::unique_ptr<SdlAudio> device = SdlAudio::open(here);
  ASSERT_NE(device, nullptr) << SDL_GetError();
  const int broken = device->load_sound("assets/music/Broken.mp3");
  ASSERT_GE(broken, 0);  // it exists; whether it decodes is known later
  device->play(0, broken, true);
  device->wait_decoded();
  EXPECT_FALSE(device->playing(0));
  EXPECT_EQ(Mix_Playing(0), 0);
}

}  // namespace
