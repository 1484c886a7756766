// One data folder, two instances of the game (two windows, or a window and a tool): neither loses
// what the other saved. Each save reads the file again under the folder's lock and merges what
// the other instance saved since: records and tracks by what they are, the options by the last
// save. A file that cannot be read is set aside under a dated name, never overwritten.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/reliability/reliability_fixture.hpp"
#include "tests/tracks/track_fixture.hpp"
#include "tracks/track_code.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/text_edit.hpp"

namespace vc_shared_folder_test {
namespace {

namespace fs = std::filesystem;
using namespace vc_reliability_test;

std::vector<std::string> names_of(const json& entries) {
  std::vector<std::string> out;
  for (const json& e : entries) out.push_back(e.value("name", "?"));
  return out;
}

std::multiset<std::string> file_names(const std::string& path) {
  std::multiset<std::string> out;
  const json doc = parsed_file(path);
  for (const json& e : doc.value("entries", json::array())) out.insert(e.value("name", "?"));
  return out;
}

std::string sample_code(const std::string& name) {
  return read_file(std::string(VC_SOURCE_DIR) + "/tracks/samples/" + name + ".txt").value_or("");
}

// The import screen, a code pasted and validated; the error line's text ("" when imported).
std::string import(Game& g, const std::string& code) {
  EXPECT_TRUE(g.press("menu_tracks") && g.press("tracks_import_new"));
  g.platform.clipboard = code;
  EXPECT_TRUE(g.press("track_import_paste") && g.press("track_import_validate"));
  const std::string error = g.main.track_import_error->text();
  g.main._set_screen(AppState::MENU);
  return error;
}

std::vector<std::string> track_names(const Main& m) {
  std::vector<std::string> out;
  for (const auto& t : m.track_library.imported_tracks) out.push_back(t->name);
  return out;
}

std::vector<std::string> file_track_names(const std::string& path) {
  std::vector<std::string> out;
  for (const json& t : parsed_file(path).value("tracks", json::array())) {
    out.push_back(t.value("name", "?"));
  }
  return out;
}

TEST(SharedFolder, RecordsOfBothInstancesAreKept) {
  vc_test::TempDir dir;
  Game a(dir.path()), b(dir.path());
  ASSERT_TRUE(a.record(50, "Ana"));
  ASSERT_TRUE(b.record(40, "Bia"));  // b never read Ana's record
  EXPECT_EQ(file_names(a.file("highscores.json")), (std::multiset<std::string>{"Ana", "Bia"}));
  EXPECT_EQ(names_of(b.main.score_store.all_scores), (std::vector<std::string>{"Ana", "Bia"}))
      << "a save picks up what the other saved";
  ASSERT_TRUE(a.record(30, "Cid"));
  EXPECT_EQ(file_names(a.file("highscores.json")),
            (std::multiset<std::string>{"Ana", "Bia", "Cid"}));
  Game c(dir.path());
  EXPECT_EQ(c.main.score_store.all_scores.size(), 3u);
}

TEST(SharedFolder, TheSameRecordSavedByBothCountsTwice) {
  vc_test::TempDir dir;
  Game a(dir.path()), b(dir.path());
  // Same name, score and second: two records all the same, as two games would make them.
  ASSERT_TRUE(a.record(50, "Ana"));
  ASSERT_TRUE(b.record(50, "Ana"));
  EXPECT_EQ(file_names(a.file("highscores.json")), (std::multiset<std::string>{"Ana", "Ana"}));
}

TEST(SharedFolder, AResetRemovesWhatThisInstanceHadSeenAndKeepsTheOthersNewRecords) {
  vc_test::TempDir dir;
  {
    Game first(dir.path());
    ASSERT_TRUE(first.record(70, "Old"));
    first.main.score_store._update_best_autoplay_score(90);
  }
  Game a(dir.path()), b(dir.path());
  ASSERT_TRUE(b.record(60, "New"));
  a.main.score_store._reset_scores();
  const json file = parsed_file(a.file("highscores.json"));
  EXPECT_EQ(names_of(file["entries"]), (std::vector<std::string>{"New"}));
  EXPECT_EQ(file["best_autoplay_score"], 0) << "the reset lowered it here";

  // Both raise the best autoplay score: the higher one stays.
  a.main.score_store._update_best_autoplay_score(20);
  b.main.score_store._update_best_autoplay_score(15);
  EXPECT_EQ(parsed_file(a.file("highscores.json"))["best_autoplay_score"], 20);
}

TEST(SharedFolder, TracksImportedByEachSurviveAndADeletionStays) {
  vc_test::TempDir dir;
  Game a(dir.path()), b(dir.path());
  ASSERT_EQ(import(a, sample_code("stone_maze")), "");
  ASSERT_EQ(import(b, sample_code("garden_paths")), "");
  const std::string tracks = a.file("tracks.json");
  ASSERT_EQ(file_track_names(tracks).size(), 2u);
  EXPECT_EQ(track_names(b.main).size(), 2u) << "b's save picked up a's track";

  // a deletes its track; b's next save must not bring it back.
  const std::string maze = a.main.track_library.imported_tracks[0]->id;
  a.main._on_track_row_pressed(maze);
  a.main._on_delete_track_pressed();
  a.main._on_delete_track_pressed();
  ASSERT_EQ(file_track_names(tracks).size(), 1u);
  ASSERT_EQ(import(b, sample_code("spiral_climb")), "");
  const std::vector<std::string> names = file_track_names(tracks);
  EXPECT_EQ(names.size(), 2u);
  // Kept whole while its list is walked: a loop over a member of a temporary reads freed memory.
  const json saved = parsed_file(tracks);
  for (const json& t : saved.value("tracks", json::array())) EXPECT_NE(t.value("id", ""), maze);
}

TEST(SharedFolder, ARecordSavedOnATrackTheOtherDeletedBringsItBack) {
  vc_test::TempDir dir;
  Game a(dir.path());
  ASSERT_EQ(import(a, sample_code("stone_maze")), "");
  Game b(dir.path());
  const std::string id = b.main.track_library.imported_tracks.at(0)->id;
  // b plays the track while a deletes it.
  b.main._on_track_row_pressed(id);
  b.main._on_play_track_pressed();
  a.main._on_track_row_pressed(id);
  a.main._on_delete_track_pressed();
  a.main._on_delete_track_pressed();
  b.main.mutable_round().score = 12;
  b.main._end_game("wall");
  b.layout();
  ASSERT_TRUE(b.main.name_entry_panel_visible);
  ASSERT_TRUE(b.press("btn_save"));
  const json file = parsed_file(b.file("tracks.json"));
  ASSERT_EQ(file["tracks"].size(), 1u);
  EXPECT_EQ(file["tracks"][0]["id"], id);
  EXPECT_EQ(file["tracks"][0]["scores"].size(), 1u);
}

// Two processes saving as fast as they can: every record of each is in the file at the end, and
// the file is whole JSON after every save (the lock and the temporary files of their own).
TEST(SharedFolder, TwoProcessesSavingAtOnceLoseNothing) {
  vc_test::TempDir dir;
  constexpr int SAVES = 40;
  pid_t children[2];
  for (int who = 0; who < 2; ++who) {
    children[who] = ::fork();
    ASSERT_GE(children[who], 0);
    if (children[who] == 0) {
      Game g(dir.path());
      for (int i = 0; i < SAVES; ++i) {
        g.main.score_store._save_named_record(
            100 + i, std::string(1, static_cast<char>('A' + who)) + std::to_string(i));
        g.main.options.sound_enabled = (i % 2) == 0;
        g.main.options._save_options();
        if (!parsed_file(g.file("highscores.json")).is_object()) std::_Exit(2);
      }
      std::_Exit(0);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  const std::multiset<std::string> names = file_names(dir.path() + "/highscores.json");
  EXPECT_EQ(names.size(), 2u * SAVES);
  for (int who = 0; who < 2; ++who) {
    for (int i = 0; i < SAVES; ++i) {
      const std::string name = std::string(1, static_cast<char>('A' + who)) + std::to_string(i);
      EXPECT_EQ(names.count(name), 1u) << name;
    }
  }
  EXPECT_TRUE(parsed_file(dir.path() + "/options.json").is_object());
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path()))
    left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"highscores.json", "options.json"}));
}

// A data file that exists but does not read as the game's file reads as absent, and the first
// save keeps it under a dated name instead of replacing it.
TEST(SharedFolder, AnUnreadableFileIsSetAsideBeforeTheFirstSave) {
  for (const char* name : {"highscores.json", "options.json", "tracks.json"}) {
    SCOPED_TRACE(name);
    vc_test::TempDir dir;
    const std::string damaged = "{\"entries\": [{\"name\": \"Lost?\"";
    ASSERT_TRUE(write_file(dir.path() + "/" + name, damaged));
    Game g(dir.path());
    EXPECT_TRUE(g.main.score_store.all_scores.empty());
    g.main.score_store._save_scores();
    g.main.options._save_options();
    g.main.track_library._save_tracks();
    // NOON is 2024-03-10 12:00:00 UTC.
    const std::string aside = dir.path() + "/" + name + ".damaged-20240310-120000";
    EXPECT_EQ(read_file(aside), damaged);
    EXPECT_TRUE(parsed_file(dir.path() + "/" + name).is_object());
    // Damaged again at the same second: the first one kept aside stays as it was.
    ASSERT_TRUE(write_file(dir.path() + "/" + name, "not json"));
    g.main.score_store._save_scores();
    g.main.options._save_options();
    g.main.track_library._save_tracks();
    EXPECT_EQ(read_file(aside), damaged);
    EXPECT_EQ(read_file(aside + "-2"), "not json");
  }
}

// Two tracks with one id (an earlier version could store them): each row opens, plays, records
// and deletes its own track.
TEST(SharedFolder, TracksSharingAnIdAreEachReachable) {
  vc_test::TempDir dir;
  auto phase = [](int y) {
    return json{{"grid_width", 20},
                {"grid_height", 30},
                {"snake_start", {5, y}},
                {"snake_start_dir", "right"}};
  };
  auto track = [&](const char* id, const char* name, int y) {
    return json{{"id", id},
                {"name", name},
                {"description", ""},
                {"phases", {phase(y)}},
                {"loop_enabled", true},
                {"imported_at", 1},
                {"scores", json::array()}};
  };
  const json stored = {
      {"tracks", {track("t1", "Garden", 5), track("t2", "Maze A", 10), track("t2", "Maze B", 20)}}};
  ASSERT_TRUE(write_file(dir.path() + "/tracks.json", stored.dump()));
  Game g(dir.path());
  Main& m = g.main;
  ASSERT_EQ(m.track_library.imported_tracks.size(), 3u);
  std::set<std::string> ids;
  for (const auto& t : m.track_library.imported_tracks) ids.insert(t->id);
  EXPECT_EQ(ids.size(), 3u);
  EXPECT_EQ(m.track_library.imported_tracks[1]->id, "t2") << "the first keeps its id";
  const json file = parsed_file(g.file("tracks.json"));
  EXPECT_EQ(file["tracks"][2]["id"], m.track_library.imported_tracks[2]->id)
      << "the new id is saved at once";

  const std::string third = m.track_library.imported_tracks[2]->id;
  ASSERT_TRUE(g.press("menu_tracks") && g.press("track_open:" + third));
  EXPECT_EQ(m.track_detail_title->text(), "Maze B");
  ASSERT_TRUE(g.press("btn_play"));
  EXPECT_EQ(m.mutable_round().snake.front(), (Cell{5, 20}));
  m.mutable_round().score = 9;
  m._end_game("wall");
  g.layout();
  ASSERT_TRUE(m.name_entry_panel_visible);
  ASSERT_TRUE(g.press("btn_save"));
  EXPECT_TRUE(m.track_library.imported_tracks[1]->scores.empty());
  EXPECT_EQ(m.track_library.imported_tracks[2]->scores.size(), 1u);

  ASSERT_TRUE(g.press("gameover_menu") && g.press("menu_tracks") && g.press("track_open:" + third));
  ASSERT_TRUE(g.press("track_delete") && g.press("track_delete"));
  EXPECT_EQ(track_names(m), (std::vector<std::string>{"Garden", "Maze A"}));
}

TEST(SharedFolder, AnImportDrawsAnotherIdWhileTheDrawnOneIsTaken) {
  vc_test::TempDir dir;
  Game g(dir.path());
  Main& m = g.main;
  // The id the import's first draw would give, already in the library.
  Random peek = m.rng;
  const std::string taken = "trilha_" + std::to_string(m.platform.unix_time()) + "_" +
                            std::to_string(peek.uniform_int(100000));
  m.track_library.imported_tracks.push_back(
      TrackRecord::from_json({{"id", taken}, {"name", "Taken"}, {"phases", json::array()}}));
  ASSERT_EQ(import(g, sample_code("stone_maze")), "");
  ASSERT_EQ(m.track_library.imported_tracks.size(), 2u);
  EXPECT_NE(m.track_library.imported_tracks[1]->id, taken);
  EXPECT_EQ(m.track_library.imported_tracks[1]->id.rfind("trilha_", 0), 0u);
}

// The values of a JSON tree, containers included.
std::size_t values_in(const json& v) {
  std::size_t n = 1;
  if (v.is_structured()) {
    for (const json& child : v) n += values_in(child);
  }
  return n;
}

// A phase carrying a member of its own with 1.7 million empty objects: a few kilobytes of code.
// What the game holds of it is its text, not a tree of 1.7 million values.
TEST(SharedFolder, AHugeMemberOfAPhaseCostsItsTextNotATree) {
  std::string text = R"({"format":"velvetcrawl_track_v1","track":{"name":"Bloat"},"phases":[)"
                     R"({"grid_width":20,"grid_height":30,"snake_start":[5,5],)"
                     R"("snake_start_dir":"right","bloat":[)";
  for (int i = 0; i < 1'700'000; ++i) text += i == 0 ? "{}" : ",{}";
  text += "]}]}";
  const std::string code = vc_tracks_test::code_of(text);
  ASSERT_LT(code.size(), 20'000u);
  const TrackDecodeResult r = decode_track_code(code);
  ASSERT_TRUE(r.ok) << vc_tracks_test::shown(r.problem);
  EXPECT_LT(values_in(r.document), 50u);
  EXPECT_EQ(r.phases_text().size(), text.size() - text.find("[{\"grid") - 1);

  vc_test::TempDir dir;
  Game g(dir.path());
  ASSERT_EQ(import(g, code), "");
  const auto& stored = g.main.track_library.imported_tracks.at(0);
  EXPECT_LT(stored->stored_size(), text.size() + 1000);
  EXPECT_EQ(stored->phases.size(), 1u);
  Game again(dir.path());
  ASSERT_EQ(again.main.track_library.imported_tracks.size(), 1u);
  EXPECT_EQ(again.main.track_library.imported_tracks[0]->phases_text(), stored->phases_text());
  EXPECT_EQ(
      json::parse(again.main.track_library.imported_tracks[0]->phases_text())[0]["bloat"].size(),
      1'700'000u);
}

TEST(SharedFolder, AnImportBeyondTheLibrarysSizeIsRefused) {
  vc_test::TempDir dir;
  Game g(dir.path());
  Main& m = g.main;
  // A stored track whose text fills the library to its limit, less than a sample track needs.
  auto big = TrackRecord::from_json({{"id", "big"}, {"name", "Big"}, {"phases", json::array()}});
  big->set_member("filler", json(std::string(TRACK_LIBRARY_MAX_BYTES - 200, 'f')).dump());
  m.track_library.imported_tracks.push_back(big);
  m.track_library._save_tracks();
  const std::string before = read_file(g.file("tracks.json")).value_or("");
  EXPECT_EQ(import(g, sample_code("stone_maze")), vc_tracks_test::message("err_code_size"));
  EXPECT_EQ(m.track_library.imported_tracks.size(), 1u);
  EXPECT_EQ(read_file(g.file("tracks.json")), before);
}

}  // namespace
}  // namespace vc_shared_folder_test
