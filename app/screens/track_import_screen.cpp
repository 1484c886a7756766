// The import of a track code: the field, Paste, Validate (which decodes the code and adds the track
// to the library) and the line that says what was wrong with a code.
#include "app/main.hpp"
#include "core/utf8.hpp"
#include "i18n/track_problem_text.hpp"
#include "tracks/track_code.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/text_edit.hpp"
#include "ui/widgets/ui_root.hpp"

void Main::_on_import_track_pressed() {
  if (track_code_field) track_code_field->set_text("");
  if (track_import_error) track_import_error->set_text("");
  _set_screen(AppState::TRACK_IMPORT);
  if (ui && track_code_field) ui->focus(track_code_field);
}

void Main::_on_track_editor_pressed() {
  platform.open_editor_page();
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
    const TrackDecodeResult result = decode_track_code(code);
    if (!result.ok) {
      if (track_import_error)
        track_import_error->set_text(track_problem_text(result.problem, i18n));
      return;
    }
    record =
        TrackRecord::from_document(result, track_library._new_track_id(), platform.unix_time());
  }
  if (track_library._library_size() + record->stored_size() > TRACK_LIBRARY_MAX_BYTES) {
    if (track_import_error) track_import_error->set_text(t("err_code_size"));
    return;
  }
  track_library.imported_tracks.push_back(std::move(record));
  track_library._save_tracks();
  if (track_code_field) track_code_field->set_text("");
  if (track_import_error) track_import_error->set_text("");
  _refresh_tracks_panel();
  _set_screen(AppState::TRACKS);
}

void Main::_on_track_import_back_pressed() {
  _refresh_tracks_panel();
  _set_screen(AppState::TRACKS);
}
