// The editor where the platform picks the player's files (a web page): no file field, a save
// offers the track's file named after it, an open asks for a file and opens the one picked as a
// typed path's file opens, with the same words for a file refused.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "editor/track_draft.hpp"
#include "editor_app/editor_window.hpp"
#include "editor_app/track_file_name.hpp"
#include "i18n/format.hpp"
#include "i18n/track_problem_text.hpp"
#include "platform/headless_metrics.hpp"
#include "platform/headless_platform.hpp"
#include "tests/game/game_fixture.hpp"
#include "tracks/track_code.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/ui_root.hpp"

namespace vc_editor_player_files_test {

// Checks how the editor names, hands over and receives files when the platform does the picking.
// The headless platform records each offered file and each request for a pick; a test then places
// a picked file in it and fires the timers, the point at which the window collects it. Results are
// read from the draft and from the status line. The expected texts come from the same translation
// and track functions the program uses, so the tests don't depend on a language.
struct NameCase {
  const char* track_name;
  bool document;
  const char* file_name;
};

TEST(TrackFileName, IsTheTracksNameWithWhatFileSystemsRefuseTakenOut) {
  // Each refused character becomes one underscore, control characters included: a tab and a delete
  // turn "tab", "here" into tab_here_. Spaces and dots at the ends are dropped, inner spaces and
  // letters outside ASCII stay. A name with nothing left, such as " .. ", falls back to track.
  const NameCase cases[] = {
      {"Garden", false, "Garden.txt"},
      {"Garden", true, "Garden.json"},
      {"a/b\\c:d*e?f\"g<h>i|j", false, "a_b_c_d_e_f_g_h_i_j.txt"},
      {"tab\there\x7f", false, "tab_here_.txt"},
      {"  Night walk. ", true, "Night walk.json"},
      {"Jardín 庭", false, "Jardín 庭.txt"},
      {"", false, "track.txt"},
      {" .. ", true, "track.json"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(track_file_name(c.track_name, c.document), c.file_name) << c.track_name;
  }
}

std::string whole(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PlayerFilesTest : ::testing::Test {
  PlayerFilesTest()
      : platform(dir.path(), VC_SOURCE_DIR, vc_test::DEFAULT_SEED, vc_test::UNIX_TIME_AT_ZERO),
        metrics(platform) {
    // Has to be set before the window exists, because the window is meant to start on a platform
    // that already picks files.
    platform.player_files = true;
    ed = std::make_unique<EditorWindow>(platform);
    ed->start_up();
    ed->layout_ui(metrics);
  }

  Widget* shown(const std::string& id) { return ed->ui().find_shown(id); }
  void pointer(InputType type, const Rect& r) {
    InputEvent ev;
    ev.type = type;
    ev.x = r.x + r.w / 2;
    ev.y = r.y + r.h / 2;
    ed->handle_input(ev);
    ed->layout_ui(metrics);
  }
  void press(const std::string& id) {
    Widget* w = shown(id);
    ASSERT_NE(w, nullptr) << id;
    pointer(InputType::MOUSE_PRESS, w->rect);
    pointer(InputType::MOUSE_RELEASE, w->rect);
  }
  // A track the game plays, named.
  void make_valid(const std::string& name) {
    press("editor_track_name");
    ed->ui().focus(shown("editor_track_name"));
    auto* field = static_cast<LineEdit*>(shown("editor_track_name"));
    field->select_all();
    InputEvent ev;
    ev.type = InputType::TEXT_INPUT;
    ev.text = name;
    ed->handle_input(ev);
    press("editor_tool_start");
    const Rect& board = shown("editor_board")->rect;
    // A rectangle one unit wide at the corner of cell (4, 10). The helper aims at its middle, so
    // the pointer lands half a unit inside that cell.
    pointer(InputType::MOUSE_PRESS, {board.x + CELL_SIZE * 4, board.y + CELL_SIZE * 10, 1, 1});
    pointer(InputType::MOUSE_RELEASE, {board.x + CELL_SIZE * 4, board.y + CELL_SIZE * 10, 1, 1});
    ASSERT_TRUE(ed->check().exportable) << ed->status();
  }
  // The file the player picked arriving, as the loop's next run looks for it.
  void arrives(const std::string& name, std::optional<std::string> content) {
    // Content without a value stands for a picked file that could not be read. Placing the file
    // opens nothing yet; the timer run on the next line does.
    platform.picked = PickedFile{name, std::move(content)};
    ed->fire_due_timers(Round::NO_RESYNC);
  }

  vc_test::TempDir dir;
  HeadlessPlatform platform;
  HeadlessMetrics metrics;
  // Held by pointer so that it can be built in the constructor's body, after the platform is set
  // up. Declared last, it is destroyed before the platform it refers to.
  std::unique_ptr<EditorWindow> ed;
};

TEST_F(PlayerFilesTest, ASaveOffersTheCodeOrTheDocumentNamedAfterTheTrack) {
  EXPECT_EQ(shown("editor_file_path"), nullptr) << "no path to type";
  press("editor_save");
  EXPECT_TRUE(platform.offered_files.empty()) << "a track that does not validate is not offered";
  EXPECT_NE(ed->status().find(track_problem_text(ed->check().track, ed->i18n)), std::string::npos)
      << ed->status();

  make_valid("Garden");
  press("editor_save");
  ASSERT_EQ(platform.offered_files.size(), 1u);
  // These names refer to the entry inside offered_files, so they are used before the next save
  // adds another.
  const auto& [code_name, code] = platform.offered_files[0];
  EXPECT_EQ(code_name, "Garden.txt");
  EXPECT_EQ(code, draft_to_code(ed->editor().draft()) + "\n");
  EXPECT_EQ(ed->status(), tr_format(ed->t("editor_downloaded"), "Garden.txt"));

  press("editor_file_kind");
  EXPECT_TRUE(ed->saves_document());
  press("editor_save");
  ASSERT_EQ(platform.offered_files.size(), 2u);
  const auto& [document_name, document] = platform.offered_files[1];
  EXPECT_EQ(document_name, "Garden.json");
  EXPECT_EQ(document, draft_to_document_text(ed->editor().draft()));

  platform.fail_writes = true;  // the browser would not take it
  press("editor_save");
  EXPECT_EQ(platform.offered_files.size(), 2u);
  // The name still ends in .json: the chosen kind outlasts a save, and a failed save is reported
  // under the name it would have had.
  EXPECT_EQ(ed->status(), tr_format(ed->t("editor_save_failed"), "Garden.json"));
}

TEST_F(PlayerFilesTest, AnOpenAsksForAFileAndOpensThePickedOneWhenItArrives) {
  const TrackDraft fresh = ed->editor().draft();
  press("editor_open");
  EXPECT_EQ(platform.picks_asked, 1);
  EXPECT_EQ(platform.pick_accept, ".txt,.json");
  EXPECT_EQ(platform.pick_max_bytes, TRACK_CODE_MAX_TEXT_BYTES);
  // With no file waiting, a timer run must leave the draft as it was.
  ed->fire_due_timers(Round::NO_RESYNC);
  EXPECT_EQ(ed->editor().draft(), fresh) << "nothing opens before a file arrives";

  for (const std::string name : {"stone_maze.txt", "garden_paths.json"}) {
    const std::string text = whole(std::string(VC_SOURCE_DIR) + "/tracks/samples/" + name);
    // The second file arrives without another press on open, and it replaces the draft the first
    // one left.
    arrives(name, text);
    const DraftOpen expected = open_track_text(text);
    ASSERT_TRUE(expected.ok) << name;
    EXPECT_EQ(ed->editor().draft(), expected.draft) << name;
    EXPECT_EQ(ed->status(), tr_format(ed->t("editor_opened_file"), name));
  }
}

TEST_F(PlayerFilesTest, AFileRefusedIsSaidAsOnTheDesktopAndTheTrackStays) {
  make_valid("Kept");
  const TrackDraft kept = ed->editor().draft();
  struct Refused {
    const char* name;
    std::optional<std::string> content;
    std::string said;
  };
  // Three ways to fail: text that is read but is no track gets the words for its problem, while a
  // file without content and one a single byte over the limit both count as not opened and are
  // named. The long one holds only spaces, so its message shows that length is judged before
  // content.
  const Refused cases[] = {
      {"notes.txt", "not a track",
       track_problem_text(open_track_text("not a track").problem, ed->i18n)},
      {"unread.txt", std::nullopt, tr_format(ed->t("editor_open_failed"), "unread.txt")},
      {"huge.json", std::string(TRACK_CODE_MAX_TEXT_BYTES + 1, ' '),
       tr_format(ed->t("editor_open_failed"), "huge.json")},
  };
  for (const Refused& c : cases) {
    arrives(c.name, c.content);
    EXPECT_EQ(ed->editor().draft(), kept) << c.name;
    EXPECT_EQ(ed->status(), c.said) << c.name;
  }
}

}  // namespace vc_editor_player_files_test
