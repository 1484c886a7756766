/*
 * Turns bus volumes, mutes and player levels, all in decibels, into one linear gain per device
 * channel, and starts and stops sounds on those channels. A change to a bus pushes every channel's
 * gain again, while a change to a music level pushes only that player's. The cross-fade keeps just
 * its start time and starting levels, so the levels move only when update is given a later time.
 * Effects have to be loaded before they can play.
 */
#include "audio/game_audio.hpp"

#include <algorithm>
#include <cmath>

namespace {

// A bus chain longer than this is a routing loop; it is treated as silence rather than followed.
constexpr int MAX_BUS_DEPTH = 16;
constexpr double CLOCK_SLACK = 1e-9;  // seconds

}  // namespace

GameAudio::GameAudio(AudioBackend& device)
    : device_(device),
      music_{{{"music_menu_player", MENU},
              {"music_game_player", GAME},
              {"music_mouse_player", MOUSE}}} {
  buses_.push_back({MASTER_BUS, "", false, 0.0});
  // Channels 3 to 6, after the music's 0 to 2. They are set before the gains are pushed, which
  // address the device by them.
  for (int i = 0; i < SFX_POOL_SIZE; ++i) sfx_players_[i].channel = FIRST_SFX_CHANNEL + i;
  apply_all_gains();
}

// ---- Buses ----------------------------------------------------------------------------------

void GameAudio::ensure_bus(const std::string& name) {
  if (find_bus(name)) return;
  buses_.push_back({name, MASTER_BUS, false, 0.0});
  apply_all_gains();
}

// The pointer leads into buses_, so adding a bus can invalidate it.
const AudioBus* GameAudio::bus(const std::string& name) const {
  for (const AudioBus& b : buses_) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

AudioBus* GameAudio::find_bus(const std::string& name) {
  return const_cast<AudioBus*>(static_cast<const GameAudio*>(this)->bus(name));
}

void GameAudio::set_bus_muted(const std::string& name, bool muted) {
  AudioBus* b = find_bus(name);
  if (!b || b->muted == muted) return;
  b->muted = muted;
  apply_all_gains();
}

void GameAudio::set_bus_volume_db(const std::string& name, double db) {
  AudioBus* b = find_bus(name);
  if (!b) return;
  b->volume_db = db;
  apply_all_gains();
}

// Follows the sends up to the main output, adding decibels: level -20 over buses at 0 gives 0.1,
// and with headroom 0.7 the gain is 0.07. One muted or silent bus silences the whole chain; an
// unknown bus name falls back to Master.
double GameAudio::gain_for(const std::string& bus_name, double level_db, double headroom) const {
  // Negated so that NaN counts as silence too.
  if (!(level_db > SILENT_DB)) return 0.0;
  double db = level_db;
  const AudioBus* b = bus(bus_name);
  if (!b) b = bus(MASTER_BUS);
  for (int depth = 0; b; ++depth) {
    if (depth >= MAX_BUS_DEPTH || b->muted || !(b->volume_db > SILENT_DB)) return 0.0;
    db += b->volume_db;
    b = b->send.empty() ? nullptr : bus(b->send);
  }
  return std::clamp(std::pow(10.0, db / 20.0) * headroom, 0.0, 1.0);
}

void GameAudio::apply_music_gain(int player) {
  const MusicTrackPlayer& p = music_[player];
  device_.set_volume(p.channel, gain_for(MUSIC_BUS, p.level_db, MUSIC_HEADROOM));
}

void GameAudio::apply_effect_gain(int index) {
  device_.set_volume(sfx_players_[index].channel, gain_for(SFX_BUS, 0.0, SFX_HEADROOM));
}

void GameAudio::apply_all_gains() {
  for (int i = 0; i < MUSIC_PLAYERS; ++i) apply_music_gain(i);
  for (int i = 0; i < SFX_POOL_SIZE; ++i) apply_effect_gain(i);
}

// ---- Music ----------------------------------------------------------------------------------

void GameAudio::load_music(int player, const std::string& asset) {
  MusicTrackPlayer& p = music_[player];
  if (p.playing) stop_music(player);
  p.track = device_.load_sound(asset);
}

void GameAudio::play_music(int player) {
  MusicTrackPlayer& p = music_[player];
  if (!p.has_track()) return;
  p.level_db = 0.0;
  apply_music_gain(player);
  if (!p.playing) {
    device_.play(p.channel, p.track, true);
    p.playing = true;
  }
}

void GameAudio::stop_music(int player) {
  MusicTrackPlayer& p = music_[player];
  if (!p.playing) return;
  device_.stop(p.channel);
  p.playing = false;
}

void GameAudio::crossfade(int target, int other, double now) {
  cancel_crossfade(now);
  MusicTrackPlayer& t = music_[target];
  if (!t.has_track()) return;
  if (!t.playing) {
    // The device gets the silent gain before the track starts, which would otherwise open at its
    // earlier level.
    t.level_db = SILENT_DB;
    apply_music_gain(target);
    device_.play(t.channel, t.track, true);
    t.playing = true;
  }
  fade_ = Fade{target, other, now, t.level_db, music_[other].level_db};
}

void GameAudio::cancel_crossfade(double now) {
  // Brings the levels up to now first, since crossfade takes them as its starting points.
  update(now);
  fade_.reset();
}

void GameAudio::update(double now) {
  if (!fade_) return;
  // A copy, because fade_ is reset below before f.other is last used.
  const Fade f = *fade_;
  // A clock reading a rounding error short of the end counts as the end.
  const double elapsed = now - f.started;
  const double progress = elapsed >= MUSIC_CROSSFADE_DURATION - CLOCK_SLACK
                              ? 1.0
                              : std::clamp(elapsed / MUSIC_CROSSFADE_DURATION, 0.0, 1.0);
  // Straight lines in decibels, which the ear hears as an even fade.
  music_[f.target].level_db = f.target_from + (0.0 - f.target_from) * progress;
  // Halfway, at 0.6 s, a fade from -80 and 0 has both players at -40 dB.
  music_[f.other].level_db = f.other_from + (SILENT_DB - f.other_from) * progress;
  apply_music_gain(f.target);
  apply_music_gain(f.other);
  if (progress >= 1.0) {
    fade_.reset();
    stop_music(f.other);
  }
}

// ---- Effects --------------------------------------------------------------------------------

void GameAudio::load_effect(const std::string& asset) {
  const int sound = device_.load_sound(asset);
  // A failed load adds no entry, and an earlier one for this asset stays.
  if (sound >= 0) sfx_streams_[asset] = sound;
}

bool GameAudio::play_effect(std::string_view asset) {
  const auto it = sfx_streams_.find(asset);
  if (it == sfx_streams_.end()) return false;
  const int index = sfx_next_player_;
  // Players go 0, 1, 2, 3 and round again, so a fifth effect replaces the first.
  sfx_next_player_ = (sfx_next_player_ + 1) % SFX_POOL_SIZE;
  EffectPlayer& p = sfx_players_[index];
  p.sound = it->second;
  device_.play(p.channel, p.sound, false);
  return true;
}
