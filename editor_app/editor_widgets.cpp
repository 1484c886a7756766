// The editor's widgets: the board on the left; on the right, top to bottom, the tools, the
// track's fields, the phase list with its buttons and the phase's fields, and the share buttons
// with the file field. Built in reading order, which is the order Tab visits them in.
#include "editor_app/board_widget.hpp"
#include "editor_app/editor_window.hpp"
#include "i18n/format.hpp"
#include "i18n/track_problem_text.hpp"
#include "tracks/track_code.hpp"
#include "ui/widgets/button.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/scroll_area.hpp"
#include "ui/widgets/theme.hpp"
#include "ui/widgets/ui_root.hpp"

namespace {
// The column runs from x 752 to 1252. Row widths further down are chosen to fit its 500, spacing
// included.
constexpr double SIDE_X = 752;  // the controls' column
constexpr double SIDE_W = 500;
constexpr double BUTTON_H = 44;
constexpr int FONT = 20;
constexpr int SMALL_FONT = 17;
constexpr double LABEL_W = 150;

// Both panels span the whole layout and lie on the same layer; test play switches between them by
// visibility alone.
Panel* add_panel(UiRoot& ui, const char* id) {
  Panel* p = ui.layer().add<Panel>();
  p->id = id;
  p->background_alpha = 0.0f;  // the board picture shows through
  p->set_min_size({EDITOR_LAYOUT_W, EDITOR_LAYOUT_H});
  return p;
}

// The parent's children hold the row through a smart pointer; the returned pointer only borrows
// it, as with the other helpers here.
Row* add_row(Widget* parent, double spacing = 8) {
  Row* r = parent->add<Row>(spacing);
  r->align = Align::BEGIN;
  return r;
}

// Sets only a minimum width; the 0 leaves the height to the text.
Label* add_label(Widget* parent, const std::string& text, double w, int size = SMALL_FONT) {
  Label* l = parent->add<Label>(text, size);
  l->set_min_size({w, 0});
  return l;
}

// Rows of several buttons set their texts a little smaller, so that every language's words fit
// the column.
constexpr int ROW_FONT = 16;
}  // namespace

// The id names the widget for lookups and for the --layout listing, and is separate from the shown
// text. Pass nullptr for handler when the action takes an argument or returns a value, as undo()
// does, and set on_pressed on the returned button instead.
Button* EditorWindow::add_button(Widget* parent, const std::string& id, const std::string& text,
                                 double w, void (EditorWindow::*handler)()) {
  Button* b = parent->add<Button>(text, FONT);
  b->id = id;
  b->set_min_size({w, BUTTON_H});
  // The callbacks keep this, so the window has to stay at the same address for as long as its
  // widgets live.
  if (handler) b->on_pressed = [this, handler] { (this->*handler)(); };
  return b;
}

LineEdit* EditorWindow::add_field(Column* col, const std::string& id,
                                  const std::string& label_key) {
  Row* row = add_row(col);
  add_label(row, t(label_key), LABEL_W)->set_wrap(true);
  LineEdit* f = row->add<LineEdit>();
  f->id = id;
  f->font_size = FONT;
  // The field takes what the label and the row's spacing of 8 leave: 500 - 150 - 8 = 342.
  f->set_min_size({SIDE_W - LABEL_W - 8, BUTTON_H});
  f->paste_source = [this] { return platform.clipboard_text(); };
  return f;
}

// Builds the whole widget tree once, with the play panel last, so that it lies over the editing
// one. The build methods store the pointers that the refresh and action methods use later, so none
// of those may run before this.
void EditorWindow::build_ui() {
  ui_ = std::make_unique<UiRoot>();
  ui_->set_size(window_w, window_h);
  edit_panel_ = add_panel(*ui_, "editor_panel");
  board_ = edit_panel_->add<BoardWidget>();
  board_->id = "editor_board";
  board_->set_pos(EDITOR_BOARD_X, EDITOR_BOARD_Y);
  // The board reports only cells and keys; what they do depends on the tool and is decided in the
  // window's board methods.
  board_->on_press = [this](Cell c) { board_press(c); };
  board_->on_drag = [this](Cell c) { board_drag(c); };
  board_->on_release = [this] { board_release(); };
  board_->on_board_key = [this](const InputEvent& ev) { return board_key(ev); };

  Column* col = edit_panel_->add<Column>(8);
  col->align = Align::BEGIN;
  col->set_pos(SIDE_X, 16);
  col->set_min_size({SIDE_W, 0});
  build_tools(col);
  build_track_fields(col);
  build_phase_list(col);
  build_share(col);
  build_play_panel();
}

void EditorWindow::build_tools(Column* col) {
  Row* tools = add_row(col, 6);
  static constexpr const char* IDS[5] = {"editor_tool_obstacle", "editor_tool_erase",
                                         "editor_tool_start", "editor_tool_fruit",
                                         "editor_tool_door"};
  // The index is cast to EditorTool, so IDS must keep the order of that enum's values. Each id is
  // also the key of the button's text.
  for (int i = 0; i < 5; ++i) {
    tool_buttons_[i] = add_button(tools, IDS[i], t(IDS[i]), 80, nullptr);
    tool_buttons_[i]->set_font_size(ROW_FONT);
    tool_buttons_[i]->on_pressed = [this, i] { select_tool(static_cast<EditorTool>(i)); };
  }
  Row* row = add_row(col, 6);
  direction_button_ =
      add_button(row, "editor_direction", "", 200, &EditorWindow::turn_start_direction);
  // With the direction button's 200 and the spacing of 6 this makes 498, just inside the column.
  door_button_ = add_button(row, "editor_door", "", 292, &EditorWindow::toggle_door);
  direction_button_->set_font_size(ROW_FONT + 1);
  door_button_->set_font_size(ROW_FONT + 1);
  Row* undo_row = add_row(col, 6);
  undo_button_ = add_button(undo_row, "editor_undo", t("editor_undo"), 110, nullptr);
  // Wrapped in a lambda because undo() returns bool and so does not fit add_button's handler type;
  // redo and the test play button do the same.
  undo_button_->on_pressed = [this] { undo(); };
  redo_button_ = add_button(undo_row, "editor_redo", t("editor_redo"), 110, nullptr);
  redo_button_->on_pressed = [this] { redo(); };
  add_button(undo_row, "editor_test_play", t("editor_test_play"), 200, nullptr)->on_pressed =
      [this] { start_test_play(); };
}

void EditorWindow::build_track_fields(Column* col) {
  track_name_field_ = add_field(col, "editor_track_name", "editor_track_name");
  track_name_field_->set_max_length(TRACK_NAME_MAX_LEN);  // as much as the game keeps
  description_field_ = add_field(col, "editor_description", "editor_description");
  loop_button_ = add_button(col, "editor_loop", "", SIDE_W, &EditorWindow::toggle_loop);
  // Starts empty and wraps, so a long problem text grows downwards instead of past the column.
  track_problem_label_ = add_label(col, "", SIDE_W);
  track_problem_label_->set_wrap(true);
  track_problem_label_->color = theme::TEXT_ERROR;
}

void EditorWindow::build_phase_list(Column* col) {
  add_label(col, t("editor_phases"), SIDE_W, FONT);
  Row* buttons = add_row(col, 6);
  add_button(buttons, "editor_phase_add", t("editor_phase_add"), 60, &EditorWindow::add_phase);
  add_button(buttons, "editor_phase_duplicate", t("editor_phase_duplicate"), 60,
             &EditorWindow::duplicate_phase);
  add_button(buttons, "editor_phase_delete", t("editor_phase_delete"), 60,
             &EditorWindow::delete_phase);
  // Up means towards index 0, so it passes -1. A move past either end is refused inside
  // move_phase.
  add_button(buttons, "editor_phase_up", t("editor_phase_up"), 60, nullptr)->on_pressed = [this] {
    move_phase(-1);
  };
  add_button(buttons, "editor_phase_down", t("editor_phase_down"), 60, nullptr)->on_pressed =
      [this] { move_phase(1); };
  ScrollArea* scroll = col->add<ScrollArea>();
  scroll->id = "editor_phase_scroll";
  // Four rows of 44 with spacing 4 take 188, so about four phases show at once and the rest are
  // reached by scrolling.
  scroll->set_min_size({SIDE_W, 196});
  // The cast relies on this row holding nothing but buttons; another kind of widget added to it
  // would break this loop.
  for (auto& b : buttons->children) static_cast<Button*>(b.get())->set_font_size(ROW_FONT);
  phase_list_ = scroll->add<Column>(4);
  phase_list_->id = "editor_phase_list";
  phase_list_->align = Align::BEGIN;
  phase_list_->set_min_size({SIDE_W, 0});
  phase_name_field_ = add_field(col, "editor_phase_name", "editor_phase_name");
  target_field_ = add_field(col, "editor_target_score", "editor_target_score");
  target_field_->set_placeholder(t("editor_target_default"));
  // Nine digits reach at most 999999999, which still fits the int that a target is kept in.
  target_field_->set_max_length(9);
}

void EditorWindow::build_share(Column* col) {
  Row* code = add_row(col, 6);
  add_button(code, "editor_copy_code", t("editor_copy_code"), 247, nullptr)->on_pressed = [this] {
    copy_code();
  };
  add_button(code, "editor_paste_code", t("editor_paste_code"), 247, nullptr)->on_pressed = [this] {
    open_clipboard();
  };
  // Only one of file_kind_button_ and path_field_ is built. save_file and open_file ask the same
  // question before they touch path_field_, and any new use of it must do so too.
  if (platform.picks_player_files()) {
    // The player picks the file to open, and keeps a saved one where the browser puts it: the
    // field's place tells what a save gives.
    file_kind_button_ =
        add_button(col, "editor_file_kind", "", SIDE_W, &EditorWindow::toggle_file_kind);
    // The button was made without a text, so it is filled in here.
    refresh_file_kind();
  } else {
    path_field_ = add_field(col, "editor_file_path", "editor_file_path");
    // The default does not end in .json, so a plain save writes the share code.
    path_field_->set_text("track.txt");
  }
  Row* files = add_row(col, 6);
  add_button(files, "editor_save", t("editor_save"), 247, nullptr)->on_pressed = [this] {
    save_file();
  };
  add_button(files, "editor_open", t("editor_open"), 247, nullptr)->on_pressed = [this] {
    open_file();
  };
  // Takes over the current status_ text, so a message set before the label existed still shows.
  status_label_ = add_label(col, status_, SIDE_W);
  status_label_->id = "editor_status";
  status_label_->set_wrap(true);
}

void EditorWindow::build_play_panel() {
  play_panel_ = add_panel(*ui_, "editor_play_panel");
  play_panel_->opaque = false;  // presses on the board are swipes
  // Hidden until start_test_play swaps the panels.
  play_panel_->visible = false;
  Column* col = play_panel_->add<Column>(10);
  col->align = Align::BEGIN;
  col->set_pos(SIDE_X, 16);
  col->set_min_size({SIDE_W, 0});
  add_label(col, t("editor_test_play"), SIDE_W, 28);
  play_hud_ = add_label(col, "", SIDE_W, FONT);
  play_hud_->id = "editor_play_hud";
  play_hud_->set_wrap(true);
  play_back_button_ = add_button(col, "editor_play_back", t("editor_play_back"), SIDE_W,
                                 &EditorWindow::stop_test_play);
  play_autoplay_button_ =
      add_button(col, "editor_play_autoplay", "", SIDE_W, &EditorWindow::toggle_autoplay);
  play_again_button_ =
      add_button(col, "editor_play_again", t("editor_play_again"), SIDE_W, nullptr);
  // Restarts the running test in place: the panel and the focus stay, and only the HUD and the
  // picture are renewed.
  play_again_button_->on_pressed = [this] {
    play_.restart(now());
    redraw_requested_ = true;
    refresh_play_hud();
  };
  Label* hint = add_label(col, t("editor_play_hint"), SIDE_W);
  hint->set_wrap(true);
  hint->color = theme::TEXT_DIM;
  play_panel_->back_button = play_back_button_;
}

// Needs check_ to match the current draft, since it reads check_.phases at every phase index; a
// shorter check would be read out of range.
void EditorWindow::refresh_phase_list() {
  const TrackDraft& d = editor_.draft();
  const int count = static_cast<int>(d.phases.size());
  // One row per phase: a button that selects it and its first problem beside it. Rows are added
  // as the list grows and hidden as it shrinks, never destroyed, so that no press or focus held
  // on one is left pointing at nothing.
  while (static_cast<int>(phase_list_->children.size()) < count) {
    const int i = static_cast<int>(phase_list_->children.size());
    Row* row = add_row(phase_list_, 8);
    Button* b = add_button(row, "editor_phase_" + std::to_string(i + 1), "", 170, nullptr);
    // i is captured by value and belongs to the row, not to a phase: row 2 selects whatever phase
    // is at index 2 now, so moving phases needs no new callbacks.
    b->on_pressed = [this, i] { select_phase(i); };
    // 178 is the button's 170 plus the row's spacing of 8, which leaves 322 for the problem.
    Label* problem = add_label(row, "", SIDE_W - 178);
    problem->set_wrap(true);
  }
  for (std::size_t i = 0; i < phase_list_->children.size(); ++i) {
    // After going from three phases to two, the third row is hidden here and comes back when a
    // phase is added.
    phase_list_->children[i]->set_visible(static_cast<int>(i) < count);
  }
  for (int i = 0; i < count; ++i) {
    Widget* row = phase_list_->children[static_cast<std::size_t>(i)].get();
    // These casts depend on the order in which the loop above fills a row: the button first, then
    // the label.
    auto* b = static_cast<Button*>(row->children[0].get());
    auto* problem = static_cast<Label*>(row->children[1].get());
    const DraftPhase& p = d.phases[static_cast<std::size_t>(i)];
    std::string name = tr_format(t("editor_phase_row"), i + 1);
    if (!p.name.empty()) name += " " + p.name;
    // Square brackets mark the selected phase, so every text is set again on each refresh, even
    // when only the selection moved.
    b->set_text(i == selected_ ? "[" + name + "]" : name);
    const PhaseCheck& pc = check_.phases[static_cast<std::size_t>(i)];
    problem->set_text(pc.problem.ok() ? t("editor_phase_ok")
                                      : track_problem_text(pc.problem, i18n));
    problem->color = pc.problem.ok() ? theme::TEXT_DIM : theme::TEXT_ERROR;
    // The color is assigned directly to a member, so the label is marked by hand in case only the
    // color changed.
    problem->mark_dirty();
  }
}
