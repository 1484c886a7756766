// The score store: classic records, level records and the best autoplay score, in
// highscores.json; the leaderboards derived from them; the scores screen.
//
// Entries stay the JSON objects they were stored as, so whatever the file holds survives a load
// and a save unchanged. The file is written only by the game, but it may have been damaged: an
// element that is not an object, or lacks one of the members its leaderboard shows or filters by
// (or holds it with another kind), is kept in the list and in the file but is on no leaderboard.
// Numbers may be reals or out of range; they are read truncated and clamped (json_values.hpp).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "game/main.hpp"
#include "records/entry_reading.hpp"
#include "core/json_values.hpp"
#include "tracks/track_code.hpp"
#include "ui/widgets/image.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/scroll_area.hpp"

namespace {

constexpr const char* SCORES_FILE = "highscores.json";
// Entries are copied, sorted and written back whole, each a recursion as deep as its nesting: a
// file nested deeper than any document the game accepts was not written by it and is refused.
constexpr int SCORES_FILE_MAX_DEPTH = TRACK_JSON_MAX_DEPTH;

constexpr int ALL_TIME_TOP_SIZE = 10;
constexpr int WEEKLY_TOP_SIZE = 5;
constexpr int DAILY_TOP_SIZE = 3;
constexpr int LEVEL_TOP_SIZE = 10;
constexpr std::int64_t SECONDS_PER_DAY = 86400;
constexpr std::int64_t WEEK_SECONDS = 7 * SECONDS_PER_DAY;

constexpr double HEADER_ICON_SIZE = 28;
constexpr int HEADER_FONT_SIZE = 26;
constexpr int LINE_FONT_SIZE = 22;

// A classic entry that can stand on a leaderboard: a name, a score and a time, all readable.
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

// Whether a score of `s` enters a leaderboard of size `n` holding `top` (its first n entries).
bool enters_board(const nlohmann::json& top, int n, int s) {
  if (static_cast<int>(top.size()) < n) return true;
  return s > records::entry_int(top[static_cast<std::size_t>(n) - 1], "score").value_or(0);
}

// The first `n` elements of an array (all of them when it holds fewer; none for n <= 0).
nlohmann::json first_n(nlohmann::json list, int n) {
  const std::size_t keep = n > 0 ? static_cast<std::size_t>(n) : 0;
  if (list.size() > keep) list.erase(list.begin() + static_cast<std::ptrdiff_t>(keep), list.end());
  return list;
}

std::string display_name(const nlohmann::json& e) {
  return records::entry_name(e).value_or("");
}

int int_member(const nlohmann::json& e, const char* key) {
  return records::entry_int(e, key).value_or(0);
}

}  // namespace

namespace {

// The three leaderboard lists and the best autoplay score, as a file holds them.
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

void Main::_load_scores() {
  all_scores = nlohmann::json::array();
  best_autoplay_score = 0;
  level_scores = nlohmann::json::array();
  scores_file_base_.clear();

  const std::optional<std::string> content = platform.read_data_file(SCORES_FILE);
  if (!content) return;
  std::optional<ScoresFile> f = read_scores_file(*content);
  if (!f) return;
  all_scores = std::move(f->entries);
  best_autoplay_score = f->best_autoplay_score;
  level_scores = std::move(f->level_scores);
  scores_file_base_ = *content;
}

void Main::_merge_scores(const std::string& on_disk) {
  // Three versions: on disk now (another instance saved since), the base (as this instance last
  // read or wrote the file), and ours. Records merge as lists; the best autoplay score is ours
  // where this instance changed it (a reset lowers it), and the higher one where both raised it.
  const std::optional<ScoresFile> theirs = read_scores_file(on_disk);
  const ScoresFile base = read_scores_file(scores_file_base_).value_or(ScoresFile());
  all_scores = merge_lists(theirs->entries, base.entries, all_scores);
  level_scores = merge_lists(theirs->level_scores, base.level_scores, level_scores);
  if (best_autoplay_score == base.best_autoplay_score) {
    best_autoplay_score = theirs->best_autoplay_score;
  } else if (best_autoplay_score > base.best_autoplay_score) {
    best_autoplay_score = std::max(best_autoplay_score, theirs->best_autoplay_score);
  }
}

void Main::_save_scores() {
  std::string content;
  const bool written = platform.update_data_file(
      SCORES_FILE, [&](const std::optional<std::string>& disk) -> std::optional<DataFileWrite> {
        DataFileWrite out;
        if (disk && *disk != scores_file_base_) {
          if (read_scores_file(*disk)) {
            _merge_scores(*disk);
          } else {
            out.set_aside_current = true;  // unreadable: kept aside, never lost
          }
          scores_file_base_ = *disk;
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
  if (written) scores_file_base_ = std::move(content);
}

void Main::_save_named_record(int score_value, const std::string& name) {
  if (!all_scores.is_array()) all_scores = nlohmann::json::array();
  all_scores.push_back(
      {{"name", name}, {"score", score_value}, {"time", platform.unix_time()}, {"auto", false}});
  _save_scores();
}

void Main::_save_level_record(int level, int score_value, const std::string& name) {
  if (!level_scores.is_array()) level_scores = nlohmann::json::array();
  level_scores.push_back(
      {{"name", name}, {"level", level}, {"score", score_value}, {"time", platform.unix_time()}});
  _save_scores();
}

nlohmann::json Main::_human_scores() const {
  nlohmann::json out = nlohmann::json::array();
  if (!all_scores.is_array()) return out;
  for (const nlohmann::json& e : all_scores) {
    if (is_readable_score_entry(e) && !is_auto_entry(e)) out.push_back(e);
  }
  return out;
}

nlohmann::json Main::_sorted_desc(const nlohmann::json& list) {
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

nlohmann::json Main::_get_all_time_top(int n) const {
  return first_n(_sorted_desc(_human_scores()), n);
}

nlohmann::json Main::_get_weekly_top(int n) const {
  const std::int64_t now_s = platform.unix_time();
  nlohmann::json recent = nlohmann::json::array();
  for (const nlohmann::json& e : _human_scores()) {
    // now - time <= one week, written so that no stored time can overflow it; no lower bound.
    if (*records::entry_int64(e, "time") >= now_s - WEEK_SECONDS) recent.push_back(e);
  }
  return first_n(_sorted_desc(recent), n);
}

nlohmann::json Main::_get_daily_top(int n) const {
  const std::int64_t today = utc_day_number(platform.unix_time());
  nlohmann::json same_day = nlohmann::json::array();
  for (const nlohmann::json& e : _human_scores()) {
    if (utc_day_number(*records::entry_int64(e, "time")) == today) same_day.push_back(e);
  }
  return first_n(_sorted_desc(same_day), n);
}

nlohmann::json Main::_get_level_top(int n) const {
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
                     const auto ka = std::pair(int_member(a, "level"), int_member(a, "score"));
                     const auto kb = std::pair(int_member(b, "level"), int_member(b, "score"));
                     return ka > kb;
                   });
  return first_n(std::move(readable), n);
}

bool Main::_qualifies_all_time(int s) const {
  return enters_board(_get_all_time_top(ALL_TIME_TOP_SIZE), ALL_TIME_TOP_SIZE, s);
}

bool Main::_qualifies_weekly(int s) const {
  return enters_board(_get_weekly_top(WEEKLY_TOP_SIZE), WEEKLY_TOP_SIZE, s);
}

bool Main::_qualifies_daily(int s) const {
  return enters_board(_get_daily_top(DAILY_TOP_SIZE), DAILY_TOP_SIZE, s);
}

bool Main::_qualifies_as_record(int s) const {
  if (s <= 0) return false;
  return _qualifies_all_time(s) || _qualifies_weekly(s) || _qualifies_daily(s);
}

bool Main::_qualifies_as_level_record(int level, int s) const {
  const nlohmann::json top = _get_level_top(LEVEL_TOP_SIZE);
  if (static_cast<int>(top.size()) < LEVEL_TOP_SIZE) return true;
  const nlohmann::json& last = top[LEVEL_TOP_SIZE - 1];
  const int last_level = int_member(last, "level");
  return level > last_level || (level == last_level && s > int_member(last, "score"));
}

void Main::_reset_scores() {
  all_scores = nlohmann::json::array();
  best_autoplay_score = 0;
  _save_scores();
}

void Main::_update_best_autoplay_score(int final_score) {
  if (final_score <= best_autoplay_score) return;
  best_autoplay_score = final_score;
  _save_scores();
}

void Main::_refresh_scores_panel() {
  if (!scores_list || scores_list->children.empty()) return;
  Column* list = dynamic_cast<Column*>(scores_list->children.front().get());
  if (!list) return;
  list->children.clear();
  list->mark_dirty();

  const auto add_ranked = [&](const nlohmann::json& top, const char* empty_key) {
    if (top.empty()) {
      _add_score_line_text(list, t(empty_key));
      return;
    }
    int position = 1;
    for (const nlohmann::json& e : top) {
      _add_score_line_text(
          list, tr_format("%d. %s — %d", position++, display_name(e), int_member(e, "score")));
    }
  };

  _add_section_header(list, t("section_top10_alltime"), "gold_medal");
  add_ranked(_get_all_time_top(ALL_TIME_TOP_SIZE), "empty_alltime");

  _add_section_header(list, t("section_top5_week"), "calendar");
  add_ranked(_get_weekly_top(WEEKLY_TOP_SIZE), "empty_week");

  _add_section_header(list, t("section_top3_today"), "sun");
  add_ranked(_get_daily_top(DAILY_TOP_SIZE), "empty_today");

  _add_section_header(list, t("section_top10_levels"), "mountain");
  const nlohmann::json levels = _get_level_top(LEVEL_TOP_SIZE);
  if (levels.empty()) {
    _add_score_line_text(list, t("empty_levels"));
  } else {
    int position = 1;
    for (const nlohmann::json& e : levels) {
      _add_score_line_text(list, tr_format(t("score_line_level"), position++, display_name(e),
                                           int_member(e, "level"), int_member(e, "score")));
    }
  }

  _add_section_header(list, t("section_best_autoplay"), "robot");
  _add_score_line_text(list, best_autoplay_score > 0
                                 ? tr_format(t("autoplay_points"), best_autoplay_score)
                                 : t("empty_autoplay"));
}

void Main::_add_section_header(Column* list, const std::string& text, const std::string& icon) {
  if (!list) return;
  Row* row = list->add<Row>(10);
  row->id = "section_header";
  const std::string path = icon.empty() ? std::string() : _icon(icon);
  if (!path.empty()) {
    row->add<Image>(path)->set_min_size({HEADER_ICON_SIZE, HEADER_ICON_SIZE});
  }
  row->add<Label>(text, HEADER_FONT_SIZE);
}

void Main::_add_score_line_text(Column* list, const std::string& text) {
  if (!list) return;
  Label* line = list->add<Label>(text, LINE_FONT_SIZE);
  line->id = "score_line";
  line->set_wrap(true);
}
