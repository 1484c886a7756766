// The controller's audio: building the mixer from the packaged sounds, the sound options, which
// music plays on which event, the effects, and the web page's hold on the music.
#include "app/main_audio.hpp"

#include <cmath>

#include "app/main.hpp"
#include "audio/game_audio.hpp"

namespace {

int player_index(Main::MusicPlayer p) {
  switch (p) {
    case Main::MusicPlayer::MENU:
      return GameAudio::MENU;
    case Main::MusicPlayer::GAME:
      return GameAudio::GAME;
    case Main::MusicPlayer::MOUSE:
      return GameAudio::MOUSE;
  }
  return GameAudio::MENU;
}

constexpr const char* EFFECT_ASSETS[] = {SFX_EAT,          SFX_EAT_BAD,  SFX_DIE_SELF,
                                         SFX_DIE_OBSTACLE, SFX_DIE_WALL, SFX_POWERUP};

}  // namespace

void Main::_build_audio() {
  if (!audio) audio = std::make_unique<GameAudio>(platform.audio());
  audio->ensure_bus(MUSIC_BUS);
  audio->ensure_bus(SFX_BUS);
  audio->load_music(GameAudio::MENU, MENU_THEME_PATH);
  audio->load_music(GameAudio::GAME, GAME_THEME_PATH);
  audio->load_music(GameAudio::MOUSE, MOUSE_THEME_PATH);
  for (const char* asset : EFFECT_ASSETS) audio->load_effect(asset);
  _apply_audio_settings();
}

void Main::_apply_audio_settings() {
  if (!audio) return;
  // Muting leaves the players running, so switching sound on again resumes where they got to.
  audio->set_bus_muted(MUSIC_BUS, !options.sound_enabled);
  // Volume 0 is silence on the bus, not a mute: only the sound option mutes.
  audio->set_bus_volume_db(
      MUSIC_BUS, options.music_volume > 0.0 ? 20.0 * std::log10(options.music_volume) : SILENT_DB);
  audio->set_bus_muted(SFX_BUS, !options.sound_enabled);
}

void Main::_play_looping(MusicPlayer player) {
  if (!audio || !audio_unlocked) return;
  audio->play_music(player_index(player));
}

void Main::_stop_music(MusicPlayer player) {
  if (audio) audio->stop_music(player_index(player));
}

void Main::_cancel_music_fade() {
  if (audio) audio->cancel_crossfade(now());
}

void Main::_crossfade_music(MusicPlayer target, MusicPlayer other) {
  if (!audio || !audio_unlocked) return;
  audio->crossfade(player_index(target), player_index(other), now());
}

void Main::_refresh_menu_music() {
  if (app_state == AppState::PLAYING) {
    _stop_music(MusicPlayer::MENU);
    return;
  }
  _cancel_music_fade();
  _stop_music(MusicPlayer::GAME);
  _stop_music(MusicPlayer::MOUSE);
  _play_looping(MusicPlayer::MENU);
}

void Main::_play_sfx(const char* asset) {
  if (!audio || !options.sound_enabled || !asset) return;
  audio->play_effect(asset);
}

void lift_audio_hold_on_press(Main& main, const InputEvent& ev) {
  if (main.audio_unlocked) return;
  if (ev.type != InputType::TOUCH_PRESS && ev.type != InputType::MOUSE_PRESS &&
      ev.type != InputType::KEY_PRESS) {
    return;
  }
  main.audio_hold_pressed = true;
  lift_audio_hold_when_sound_runs(main);
}

void lift_audio_hold_when_sound_runs(Main& main) {
  // Lifting while nobody can hear would have the game believe that its music plays.
  if (main.audio_unlocked || !main.audio_hold_pressed || !main.platform.sound_output_running()) {
    return;
  }
  main.audio_unlocked = true;
  if (main.app_state != AppState::PLAYING) {
    main._refresh_menu_music();
    return;
  }
  // The press that started this game came while the sound was still held: the game's music
  // starts late, where the menu music rule has nothing to start. The game-over panel is silent.
  if (!main.round().game_over) {
    main._play_looping(main.round().mouse ? Main::MusicPlayer::MOUSE : Main::MusicPlayer::GAME);
  }
}
