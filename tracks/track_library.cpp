// The track library: the imported tracks in tracks.json with their own top 10, and the three
// screens that serve it (the list, a track's detail, the import of a code).
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "game/main.hpp"
#include "records/entry_reading.hpp"
#include "core/json_values.hpp"
#include "tracks/track_code.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/scroll_area.hpp"
#include "ui/widgets/text_edit.hpp"
#include "ui/widgets/ui_root.hpp"
#include "core/utf8.hpp"

namespace {
constexpr const char* TRACKS_FILE = "tracks.json";
constexpr int TRACK_TOP_SIZE = 10;
// tracks.json holds validated tracks two levels down (the object, its list): anything nested
// deeper was not written by the game.
constexpr int TRACKS_FILE_MAX_DEPTH = TRACK_JSON_MAX_DEPTH + 2;
constexpr Color DIM{0.62f, 0.64f, 0.70f};

Column* list_column(ScrollArea* area) {
  return area && !area->children.empty() ? dynamic_cast<Column*>(area->children.front().get()) : nullptr;
}

// The records of a tracks.json text that reads as the library; nothing for any other content.
std::optional<std::vector<std::shared_ptr<TrackRecord>>> read_tracks_file(std::string_view text) {
  if (!json_depth_within(text, TRACKS_FILE_MAX_DEPTH)) return std::nullopt;
  return read_track_records(text);
}

using TrackMap = std::unordered_map<std::string, std::shared_ptr<TrackRecord>>;
TrackMap by_id(const std::vector<std::shared_ptr<TrackRecord>>& records) {
  TrackMap out;
  for (const auto& r : records) {
    if (r && !r->is_opaque()) out.emplace(r->id, r);
  }
  return out;
}
}  // namespace

void Main::_load_tracks() {
  imported_tracks.clear();
  tracks_file_base_.clear();
  const std::optional<std::string> content = platform.read_data_file(TRACKS_FILE);
  if (!content) return;
  auto records = read_tracks_file(*content);
  if (!records) return;
  imported_tracks = std::move(*records);
  tracks_file_base_ = *content;
  // Every row must open, play, record and delete its own track: a track whose id another one
  // took first (or that has none) gets a new one, written at once.
  std::unordered_set<std::string> seen;
  bool renamed = false;
  for (const auto& track : imported_tracks) {
    if (!track || track->is_opaque()) continue;
    if (track->id.empty() || !seen.insert(track->id).second) {
      track->id = _new_track_id();
      seen.insert(track->id);
      renamed = true;
    }
  }
  if (renamed) _save_tracks();
}

std::string Main::_new_track_id() {
  for (;;) {
    std::string id = tr_format("trilha_%d_%d", platform.unix_time(), rng.uniform_int(100000));
    if (!_find_imported_track(id)) return id;
  }
}

std::shared_ptr<TrackRecord> Main::_find_imported_track(const std::string& id) const {
  for (const std::shared_ptr<TrackRecord>& track : imported_tracks) {
    if (track && !track->is_opaque() && track->id == id) return track;
  }
  return nullptr;
}

bool Main::_qualifies_as_track_record(const TrackRecord& track, int score_value) const {
  if (score_value <= 0) return false;
  const nlohmann::json top = _get_track_top(track, TRACK_TOP_SIZE);
  if (static_cast<int>(top.size()) < TRACK_TOP_SIZE) return true;
  return score_value > records::entry_int(top[TRACK_TOP_SIZE - 1], "score").value_or(0);
}

nlohmann::json Main::_get_track_top(const TrackRecord& track, int n) const {
  // Entries without a readable name and score are kept in the track but shown nowhere.
  nlohmann::json readable = nlohmann::json::array();
  for (const nlohmann::json& e : track.scores) {
    if (records::entry_name(e) && records::entry_int(e, "score")) readable.push_back(e);
  }
  nlohmann::json top = _sorted_desc(readable);
  const std::size_t keep = n > 0 ? static_cast<std::size_t>(n) : 0;
  if (top.size() > keep) top.erase(top.begin() + static_cast<std::ptrdiff_t>(keep), top.end());
  return top;
}

void Main::_merge_tracks(std::vector<std::shared_ptr<TrackRecord>> theirs) {
  // Three versions of the library: theirs (on disk now), the base (as this instance last read or
  // wrote it) and ours. A track is known by its id; its records merge as lists.
  const auto base_records = read_tracks_file(tracks_file_base_).value_or(
      std::vector<std::shared_ptr<TrackRecord>>());
  const TrackMap base = by_id(base_records), ours = by_id(imported_tracks);
  const TrackMap on_disk = by_id(theirs);
  static const nlohmann::json none = nlohmann::json::array();
  auto base_scores = [&](const std::string& id) -> const nlohmann::json& {
    auto it = base.find(id);
    return it == base.end() ? none : it->second->scores;
  };

  std::vector<std::shared_ptr<TrackRecord>> merged;
  for (const auto& t : theirs) {
    if (!t) continue;
    if (t->is_opaque()) {
      merged.push_back(t);
      continue;
    }
    const auto mine = ours.find(t->id);
    const bool in_base = base.count(t->id) != 0;
    if (mine != ours.end() && (in_base || mine->second->phases_text() == t->phases_text())) {
      // Both hold it: ours stays the very record (a game may be playing it), with both records.
      mine->second->scores = merge_lists(t->scores, base_scores(t->id), mine->second->scores);
      merged.push_back(mine->second);
    } else if (in_base && t->scores == base_scores(t->id)) {
      // Deleted here, and nobody saved a record on it since: it stays deleted.
    } else {
      merged.push_back(t);  // new there, or a record was saved on it there since we deleted it
    }
  }
  for (const auto& t : imported_tracks) {
    if (!t || t->is_opaque()) continue;
    const auto there = on_disk.find(t->id);
    if (there != on_disk.end() &&
        std::find(merged.begin(), merged.end(), t) != merged.end()) {
      continue;  // merged above
    }
    const bool in_base = base.count(t->id) != 0;
    if (in_base && there == on_disk.end() && t->scores == base_scores(t->id)) continue;  // deleted there
    if (there != on_disk.end()) t->id = _new_track_id_among(merged);  // two imports drew one id
    merged.push_back(t);
  }
  imported_tracks = std::move(merged);
}

std::string Main::_new_track_id_among(const std::vector<std::shared_ptr<TrackRecord>>& others) {
  for (;;) {
    std::string id = _new_track_id();
    if (std::none_of(others.begin(), others.end(),
                     [&](const auto& t) { return t && !t->is_opaque() && t->id == id; })) {
      return id;
    }
  }
}

void Main::_save_tracks() {
  std::string content;
  const bool written = platform.update_data_file(
      TRACKS_FILE,
      [&](const std::optional<std::string>& disk) -> std::optional<DataFileWrite> {
        DataFileWrite out;
        if (disk && *disk != tracks_file_base_) {
          if (auto theirs = read_tracks_file(*disk)) {
            _merge_tracks(std::move(*theirs));
          } else {
            out.set_aside_current = true;  // unreadable: kept aside, never lost
          }
          tracks_file_base_ = *disk;
        }
        content = write_track_records(imported_tracks);
        out.content = content;
        return out;
      });
  if (written) tracks_file_base_ = std::move(content);
}

std::size_t Main::_library_size() const {
  std::size_t n = 0;
  for (const auto& t : imported_tracks) n += t ? t->stored_size() : 0;
  return n;
}

// ---- The track list -------------------------------------------------------------------------

void Main::_on_view_tracks_pressed() {
  _refresh_tracks_panel();
  if (tracks_list) tracks_list->scroll_to_top();
  _set_screen(AppState::TRACKS);
}

void Main::_refresh_tracks_panel() {
  Column* list = list_column(tracks_list);
  if (!list) return;
  while (!list->children.empty()) list->release_child(list->children.back().get());
  if (imported_tracks.empty()) {
    Label* empty = list->add<Label>(t("tracks_empty"), 24);
    empty->id = "tracks_empty";
    empty->set_wrap(true);
    empty->align = Align::CENTER;
    empty->color = DIM;
    empty->set_min_size({600, 0});
    return;
  }
  for (const std::shared_ptr<TrackRecord>& track : imported_tracks) {
    if (!track || track->is_opaque()) continue;
    Row* row = list->add<Row>(16);
    row->set_min_size({620, 84});
    Column* texts = row->add<Column>(4);
    texts->align = Align::BEGIN;
    Label* name = texts->add<Label>(track->name, 26);
    name->id = "track_name";
    name->set_wrap(true);  // a name of 40 wide letters would push the open button off the screen
    name->set_min_size({420, 0});
    const int phases = static_cast<int>(track->phases.size());
    Label* count = texts->add<Label>(
        phases == 1 ? tr_format(t("track_phase_singular"), 1) : tr_format(t("track_phase_plural"), phases), 20);
    count->id = "track_phase_count";
    count->color = DIM;
    count->set_min_size({420, 0});
    Button* open = row->add<Button>(t("track_open"), 24);
    open->id = "track_open:" + track->id;
    open->set_min_size({170, 64});
    const std::string id = track->id;
    open->on_pressed = [this, id] { _on_track_row_pressed(id); };
  }
}

// ---- A track's detail --------------------------------------------------------------------------

void Main::_on_track_row_pressed(const std::string& id) {
  selected_track_id = id;
  track_delete_armed = false;
  track_delete_arm_timer.stop();
  _refresh_track_detail_panel();
  if (track_detail_list) track_detail_list->scroll_to_top();
  _set_screen(AppState::TRACK_DETAIL);
}

void Main::_refresh_track_detail_panel() {
  const std::shared_ptr<TrackRecord> track = _find_imported_track(selected_track_id);
  if (!track || !ui) return;
  if (track_detail_title) track_detail_title->set_text(track->name);
  if (Column* list = list_column(track_detail_list)) {
    while (!list->children.empty()) list->release_child(list->children.back().get());
    _add_section_header(list, tr_format(t("track_top_of_track"), TRACK_TOP_SIZE), "gold_medal");
    const nlohmann::json top = _get_track_top(*track, TRACK_TOP_SIZE);
    if (top.empty()) _add_score_line_text(list, t("track_no_records"));
    int place = 1;
    for (const nlohmann::json& entry : top) {
      _add_score_line_text(list, tr_format("%d. %s — %d", place++, records::entry_name(entry).value_or(""),
                                           records::entry_int(entry, "score").value_or(0)));
    }
  }
  if (track_delete_button) {
    track_delete_button->set_text(t(track_delete_armed ? "confirm_tap_again" : "track_delete"));
    _set_btn_icon(track_delete_button, track_delete_armed ? "warning" : "trash", 36);
  }
}

void Main::_on_play_track_pressed() {
  const std::shared_ptr<TrackRecord> track = _find_imported_track(selected_track_id);
  if (!track || track->phases.empty()) return;
  _cancel_pending_restart();
  active_track = track;
  active_track_phase_index = 0;
  active_track_completed = false;
  auto_play = false;
  debug_test_mode = false;
  _set_screen(AppState::PLAYING);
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
  std::erase_if(imported_tracks, [&](const std::shared_ptr<TrackRecord>& t) {
    return !t || (!t->is_opaque() && t->id == selected_track_id);
  });
  _save_tracks();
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

// ---- The import of a code ------------------------------------------------------------------------

void Main::_on_import_track_pressed() {
  if (track_code_field) track_code_field->set_text("");
  if (track_import_error) track_import_error->set_text("");
  _set_screen(AppState::TRACK_IMPORT);
  if (ui && track_code_field) ui->focus(track_code_field);
}

void Main::_on_track_import_paste_pressed() {
  // A clipboard longer than any valid code is refused whole, before it is copied again or laid
  // out: the field keeps what it held.
  if (track_code_field && !track_code_field->set_text(platform.clipboard_text())) {
    if (track_import_error) track_import_error->set_text(t("err_code_size"));
    return;
  }
  if (track_import_error) track_import_error->set_text("");
}

void Main::_on_track_import_confirm_pressed() {
  const std::string_view field = track_code_field ? std::string_view(track_code_field->text()) : "";
  const std::string_view code = trim_view(field);
  if (code.empty()) {
    if (track_import_error) track_import_error->set_text(t("err_paste_first"));
    return;
  }
  std::shared_ptr<TrackRecord> record;
  {
    // The decoded text is let go of as soon as the record holds what it keeps of it.
    const TrackDecodeResult result = decode_track_code(code, i18n);
    if (!result.ok) {
      if (track_import_error) track_import_error->set_text(result.error);
      return;
    }
    record = TrackRecord::from_document(result, _new_track_id(), platform.unix_time());
  }
  if (_library_size() + record->stored_size() > TRACK_LIBRARY_MAX_BYTES) {
    if (track_import_error) track_import_error->set_text(t("err_code_size"));
    return;
  }
  imported_tracks.push_back(std::move(record));
  _save_tracks();
  if (track_code_field) track_code_field->set_text("");
  if (track_import_error) track_import_error->set_text("");
  _refresh_tracks_panel();
  _set_screen(AppState::TRACKS);
}

void Main::_on_track_import_back_pressed() {
  _refresh_tracks_panel();
  _set_screen(AppState::TRACKS);
}
