// The sound and volume options on the buses, the effect pool, and the web page's hold on the
// music.
#include <cmath>

#include "app/main_audio.hpp"
#include "tests/audio/audio_fixture.hpp"

namespace vc_audio_test {
namespace {

constexpr double OPTIONS_EPS = 1e-6;

TEST(AudioBusTest, SoundAndVolumeOptionsSetTheBuses) {
  struct Row {
    bool sound;
    double volume;
    double music_db;
    double menu_gain;  // the menu music's channel at full level
  };
  const Row rows[] = {
      {true, 0.0, -80.0, 0.0},
      {true, 0.1, -20.0, 0.1 * MUSIC_HEADROOM},
      {true, 0.5, -6.0206, 0.5 * MUSIC_HEADROOM},
      {true, 0.8, -1.9382, 0.8 * MUSIC_HEADROOM},
      {true, 1.0, 0.0, MUSIC_HEADROOM},
      {false, 0.8, -1.9382, 0.0},
      {false, 0.0, -80.0, 0.0},
  };
  AudioGame g;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "sound " << r.sound << ", volume " << r.volume);
    g.main.options.sound_enabled = r.sound;
    g.main.options.music_volume = r.volume;
    g.main._apply_audio_settings();
    const AudioBus* music = g.main.audio->bus(MUSIC_BUS);
    const AudioBus* sfx = g.main.audio->bus(SFX_BUS);
    ASSERT_TRUE(music && sfx);
    // Only the sound option mutes; volume 0 is silence on an unmuted bus.
    EXPECT_EQ(music->muted, !r.sound);
    EXPECT_NEAR(music->volume_db, r.music_db, 1e-4);
    EXPECT_EQ(sfx->muted, !r.sound);
    EXPECT_DOUBLE_EQ(sfx->volume_db, 0.0);
    EXPECT_NEAR(g.gain(GameAudio::MENU), r.menu_gain, OPTIONS_EPS);
    // Muting leaves the music running, to be heard again where it has got to.
    EXPECT_TRUE(g.device().channel(g.player(GameAudio::MENU).channel).playing);
  }
  EXPECT_EQ(g.starts(GameAudio::MENU), 1);
}

TEST(AudioEffectPoolTest, EffectsTakeTheFourPlayersInTurn) {
  AudioGame g;
  struct Row {
    const char* asset;
    int channel, next_after;
  };
  const Row rows[] = {
      {SFX_EAT, 3, 1},      {SFX_EAT_BAD, 4, 2},  {SFX_POWERUP, 5, 3},
      {SFX_DIE_SELF, 6, 0}, {SFX_DIE_WALL, 3, 1},  // the fifth cuts off the oldest
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.asset);
    g.main._play_sfx(r.asset);
    const RecordingAudio::Call& last = g.device().calls().back();
    EXPECT_EQ(last.op, RecordingAudio::Op::PLAY);
    EXPECT_EQ(last.channel, r.channel);
    EXPECT_EQ(last.asset, r.asset);
    EXPECT_EQ(last.value, 0.0);  // effects do not loop
    EXPECT_EQ(g.main.audio->sfx_next_player(), r.next_after);
  }
  EXPECT_EQ(g.device().asset_of(g.device().channel(3).sound), SFX_DIE_WALL);
  EXPECT_NEAR(g.device().channel(3).gain, SFX_HEADROOM, OPTIONS_EPS);
}

TEST(AudioEffectPoolTest, SoundOffOrAMissingEffectTakesNoPlayer) {
  AudioGame g(every_sound_but(SFX_EAT_BAD));
  EXPECT_EQ(g.main.audio->sfx_streams().count(SFX_EAT_BAD), 0u);
  EXPECT_EQ(g.main.audio->sfx_streams().size(), 5u);
  g.main._play_sfx(SFX_EAT);
  ASSERT_EQ(g.main.audio->sfx_next_player(), 1);

  const std::size_t from = g.device().call_count();
  g.main.options.sound_enabled = false;
  g.main._apply_audio_settings();
  g.main._play_sfx(SFX_POWERUP);
  EXPECT_EQ(g.main.audio->sfx_next_player(), 1);
  g.main.options.sound_enabled = true;
  g.main._apply_audio_settings();
  g.main._play_sfx(SFX_EAT_BAD);
  EXPECT_EQ(g.main.audio->sfx_next_player(), 1);
  EXPECT_TRUE(g.effects_started(from).empty());

  g.main._play_sfx(SFX_POWERUP);
  EXPECT_EQ(g.device().calls().back().channel, 4);
}

InputEvent event(InputType type) {
  InputEvent ev = vc_test::pointer(type, 2.0, 2.0);  // a corner of the menu without a widget
  if (type == InputType::KEY_PRESS) {
    ev.key = Key::CHARACTER;
    ev.text = "a";
  } else if (type == InputType::TEXT_INPUT) {
    ev.text = "a";
  }
  return ev;
}

TEST(AudioWebHoldTest, OnlyAPressLetsTheMenuMusicStart) {
  struct Row {
    InputType type;
    bool lifts;
  };
  const Row rows[] = {
      {InputType::MOUSE_MOTION, false},  {InputType::TOUCH_DRAG, false},
      {InputType::MOUSE_RELEASE, false}, {InputType::TOUCH_RELEASE, false},
      {InputType::MOUSE_WHEEL, false},   {InputType::TEXT_INPUT, false},
      {InputType::KEY_PRESS, true},      {InputType::MOUSE_PRESS, true},
      {InputType::TOUCH_PRESS, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(static_cast<int>(r.type));
    AudioGame g(every_sound(), /*web=*/true);
    EXPECT_FALSE(g.main.audio_unlocked);
    EXPECT_FALSE(g.player(GameAudio::MENU).playing);
    g.main.handle_input(event(r.type));
    EXPECT_EQ(g.main.app_state, AppState::MENU);
    EXPECT_EQ(g.main.audio_unlocked, r.lifts);
    EXPECT_EQ(g.player(GameAudio::MENU).playing, r.lifts);
    EXPECT_EQ(g.starts(GameAudio::MENU), r.lifts ? 1 : 0);
  }
}

TEST(AudioWebHoldTest, HoldsBackMusicButNotEffects) {
  AudioGame g(every_sound(), /*web=*/true);
  g.start_still_game();  // the game is started without a press, as a tool may do
  EXPECT_FALSE(g.player(GameAudio::GAME).playing);
  g.main.run_rule(&Round::_spawn_mouse);
  EXPECT_FALSE(g.player(GameAudio::MOUSE).playing);
  EXPECT_FALSE(g.main.audio->crossfading());
  g.main._play_sfx(SFX_EAT);
  EXPECT_EQ(g.effects_started(), std::vector<std::string>{SFX_EAT});
}

// A browser that lets sound out only after a gesture of its own choosing (the end of a touch on
// some phones): the press comes first, the output runs a moment later, and only then does the
// hold lift, with the music of where the player is by then.
TEST(AudioWebHoldTest, APressBeforeTheSoundOutputRunsLiftsTheHoldOnlyOnceItRuns) {
  enum class Then { NOTHING, PLAY, MOUSE, GAME_OVER };
  struct Row {
    const char* name;
    Then then;
    int menu, game, mouse;  // which players play once the output runs
  };
  const Row rows[] = {
      {"still on the menu", Then::NOTHING, 1, 0, 0},
      {"a game started by the press", Then::PLAY, 0, 1, 0},
      {"a mouse on the board by then", Then::MOUSE, 0, 0, 1},
      {"the game already over", Then::GAME_OVER, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    AudioGame g(every_sound(), /*web=*/true);
    g.platform.sound_output = false;
    g.main.handle_input(event(InputType::TOUCH_PRESS));
    if (r.then != Then::NOTHING) g.start_still_game();
    if (r.then == Then::MOUSE) g.main.run_rule(&Round::_spawn_mouse);
    if (r.then == Then::GAME_OVER) g.main._end_game("wall");
    lift_audio_hold_when_sound_runs(g.main);  // a frame while nothing can be heard
    EXPECT_FALSE(g.main.audio_unlocked);
    for (int p : {GameAudio::MENU, GameAudio::GAME, GameAudio::MOUSE}) {
      EXPECT_FALSE(g.player(p).playing) << p;
    }

    g.platform.sound_output = true;
    lift_audio_hold_when_sound_runs(g.main);
    EXPECT_TRUE(g.main.audio_unlocked);
    EXPECT_EQ(g.player(GameAudio::MENU).playing, r.menu == 1);
    EXPECT_EQ(g.player(GameAudio::GAME).playing, r.game == 1);
    EXPECT_EQ(g.player(GameAudio::MOUSE).playing, r.mouse == 1);
  }
}

TEST(AudioWebHoldTest, ARunningSoundOutputAloneDoesNotLiftTheHold) {
  AudioGame g(every_sound(), /*web=*/true);
  lift_audio_hold_when_sound_runs(g.main);  // a browser that lets sound out without a gesture
  EXPECT_FALSE(g.main.audio_unlocked);
  EXPECT_FALSE(g.player(GameAudio::MENU).playing);
  g.main.handle_input(event(InputType::MOUSE_RELEASE));
  lift_audio_hold_when_sound_runs(g.main);
  EXPECT_FALSE(g.main.audio_unlocked);
}

}  // namespace
}  // namespace vc_audio_test
