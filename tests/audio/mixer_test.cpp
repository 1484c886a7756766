// The mixer on the recording device: the cross-fade's levels and its end, a new fade over a
// running one, and the gains that reach the device.
#include <cmath>

#include "tests/audio/audio_fixture.hpp"

namespace vc_audio_test {
namespace {

constexpr double MIXER_EPS = 1e-9;

// What the device must be told for a music level on a bus at 0 dB.
double music_gain(double db) {
  return db <= SILENT_DB ? 0.0 : std::pow(10.0, db / 20.0) * MUSIC_HEADROOM;
}

// A mixer over the recording device, its buses at 0 dB, the game and mouse themes loaded and the
// game theme playing at full level from time `T0`.
struct Mixer {
  static constexpr double T0 = 10.0;

  explicit Mixer(const std::vector<std::string>& sounds = every_sound())
      : assets(sounds),
        platform(data.path(), assets.dir.path(), vc_test::DEFAULT_SEED, vc_test::UNIX_TIME_AT_ZERO),
        audio(platform.recording_audio()) {
    audio.ensure_bus(MUSIC_BUS);
    audio.load_music(GameAudio::GAME, GAME_THEME_PATH);
    audio.load_music(GameAudio::MOUSE, MOUSE_THEME_PATH);
    at(T0);
    audio.play_music(GameAudio::GAME);
  }

  // The clock at `t`, and a frame there.
  void at(double t) {
    platform.virtual_now = t;
    audio.update(t);
  }
  double level(int p) const { return audio.music(p).level_db; }
  RecordingAudio::Channel channel(int p) {
    return platform.recording_audio().channel(audio.music(p).channel);
  }

  vc_test::TempDir data;
  AssetFolder assets;
  HeadlessPlatform platform;
  GameAudio audio;
};

TEST(AudioCrossfadeTest, MovesBothLevelsInDecibelsAndStopsTheOtherAtItsEnd) {
  Mixer mx;
  mx.audio.crossfade(GameAudio::MOUSE, GameAudio::GAME, Mixer::T0);
  struct Row {
    double elapsed, game_db, mouse_db;
    bool game_playing;
  };
  const Row rows[] = {
      {0.0, 0.0, -80.0, true},   {0.3, -20.0, -60.0, true}, {0.6, -40.0, -40.0, true},
      {0.9, -60.0, -20.0, true}, {1.2, -80.0, 0.0, false},  {3.0, -80.0, 0.0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.elapsed);
    mx.at(Mixer::T0 + r.elapsed);
    EXPECT_NEAR(mx.level(GameAudio::GAME), r.game_db, MIXER_EPS);
    EXPECT_NEAR(mx.level(GameAudio::MOUSE), r.mouse_db, MIXER_EPS);
    EXPECT_EQ(mx.audio.music(GameAudio::GAME).playing, r.game_playing);
    EXPECT_EQ(mx.channel(GameAudio::GAME).playing, r.game_playing);
    EXPECT_TRUE(mx.channel(GameAudio::MOUSE).playing);
    // What the device is told follows the levels, silence included.
    EXPECT_NEAR(mx.channel(GameAudio::MOUSE).gain, music_gain(r.mouse_db), MIXER_EPS);
    EXPECT_NEAR(mx.channel(GameAudio::GAME).gain, music_gain(r.game_db), MIXER_EPS);
  }
  EXPECT_FALSE(mx.audio.crossfading());
  EXPECT_EQ(mx.channel(GameAudio::MOUSE).starts, 1);
}

TEST(AudioCrossfadeTest, ANewFadeStartsFromTheLevelsTheOldOneReached) {
  Mixer mx;
  mx.audio.crossfade(GameAudio::MOUSE, GameAudio::GAME, Mixer::T0);
  // 0.3 s in, the game theme is at -20 dB and the mouse theme at -60 dB: fade back.
  mx.audio.crossfade(GameAudio::GAME, GameAudio::MOUSE, Mixer::T0 + 0.3);
  struct Row {
    double elapsed, game_db, mouse_db;
    bool mouse_playing;
  };
  const Row rows[] = {
      {0.3, -20.0, -60.0, true},
      {0.9, -10.0, -70.0, true},  // half of the new fade
      {1.2, -5.0, -75.0, true},   // where the old fade would have stopped the game theme
      {1.5, 0.0, -80.0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.elapsed);
    mx.at(Mixer::T0 + r.elapsed);
    EXPECT_NEAR(mx.level(GameAudio::GAME), r.game_db, MIXER_EPS);
    EXPECT_NEAR(mx.level(GameAudio::MOUSE), r.mouse_db, MIXER_EPS);
    EXPECT_TRUE(mx.channel(GameAudio::GAME).playing);
    EXPECT_EQ(mx.channel(GameAudio::MOUSE).playing, r.mouse_playing);
  }
  // The game theme went on where it was: started once, at T0.
  EXPECT_EQ(mx.channel(GameAudio::GAME).starts, 1);
  EXPECT_DOUBLE_EQ(mx.channel(GameAudio::GAME).started_at, Mixer::T0);
}

TEST(AudioCrossfadeTest, CancellingKeepsTheLevelsReachedAndBothPlayers) {
  Mixer mx;
  mx.audio.crossfade(GameAudio::MOUSE, GameAudio::GAME, Mixer::T0);
  mx.audio.cancel_crossfade(Mixer::T0 + 0.6);
  mx.at(Mixer::T0 + 5.0);
  EXPECT_FALSE(mx.audio.crossfading());
  EXPECT_NEAR(mx.level(GameAudio::GAME), -40.0, MIXER_EPS);
  EXPECT_NEAR(mx.level(GameAudio::MOUSE), -40.0, MIXER_EPS);
  EXPECT_TRUE(mx.channel(GameAudio::GAME).playing);
  EXPECT_TRUE(mx.channel(GameAudio::MOUSE).playing);
}

TEST(AudioCrossfadeTest, TowardsAMissingTrackTheOtherPlaysOnAtFullLevel) {
  Mixer mx(every_sound_but(MOUSE_THEME_PATH));
  mx.audio.crossfade(GameAudio::MOUSE, GameAudio::GAME, Mixer::T0);
  mx.at(Mixer::T0 + 2.0);
  EXPECT_FALSE(mx.audio.crossfading());
  EXPECT_NEAR(mx.level(GameAudio::GAME), 0.0, MIXER_EPS);
  EXPECT_TRUE(mx.channel(GameAudio::GAME).playing);
  EXPECT_FALSE(mx.channel(GameAudio::MOUSE).playing);
}

TEST(AudioBusGainTest, MutedOrSilentBusesSilenceTheirPlayersOnly) {
  Mixer mx;
  mx.audio.ensure_bus(SFX_BUS);
  struct Row {
    bool music_muted;
    double music_db;
    bool master_muted;
    double want_music_gain, want_sfx_gain;
  };
  const Row rows[] = {
      {false, 0.0, false, MUSIC_HEADROOM, SFX_HEADROOM},
      {false, -6.0, false, music_gain(-6.0), SFX_HEADROOM},
      {false, -80.0, false, 0.0, SFX_HEADROOM},
      {true, 0.0, false, 0.0, SFX_HEADROOM},
      {false, 0.0, true, 0.0, 0.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.music_muted << " " << r.music_db << " " << r.master_muted);
    mx.audio.set_bus_muted(MUSIC_BUS, r.music_muted);
    mx.audio.set_bus_volume_db(MUSIC_BUS, r.music_db);
    mx.audio.set_bus_muted(MASTER_BUS, r.master_muted);
    EXPECT_NEAR(mx.channel(GameAudio::GAME).gain, r.want_music_gain, MIXER_EPS);
    EXPECT_NEAR(mx.platform.recording_audio().channel(GameAudio::FIRST_SFX_CHANNEL).gain,
                r.want_sfx_gain, MIXER_EPS);
  }
}

TEST(AudioBusGainTest, EnsuringABusKeepsOneThatExists) {
  Mixer mx;
  mx.audio.set_bus_volume_db(MUSIC_BUS, -12.0);
  mx.audio.ensure_bus(MUSIC_BUS);
  mx.audio.ensure_bus(SFX_BUS);
  ASSERT_EQ(mx.audio.buses().size(), 3u);
  EXPECT_EQ(mx.audio.buses()[1].name, MUSIC_BUS);
  EXPECT_DOUBLE_EQ(mx.audio.buses()[1].volume_db, -12.0);
  EXPECT_EQ(mx.audio.buses()[2].name, SFX_BUS);
  EXPECT_EQ(mx.audio.buses()[2].send, MASTER_BUS);
}

// An hour of fades must not grow the record without end: the latest calls stay readable from the
// place a reader stopped, and the older ones are let go of.
TEST(RecordingDeviceTest, KeepsABoundedRecordThatReadersFollowByPlace) {
  Mixer mx;
  RecordingAudio& device = mx.platform.recording_audio();
  const int channel = mx.audio.music(GameAudio::GAME).channel;
  const std::size_t start = device.call_count();
  const std::size_t made = 5 * RecordingAudio::KEPT_CALLS + 7;
  for (std::size_t i = 0; i < made; ++i) device.set_volume(channel, static_cast<double>(i % 2));
  EXPECT_EQ(device.call_count(), start + made);
  EXPECT_GE(device.calls().size(), RecordingAudio::KEPT_CALLS);
  EXPECT_LE(device.calls().size(), 2 * RecordingAudio::KEPT_CALLS);
  EXPECT_TRUE(device.calls_since(0).size() == device.calls().size());  // the lost ones are skipped

  const std::size_t from = device.call_count();
  device.set_volume(channel, 0.25);
  device.stop(channel);
  const auto since = device.calls_since(from);
  ASSERT_EQ(since.size(), 2u);
  EXPECT_EQ(since[0].op, RecordingAudio::Op::VOLUME);
  EXPECT_DOUBLE_EQ(since[0].value, 0.25);
  EXPECT_EQ(since[1].op, RecordingAudio::Op::STOP);
  EXPECT_TRUE(device.calls_since(device.call_count()).empty());
}

}  // namespace
}  // namespace vc_audio_test
