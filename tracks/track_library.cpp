// The track library: the imported tracks in tracks.json with their own top 10, and the three
// screens that serve it (the list, a track's detail, the import of a code).
#include <algorithm>

#include "game/main.hpp"
#include "records/entry_reading.hpp"
#include "tracks/track_code.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/scroll_area.hpp"
#include "ui/widgets/text_edit.hpp"
#include "ui/widgets/ui_root.hpp"
#include "ui/widgets/utf8.hpp"

namespace {
constexpr const char* TRACKS_FILE = "tracks.json";
constexpr int TRACK_TOP_SIZE = 10;
constexpr std::size_t TRACK_NAME_MAX_LEN = 40;  // characters, not bytes
// tracks.json holds validated tracks two levels down (the object, its list): anything nested
// deeper was not written by the game.
constexpr int TRACKS_FILE_MAX_DEPTH = TRACK_JSON_MAX_DEPTH + 2;
constexpr Color DIM{0.62f, 0.64f, 0.70f};

Column* list_column(ScrollArea* area) {
  return area && !area->children.empty() ? dynamic_cast<Column*>(area->children.front().get()) : nullptr;
}
}  // namespace

void Main::_load_tracks() {
  imported_tracks.clear();
  const std::optional<std::string> content = platform.read_data_file(TRACKS_FILE);
  if (!content || !json_depth_within(*content, TRACKS_FILE_MAX_DEPTH)) return;
  nlohmann::json doc = nlohmann::json::parse(*content, nullptr, false);
  if (!doc.is_object()) return;
  auto it = doc.find("tracks");
  if (it == doc.end() || !it->is_array()) return;
  for (nlohmann::json& element : *it) {
    auto record = std::make_shared<TrackRecord>();
    record->doc = std::move(element);
    imported_tracks.push_back(std::move(record));
  }
}

std::shared_ptr<TrackRecord> Main::_find_imported_track(const std::string& id) const {
  for (const std::shared_ptr<TrackRecord>& track : imported_tracks) {
    if (track && track->id() == id) return track;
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
  auto it = track.doc.find("scores");
  if (it != track.doc.end() && it->is_array()) {
    for (const nlohmann::json& e : *it) {
      if (records::entry_name(e) && records::entry_int(e, "score")) readable.push_back(e);
    }
  }
  nlohmann::json top = _sorted_desc(readable);
  const std::size_t keep = n > 0 ? static_cast<std::size_t>(n) : 0;
  if (top.size() > keep) top.erase(top.begin() + static_cast<std::ptrdiff_t>(keep), top.end());
  return top;
}

void Main::_save_tracks() {
  nlohmann::json list = nlohmann::json::array();
  for (const std::shared_ptr<TrackRecord>& track : imported_tracks) {
    if (track) list.push_back(track->doc);
  }
  const nlohmann::json doc = {{"tracks", std::move(list)}};
  platform.write_data_file(TRACKS_FILE,
                           doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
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
    if (!track) continue;
    Row* row = list->add<Row>(16);
    row->set_min_size({620, 84});
    Column* texts = row->add<Column>(4);
    texts->align = Align::BEGIN;
    Label* name = texts->add<Label>(track->name(), 26);
    name->id = "track_name";
    name->set_min_size({420, 0});
    const int phases = static_cast<int>(track->phases().size());
    Label* count = texts->add<Label>(
        phases == 1 ? tr_format(t("track_phase_singular"), 1) : tr_format(t("track_phase_plural"), phases), 20);
    count->id = "track_phase_count";
    count->color = DIM;
    count->set_min_size({420, 0});
    Button* open = row->add<Button>(t("track_open"), 24);
    open->id = "track_open:" + track->id();
    open->set_min_size({170, 64});
    const std::string id = track->id();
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
  if (track_detail_title) track_detail_title->set_text(track->name());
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
  if (!track || track->phases().empty()) return;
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
    return !t || t->id() == selected_track_id;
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
  const std::string code = trim_text(track_code_field ? track_code_field->text() : std::string());
  if (code.empty()) {
    if (track_import_error) track_import_error->set_text(t("err_paste_first"));
    return;
  }
  const TrackDecodeResult result = decode_track_code(code, i18n);
  if (!result.ok) {
    if (track_import_error) track_import_error->set_text(result.error);
    return;
  }
  // The document has been validated: `track` is an object and `phases` a list.
  const nlohmann::json& data = result.data;
  const nlohmann::json& track = data.at("track");
  auto text_of = [](const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  const auto loop = track.find("loop_enabled");
  auto record = std::make_shared<TrackRecord>();
  const std::int64_t now_unix = platform.unix_time();
  record->doc = {
      {"id", tr_format("trilha_%d_%d", now_unix, rng.uniform_int(100000))},
      {"name", utf8_prefix(trim_text(text_of(track, "name")), TRACK_NAME_MAX_LEN)},
      {"description", text_of(track, "description")},
      {"phases", data.at("phases")},
      {"loop_enabled", loop == track.end() || !loop->is_boolean() || loop->get<bool>()},
      {"imported_at", now_unix},
      {"scores", nlohmann::json::array()},
  };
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
