// What the editor's buttons do: tools, phases, undo and redo, sharing, and test play.
#include "core/whole_file.hpp"
#include "editor/track_draft.hpp"
#include "editor_app/board_widget.hpp"
#include "editor_app/editor_window.hpp"
#include "i18n/format.hpp"
#include "i18n/track_problem_text.hpp"
#include "platform/file_store.hpp"
#include "tracks/track_code.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/ui_root.hpp"

// Does not refresh: callers refresh themselves or compare revision() afterwards. The result tells
// the phase methods below whether selected_ has to follow.
bool EditorWindow::edit(Edit e) {
  return editor_.apply(e);
}

void EditorWindow::select_tool(EditorTool tool) {
  tool_ = tool;
  refresh_tool_buttons();
}

void EditorWindow::select_phase(int index) {
  const int count = static_cast<int>(editor_.draft().phases.size());
  // selected_ must index an existing phase, since start_test_play looks up check_.phases with it
  // unchecked.
  if (index < 0 || index >= count) return;
  selected_ = index;
  refresh();
}

bool EditorWindow::undo() {
  if (!editor_.undo()) return false;
  refresh();
  return true;
}

bool EditorWindow::redo() {
  if (!editor_.redo()) return false;
  refresh();
  return true;
}

void EditorWindow::add_phase() {
  const int count = static_cast<int>(editor_.draft().phases.size());
  // With three phases the new one takes index 3. At the phase limit the edit is refused and the
  // selection stays.
  if (edit({.kind = EditKind::ADD_PHASE, .phase = count})) selected_ = count;
  refresh();
}

void EditorWindow::duplicate_phase() {
  // The copy lands right after its original, so one step on selects the copy.
  if (edit({.kind = EditKind::DUPLICATE_PHASE, .phase = selected_})) ++selected_;
  refresh();
}

void EditorWindow::delete_phase() {
  // Deleting index 2 selects index 1; deleting index 0 keeps 0, which is now the phase that
  // followed.
  if (edit({.kind = EditKind::DELETE_PHASE, .phase = selected_}) && selected_ > 0) --selected_;
  refresh();
}

void EditorWindow::move_phase(int step) {
  // Moving the first phase up asks for index -1, which apply refuses, so no range check is needed
  // here and the selection follows only a move that happened.
  if (edit({.kind = EditKind::MOVE_PHASE, .phase = selected_, .number = selected_ + step})) {
    selected_ += step;
  }
  refresh();
}

void EditorWindow::turn_start_direction() {
  // Clockwise: right, down, left, up.
  const Cell d = phase().snake_start_dir;
  // DIR_UP takes the last branch, as would any other value, so the result is always one of the
  // four directions.
  const Cell next = d == DIR_RIGHT  ? DIR_DOWN
                    : d == DIR_DOWN ? DIR_LEFT
                    : d == DIR_LEFT ? DIR_UP
                                    : DIR_RIGHT;
  edit({.kind = EditKind::SET_START_DIR, .phase = selected_, .dir = next});
  refresh();
}

void EditorWindow::toggle_door() {
  edit({.kind = EditKind::SET_DOOR_ENABLED, .phase = selected_, .on = !phase().door_enabled});
  refresh();
}

void EditorWindow::toggle_loop() {
  edit({.kind = EditKind::SET_LOOP, .on = !editor_.draft().loop_enabled});
  refresh();
}

// ---- Sharing ----------------------------------------------------------------------------------

bool EditorWindow::copy_code() {
  if (!check_.exportable) {
    say(tr_format(t("editor_not_exportable"), first_problem_text()));
    return false;
  }
  const std::string code = draft_to_code(editor_.draft());
  // An exportable draft can still come back as an empty code, which is reported as a size problem;
  // the clipboard is then left as it was.
  if (code.empty()) {
    say(t("err_code_size"));
    return false;
  }
  platform.set_clipboard_text(code);
  say(t("editor_code_copied"));
  return true;
}

namespace {
bool ends_with(const std::string& s, std::string_view end) {
  // The size test comes first because s.size() - end.size() is unsigned and would wrap for a
  // shorter string.
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

bool EditorWindow::open_clipboard() {
  const std::string text = platform.clipboard_text();
  // Also true for an empty clipboard, so both cases ask for a paste instead of reporting a
  // malformed track.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    say(t("err_paste_first"));
    return false;
  }
  DraftOpen opened = open_track_text(text);
  if (!opened.ok) {
    say(track_problem_text(opened.problem, i18n));
    return false;
  }
  // Reached only after a successful parse, so a bad paste leaves the draft and its history alone.
  // replace drops the undo history, and the selection goes to 0 before refresh because the old
  // index may not exist in the new track.
  editor_.replace(std::move(opened.draft));
  selected_ = 0;
  refresh();
  say(t("editor_opened"));
  return true;
}

// Gives the JSON document or the share code with a newline. On nothing, the reason has already
// been shown, so save_file returns without a message of its own.
std::optional<std::string> EditorWindow::file_text(bool document) {
  if (!check_.exportable) {
    say(tr_format(t("editor_not_exportable"), first_problem_text()));
    return std::nullopt;
  }
  if (document) return draft_to_document_text(editor_.draft());
  const std::string code = draft_to_code(editor_.draft());
  if (code.empty()) {
    say(t("err_code_size"));
    return std::nullopt;
  }
  return code + "\n";
}

bool EditorWindow::open_file_text(const std::string& file, const std::optional<std::string>& text) {
  // A missing text and one over the size limit give the same message, before any parsing.
  if (!text || text->size() > TRACK_CODE_MAX_TEXT_BYTES) {
    say(tr_format(t("editor_open_failed"), file));
    return false;
  }
  DraftOpen opened = open_track_text(*text);
  if (!opened.ok) {
    say(track_problem_text(opened.problem, i18n));
    return false;
  }
  editor_.replace(std::move(opened.draft));
  selected_ = 0;
  refresh();
  say(tr_format(t("editor_opened_file"), file));
  return true;
}

bool EditorWindow::save_file() {
  if (platform.picks_player_files()) return offer_player_file();
  const std::string path = path_field_->text();
  if (path.empty()) return false;
  // The ending picks the format and is compared by case: "track.json" gets the document,
  // "track.JSON" the code.
  const std::optional<std::string> text = file_text(ends_with(path, ".json"));
  if (!text) return false;
  if (!write_file_atomic(path, *text)) {
    say(tr_format(t("editor_save_failed"), path));
    return false;
  }
  say(tr_format(t("editor_saved"), path));
  return true;
}

bool EditorWindow::open_file() {
  if (platform.picks_player_files()) {
    platform.pick_file(".txt,.json", TRACK_CODE_MAX_TEXT_BYTES);
    // Here true means only that the picker was asked for, not that a track was opened.
    return true;
  }
  const std::string path = path_field_->text();
  return open_file_text(path, read_whole_file(path));
}

// ---- Test play --------------------------------------------------------------------------------

bool EditorWindow::start_test_play() {
  // Only the selected phase has to be valid; problems in other phases do not stop the test.
  const PhaseCheck& pc = check_.phases[static_cast<std::size_t>(selected_)];
  if (!pc.problem.ok()) {
    say(track_problem_text(pc.problem, i18n));
    return false;
  }
  RoundOptions o;
  options.copy_into(o);
  play_.start(TestPlay::track_from(editor_.draft(), selected_), o, platform.random_seed(), now());
  // Read before the focus moves to the back button below, so that stop_test_play can restore it.
  focus_before_play_ = ui_->focused();
  edit_panel_->set_visible(false);
  play_panel_->set_visible(true);
  ui_->focus(play_back_button_);
  refresh_play_hud();
  redraw_requested_ = true;
  return true;
}

// Switches the panels back before giving the focus, which goes to the board if no widget held it
// when play began.
void EditorWindow::stop_test_play() {
  play_.stop();
  play_panel_->set_visible(false);
  edit_panel_->set_visible(true);
  // Back where it was: the same phase, tool and cursor, the focus where it was before.
  ui_->focus(focus_before_play_ ? focus_before_play_ : static_cast<Widget*>(board_));
  redraw_requested_ = true;
}

void EditorWindow::toggle_autoplay() {
  play_.set_autoplay(!play_.autoplay(), now());
  refresh_play_hud();
  redraw_requested_ = true;
}
