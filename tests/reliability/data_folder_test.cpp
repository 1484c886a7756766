// The data folder as the system may hand it over: missing, not a folder, read-only (by its mode,
// by a read-only mount, or under /proc, where even root cannot write), or with folders standing
// where the data files or their temporary files should be. The game starts on whatever it can
// read, records, options and tracks change in memory as always, a save that fails leaves every
// file as it was (and no temporary file behind), and once the fault is gone the next save writes
// the whole state.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/reliability/fault_fs.hpp"
#include "tests/reliability/reliability_fixture.hpp"

namespace vc_reliability_test {
namespace {

namespace fs = std::filesystem;

const char* DATA_FILES[] = {"highscores.json", "options.json", "tracks.json"};

const json OLD_ENTRY = {{"name", "Ana"}, {"score", 90}, {"time", NOON}, {"auto", false}};
const json OLD_SCORES = {
    {"entries", {OLD_ENTRY}}, {"best_autoplay_score", 4}, {"level_scores", json::array()}};
const json OLD_OPTIONS = {{"food_count", 6}, {"levels_enabled", false}, {"locale", "es_ES"}};
const json OLD_TRACKS = {{"tracks",
                          {{{"id", "t1"},
                            {"name", "Old"},
                            {"description", ""},
                            {"loop_enabled", true},
                            {"imported_at", 1},
                            {"scores", json::array()},
                            {"phases",
                             {{{"grid_width", 20},
                               {"grid_height", 30},
                               {"snake_start", {5, 5}},
                               {"snake_start_dir", "right"}}}}}}}};

void put_old_files(const std::string& dir) {
  write_file(dir + "/highscores.json", OLD_SCORES.dump());
  write_file(dir + "/options.json", OLD_OPTIONS.dump());
  write_file(dir + "/tracks.json", OLD_TRACKS.dump());
}

// What stands at a path: nothing, a folder, or a file and its content.
std::string what_is_at(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(path, ec);
  if (ec || !fs::exists(st)) return "nothing";
  if (fs::is_directory(st)) return "a folder";
  if (fs::is_fifo(st)) return "a FIFO";
  if (fs::is_symlink(st)) return "a link";
  return "a file holding " + read_file(path).value_or("<unreadable>");
}

// Everything a fault case needs to keep alive while its test runs.
struct Folder {
  std::string root;
  std::unique_ptr<TmpfsMount> mount;
  std::string data_dir;
};

struct FolderCase {
  const char* name;
  // Makes the data folder under `s.root` and sets `s.data_dir`; false when this machine cannot
  // make such a folder (the case is then skipped, and says why).
  std::function<bool(Folder& s, std::string& why_not)> make;
  bool reads_old_files;
  bool writes_fail;
  // Takes the fault away again, when that can be done.
  std::function<void(Folder& s)> heal = {};
  // Checks what the case must have left alone.
  std::function<void(Folder& s)> check_after = {};
  friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<FolderCase> folder_cases() {
  return {
      {"Missing",
       [](Folder& s, std::string&) {
         s.data_dir = s.root + "/not-made";
         return true;
       },
       false, true, [](Folder& s) { fs::create_directory(s.data_dir); }},
      {"AFileWhereTheFolderShouldBe",
       [](Folder& s, std::string&) {
         s.data_dir = s.root + "/file";
         return write_file(s.data_dir, "not a folder");
       },
       false, true,
       [](Folder& s) {
         fs::remove(s.data_dir);
         fs::create_directory(s.data_dir);
       }},
      {"ReadOnlyByItsMode",
       [](Folder& s, std::string& why) {
         if (is_root()) {
           why = "root writes through file modes (the read-only mount and /proc cover root)";
           return false;
         }
         s.data_dir = s.root + "/ro";
         fs::create_directory(s.data_dir);
         put_old_files(s.data_dir);
         return ::chmod(s.data_dir.c_str(), 0555) == 0;
       },
       true, true, [](Folder& s) { ::chmod(s.data_dir.c_str(), 0755); }},
      {"ReadOnlyMount",
       [](Folder& s, std::string& why) {
         s.data_dir = s.root + "/mnt";
         s.mount = std::make_unique<TmpfsMount>(s.data_dir, "size=1m,mode=0755");
         if (!s.mount->ok()) {
           why = "this process may not mount a tmpfs";
           return false;
         }
         put_old_files(s.data_dir);
         return s.mount->set_read_only(true);
       },
       true, true, [](Folder& s) { s.mount->set_read_only(false); }},
      {"UnderProc",
       [](Folder& s, std::string& why) {
         s.data_dir = "/proc/self";
         if (!fs::is_directory("/proc/self")) {
           why = "no /proc here";
           return false;
         }
         return true;
       },
       false, true},
      {"FoldersWhereTheFilesShouldBe",
       [](Folder& s, std::string&) {
         s.data_dir = s.root + "/data";
         for (const char* f : DATA_FILES) fs::create_directories(s.data_dir + "/" + f + "/inside");
         return true;
       },
       false, true,
       [](Folder& s) {
         for (const char* f : DATA_FILES) fs::remove_all(s.data_dir + "/" + f);
       }},
      // A save never writes through a link, and makes its temporary file new: links planted at
      // the names an earlier version used for its temporary files leave their targets alone.
      {"LinksAtTheOldTemporaryNames",
       [](Folder& s, std::string&) {
         s.data_dir = s.root + "/data";
         fs::create_directory(s.data_dir);
         put_old_files(s.data_dir);
         for (const char* f : DATA_FILES) {
           write_file(s.root + "/outside-" + f, "precious");
           fs::create_symlink(s.root + "/outside-" + f, s.data_dir + "/" + f + ".tmp");
         }
         return true;
       },
       true,
       false,
       {},
       [](Folder& s) {
         for (const char* f : DATA_FILES) {
           EXPECT_EQ(read_file(s.root + "/outside-" + f), "precious") << f;
           EXPECT_TRUE(fs::is_symlink(s.data_dir + "/" + f + ".tmp")) << f;
         }
       }},
      // Opening a FIFO waits for a writer: the start must not. It reads as absent, and a save
      // replaces it with the file.
      {"FifosWhereTheFilesShouldBe",
       [](Folder& s, std::string&) {
         s.data_dir = s.root + "/data";
         fs::create_directory(s.data_dir);
         for (const char* f : DATA_FILES) {
           if (::mkfifo((s.data_dir + "/" + f).c_str(), 0600) != 0) return false;
         }
         return true;
       },
       false, false},
      // The folder decides, not the file: a read-only file is replaced like any other.
      {"ReadOnlyFilesInAWritableFolder",
       [](Folder& s, std::string&) {
         s.data_dir = s.root + "/data";
         fs::create_directory(s.data_dir);
         put_old_files(s.data_dir);
         for (const char* f : DATA_FILES) ::chmod((s.data_dir + "/" + f).c_str(), 0444);
         return true;
       },
       true, false},
  };
}

class DataFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolder, KeepsPlayingAndNoFailedSaveTouchesAFile) {
  const FolderCase& c = GetParam();
  vc_test::TempDir root;
  Folder s{root.path(), nullptr, ""};
  std::string why_not;
  if (!c.make(s, why_not)) GTEST_SKIP() << why_not;
  std::vector<std::string> before;
  for (const char* f : DATA_FILES) before.push_back(what_is_at(Game::join(s.data_dir, f)));
  const std::set<std::string> names_before = names_in(s.data_dir);

  Game g(s.data_dir);
  Main& m = g.main;
  if (c.reads_old_files) {
    EXPECT_EQ(m.score_store.all_scores, OLD_SCORES["entries"]);
    EXPECT_EQ(m.options.food_count, 6);
    EXPECT_EQ(m.i18n.locale, "es_ES");
    EXPECT_EQ(library_of(m), OLD_TRACKS);
  } else {
    EXPECT_TRUE(m.score_store.all_scores.empty());
    EXPECT_EQ(m.options.food_count, DEFAULT_FOOD_COUNT);
    EXPECT_TRUE(m.track_library.imported_tracks.empty());
  }
  const std::size_t scores_before = m.score_store.all_scores.size();
  const std::size_t tracks_before = m.track_library.imported_tracks.size();
  const bool levels_before = m.options.levels_enabled;

  // A record, an option and an imported track: each saved at once.
  ASSERT_TRUE(g.record(50, "Neo"));
  ASSERT_TRUE(g.press("menu_options") && g.press("options_levels") && g.press("btn_back"));
  ASSERT_TRUE(g.press("menu_tracks") && g.press("tracks_import_new"));
  g.platform.clipboard =
      read_file(std::string(VC_SOURCE_DIR) + "/tracks/samples/stone_maze.txt").value_or("");
  ASSERT_TRUE(g.press("track_import_paste") && g.press("track_import_validate"));
  ASSERT_EQ(m.app_state, AppState::TRACKS) << m.track_import_error->text();

  ASSERT_EQ(m.score_store.all_scores.size(), scores_before + 1);
  EXPECT_EQ(m.score_store.all_scores.back().value("name", ""), "Neo");
  EXPECT_EQ(m.options.levels_enabled, !levels_before);
  EXPECT_EQ(m.track_library.imported_tracks.size(), tracks_before + 1);

  for (std::size_t i = 0; i < 3; ++i) {
    const std::string path = Game::join(s.data_dir, DATA_FILES[i]);
    if (c.writes_fail) {
      EXPECT_EQ(what_is_at(path), before[i]) << DATA_FILES[i] << " changed";
    }
  }
  // No temporary file is left behind: the folder holds what it held, and the data files.
  if (s.data_dir != "/proc/self") {
    std::set<std::string> expected_names = names_before;
    if (!c.writes_fail) expected_names.insert(std::begin(DATA_FILES), std::end(DATA_FILES));
    EXPECT_EQ(names_in(s.data_dir), expected_names);
  }
  if (c.check_after) c.check_after(s);
  const json expected[] = {scores_of(m), options_of(m), library_of(m)};
  if (!c.writes_fail) {
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(parsed_file(Game::join(s.data_dir, DATA_FILES[i])), expected[i]) << DATA_FILES[i];
    }
  }

  // With the fault gone, the next save of each file writes everything the game holds.
  if (c.heal) {
    c.heal(s);
    m.score_store._save_scores();
    m.options._save_options();
    m.track_library._save_tracks();
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(parsed_file(Game::join(s.data_dir, DATA_FILES[i])), expected[i]) << DATA_FILES[i];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Reliability, DataFolder, ::testing::ValuesIn(folder_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vc_reliability_test
