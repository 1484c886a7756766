// The score store: classic records, level records and the best autoplay score in highscores.json,
// and the top lists and record tests drawn from them and from a track's own records.
//
// Entries stay the JSON objects they were stored as, so whatever the file holds survives a load
// and a save unchanged. Every top list (all-time, weekly, daily, level, a track's) is entered by
// the same rule: a list that is not full takes any entry, a full one only an entry that ranks
// strictly above its last. The operations keep the names the game's rules give them.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "core/platform.hpp"
#include "tracks/track_record.hpp"

class ScoreStore {
 public:
  static constexpr int ALL_TIME_TOP_SIZE = 10;
  static constexpr int WEEKLY_TOP_SIZE = 5;
  static constexpr int DAILY_TOP_SIZE = 3;
  static constexpr int LEVEL_TOP_SIZE = 10;
  static constexpr int TRACK_TOP_SIZE = 10;

  // Reads and writes highscores.json through `platform`, which also gives the Unix time.
  explicit ScoreStore(Platform& platform) : platform_(platform) {}
  ScoreStore(const ScoreStore&) = delete;
  ScoreStore& operator=(const ScoreStore&) = delete;

  nlohmann::json all_scores = nlohmann::json::array();  // ScoreEntry objects, in saved order
  int best_autoplay_score = 0;
  nlohmann::json level_scores = nlohmann::json::array();  // LevelScoreEntry objects

  // ---- The file ---------------------------------------------------------------------------
  void _load_scores();
  // Saves the records, merged with what another instance saved since this one last read or
  // wrote the file.
  void _save_scores();
  void _save_named_record(int score, const std::string& name);
  void _save_level_record(int level, int score, const std::string& name);
  // Empties the classic records and the best autoplay score; the level records stay.
  void _reset_scores();
  void _update_best_autoplay_score(int score);

  // ---- Top lists (new lists; the stored ones are never reordered) ---------------------------
  nlohmann::json _human_scores() const;
  static nlohmann::json _sorted_desc(const nlohmann::json& list);
  nlohmann::json _get_all_time_top(int n) const;
  nlohmann::json _get_weekly_top(int n) const;
  nlohmann::json _get_daily_top(int n) const;
  nlohmann::json _get_level_top(int n) const;
  static nlohmann::json _get_track_top(const TrackRecord& track, int n);

  // ---- Whether a finished game enters a list ----------------------------------------------
  bool _qualifies_all_time(int score) const;
  bool _qualifies_weekly(int score) const;
  bool _qualifies_daily(int score) const;
  bool _qualifies_as_record(int score) const;
  bool _qualifies_as_level_record(int level, int score) const;
  static bool _qualifies_as_track_record(const TrackRecord& track, int score);

 private:
  void _merge_scores(const std::string& on_disk);

  Platform& platform_;
  // highscores.json as this instance last read or wrote it: a save merges what changed since.
  std::string file_base_;
};
