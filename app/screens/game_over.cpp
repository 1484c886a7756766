// The end of a game: the record prompt or the game-over panel, and the entry of a name.
#include <algorithm>
#include <string>
#include <vector>

#include "app/main.hpp"
#include "core/utf8.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/ui_root.hpp"
#include "ui/widgets/widget.hpp"

namespace {

// Decides what follows a finished game and stores a record once it has a name. _route_end_of_game
// either shows the game-over panel or calls _prompt_new_record, which keeps the result in the
// pending fields until Save or Skip. Both of those lead back to the panel. The two visibility
// flags are set opposite to each other, and the save handler relies on them to know whether a
// prompt is open.
constexpr std::size_t NAME_MAX_LEN = 10;  // characters (code points), not bytes
constexpr const char* DEFAULT_PLAYER_NAME = "JOGADOR";

}  // namespace

void Main::_show_game_over_panel() {
  // The flags are set even when no widgets were built, since the input handler reads
  // game_over_panel_visible to decide whether ENTER restarts.
  name_entry_panel_visible = false;
  game_over_panel_visible = true;
  if (name_entry_panel) name_entry_panel->set_visible(false);
  if (game_over_panel) game_over_panel->set_visible(true);
}

void Main::_route_end_of_game() {
  const int final_score = round().score;
  // The order of these cases matters: a test game records nothing, and an autoplay run updates
  // only the autoplay best, even on a track.
  if (debug_test_mode) {
    _show_game_over_panel();
    return;
  }
  // Asks the round about the run, since auto_play may already have been cleared by an
  // AUTOPLAY_ENDED event.
  if (round().was_auto_play_run) {
    score_store._update_best_autoplay_score(final_score);
    _show_game_over_panel();
    return;
  }
  if (active_track) {
    // A track without an id could not take the record on Save: such a game ends on the panel.
    const std::string track_id = active_track->id;
    if (!track_id.empty() && ScoreStore::_qualifies_as_track_record(*active_track, final_score)) {
      // Both general qualifications are false, so Save writes to the track's own scores alone.
      _prompt_new_record(final_score, round().current_level, false, false, track_id);
    } else {
      _show_game_over_panel();
    }
    return;
  }
  const bool qualifies_score = score_store._qualifies_as_record(final_score);
  const bool qualifies_level = options.levels_enabled && score_store._qualifies_as_level_record(
                                                             round().current_level, final_score);
  if (qualifies_score || qualifies_level) {
    _prompt_new_record(final_score, round().current_level, qualifies_score, qualifies_level);
  } else {
    _show_game_over_panel();
  }
}

void Main::_prompt_new_record(int score_value, int level, bool qualifies_score,
                              bool qualifies_level, const std::string& track_id) {
  pending_score = score_value;
  pending_level = level;
  pending_qualifies_score = qualifies_score;
  pending_qualifies_level = qualifies_level;
  // An ordinary game passes an empty id here, which sends Save to the general score store.
  pending_track_id = track_id;

  std::string text;
  if (!track_id.empty()) {
    text = tr_format(t("gameover_points_track"), score_value);
  } else {
    const std::string suffix = options.levels_enabled
                                   ? tr_format(t("gameover_points_level_suffix"), level)
                                   : std::string();
    const std::string first_line = tr_format(t("gameover_points"), score_value, suffix);
    std::vector<std::string> kinds;
    // The day, week and all-time kinds are looked at only for a score record; a record for the
    // level alone lists just the level.
    if (qualifies_score) {
      if (score_store._qualifies_daily(score_value)) kinds.push_back(t("record_kind_today"));
      if (score_store._qualifies_weekly(score_value)) kinds.push_back(t("record_kind_week"));
      if (score_store._qualifies_all_time(score_value)) kinds.push_back(t("record_kind_alltime"));
    }
    if (qualifies_level) kinds.push_back(t("record_kind_level"));
    text = tr_format(t("gameover_new_record"), first_line, _join_pt(kinds));
  }

  game_over_panel_visible = false;
  name_entry_panel_visible = true;
  if (game_over_panel) game_over_panel->set_visible(false);
  if (name_entry_panel) name_entry_panel->set_visible(true);
  if (name_score_label) name_score_label->set_text(text);
  if (name_field) {
    // The last name is offered fully selected: typing replaces it, and saving at once keeps it.
    name_field->set_text(options.last_player_name);
    if (ui) ui->focus(name_field);
    name_field->select_all();
  }
}

// Joins all but the last text with commas and leaves the last to the translated pattern: for A, B
// and C the head is "A, B" and the tail C; for two texts the head is just A.
std::string Main::_join_pt(const std::vector<std::string>& texts) const {
  if (texts.empty()) return {};
  if (texts.size() == 1) return texts.front();
  std::string head;
  for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
    if (i > 0) head += ", ";
    head += texts[i];
  }
  return tr_format(t("join_and"), head, texts.back());
}

void Main::_on_save_name_pressed() {
  // Only an open prompt stores anything: a second submit cannot store the record twice.
  if (!name_entry_panel_visible) return;
  // Trimming comes before the empty check, so a name of spaces alone becomes the default. The cut
  // counts code points, so an accented letter is not split into broken bytes.
  std::string name = trim_text(name_field ? name_field->text() : std::string());
  if (name.empty()) name = DEFAULT_PLAYER_NAME;
  name = utf8_prefix(name, NAME_MAX_LEN);

  options.last_player_name = name;
  options._save_options();

  // With a track id but no active track the other branch runs, and stores nothing because both
  // qualification flags are false.
  if (!pending_track_id.empty() && active_track) {
    // Another instance may have deleted the track meanwhile: a record brings it back.
    std::vector<std::shared_ptr<TrackRecord>>& tracks = track_library.imported_tracks;
    if (std::find(tracks.begin(), tracks.end(), active_track) == tracks.end()) {
      tracks.push_back(active_track);
    }
    // The library's list shares this object through its pointer, so the score added here is part
    // of what _save_tracks finds in the list.
    active_track->scores.push_back({{"name", name},
                                    {"score", pending_score},
                                    {"time", platform.unix_time()},
                                    {"auto", false}});
    track_library._save_tracks();
  } else {
    if (pending_qualifies_score) score_store._save_named_record(pending_score, name);
    if (pending_qualifies_level) score_store._save_level_record(pending_level, pending_score, name);
  }
  pending_track_id.clear();
  // Showing the panel also clears name_entry_panel_visible, which makes a further submit return at
  // the top.
  _show_game_over_panel();
}

// Stores neither the name nor the record. The other pending values may stay, as Save ignores them
// while no prompt is open and the next prompt overwrites them.
void Main::_on_skip_name_pressed() {
  pending_track_id.clear();
  _show_game_over_panel();
}
