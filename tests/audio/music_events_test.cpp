// Which music plays on the game's events: start-up, a new game, a mouse coming and going, the
// round reset, the end of a game and the game-over panel's buttons.
#include <cmath>

#include "tests/audio/audio_fixture.hpp"

namespace vc_audio_test {
namespace {

// The fade moves with the frames, so a level read between two frames may lag by one frame's step.
constexpr double FRAME_DB = 80.0 / MUSIC_CROSSFADE_DURATION * HeadlessRunner::FRAME + 1e-9;
// For values that don't wait on a frame, where just rounding may differ; levels read in mid-fade
// between frames take FRAME_DB instead.
constexpr double EVENTS_EPS = 1e-9;

// Compares the mixer's own flag and the device's channel for each music player, so the two can't
// drift apart unnoticed. An index that matches no player, such as -1, asserts that all of them are
// silent.
void expect_only_playing(AudioGame& g, int player) {
  for (int p = 0; p < GameAudio::MUSIC_PLAYERS; ++p) {
    SCOPED_TRACE(g.player(p).name);
    EXPECT_EQ(g.player(p).playing, p == player);
    EXPECT_EQ(g.device().playing(g.player(p).channel), p == player);
  }
}

TEST(AudioEventsTest, StartUpEndsWithTheMenuMusic) {
  AudioGame g;
  EXPECT_TRUE(g.main.audio_unlocked);
  expect_only_playing(g, GameAudio::MENU);
  EXPECT_DOUBLE_EQ(g.player(GameAudio::MENU).level_db, 0.0);
  // The player's index is passed as the channel number here, so this relies on the two being
  // equal.
  EXPECT_TRUE(g.device().channel(GameAudio::MENU).loop);
  // The volume option sits on the bus, not on the player: its default of 0.8 becomes about -1.94
  // dB there, while the player's level stays at 0 dB.
  EXPECT_NEAR(g.main.audio->bus(MUSIC_BUS)->volume_db, 20.0 * std::log10(0.8), EVENTS_EPS);
}

TEST(AudioEventsTest, ANewGamePlaysTheGameMusicFromItsBeginning) {
  AudioGame g;
  ASSERT_TRUE(g.press("menu_play"));
  expect_only_playing(g, GameAudio::GAME);
  EXPECT_DOUBLE_EQ(g.player(GameAudio::GAME).level_db, 0.0);
  EXPECT_EQ(g.starts(GameAudio::GAME), 1);  // the round reset lets it play on
  g.runner.advance(1.0);
  EXPECT_DOUBLE_EQ(g.device().position(GameAudio::GAME), 1.0);

  // Ending the game stops the music, so playing again has to start the track a second time, from
  // position 0.
  g.main._end_game("wall");
  g.runner.advance(0.5);
  ASSERT_TRUE(g.press("gameover_play_again"));
  expect_only_playing(g, GameAudio::GAME);
  EXPECT_EQ(g.starts(GameAudio::GAME), 2);
  EXPECT_DOUBLE_EQ(g.device().position(GameAudio::GAME), 0.0);
}

TEST(AudioEventsTest, APlacedMouseFadesFromTheGameMusicToTheMouseTheme) {
  AudioGame g;
  g.start_still_game();
  g.runner.advance(1.0);
  g.main.run_rule(&Round::_spawn_mouse);
  // Without a placed mouse there is no fade to look at, so the test stops here.
  ASSERT_TRUE(g.main.mutable_round().mouse.has_value());
  EXPECT_TRUE(g.player(GameAudio::MOUSE).playing);
  EXPECT_DOUBLE_EQ(g.player(GameAudio::MOUSE).level_db, SILENT_DB);
  EXPECT_DOUBLE_EQ(g.device().position(GameAudio::MOUSE), 0.0);

  // Half of the 1.2 s fade: each level has moved 40 of its 80 dB, give or take one frame's step.
  g.runner.advance(0.6);
  EXPECT_NEAR(g.player(GameAudio::GAME).level_db, -40.0, FRAME_DB);
  EXPECT_NEAR(g.player(GameAudio::MOUSE).level_db, -40.0, FRAME_DB);
  // 1.3 s in all, past the fade's end with frames to spare, because the outgoing player is stopped
  // by a frame.
  g.runner.advance(0.7);
  expect_only_playing(g, GameAudio::MOUSE);
  EXPECT_DOUBLE_EQ(g.player(GameAudio::MOUSE).level_db, 0.0);
}

TEST(AudioEventsTest, TheGameMusicComesBackWhenTheMouseIsCaughtOrEscapes) {
  struct Row {
    bool caught;
    double after;    // seconds from the mouse's arrival
    bool restarted;  // the fade towards the mouse theme had already stopped the game music
  };
  const Row rows[] = {
      {true, 0.5, false}, {false, 0.5, false}, {true, 2.0, true}, {false, 2.0, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << (r.caught ? "caught" : "escaped") << " after " << r.after);
    AudioGame g;
    g.start_still_game();
    g.main.run_rule(&Round::_spawn_mouse);
    // Read before the fade back, to tell a track that played on from one that was started again.
    const double game_started = g.device().channel(GameAudio::GAME).started_at;
    g.runner.advance(r.after);
    if (r.caught) {
      g.main.run_rule(&Round::_resolve_mouse_caught);
    } else {
      g.main.run_rule(&Round::_resolve_mouse_escaped);
    }
    // At 0.5 s the game music is still sounding at -80 * 0.5 / 1.2, about -33.3 dB, and the new
    // fade picks it up there without a second start. At 2 s the first fade has stopped it, so it
    // starts again from silence. The level can be checked closely because a new fade works out the
    // levels at its own start time rather than taking the last frame's.
    EXPECT_TRUE(g.player(GameAudio::GAME).playing);
    EXPECT_EQ(g.starts(GameAudio::GAME), r.restarted ? 2 : 1);
    if (r.restarted) {
      EXPECT_DOUBLE_EQ(g.player(GameAudio::GAME).level_db, SILENT_DB);
      EXPECT_DOUBLE_EQ(g.device().channel(GameAudio::GAME).started_at, g.runner.now());
    } else {
      // From the level the first fade had reached, the track going on where it was.
      EXPECT_NEAR(g.player(GameAudio::GAME).level_db, SILENT_DB * r.after / 1.2, EVENTS_EPS);
      EXPECT_DOUBLE_EQ(g.device().channel(GameAudio::GAME).started_at, game_started);
      EXPECT_DOUBLE_EQ(g.device().position(GameAudio::GAME), g.runner.now() - game_started);
    }
    g.runner.advance(MUSIC_CROSSFADE_DURATION + 0.1);
    expect_only_playing(g, GameAudio::GAME);
    EXPECT_DOUBLE_EQ(g.player(GameAudio::GAME).level_db, 0.0);
  }
}

TEST(AudioEventsTest, TheRoundResetCancelsTheFadeAndPlaysTheGameMusicAtFullLevel) {
  AudioGame g;
  g.start_still_game();
  g.main.run_rule(&Round::_spawn_mouse);
  g.runner.advance(0.5);
  g.main._reset_round_state(true);  // the level-load pause after a door
  // Stopped again after the reset, so that the snake stands still for the two seconds that follow.
  g.main.mutable_round().move_timer.stop();
  // Long enough for the fade begun by the mouse to have ended, had it survived the reset: it would
  // have stopped the game music and left the mouse theme playing.
  g.runner.advance(2.0);
  EXPECT_FALSE(g.main.audio->crossfading());
  expect_only_playing(g, GameAudio::GAME);
  EXPECT_DOUBLE_EQ(g.player(GameAudio::GAME).level_db, 0.0);
  EXPECT_EQ(g.starts(GameAudio::GAME), 1);
}

TEST(AudioEventsTest, TheGameOverPanelIsSilentAfterTheDeathSound) {
  struct Row {
    const char* cause;
    const char* sound;
  };
  const Row rows[] = {
      {"self", SFX_DIE_SELF}, {"obstacle", SFX_DIE_OBSTACLE}, {"wall", SFX_DIE_WALL}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cause);
    AudioGame g;
    g.start_still_game();
    g.main.run_rule(&Round::_spawn_mouse);
    g.runner.advance(0.3);  // in the middle of the fade towards the mouse theme
    // Taken after the mouse's arrival, so that just the sounds of the game's end are counted.
    const std::size_t from = g.device().call_count();
    g.main._end_game(r.cause);
    EXPECT_EQ(g.effects_started(from), std::vector<std::string>{r.sound});
    EXPECT_FALSE(g.main.audio->crossfading());
    expect_only_playing(g, -1);
    // The cancelled fade had 0.9 s left; waiting longer shows that no later frame brings any music
    // back.
    g.runner.advance(2.0);
    expect_only_playing(g, -1);
  }
}

TEST(AudioEventsTest, TheGameOverScoresButtonStartsTheMenuMusic) {
  AudioGame g;
  g.start_still_game();
  g.main._end_game("wall");
  ASSERT_TRUE(g.press("gameover_scores"));
  EXPECT_EQ(g.main.app_state, AppState::SCORES);
  expect_only_playing(g, GameAudio::MENU);
  EXPECT_DOUBLE_EQ(g.player(GameAudio::MENU).level_db, 0.0);
  EXPECT_DOUBLE_EQ(g.device().position(GameAudio::MENU), 0.0);
}

TEST(AudioEventsTest, AnyScreenButPlayLeavesOnlyTheMenuMusic) {
  AudioGame g;
  g.start_still_game();
  g.main.run_rule(&Round::_spawn_mouse);
  g.runner.advance(0.5);  // both game themes sound, the fade half done
  // Two players are sounding at this point, so the screen change has to stop both as well as the
  // fade.
  g.main._set_screen(AppState::ABOUT);
  EXPECT_FALSE(g.main.audio->crossfading());
  expect_only_playing(g, GameAudio::MENU);
  EXPECT_DOUBLE_EQ(g.player(GameAudio::MENU).level_db, 0.0);
}

TEST(AudioEventsTest, WithoutTheMouseThemeTheGameMusicStaysAtFullLevel) {
  AudioGame g(every_sound_but(MOUSE_THEME_PATH));
  g.start_still_game();
  g.main.run_rule(&Round::_spawn_mouse);
  ASSERT_TRUE(g.main.mutable_round().mouse.has_value());
  // Longer than a whole fade: had one run towards the missing track, the game music would be
  // silent by now.
  g.runner.advance(1.5);
  expect_only_playing(g, GameAudio::GAME);
  EXPECT_DOUBLE_EQ(g.player(GameAudio::GAME).level_db, 0.0);
  // A 0 dB level leaves the default volume of 0.8 and the music headroom as the gain's two
  // factors.
  EXPECT_NEAR(g.gain(GameAudio::GAME), 0.8 * MUSIC_HEADROOM, 1e-9);
  // With no mouse theme to fade from, the catch must leave the game music as it is: still at 0 dB
  // and started once.
  g.main.run_rule(&Round::_resolve_mouse_caught);
  g.runner.advance(1.5);
  expect_only_playing(g, GameAudio::GAME);
  EXPECT_DOUBLE_EQ(g.player(GameAudio::GAME).level_db, 0.0);
  EXPECT_EQ(g.starts(GameAudio::GAME), 1);
}

}  // namespace
}  // namespace vc_audio_test
