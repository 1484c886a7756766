// A track's detail: its name and top list, Play, and Delete (armed by a first press).
#include "app/main.hpp"
#include "app/screens/list_column.hpp"
#include "records/entry_reading.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/label.hpp"

// A pressed row stores only the track's id, and the refresh and Play look the record up again by
// it, so both do nothing once the track has left the library. Delete needs two presses: the first
// arms it and starts a timer, the second removes the track and saves, and a timeout in between
// disarms it. Both Delete and Back refresh the track list before showing it.
void Main::_on_track_row_pressed(const std::string& id) {
  selected_track_id = id;
  // Back leaves the armed flag as it is, so it is cleared here; otherwise a single press could
  // delete the next track opened.
  track_delete_armed = false;
  track_delete_arm_timer.stop();
  _refresh_track_detail_panel();
  if (track_detail_list) track_detail_list->scroll_to_top();
  _set_screen(AppState::TRACK_DETAIL);
}

void Main::_refresh_track_detail_panel() {
  const std::shared_ptr<TrackRecord> track = track_library._find_imported_track(selected_track_id);
  if (!track || !ui) return;
  if (track_detail_title) track_detail_title->set_text(track->name);
  if (Column* list = list_column(track_detail_list)) {
    while (!list->children.empty()) list->release_child(list->children.back().get());
    _add_section_header(list, tr_format(t("track_top_of_track"), ScoreStore::TRACK_TOP_SIZE),
                        "gold_medal");
    const nlohmann::json top = ScoreStore::_get_track_top(*track, ScoreStore::TRACK_TOP_SIZE);
    if (top.empty()) _add_score_line_text(list, t("track_no_records"));
    int place = 1;
    for (const nlohmann::json& entry : top) {
      _add_score_line_text(
          list, tr_format("%d. %s — %d", place++, records::entry_name(entry).value_or(""),
                          records::entry_int(entry, "score").value_or(0)));
    }
  }
  if (track_delete_button) {
    // The button's text follows the armed flag, so a change of the flag while this screen stays
    // open needs a refresh after it.
    track_delete_button->set_text(t(track_delete_armed ? "confirm_tap_again" : "track_delete"));
    _set_btn_icon(track_delete_button, track_delete_armed ? "warning" : "trash", 36);
  }
}

void Main::_on_play_track_pressed() {
  const std::shared_ptr<TrackRecord> track = track_library._find_imported_track(selected_track_id);
  // A track without phases is never started, and the screen stays where it is.
  if (!track || track->phases.empty()) return;
  _cancel_pending_restart();
  active_track = track;
  mutable_round()._set_track_progress(0, false);
  auto_play = false;
  debug_test_mode = false;
  _set_screen(AppState::PLAYING);
  // The start comes last, when the track, its progress from phase 0, the cleared autoplay and test
  // flags and the PLAYING state are all in place.
  _start_new_game();
}

void Main::_on_delete_track_pressed() {
  if (!track_delete_armed) {
    track_delete_armed = true;
    track_delete_arm_timer.start();
    _refresh_track_detail_panel();
    return;
  }
  track_delete_armed = false;
  track_delete_arm_timer.stop();
  std::erase_if(track_library.imported_tracks, [&](const std::shared_ptr<TrackRecord>& t) {
    // Null entries are dropped along the way, and the null test must come first because the rest
    // dereferences t. An opaque record is kept even if its id matches.
    return !t || (!t->is_opaque() && t->id == selected_track_id);
  });
  track_library._save_tracks();
  selected_track_id.clear();
  _refresh_tracks_panel();
  _set_screen(AppState::TRACKS);
}

void Main::_on_track_delete_arm_timeout() {
  track_delete_armed = false;
  _refresh_track_detail_panel();
}

void Main::_on_track_detail_back_pressed() {
  _refresh_tracks_panel();
  _set_screen(AppState::TRACKS);
}
