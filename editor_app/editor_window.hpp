// The track editor's window: the board as the game draws it with the chosen phase on it, the
// tools, the phase list with each phase's first problem, the track's and the phase's fields, the
// share buttons, and the test play of a phase. It reaches the outside world only through its
// Platform, so it runs the same in a desktop window, in a browser and headless in the tests.
//
// Every change goes through the editor model (editor/track_editor.hpp), so each is undone and
// redone as one step; a drag on the board is one stroke, undone whole.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/loop_app.hpp"
#include "core/cell.hpp"
#include "core/platform.hpp"
#include "editor/draft_check.hpp"
#include "editor/track_editor.hpp"
#include "editor_app/test_play.hpp"
#include "game/round.hpp"
#include "i18n/i18n.hpp"
#include "settings/options_store.hpp"
#include "ui/recording_canvas.hpp"

class UiRoot;
class Panel;
class Column;
class Row;
class Label;
class Button;
class LineEdit;
class BoardWidget;
class Widget;

// The layout's base size: the window lays out at least this many layout pixels, the board on
// the left, the controls on the right.
inline constexpr double EDITOR_LAYOUT_W = 1280.0;
inline constexpr double EDITOR_LAYOUT_H = 1080.0;
// Where the board stands.
inline constexpr double EDITOR_BOARD_X = 40.0;
inline constexpr double EDITOR_BOARD_Y = 30.0;

enum class EditorTool { OBSTACLE, ERASE, START, FRUIT, DOOR };

class EditorWindow : public LoopApp {
 public:
  // `i18n` is the loaded string table; without one the window loads "locale/i18n.csv" itself.
  explicit EditorWindow(Platform& platform, I18n* i18n = nullptr);
  ~EditorWindow() override;
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // Reads the options (the player's language and the round's options) and builds the widgets.
  void start_up();

  // ---- LoopApp ------------------------------------------------------------------------------
  void fire_due_timers(double resync_after) override;
  double next_deadline() const override;
  bool run_frame() override;
  bool frame_wanted() const override;
  bool ui_needs_redraw() const override;
  void layout_ui(TextMetrics& m) override;
  void paint(Canvas& c) override;
  void handle_input(const InputEvent& ev) override;
  void _on_window_resized(double w, double h) override;

  // ---- Editing ------------------------------------------------------------------------------
  void select_tool(EditorTool tool);
  void select_phase(int index);
  // The tool applied to a cell as a press (and the drags after it) would: one stroke.
  void apply_tool_at(Cell c);
  bool undo();
  bool redo();
  void add_phase();
  void duplicate_phase();
  void delete_phase();
  void move_phase(int step);
  void turn_start_direction();
  void toggle_door();
  void toggle_loop();

  // ---- Sharing ------------------------------------------------------------------------------
  // The code on the clipboard; false (and the problem said) when the draft does not validate.
  bool copy_code();
  // Opens the code (or document) on the clipboard; false (and the problem said) when it is none.
  bool open_clipboard();
  // Saves to / opens the path in the file field: a ".json" path holds the document, any other
  // the code on one line. A relative path counts from the current folder. Where the platform
  // picks the player's files (a web page) there is no field: a save offers the file, named after
  // the track, as the kind button chooses; an open asks the player for a file, opened when it
  // arrives (fire_due_timers).
  bool save_file();
  bool open_file();
  // The kind of file a save offers where the platform picks the player's files.
  void toggle_file_kind();
  bool saves_document() const { return save_document_; }

  // ---- Test play ----------------------------------------------------------------------------
  // Plays the selected phase; false (and the phase's problem said) when it does not validate.
  bool start_test_play();
  void stop_test_play();
  void toggle_autoplay();
  bool playing() const { return play_.active(); }
  const TestPlay& test_play() const { return play_; }

  // ---- State, for the window's tests and tools -------------------------------------------------
  const TrackEditor& editor() const { return editor_; }
  const DraftCheck& check() const { return check_; }
  EditorTool tool() const { return tool_; }
  int selected_phase() const { return selected_; }
  Cell cursor() const { return cursor_; }
  const std::string& status() const { return status_; }
  UiRoot& ui() { return *ui_; }
  std::string t(std::string_view key) const { return i18n.t(key); }
  double now() const { return platform.monotonic_seconds(); }

  Platform& platform;

 private:
  std::unique_ptr<I18n> owned_i18n_;

 public:
  I18n& i18n;
  OptionsStore options{platform, i18n};  // loading sets the string table's language
  RecordingCanvas board_picture;         // the board as last drawn
  double window_w = EDITOR_LAYOUT_W, window_h = EDITOR_LAYOUT_H;

 private:
  void build_ui();
  void build_tools(Column* col);
  void build_track_fields(Column* col);
  void build_phase_list(Column* col);
  void build_share(Column* col);
  void build_play_panel();
  Button* add_button(Widget* parent, const std::string& id, const std::string& text, double w,
                     void (EditorWindow::*handler)());
  LineEdit* add_field(Column* col, const std::string& id, const std::string& label_key);

  // After every change of the draft (an edit, undo, redo, open): the check, the fields, the
  // phase list and the board.
  void refresh();
  void refresh_tool_buttons();
  void refresh_phase_list();
  void refresh_fields();
  void refresh_play_hud();
  // Takes what the player typed into the fields into the draft.
  void take_field_edits();
  void say(const std::string& text);
  // The first problem of the draft in the player's words ("" when it validates).
  std::string first_problem_text() const;

  // The text of a file of the track: the document, or the code on one line; none (and why
  // said) when the track cannot be shared.
  std::optional<std::string> file_text(bool document);
  // Opens a file's text (none: it could not be read), `file` naming it in what is said.
  bool open_file_text(const std::string& file, const std::optional<std::string>& text);
  bool offer_player_file();
  void open_picked_file();
  void refresh_file_kind();

  bool edit(Edit e);
  void board_press(Cell c);
  void board_drag(Cell c);
  void board_release();
  bool board_key(const InputEvent& ev);
  bool shortcut(const InputEvent& ev);
  bool play_input(const InputEvent& ev);
  void draw_board_picture();
  const DraftPhase& phase() const;

  TrackEditor editor_;
  DraftCheck check_;
  int seen_revision_ = -1;
  EditorTool tool_ = EditorTool::OBSTACLE;
  int selected_ = 0;
  Cell cursor_{GRID_W / 2, GRID_H / 2};
  // The stroke of a press on the board: whether the obstacle tool paints or erases, and the
  // cells the fruit tool has already turned over.
  bool stroke_open_ = false;
  bool stroke_paints_ = true;
  std::vector<Cell> stroke_cells_;
  std::string status_;
  Widget* focus_before_play_ = nullptr;

  TestPlay play_;
  Round scene_;  // the selected phase laid out as the game lays a board, for the drawing
  bool redraw_requested_ = true;

  std::unique_ptr<UiRoot> ui_;
  Panel* edit_panel_ = nullptr;
  Panel* play_panel_ = nullptr;
  BoardWidget* board_ = nullptr;
  Button* tool_buttons_[5] = {};
  Button* direction_button_ = nullptr;
  Button* door_button_ = nullptr;
  Button* loop_button_ = nullptr;
  Button* undo_button_ = nullptr;
  Button* redo_button_ = nullptr;
  LineEdit* track_name_field_ = nullptr;
  LineEdit* description_field_ = nullptr;
  LineEdit* phase_name_field_ = nullptr;
  LineEdit* target_field_ = nullptr;
  LineEdit* path_field_ = nullptr;
  Button* file_kind_button_ = nullptr;  // in the file field's place, where there is none
  bool save_document_ = false;
  Label* track_problem_label_ = nullptr;
  Column* phase_list_ = nullptr;
  Label* status_label_ = nullptr;
  Label* play_hud_ = nullptr;
  Button* play_autoplay_button_ = nullptr;
  Button* play_back_button_ = nullptr;
  Button* play_again_button_ = nullptr;
};
