// The game's mixer: the buses, the three music players with their cross-fade, and the pool of
// effect players, over the platform's sound device.
//
// The device only knows channels and linear gains; everything in decibels (bus volumes, player
// levels, the fade) lives here, and every change pushes the affected channels' gains to it.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/audio_backend.hpp"

inline constexpr const char* MENU_THEME_PATH = "assets/music/MainTheme.mp3";
inline constexpr const char* GAME_THEME_PATH = "assets/music/GameTheme.mp3";
inline constexpr const char* MOUSE_THEME_PATH = "assets/music/CatchTheMouse-02.mp3";

inline constexpr double MUSIC_CROSSFADE_DURATION = 1.2;  // seconds
inline constexpr double SILENT_DB = -80.0;               // this level and below is silence
inline constexpr int SFX_POOL_SIZE = 4;

// Full level leaves room above it, so that an effect over full music does not clip.
inline constexpr double MUSIC_HEADROOM = 0.7;
inline constexpr double SFX_HEADROOM = 0.8;

inline constexpr const char* MASTER_BUS = "Master";
inline constexpr const char* MUSIC_BUS = "Music";
inline constexpr const char* SFX_BUS = "SFX";

struct AudioBus {
  std::string name;
  std::string send;  // the bus this one feeds; empty for the main output
  bool muted = false;
  double volume_db = 0.0;
};

struct MusicTrackPlayer {
  const char* name;  // as tools show it: "music_menu_player", ...
  int channel;       // the device channel it plays on
  int track = -1;    // the loaded sound, -1 for none (the player stays silent)
  double level_db = 0.0;
  bool playing = false;
  bool has_track() const { return track >= 0; }
};

struct EffectPlayer {
  int channel;
  int sound = -1;
};

class GameAudio {
 public:
  // The music players by index, also their device channels.
  static constexpr int MENU = 0, GAME = 1, MOUSE = 2;
  static constexpr int MUSIC_PLAYERS = 3;
  static constexpr int FIRST_SFX_CHANNEL = MUSIC_PLAYERS;
  static constexpr int CHANNELS = MUSIC_PLAYERS + SFX_POOL_SIZE;

  // Starts with the main output bus only; the device is told every channel's gain at once.
  explicit GameAudio(AudioBackend& device);

  // ---- Buses ------------------------------------------------------------------------------
  // A bus of that name is left as it is; otherwise one is added after the last, feeding "Master".
  void ensure_bus(const std::string& name);
  const AudioBus* bus(const std::string& name) const;
  const std::vector<AudioBus>& buses() const { return buses_; }
  // Both do nothing to a bus that does not exist.
  void set_bus_muted(const std::string& name, bool muted);
  void set_bus_volume_db(const std::string& name, double db);

  // ---- Music ------------------------------------------------------------------------------
  // Loads a player's looping track; an absent or unreadable asset leaves it without one.
  void load_music(int player, const std::string& asset);
  const MusicTrackPlayer& music(int player) const { return music_[player]; }
  // Full level, and a start from the beginning unless it already plays. Nothing without a track.
  void play_music(int player);
  void stop_music(int player);
  // Cancels a fade in progress, then fades `other` out and `target` in over
  // MUSIC_CROSSFADE_DURATION from the levels they have now; a stopped target starts silent from
  // its beginning. Towards a target without a track nothing more happens: `other` plays on.
  void crossfade(int target, int other, double now);
  // Stops the fade where it has got to by `now`; the players keep those levels.
  void cancel_crossfade(double now);
  bool crossfading() const { return fade_.has_value(); }
  // Moves the fade on to `now`; at its end the faded-out player is stopped.
  void update(double now);

  // ---- Effects ----------------------------------------------------------------------------
  // Loads an effect into sfx_streams when its asset can be read.
  void load_effect(const std::string& asset);
  const std::map<std::string, int, std::less<>>& sfx_streams() const { return sfx_streams_; }
  // Plays an effect on the next player of the pool, cutting off what that one still played.
  // False, and no player taken, for an effect that has no sound.
  bool play_effect(std::string_view asset);
  int sfx_next_player() const { return sfx_next_player_; }

  // The linear gain a channel is given for a level on a bus, `headroom` at full level.
  double gain_for(const std::string& bus_name, double level_db, double headroom) const;

 private:
  struct Fade {
    int target, other;
    double started;
    double target_from, other_from;
  };

  AudioBus* find_bus(const std::string& name);
  void apply_music_gain(int player);
  void apply_effect_gain(int index);
  void apply_all_gains();

  AudioBackend& device_;
  std::vector<AudioBus> buses_;
  std::array<MusicTrackPlayer, MUSIC_PLAYERS> music_;
  std::array<EffectPlayer, SFX_POOL_SIZE> sfx_players_;
  int sfx_next_player_ = 0;
  std::map<std::string, int, std::less<>> sfx_streams_;  // by asset, found without a copy
  std::optional<Fade> fade_;
};
