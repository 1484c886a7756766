// Saving and opening where the platform picks the player's files (a web page): the track's file
// offered to the player, and a file the player picked opened as one typed in the file field is.
#include "editor_app/editor_window.hpp"
#include "editor_app/track_file_name.hpp"
#include "i18n/format.hpp"
#include "ui/widgets/button.hpp"

void EditorWindow::toggle_file_kind() {
  save_document_ = !save_document_;
  refresh_file_kind();
}

void EditorWindow::refresh_file_kind() {
  if (!file_kind_button_) return;
  file_kind_button_->set_text(tr_format(
      t("editor_file_kind"), t(save_document_ ? "editor_kind_document" : "editor_kind_code")));
}

bool EditorWindow::offer_player_file() {
  const std::optional<std::string> text = file_text(save_document_);
  if (!text) return false;
  const std::string name = track_file_name(editor_.draft().name, save_document_);
  if (!platform.offer_file(name, *text)) {
    say(tr_format(t("editor_save_failed"), name));
    return false;
  }
  say(tr_format(t("editor_downloaded"), name));
  return true;
}

void EditorWindow::open_picked_file() {
  std::optional<PickedFile> picked = platform.take_picked_file();
  if (!picked) return;
  if (play_.active()) stop_test_play();  // the file opens where it can be seen
  open_file_text(picked->name, picked->content);
}
