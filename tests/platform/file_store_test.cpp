// The data folder's file store, as each system's version keeps it: Linux's (file_store.cpp) in the
// suite, Windows' (file_store_win.cpp) in the same tests cross-built and run under Wine.
#include "platform/file_store.hpp"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Going through char8_t makes the path read the bytes as UTF-8 on every system. A plain
// std::string would be taken in the local code page on Windows, and names outside ASCII would come
// out wrong.
fs::path from_u8(const std::string& s) {
  return fs::path(std::u8string(s.begin(), s.end()));
}

int process_id() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(::getpid());
#endif
}

// A new folder of its own for each test (and each run: suites of other checkouts may run at the
// same time), removed afterwards; `path` gives UTF-8 paths in it.
class FileStore : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process number keeps runs at the same time apart, and the test's name keeps the tests of
    // one run apart.
    dir_ = fs::temp_directory_path() /
           from_u8("vc-file-store-" + std::to_string(process_id()) + "-" + info->name());
    // Process numbers are used again, so a run that ended before its TearDown may have left a
    // folder of this name. The tests compare whole listings and need it empty.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail a test that has passed.
    fs::remove_all(dir_, ec);
  }
  std::string dir() const { return u8(dir_); }
  std::string path(const std::string& name) const { return join_path(dir(), name); }
  // The reverse of from_u8: the path's UTF-8 text copied into the plain std::string that the file
  // store takes.
  static std::string u8(const fs::path& p) {
    const auto s = p.u8string();
    return std::string(s.begin(), s.end());
  }
  // The names in the folder, as UTF-8: what the system itself calls the files.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    // The order of a directory listing is not specified, so compare the result as a list only
    // where one name is expected, or sort it first.
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(u8(e.path().filename()));
    return out;
  }
  fs::path dir_;
};

// Gives 3 * 256 + 5 = 773 bytes, zero bytes among them, so content cut at the first zero would
// show. Windows' text mode would change the line ends and could stop at the final 0x1a, so this
// also shows that files are opened as binary.
std::string every_byte() {
  std::string s;
  for (int round = 0; round < 3; ++round) {
    for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>(b));
  }
  return s + "\r\n\n\r\x1a";  // line ends and the old end-of-file mark, kept as they are
}

TEST_F(FileStore, WhatIsWrittenIsReadBackByteForByte) {
  struct Case {
    const char* name;
    std::string content;
  };
  const std::vector<Case> cases = {
      {"empty.json", ""},
      {"every_byte.json", every_byte()},
      {"large.json", std::string(3 * 65536 + 17, 'x')},  // more than one read's buffer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(write_file_atomic(path(c.name), c.content));
    const std::optional<std::string> back = read_whole_file(path(c.name));
    // An optional without a value means the read failed, so this is checked before the content is
    // looked at.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c.content);
  }
}

TEST_F(FileStore, AWriteReplacesTheOldFileWholeAndLeavesNothingElseBehind) {
  // Much longer than the text that follows, so a write over the old bytes in place would leave a
  // tail behind the two new ones.
  ASSERT_TRUE(write_file_atomic(path("options.json"), std::string(5000, 'o')));
  ASSERT_TRUE(write_file_atomic(path("options.json"), "{}"));
  EXPECT_EQ(read_whole_file(path("options.json")), std::optional<std::string>("{}"));
  EXPECT_EQ(names(), std::vector<std::string>{"options.json"});
}

TEST_F(FileStore, NamesOutsideAsciiAreTheNamesTheSystemShows) {
  const std::string folder = "Dados do usuário 数据";
  fs::create_directories(dir_ / from_u8(folder));
  const std::string file = join_path(join_path(dir(), folder), "récords 名前.json");
  ASSERT_TRUE(write_file_atomic(file, "ok"));
  EXPECT_EQ(read_whole_file(file), std::optional<std::string>("ok"));
  std::vector<std::string> inside;
  // Listed through the system and not through the store: if writing and reading both spelled the
  // name wrong in the same way, reading it back would still succeed.
  for (const auto& e : fs::directory_iterator(dir_ / from_u8(folder))) {
    inside.push_back(u8(e.path().filename()));
  }
  EXPECT_EQ(inside, std::vector<std::string>{"récords 名前.json"});
}

TEST_F(FileStore, WhatCannotBeReadOrWrittenFailsAndCreatesNothing) {
  fs::create_directories(dir_ / "a_folder");
  EXPECT_FALSE(read_whole_file(path("missing.json")).has_value());
  EXPECT_FALSE(read_whole_file(path("a_folder")).has_value());
  // The bytes 0xff and 0xfe never occur in UTF-8, so this path is no valid text. The call must
  // report a failure like that of a missing file.
  EXPECT_FALSE(read_whole_file(path("bad \xff\xfe name.json")).has_value());
  EXPECT_FALSE(write_file_atomic(join_path(path("no_such_folder"), "x.json"), "x"));
  EXPECT_FALSE(write_file_atomic(path("a_folder"), "x"));
  EXPECT_TRUE(fs::is_directory(dir_ / "a_folder"));
  // The folder made above is still alone here, so the failed writes left neither a temporary file
  // nor a new folder.
  EXPECT_EQ(names(), std::vector<std::string>{"a_folder"});
}

TEST_F(FileStore, APathIsTakenForWhatItNames) {
  const std::string folder = "Jogos 游戏";
  fs::create_directories(dir_ / from_u8(folder) / "assets");
  ASSERT_TRUE(write_file_atomic(path("i18n.csv"), "key,en\n"));
  ASSERT_TRUE(write_file_atomic(join_path(path(folder), "ação 字.png"), "png"));
  struct Case {
    std::string path;
    PathKind kind;
  };
  // A path that leads nowhere is an answer and not an error: a missing parent, a file used as a
  // folder and bytes that are not UTF-8 all give PathKind::missing.
  const Case cases[] = {
      {path("i18n.csv"), PathKind::file},
      {dir(), PathKind::folder},
      {join_path(path(folder), "assets"), PathKind::folder},
      {join_path(path(folder), "ação 字.png"), PathKind::file},
      {path("missing.csv"), PathKind::missing},
      {join_path(path("no_such_folder"), "i18n.csv"), PathKind::missing},
      {join_path(path("i18n.csv"), "inside"), PathKind::missing},  // a file on the way
      {path("bad \xff\xfe name"), PathKind::missing},
      {"", PathKind::missing},
  };
  for (const Case& c : cases) EXPECT_EQ(path_kind(c.path), c.kind) << c.path;
}

TEST_F(FileStore, AReadOnlyFileIsReplacedAndStaysReadOnly) {
  ASSERT_TRUE(write_file_atomic(path("highscores.json"), "old"));
  // Takes the write permission from everyone. The write below must then succeed by replacing the
  // file, and give the new one the same restriction.
  fs::permissions(dir_ / "highscores.json",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  ASSERT_TRUE(write_file_atomic(path("highscores.json"), "new"));
  EXPECT_EQ(read_whole_file(path("highscores.json")), std::optional<std::string>("new"));
  EXPECT_EQ(fs::status(dir_ / "highscores.json").permissions() & fs::perms::owner_write,
            fs::perms::none);
  EXPECT_EQ(names(), std::vector<std::string>{"highscores.json"});
  // Makes the file writable again for TearDown, since Windows can refuse to delete a read-only
  // file.
  fs::permissions(dir_ / "highscores.json", fs::perms::owner_write, fs::perm_options::add);
}

// Passed in by the tests in place of the clock, so the dated names they look for are fixed. Those
// names spell this moment in UTC and do not depend on the machine's time zone.
constexpr std::int64_t NOON = 1710072000;  // 2024-03-10 12:00:00 UTC

TEST_F(FileStore, ADamagedFileIsSetAsideUnderADatedNameThatNeverReplacesAnother) {
  ASSERT_TRUE(write_file_atomic(path("tracks.json"), "first"));
  EXPECT_TRUE(set_file_aside(path("tracks.json"), NOON));
  ASSERT_TRUE(write_file_atomic(path("tracks.json"), "second"));
  // The same second as before, so the plain dated name is taken and the second file gets the
  // ending -2. The first one keeps its name and its content.
  EXPECT_TRUE(set_file_aside(path("tracks.json"), NOON));
  EXPECT_FALSE(set_file_aside(path("tracks.json"), NOON));  // nothing left to set aside
  EXPECT_EQ(read_whole_file(path("tracks.json.damaged-20240310-120000")),
            std::optional<std::string>("first"));
  EXPECT_EQ(read_whole_file(path("tracks.json.damaged-20240310-120000-2")),
            std::optional<std::string>("second"));
  // Setting aside moves the file and does not copy it, which is also why the third call found
  // nothing.
  EXPECT_FALSE(fs::exists(dir_ / "tracks.json"));
}

TEST_F(FileStore, AFolderLockIsHeldByOneAtATime) {
  {
    // Held until the inner block ends, where its destructor lets go; `again` can be held only
    // because of that. The second lock is refused although it belongs to the same process, so a
    // kind of lock that only keeps other processes out would not pass.
    const FolderLock first(dir());
    ASSERT_TRUE(first.held());
    const FolderLock second(dir(), 0.05);
    EXPECT_FALSE(second.held());
  }
  const FolderLock again(dir(), 0.05);
  EXPECT_TRUE(again.held());
  const FolderLock nowhere(path("no_such_folder"), 0.05);
  EXPECT_FALSE(nowhere.held());
}

// Matches .tmp anywhere in a name, as in options.json.tmp-1-2-3-0, because the numbers come after
// it.
bool has_temporary(const std::vector<std::string>& names) {
  for (const std::string& n : names) {
    if (n.find(".tmp") != std::string::npos) return true;
  }
  return false;
}

TEST_F(FileStore, AnUpdateMergesWhatIsOnDiskAndClearsWhatAKilledSaveLeft) {
  // What a save killed between its temporary file and the rename leaves behind.
  ASSERT_TRUE(write_file_atomic(path("options.json.tmp-1-2-3-0"), "stale"));
  ASSERT_TRUE(write_file_atomic(path("options.json"), "on disk"));
  std::optional<std::string> seen;
  std::string merged;
  // The function hands the file's present content to the callback and writes what the callback
  // returns. Here "on disk" becomes "on disk + ours", so a change made by another program is
  // merged and not lost.
  ASSERT_TRUE(update_file_in_folder(
      dir(), "options.json",
      [&](const std::optional<std::string>& current) {
        seen = current;
        merged = current.value_or("") + " + ours";
        return std::optional<DataFileWrite>(DataFileWrite{merged});
      },
      NOON));
  EXPECT_EQ(seen, std::optional<std::string>("on disk"));
  EXPECT_EQ(read_whole_file(path("options.json")), std::optional<std::string>("on disk + ours"));
  // The stale file was put there before the update, so this shows that the update cleared it and
  // left no temporary file of its own.
  EXPECT_FALSE(has_temporary(names()));

  // An update that writes nothing leaves the file as it is; one that finds it damaged keeps it.
  EXPECT_FALSE(update_file_in_folder(
      dir(), "options.json", [](const std::optional<std::string>&) { return std::nullopt; }, NOON));
  EXPECT_EQ(read_whole_file(path("options.json")), std::optional<std::string>("on disk + ours"));
  ASSERT_TRUE(update_file_in_folder(
      dir(), "options.json",
      [](const std::optional<std::string>&) {
        // The flag marks the present content as damaged: it is kept under the dated name, and "{}"
        // takes its place in options.json.
        return std::optional<DataFileWrite>(DataFileWrite{"{}", true});
      },
      NOON));
  EXPECT_EQ(read_whole_file(path("options.json")), std::optional<std::string>("{}"));
  EXPECT_EQ(read_whole_file(path("options.json.damaged-20240310-120000")),
            std::optional<std::string>("on disk + ours"));
}

TEST(JoinPath, PutsOneSeparatorBetweenFolderAndName) {
  struct Case {
    const char* dir;
    const char* name;
    const char* joined;
  };
  // The separator added is a forward slash on Windows too, and one already at the end of the
  // folder is not doubled.
  const Case cases[] = {
      {"", "a.json", "a.json"},
      {"data", "a.json", "data/a.json"},
      {"data/", "a.json", "data/a.json"},
#ifdef _WIN32
      // Windows' own folders end in a backslash (as SDL_GetPrefPath gives them).
      {"C:\\Users\\x\\AppData\\Roaming\\velvetcrawl\\", "a.json",
       "C:\\Users\\x\\AppData\\Roaming\\velvetcrawl\\a.json"},
#endif
  };
  for (const Case& c : cases) EXPECT_EQ(join_path(c.dir, c.name), c.joined) << c.dir;
}

}  // namespace
