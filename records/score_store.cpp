// The score store (records/score_store.hpp).
//
// The file is written only by the game, but it may have been damaged: an element that is not an
// object, or lacks one of the members its top list shows or filters by (or holds it with another
// kind), is kept in the list and in the file but is on no top list. Numbers may be reals or out
// of range; they are read truncated and clamped (json_values.hpp).
#include "records/score_store.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/json_values.hpp"
#include "records/entry_reading.hpp"
#include "tracks/track_code.hpp"

namespace {

constexpr const char* SCORES_FILE = "highscores.json";
// Entries are copied, sorted and written back whole, each a recursion as deep as its nesting: a
// file nested deeper than any document the game accepts was not written by it and is refused.
constexpr int SCORES_FILE_MAX_DEPTH = TRACK_JSON_MAX_DEPTH;

constexpr std::int64_t SECONDS_PER_DAY = 86400;
constexpr std::int64_t WEEK_SECONDS = 7 * SECONDS_PER_DAY;

// A classic entry that can stand on a top list: a name, a score and a time, all readable.
bool is_readable_score_entry(const nlohmann::json& e) {
  return records::entry_name(e) && records::entry_int(e, "score") &&
         records::entry_int64(e, "time");
}

// Made by autoplay: `auto` true (or a number other than 0); absent or anything else is false.
bool is_auto_entry(const nlohmann::json& e) {
  auto it = e.find("auto");
  if (it == e.end()) return false;
  const std::optional<bool> b = json_bool(*it);
  return b && *b;
}

// The UTC calendar date as a day count since 1970-01-01, rounding down for times before it. Unix
// time has no leap seconds, so each count stands for exactly one date (year, month and day), and
// two times fall on the same UTC date exactly when their counts are equal. No time zone is used.
std::int64_t utc_day_number(std::int64_t unix_seconds) {
  std::int64_t day = unix_seconds / SECONDS_PER_DAY;
  if (unix_seconds % SECONDS_PER_DAY < 0) --day;
  return day;
}

int int_member(const nlohmann::json& e, const char* key) {
  return records::entry_int(e, key).value_or(0);
}

// Where an entry ranks on its list: compared as a pair, higher first.
using Rank = std::pair<int, int>;
Rank score_rank(const nlohmann::json& e) {
  return {int_member(e, "score"), 0};
}
Rank level_rank(const nlohmann::json& e) {
  return {int_member(e, "level"), int_member(e, "score")};
}

// The one rule of every top list: a candidate of rank `candidate` enters a list of size `n` that
// holds `top` (its first n entries, best first) when the list is not full, or when it ranks
// strictly above the list's last entry.
bool enters_top(const nlohmann::json& top, int n, Rank (*rank)(const nlohmann::json&),
                Rank candidate) {
  if (static_cast<int>(top.size()) < n) return true;
  return candidate > rank(top[static_cast<std::size_t>(n) - 1]);
}

// The first `n` elements of an array (all of them when it holds fewer; none for n <= 0).
nlohmann::json first_n(nlohmann::json list, int n) {
  const std::size_t keep = n > 0 ? static_cast<std::size_t>(n) : 0;
  if (list.size() > keep) list.erase(list.begin() + static_cast<std::ptrdiff_t>(keep), list.end());
  return list;
}

// The three lists and the best autoplay score, as a file holds them.
struct ScoresFile {
  nlohmann::json entries = nlohmann::json::array();
  int best_autoplay_score = 0;
  nlohmann::json level_scores = nlohmann::json::array();
};

// The content of highscores.json; nothing when it is not readable as the file (not JSON, not an
// object, or nested deeper than the game writes).
std::optional<ScoresFile> read_scores_file(const std::string& content) {
  if (!json_depth_within(content, SCORES_FILE_MAX_DEPTH)) return std::nullopt;
  const nlohmann::json doc = nlohmann::json::parse(content, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  ScoresFile f;
  if (auto it = doc.find("entries"); it != doc.end() && it->is_array()) f.entries = *it;
  if (auto it = doc.find("best_autoplay_score"); it != doc.end()) {
    if (const std::optional<int> n = json_int(*it)) f.best_autoplay_score = *n;
  }
  if (auto it = doc.find("level_scores"); it != doc.end() && it->is_array()) f.level_scores = *it;
  return f;
}

}  // namespace

void ScoreStore::_load_scores() {
  all_scores = nlohmann::json::array();
  best_autoplay_score = 0;
  level_scores = nlohmann::json::array();
  file_base_.clear();

  const std::optional<std::string> content = platform_.read_data_file(SCORES_FILE);
  if (!content) return;
  std::optional<ScoresFile> f = read_scores_file(*content);
  if (!f) return;
  all_scores = std::move(f->entries);
  best_autoplay_score = f->best_autoplay_score;
  level_scores = std::move(f->level_scores);
  file_base_ = *content;
}

void ScoreStore::_merge_scores(const std::string& on_disk) {
  // Three versions: on disk now (another instance saved since), the base (as this instance last
  // read or wrote the file), and ours. Records merge as lists; the best autoplay score is ours
  // where this instance changed it (a reset lowers it), and the higher one where both raised it.
  const std::optional<ScoresFile> theirs = read_scores_file(on_disk);
  const ScoresFile base = read_scores_file(file_base_).value_or(ScoresFile());
  all_scores = merge_lists(theirs->entries, base.entries, all_scores);
  level_scores = merge_lists(theirs->level_scores, base.level_scores, level_scores);
  if (best_autoplay_score == base.best_autoplay_score) {
    best_autoplay_score = theirs->best_autoplay_score;
  } else if (best_autoplay_score > base.best_autoplay_score) {
    best_autoplay_score = std::max(best_autoplay_score, theirs->best_autoplay_score);
  }
}

void ScoreStore::_save_scores() {
  std::string content;
  const bool written = platform_.update_data_file(
      SCORES_FILE, [&](const std::optional<std::string>& disk) -> std::optional<DataFileWrite> {
        DataFileWrite out;
        if (disk && *disk != file_base_) {
          if (read_scores_file(*disk)) {
            _merge_scores(*disk);
          } else {
            out.set_aside_current = true;  // unreadable: kept aside, never lost
          }
          file_base_ = *disk;
        }
        nlohmann::json doc = nlohmann::json::object();
        doc["entries"] = all_scores.is_array() ? all_scores : nlohmann::json::array();
        doc["best_autoplay_score"] = best_autoplay_score;
        doc["level_scores"] = level_scores.is_array() ? level_scores : nlohmann::json::array();
        // A name that is not valid UTF-8 must not make the writer fail: replace what cannot be
        // written.
        content = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        out.content = content;
        return out;
      });
  if (written) file_base_ = std::move(content);
}

void ScoreStore::_save_named_record(int score_value, const std::string& name) {
  if (!all_scores.is_array()) all_scores = nlohmann::json::array();
  all_scores.push_back(
      {{"name", name}, {"score", score_value}, {"time", platform_.unix_time()}, {"auto", false}});
  _save_scores();
}

void ScoreStore::_save_level_record(int level, int score_value, const std::string& name) {
  if (!level_scores.is_array()) level_scores = nlohmann::json::array();
  level_scores.push_back(
      {{"name", name}, {"level", level}, {"score", score_value}, {"time", platform_.unix_time()}});
  _save_scores();
}

void ScoreStore::_reset_scores() {
  all_scores = nlohmann::json::array();
  best_autoplay_score = 0;
  _save_scores();
}

void ScoreStore::_update_best_autoplay_score(int final_score) {
  if (final_score <= best_autoplay_score) return;
  best_autoplay_score = final_score;
  _save_scores();
}

nlohmann::json ScoreStore::_human_scores() const {
  nlohmann::json out = nlohmann::json::array();
  if (!all_scores.is_array()) return out;
  for (const nlohmann::json& e : all_scores) {
    if (is_readable_score_entry(e) && !is_auto_entry(e)) out.push_back(e);
  }
  return out;
}

nlohmann::json ScoreStore::_sorted_desc(const nlohmann::json& list) {
  nlohmann::json out = list.is_array() ? list : nlohmann::json::array();
  // An element without a readable score sorts below every score.
  const auto key = [](const nlohmann::json& e) {
    const std::optional<int> s = records::entry_int(e, "score");
    return std::pair<bool, int>(s.has_value(), s.value_or(0));
  };
  std::stable_sort(
      out.begin(), out.end(),
      [&key](const nlohmann::json& a, const nlohmann::json& b) { return key(a) > key(b); });
  return out;
}

nlohmann::json ScoreStore::_get_all_time_top(int n) const {
  return first_n(_sorted_desc(_human_scores()), n);
}

nlohmann::json ScoreStore::_get_weekly_top(int n) const {
  const std::int64_t now_s = platform_.unix_time();
  nlohmann::json recent = nlohmann::json::array();
  for (const nlohmann::json& e : _human_scores()) {
    // now - time <= one week, written so that no stored time can overflow it; no lower bound.
    if (*records::entry_int64(e, "time") >= now_s - WEEK_SECONDS) recent.push_back(e);
  }
  return first_n(_sorted_desc(recent), n);
}

nlohmann::json ScoreStore::_get_daily_top(int n) const {
  const std::int64_t today = utc_day_number(platform_.unix_time());
  nlohmann::json same_day = nlohmann::json::array();
  for (const nlohmann::json& e : _human_scores()) {
    if (utc_day_number(*records::entry_int64(e, "time")) == today) same_day.push_back(e);
  }
  return first_n(_sorted_desc(same_day), n);
}

nlohmann::json ScoreStore::_get_level_top(int n) const {
  nlohmann::json readable = nlohmann::json::array();
  if (level_scores.is_array()) {
    for (const nlohmann::json& e : level_scores) {
      if (records::entry_name(e) && records::entry_int(e, "level") &&
          records::entry_int(e, "score")) {
        readable.push_back(e);
      }
    }
  }
  std::stable_sort(readable.begin(), readable.end(),
                   [](const nlohmann::json& a, const nlohmann::json& b) {
                     return level_rank(a) > level_rank(b);
                   });
  return first_n(std::move(readable), n);
}

nlohmann::json ScoreStore::_get_track_top(const TrackRecord& track, int n) {
  // Entries without a readable name and score are kept in the track but shown nowhere.
  nlohmann::json readable = nlohmann::json::array();
  for (const nlohmann::json& e : track.scores) {
    if (records::entry_name(e) && records::entry_int(e, "score")) readable.push_back(e);
  }
  return first_n(_sorted_desc(readable), n);
}

bool ScoreStore::_qualifies_all_time(int s) const {
  return enters_top(_get_all_time_top(ALL_TIME_TOP_SIZE), ALL_TIME_TOP_SIZE, score_rank, {s, 0});
}

bool ScoreStore::_qualifies_weekly(int s) const {
  return enters_top(_get_weekly_top(WEEKLY_TOP_SIZE), WEEKLY_TOP_SIZE, score_rank, {s, 0});
}

bool ScoreStore::_qualifies_daily(int s) const {
  return enters_top(_get_daily_top(DAILY_TOP_SIZE), DAILY_TOP_SIZE, score_rank, {s, 0});
}

bool ScoreStore::_qualifies_as_record(int s) const {
  if (s <= 0) return false;
  return _qualifies_all_time(s) || _qualifies_weekly(s) || _qualifies_daily(s);
}

bool ScoreStore::_qualifies_as_level_record(int level, int s) const {
  // No minimum score: a game that ends on a level list that is not full enters it.
  return enters_top(_get_level_top(LEVEL_TOP_SIZE), LEVEL_TOP_SIZE, level_rank, {level, s});
}

bool ScoreStore::_qualifies_as_track_record(const TrackRecord& track, int s) {
  if (s <= 0) return false;
  return enters_top(_get_track_top(track, TRACK_TOP_SIZE), TRACK_TOP_SIZE, score_rank, {s, 0});
}
