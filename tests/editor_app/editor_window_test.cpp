// The editor's window, headless: painting by drag and by keys, undo and redo by shortcut, the
// phase list with each phase's problem, sharing refused until the track validates, files, and
// test play with the game's rules and back to editing where it was.
#include "editor_app/editor_window.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "editor_app/board_widget.hpp"
#include "i18n/track_problem_text.hpp"
#include "platform/headless_metrics.hpp"
#include "platform/headless_platform.hpp"
#include "tests/game/game_fixture.hpp"
#include "tracks/track_code.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/ui_root.hpp"

namespace vc_editor_window_test {

// Drives the editor window on a headless platform with the events a player would cause, then reads
// back the draft, the check, the status and the clipboard. The input helpers build on one another:
// press, drag and fill end in send, which lays the window out again after each event, so that
// rectangles looked up next are current. Edits reach the draft through the widgets alone, never by
// a direct call. The clock stands still unless a test moves virtual_now and fires the due timers
// itself, which is how test play advances.
struct EditorTest : ::testing::Test {
  EditorTest()
      : platform(dir.path(), VC_SOURCE_DIR, vc_test::DEFAULT_SEED, vc_test::UNIX_TIME_AT_ZERO),
        ed(platform),
        metrics(platform) {
    ed.start_up();
    layout();
  }

  void layout() { ed.layout_ui(metrics); }
  // An event may show, hide or move widgets, and their rectangles follow only at a layout. Without
  // the one here a press straight after a change of screen would aim at old positions.
  void send(const InputEvent& ev) {
    ed.handle_input(ev);
    layout();
  }
  void pointer(InputType type, double x, double y) {
    InputEvent ev;
    ev.type = type;
    ev.x = x;
    ev.y = y;
    send(ev);
  }
  // The event's type stays at the default of InputEvent, so this helper counts on that default
  // being a key press.
  void key(Key k, bool ctrl = false, bool shift = false, const std::string& text = "") {
    InputEvent ev;
    ev.key = k;
    ev.ctrl = ctrl;
    ev.shift = shift;
    ev.text = text;
    send(ev);
  }
  // The case of the letter is the caller's to match with shift: 'Z' goes with shift, 'z' without
  // it.
  void letter(char c, bool ctrl, bool shift = false) { key(Key::CHARACTER, ctrl, shift, {c}); }
  void type(const std::string& text) {
    InputEvent ev;
    ev.type = InputType::TEXT_INPUT;
    ev.text = text;
    send(ev);
  }
  // The middle of the cell, half a cell in from its left edge: column 4 lies 4.5 cells right of
  // the board's edge. Aiming there keeps clear of the borders between cells.
  static double cell_x(int x) { return EDITOR_BOARD_X + CELL_SIZE * x + CELL_SIZE / 2; }
  static double cell_y(int y) { return EDITOR_BOARD_Y + CELL_SIZE * y + CELL_SIZE / 2; }
  // A press on one cell, a drag over the others, a release on the last.
  void drag(const std::vector<Cell>& cells) {
    // The list must hold at least one cell, since both its first and its last are read.
    pointer(InputType::MOUSE_PRESS, cell_x(cells[0].x), cell_y(cells[0].y));
    // The first motion repeats the cell just pressed. A drag over a single cell thus sends press,
    // motion and release in the same place, and a tool that toggles must still act there only
    // once.
    for (Cell c : cells) pointer(InputType::MOUSE_MOTION, cell_x(c.x), cell_y(c.y));
    pointer(InputType::MOUSE_RELEASE, cell_x(cells.back().x), cell_y(cells.back().y));
  }
  Widget* shown(const std::string& id) { return ed.ui().find_shown(id); }
  // A missing widget ends only this helper, with the failure recorded; the test that called it
  // runs on. The release reads the rectangle again after the press has been laid out, so the
  // widget has to outlive its own press.
  void press(const std::string& id) {
    Widget* w = shown(id);
    ASSERT_NE(w, nullptr) << id;
    pointer(InputType::MOUSE_PRESS, w->rect.x + w->rect.w / 2, w->rect.y + w->rect.h / 2);
    pointer(InputType::MOUSE_RELEASE, w->rect.x + w->rect.w / 2, w->rect.y + w->rect.h / 2);
  }
  // Selecting everything first makes the typed text replace the old content instead of joining it.
  // The id must name a LineEdit on the shown screen, because the cast is unchecked.
  void fill(const std::string& id, const std::string& text) {
    press(id);
    ed.ui().focus(shown(id));
    static_cast<LineEdit*>(shown(id))->select_all();
    type(text);
  }
  // The reference points into the current draft, so it is asked for anew after an edit or an undo,
  // not kept.
  const DraftPhase& phase(int i) const { return ed.editor().draft().phases[i]; }
  // A phase the game plays: a name for the track, a start with room ahead.
  void make_valid() {
    fill("editor_track_name", "Garden");
    // The start tool stays selected afterwards. A test that goes on to draw obstacles has to pick
    // the obstacle tool again.
    press("editor_tool_start");
    drag({{4, 10}});
  }

  // Members are built in the order declared: the directory must exist before the platform takes
  // its path, and the platform before the window that refers to it. Destruction runs the other
  // way, so the window goes first.
  vc_test::TempDir dir;
  HeadlessPlatform platform;
  EditorWindow ed;
  HeadlessMetrics metrics;
};

TEST_F(EditorTest, ADragPaintsEveryCellItCrossesAndUndoesAsOneStep) {
  drag({{2, 3}, {3, 3}, {4, 3}, {4, 4}});
  EXPECT_EQ(phase(0).obstacles, (std::vector<Cell>{{2, 3}, {3, 3}, {4, 3}, {4, 4}}));
  // A drag that starts on an obstacle erases.
  drag({{3, 3}, {4, 3}});
  EXPECT_EQ(phase(0).obstacles, (std::vector<Cell>{{2, 3}, {4, 4}}));

  // The obstacle count walks through the history: 4 after painting, 2 after erasing, then back to
  // 4 and 0 by undo, and forward to 4 and 2 by redo.
  letter('z', true);
  EXPECT_EQ(phase(0).obstacles.size(), 4u) << "Ctrl+Z undoes the whole erasing drag";
  letter('z', true);
  EXPECT_TRUE(phase(0).obstacles.empty()) << "and then the whole painting drag";
  letter('y', true);
  EXPECT_EQ(phase(0).obstacles.size(), 4u) << "Ctrl+Y redoes";
  letter('Z', true, true);
  EXPECT_EQ(phase(0).obstacles.size(), 2u) << "Ctrl+Shift+Z redoes too";
}

TEST_F(EditorTest, AQuickDragPaintsTheCellsBetweenTheReportedOnes) {
  // A fast pointer is reported cells apart: along a row, then slanting.
  drag({{2, 5}, {7, 5}, {9, 9}});
  // From (7, 5) to (9, 9) the way is 2 columns and 4 rows, so it takes 4 steps of half a column
  // each: 7.5, 8, 8.5 and 9, with halves going up, give columns 8, 8, 9 and 9. The reported cells
  // appear once, although each ends one stretch and begins the next.
  EXPECT_EQ(phase(0).obstacles,
            (std::vector<Cell>{
                {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 6}, {8, 7}, {9, 8}, {9, 9}}));
}

TEST_F(EditorTest, TheToolsActOnTheCellPressed) {
  press("editor_tool_fruit");
  drag({{1, 1}, {2, 1}, {1, 1}});  // a cell crossed twice in one drag turns over once
  EXPECT_EQ(phase(0).food_points, (std::vector<Cell>{{1, 1}, {2, 1}}));
  press("editor_tool_start");
  drag({{9, 9}});
  EXPECT_EQ(phase(0).snake_start, (Cell{9, 9}));
  press("editor_direction");
  // Clockwise to down means the heading was right before the press, which fixes right as the
  // heading of a start when none was chosen.
  EXPECT_EQ(phase(0).snake_start_dir, DIR_DOWN) << "the heading turns clockwise";
  press("editor_tool_door");
  // Column 1 picks the left wall, and row 1 is moved to the smallest row a door may have. The
  // fruit already on this cell must survive, as the last fruit check relies on it.
  drag({{1, 1}});
  EXPECT_TRUE(phase(0).door_enabled);
  EXPECT_EQ(phase(0).door_side, DIR_LEFT) << "the wall nearer the cell";
  EXPECT_EQ(phase(0).door_row, TRACK_DOOR_ROW_MIN) << "the row kept within the door's range";
  press("editor_tool_erase");
  // One erasing drag takes different kinds of things: the fruit at (2, 1) and the start at (9, 9).
  // The fruit at (1, 1) is off its path and stays.
  drag({{2, 1}, {9, 9}});
  EXPECT_EQ(phase(0).food_points, (std::vector<Cell>{{1, 1}}));
  EXPECT_FALSE(phase(0).snake_start);
}

TEST_F(EditorTest, TheBoardCursorMovesByArrowsAndAppliesTheToolBySpaceAndEnter) {
  ed.ui().focus(shown("editor_board"));
  // The cursor's first cell is read, not assumed, and the later cells are offsets from it. Rows
  // grow downwards, so up is -1.
  const Cell start = ed.cursor();
  key(Key::RIGHT);
  key(Key::RIGHT);
  key(Key::UP);
  EXPECT_EQ(ed.cursor(), (start + Cell{2, -1}));
  EXPECT_EQ(ed.ui().focused(), shown("editor_board")) << "the arrows stay on the board";
  key(Key::CHARACTER, false, false, " ");
  key(Key::LEFT);
  key(Key::ENTER);
  const std::vector<Cell> painted = {start + Cell{2, -1}, start + Cell{1, -1}};
  EXPECT_EQ(phase(0).obstacles, painted);
  // The cursor still stands on the second painted cell, so only that one goes, and the next key
  // paints it again at the end of the list.
  key(Key::DELETE);
  EXPECT_EQ(phase(0).obstacles, std::vector<Cell>(1, start + Cell{2, -1}));
  key(Key::ACTIVATE);  // a gamepad's A
  EXPECT_EQ(phase(0).obstacles, (std::vector<Cell>{start + Cell{2, -1}, start + Cell{1, -1}}));
  key(Key::TAB);
  EXPECT_NE(ed.ui().focused(), shown("editor_board")) << "Tab leaves the board";
  ed.ui().focus(shown("editor_board"));
  key(Key::ESCAPE);  // a gamepad's B, for players without Tab
  EXPECT_EQ(ed.ui().focused(), shown("editor_tool_obstacle"));
}

TEST_F(EditorTest, EachPhaseShowsItsFirstProblemInThePlayersWords) {
  press("editor_phase_add");
  ASSERT_EQ(ed.editor().draft().phases.size(), 2u);
  EXPECT_EQ(ed.selected_phase(), 1) << "the new phase is the one being drawn";
  press("editor_tool_start");
  drag({{5, 5}});
  EXPECT_EQ(phase(1).snake_start, (Cell{5, 5}));
  EXPECT_FALSE(phase(0).snake_start);

  // Takes an index from 0, while the widget ids count from 1. The problem text is the second child
  // of the row that holds the phase's button, so a new order of children in that row must be
  // followed here.
  const auto problem_beside = [&](int i) {
    Widget* row = shown("editor_phase_" + std::to_string(i + 1))->parent;
    return static_cast<Label*>(row->children[1].get())->text();
  };
  EXPECT_EQ(problem_beside(0), track_problem_text(ed.check().phases[0].problem, ed.i18n));
  // Rules out that the comparison above passed with two empty texts.
  EXPECT_NE(problem_beside(0), "");
  EXPECT_EQ(problem_beside(1), ed.t("editor_phase_ok"));
  // A fruit on an obstacle is marked at its cell.
  press("editor_tool_fruit");
  drag({{7, 7}});
  press("editor_tool_obstacle");
  // The obstacle goes over the fruit without removing it. That conflict is what the check has to
  // find and place at (7, 7).
  drag({{7, 7}});
  EXPECT_EQ(ed.check().phases[1].cell, (Cell{7, 7}));
  EXPECT_EQ(problem_beside(1), track_problem_text(ed.check().phases[1].problem, ed.i18n));
}

TEST_F(EditorTest, PhasesAreDuplicatedMovedAndDeleted) {
  press("editor_tool_start");
  drag({{3, 3}});
  press("editor_phase_duplicate");
  fill("editor_phase_name", "Second");
  EXPECT_EQ(ed.selected_phase(), 1);
  EXPECT_EQ(phase(1).snake_start, (Cell{3, 3}));
  press("editor_phase_up");
  EXPECT_EQ(ed.selected_phase(), 0) << "the selection follows the phase moved";
  EXPECT_EQ(phase(0).name, "Second");
  press("editor_phase_delete");
  ASSERT_EQ(ed.editor().draft().phases.size(), 1u);
  EXPECT_EQ(phase(0).name, "");
  letter('z', true);
  EXPECT_EQ(ed.editor().draft().phases.size(), 2u);
  // This needs both the selection back on the restored phase and the field filled from it again.
  EXPECT_EQ(static_cast<LineEdit*>(shown("editor_phase_name"))->text(), "Second")
      << "the fields follow the draft";
}

TEST_F(EditorTest, TheCodeIsCopiedOnlyOnceTheTrackValidates) {
  platform.clipboard = "before";
  press("editor_copy_code");
  EXPECT_EQ(platform.clipboard, "before");
  EXPECT_NE(ed.status().find(track_problem_text(ed.check().track, ed.i18n)), std::string::npos)
      << ed.status();
  make_valid();
  press("editor_tool_obstacle");
  drag({{0, 0}, {1, 0}});
  press("editor_copy_code");
  const TrackDecodeResult decoded = decode_track_code(platform.clipboard);
  ASSERT_TRUE(decoded.ok) << platform.clipboard;
  EXPECT_EQ(decoded.document["track"]["name"], "Garden");
  EXPECT_EQ(decoded.document["phases"][0]["obstacles"], nlohmann::json::parse("[[0,0],[1,0]]"));

  // The code opens again as the same draft; a text that is no code is refused, draft kept.
  const TrackDraft made = ed.editor().draft();
  platform.clipboard = "not a code";
  press("editor_paste_code");
  EXPECT_EQ(ed.editor().draft(), made);
  press("editor_copy_code");
  // The extra phase makes the draft differ from the saved one, so the equality below can hold only
  // if the paste really replaced it.
  press("editor_phase_add");
  press("editor_paste_code");
  EXPECT_EQ(ed.editor().draft(), made);
}

TEST_F(EditorTest, FilesHoldTheCodeOrTheDocument) {
  make_valid();
  for (const std::string name : {"a.txt", "b.json"}) {
    const std::string path = dir.path() + "/" + name;
    fill("editor_file_path", path);
    press("editor_save");
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    // A search backwards from position 0 can match only at the very start, so this tests the
    // prefix. The ending of the path alone decides the format.
    EXPECT_EQ(first.rfind(name.ends_with(".json") ? "{" : "VCTRACK1:", 0), 0u) << first;
  }
  const TrackDraft made = ed.editor().draft();
  press("editor_phase_add");
  fill("editor_file_path", dir.path() + "/a.txt");
  press("editor_open");
  EXPECT_EQ(ed.editor().draft(), made);
  fill("editor_file_path", dir.path() + "/missing.txt");
  press("editor_open");
  EXPECT_EQ(ed.editor().draft(), made);
  EXPECT_NE(ed.status().find("missing.txt"), std::string::npos);
}

class SampleInTheEditor : public EditorTest, public ::testing::WithParamInterface<const char*> {};

// A file that cannot be opened gives an empty string, not an error.
std::string whole(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sample opened from its file and saved again under the same kind of name is the same file;
// its code copies as the code sample beside it.
TEST_P(SampleInTheEditor, OpensAndSavesBackTheSameFile) {
  const std::string name = GetParam();
  const std::string sample = std::string(VC_SOURCE_DIR) + "/tracks/samples/" + name;
  fill("editor_file_path", sample);
  press("editor_open");
  ASSERT_TRUE(ed.check().exportable) << ed.status();
  // Only the ending is kept, garden_paths.json becoming copy.json, so that the save chooses the
  // format the sample came in.
  const std::string copy = dir.path() + "/copy" + name.substr(name.rfind('.'));
  fill("editor_file_path", copy);
  press("editor_save");
  EXPECT_EQ(whole(copy), whole(sample));
  press("editor_copy_code");
  const std::string code_file = sample.substr(0, sample.rfind('.')) + ".txt";
  // The sample file ends in a newline that the clipboard text lacks.
  EXPECT_EQ(platform.clipboard + "\n", whole(code_file));
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleInTheEditor,
                         ::testing::Values("garden_paths.txt", "spiral_climb.txt", "stone_maze.txt",
                                           "garden_paths.json", "spiral_climb.json",
                                           "stone_maze.json"));

TEST_F(EditorTest, TestPlayRunsThePhaseByTheGamesRulesAndEscapeGoesBack) {
  press("editor_test_play");
  EXPECT_FALSE(ed.playing()) << "a phase without a start is not played";
  make_valid();
  press("editor_tool_obstacle");
  // Lies on the snake's row, four cells ahead of its start, to show that the drawn obstacles reach
  // the round.
  drag({{8, 10}});
  press("editor_phase_add");
  // Going back to the first phase shows that the selected one is played, not the one added last.
  press("editor_phase_1");
  press("editor_test_play");
  ASSERT_TRUE(ed.playing());
  const Round& r = ed.test_play().round();
  EXPECT_EQ(r.snake.front(), (Cell{4, 10}));
  EXPECT_EQ(r.obstacles, (std::vector<Cell>{{8, 10}}));
  key(Key::UP);
  // The move timer fires on the game's clock: the snake turns and moves up.
  platform.virtual_now += 1.0;
  // Moving the clock alone changes nothing; the move happens in this call. How many cells one
  // second brings is left open, so the checks ask only for a smaller row in the same column.
  ed.fire_due_timers(Round::NO_RESYNC);
  EXPECT_LT(r.snake.front().y, 10);
  EXPECT_EQ(r.snake.front().x, 4);
  // A swipe to the left past the game's threshold turns it as a key would.
  pointer(InputType::TOUCH_PRESS, cell_x(10), cell_y(20));
  // Five past the threshold and level, so the swipe reads as left, which is no reverse for a snake
  // moving up.
  pointer(InputType::TOUCH_DRAG, cell_x(10) - SWIPE_THRESHOLD - 5, cell_y(20));
  pointer(InputType::TOUCH_RELEASE, cell_x(10) - SWIPE_THRESHOLD - 5, cell_y(20));
  const Cell before = r.snake.front();
  platform.virtual_now += 0.5;
  ed.fire_due_timers(Round::NO_RESYNC);
  EXPECT_EQ(r.snake.front().y, before.y);
  EXPECT_LT(r.snake.front().x, before.x);

  key(Key::ESCAPE);
  EXPECT_FALSE(ed.playing());
  EXPECT_EQ(ed.selected_phase(), 0);
  EXPECT_EQ(ed.tool(), EditorTool::OBSTACLE);
  EXPECT_TRUE(shown("editor_board")) << "the editing screen is back";
}

TEST_F(EditorTest, AutoplayPlaysThePhaseUntilTheSnakeEats) {
  make_valid();
  press("editor_test_play");
  press("editor_play_autoplay");
  const Round& r = ed.test_play().round();
  // At most 600 steps of 0.1 s, one minute of play. A snake that never eats ends the loop and
  // fails below instead of hanging the test.
  for (int i = 0; i < 600 && r.score == 0; ++i) {
    platform.virtual_now += 0.1;
    ed.fire_due_timers(Round::NO_RESYNC);
  }
  EXPECT_GT(r.score, 0);
  EXPECT_FALSE(r.game_over);
}

}  // namespace vc_editor_window_test
