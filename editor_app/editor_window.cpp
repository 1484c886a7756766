// The editor's window: start-up, the loop's hooks, the board picture, and the refresh of every
// widget after a change of the draft.
#include "editor_app/editor_window.hpp"

#include "editor_app/board_widget.hpp"
#include "i18n/format.hpp"
#include "i18n/track_problem_text.hpp"
#include "ui/board_drawing.hpp"
#include "ui/colors.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/focused_field.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/ui_root.hpp"

namespace {
constexpr Color CURSOR{1.0f, 0.78f, 0.20f};  // the focus ring's colour: where the keys act
constexpr Color PROBLEM{1.0f, 0.3f, 0.3f};

// A square outline around a cell of the board.
void outline_cell(Canvas& c, Cell cell, Color color, double width) {
  // The side bars start below the top bar and stop above the bottom one, so no corner is filled
  // twice.
  const double x = EDITOR_BOARD_X + CELL_SIZE * cell.x, y = EDITOR_BOARD_Y + CELL_SIZE * cell.y;
  c.fill_rect(x, y, CELL_SIZE, width, color);
  c.fill_rect(x, y + CELL_SIZE - width, CELL_SIZE, width, color);
  c.fill_rect(x, y + width, width, CELL_SIZE - 2 * width, color);
  c.fill_rect(x + CELL_SIZE - width, y + width, width, CELL_SIZE - 2 * width, color);
}

// The board of a phase as the game lays it out when the phase begins: its obstacles, its fixed
// fruit, its door open, and the snake at its start heading its way.
void lay_out_phase(Round& r, const DraftPhase& p) {
  // The same scene Round is laid out again for each drawing, so every part set here must be
  // overwritten or cleared, or the phase shown before would show through. A phase with no start
  // leaves the snake empty.
  r.obstacles = p.obstacles;
  r.food_list.clear();
  for (Cell f : p.food_points) r.food_list.push_back({f, 0.0});
  r.snake.clear();
  if (p.snake_start) {
    const Cell c = *p.snake_start, d = p.snake_start_dir;
    // Head first, the body trailing against the heading: a start at (5, 4) with direction (1, 0)
    // gives (5, 4), (4, 4), (3, 4).
    r.snake = {c, c - d, c - d - d};
  }
  r.door_open = p.door_enabled;
  r.door_row = p.door_row;
  r.door_exit_dir = p.door_side;
}
}  // namespace

// Members are initialised in the header's order: owned_i18n_ must stand before i18n, which may
// bind to the table it holds, and both platform and i18n before options, which is built from them.
// A table passed in is not owned and must outlive the window.
EditorWindow::EditorWindow(Platform& p, I18n* given_i18n)
    : platform(p),
      owned_i18n_(given_i18n
                      ? nullptr
                      : std::make_unique<I18n>(p.asset_path("locale/i18n.csv"),
                                               [&p](const std::string& m) { p.log_warning(m); })),
      i18n(given_i18n ? *given_i18n : *owned_i18n_) {}

// Defined here because the header only forward-declares UiRoot, and unique_ptr needs the complete
// type to delete it.
EditorWindow::~EditorWindow() = default;

// The order matters: loading the options sets the language that Label and the built texts use
// ("ja_JP" gives "ja"), and refresh() writes into widgets that build_ui() must have made.
void EditorWindow::start_up() {
  options._load_options();
  Label::set_language(i18n.locale.substr(0, 2));
  build_ui();
  refresh();
}

void EditorWindow::fire_due_timers(double resync_after) {
  open_picked_file();  // a file the player picked arrived since
  if (play_.advance(now(), resync_after)) {
    redraw_requested_ = true;
    refresh_play_hud();
  }
}

double EditorWindow::next_deadline() const {
  return play_.next_deadline();
}

// The flag drops before the drawing, so a request made meanwhile would survive for the next frame.
// False means only that the board picture stands; the widgets' own need is told by
// ui_needs_redraw().
bool EditorWindow::run_frame() {
  if (!redraw_requested_) return false;
  redraw_requested_ = false;
  board_picture.clear();
  draw_board_picture();
  return true;
}

bool EditorWindow::frame_wanted() const {
  return redraw_requested_ || ui_needs_redraw();
}

bool EditorWindow::ui_needs_redraw() const {
  return ui_ && ui_->needs_redraw();
}

// The face is chosen before the layout, since the text is measured with it. Text input then
// follows the focus: on while a field holds it, off otherwise.
void EditorWindow::layout_ui(TextMetrics& m) {
  m.set_font_face(i18n.locale == "ja_JP" ? FontFace::JAPANESE : FontFace::STANDARD);
  ui_->layout_if_needed(m);
  if (const auto field = focused_field_view(*ui_)) {
    platform.start_text_input(*field);
  } else {
    platform.stop_text_input();
  }
}

// Replaying the recorded picture lets the widgets repaint without laying the board out again.
void EditorWindow::paint(Canvas& c) {
  board_picture.replay(c);
  ui_->draw(c);
}

// Needs the widgets, so it may be called only after start_up(). Both panels take the size,
// whichever of them is shown.
void EditorWindow::_on_window_resized(double w, double h) {
  window_w = w;
  window_h = h;
  ui_->set_size(w, h);
  for (Panel* p : {edit_panel_, play_panel_}) p->set_min_size({w, h});
}

// selected_ must index an existing phase; refresh() clamps it after a change of the draft.
const DraftPhase& EditorWindow::phase() const {
  return editor_.draft().phases[static_cast<std::size_t>(selected_)];
}

void EditorWindow::draw_board_picture() {
  if (play_.active()) {
    draw_board(board_picture, {play_.round(), EDITOR_BOARD_X, EDITOR_BOARD_Y, now(),
                               play_.round().options.rotten_fruits_enabled});
    return;
  }
  // A still picture: the time is a fixed 0.0, where the test play passes the clock.
  lay_out_phase(scene_, phase());
  draw_board(board_picture, {scene_, EDITOR_BOARD_X, EDITOR_BOARD_Y, 0.0, false});
  const PhaseCheck& pc = check_.phases[static_cast<std::size_t>(selected_)];
  // The cursor's ring is drawn later and is 3 wide against 4 here, so on a shared cell a line of
  // the problem colour stays visible inside it.
  if (pc.cell) outline_cell(board_picture, *pc.cell, PROBLEM, 4);
  if (ui_->focused() == board_ && ui_->focus_ring_shown()) {
    outline_cell(board_picture, cursor_, CURSOR, 3);
  }
}

// A problem of the track as a whole goes before those of its phases, which are taken in order.
std::string EditorWindow::first_problem_text() const {
  if (!check_.track.ok()) return track_problem_text(check_.track, i18n);
  for (const PhaseCheck& pc : check_.phases) {
    if (!pc.problem.ok()) return track_problem_text(pc.problem, i18n);
  }
  return {};
}

void EditorWindow::say(const std::string& text) {
  status_ = text;
  if (status_label_) status_label_->set_text(text);
}

// The check and the clamped selection come first, because the refreshes below read them through
// check_ and phase(). With an unchanged revision the status text stays.
void EditorWindow::refresh() {
  const TrackDraft& d = editor_.draft();
  check_ = check_draft(d);
  // What the last action said no longer holds once the draft changed.
  if (editor_.revision() != seen_revision_) say("");
  seen_revision_ = editor_.revision();
  const int count = static_cast<int>(d.phases.size());
  // Deleting the last of three phases while it is selected leaves 2 phases, and the index 2
  // becomes 1.
  selected_ = std::clamp(selected_, 0, std::max(0, count - 1));
  refresh_fields();
  refresh_tool_buttons();
  refresh_phase_list();
  track_problem_label_->set_text(check_.track.ok() ? "" : track_problem_text(check_.track, i18n));
  undo_button_->set_enabled(editor_.can_undo());
  redo_button_->set_enabled(editor_.can_redo());
  redraw_requested_ = true;
}

void EditorWindow::refresh_tool_buttons() {
  // In the order of EditorTool's values, because the index is compared with tool_ below.
  static constexpr const char* KEYS[5] = {"editor_tool_obstacle", "editor_tool_erase",
                                          "editor_tool_start", "editor_tool_fruit",
                                          "editor_tool_door"};
  for (int i = 0; i < 5; ++i) {
    const std::string name = t(KEYS[i]);
    tool_buttons_[i]->set_text(static_cast<int>(tool_) == i ? "[" + name + "]" : name);
  }
  const DraftPhase& p = phase();
  const char* dir = p.snake_start_dir == DIR_UP     ? "editor_dir_up"
                    : p.snake_start_dir == DIR_DOWN ? "editor_dir_down"
                    : p.snake_start_dir == DIR_LEFT ? "editor_dir_left"
                                                    : "editor_dir_right";
  direction_button_->set_text(tr_format(t("editor_direction"), t(dir)));
  const std::string side = t(p.door_side == DIR_LEFT ? "door_side_left" : "door_side_right");
  door_button_->set_text(p.door_enabled ? tr_format(t("editor_door_on"), side, p.door_row)
                                        : t("editor_door_off"));
  loop_button_->set_text(
      tr_format(t("editor_loop"), t(editor_.draft().loop_enabled ? "word_on" : "word_off")));
}

void EditorWindow::refresh_fields() {
  const TrackDraft& d = editor_.draft();
  // A field that already shows the text is left alone, so a refresh does not set it again under
  // the player's typing.
  const auto put = [](LineEdit* f, const std::string& text) {
    if (f->text() != text) f->set_text(text);
  };
  put(track_name_field_, d.name);
  put(description_field_, d.description);
  put(phase_name_field_, phase().name);
  put(target_field_, phase().target_score ? std::to_string(*phase().target_score) : "");
}

// Each field is compared with the draft first, so an untouched one makes no edit and no undo step.
void EditorWindow::take_field_edits() {
  const TrackDraft& d = editor_.draft();
  if (track_name_field_->text() != d.name) {
    edit({.kind = EditKind::SET_TRACK_NAME, .text = track_name_field_->text()});
  }
  if (description_field_->text() != d.description) {
    edit({.kind = EditKind::SET_DESCRIPTION, .text = description_field_->text()});
  }
  if (phase_name_field_->text() != phase().name) {
    edit({.kind = EditKind::SET_PHASE_NAME, .phase = selected_, .text = phase_name_field_->text()});
  }
  // The target takes digits only; an empty field is the game's own step.
  std::string digits;
  // "12a3" becomes "123". Nine digits at most keep the value at 999999999 or less, which fits a
  // 32-bit int, so std::stoi cannot overflow.
  for (char ch : target_field_->text()) {
    if (ch >= '0' && ch <= '9' && digits.size() < 9) digits += ch;
  }
  if (digits != target_field_->text()) target_field_->set_text(digits);
  const std::optional<int> target =
      digits.empty() ? std::nullopt : std::optional<int>(std::stoi(digits));
  if (target != phase().target_score) {
    edit({.kind = EditKind::SET_TARGET, .phase = selected_, .value = target});
  }
}

void EditorWindow::refresh_play_hud() {
  if (!play_hud_) return;
  const Round& r = play_.round();
  // The played track begins at the selected phase, so its numbers are shifted back to the draft's:
  // with the third of five selected, selected_ is 2 and count is 3, which shows phase 3 of 5 at
  // first.
  const int count = r.active_track ? static_cast<int>(r.active_track->phases.size()) : 0;
  std::string text = tr_format(t("editor_play_status"), selected_ + 1 + r.active_track_phase_index,
                               selected_ + count, r.score);
  if (r.active_track_completed) text += " · " + t("level_track_complete");
  // The end of the game replaces the whole line, the note of a completed track included.
  if (r.game_over) text = tr_format(t("editor_play_over"), r.score);
  play_hud_->set_text(text);
  play_autoplay_button_->set_text(
      tr_format(t("editor_play_autoplay"), t(play_.autoplay() ? "word_on" : "word_off")));
  play_again_button_->set_visible(r.game_over);
}
