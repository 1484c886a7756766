// The player's options and their file, options.json: the values the options screen changes, kept
// here and written whole after every change. The language is kept by the string table; the file
// carries it too, so loading sets it there and saving reads it from there.
#pragma once

#include <string>

#include "core/platform.hpp"
#include "game/constants.hpp"
#include "game/round.hpp"
#include "i18n/i18n.hpp"

class OptionsStore {
 public:
  OptionsStore(Platform& platform, I18n& i18n) : platform_(platform), i18n_(i18n) {}

  // Reads options.json over the values held: a key that is missing or of the wrong kind keeps
  // its value, a number out of its range is clamped into it.
  void _load_options();
  // Writes every option over options.json; a file that could not be read is kept aside first.
  void _save_options();
  // Puts the options a round plays by into `o`, leaving its other fields as they are.
  void copy_into(RoundOptions& o) const;

  int food_count = DEFAULT_FOOD_COUNT;
  double max_speed_mps = DEFAULT_MAX_SPEED_MPS;
  bool assisted_gameplay_enabled = true;
  bool power_fruits_enabled = false;
  bool wide_fruit_enabled = false;
  bool rotten_fruits_enabled = false;
  bool mouse_hunt_enabled = false;
  bool levels_enabled = false;
  bool autoplay_auto_restart_enabled = false;
  std::string last_player_name;
  bool sound_enabled = true;
  double music_volume = 0.8;

 private:
  Platform& platform_;
  I18n& i18n_;
};
