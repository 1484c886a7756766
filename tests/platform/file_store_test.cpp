// The data folder's file store, as each system's version keeps it: Linux's (file_store.cpp) in the
// suite, Windows' (file_store_win.cpp) in the same tests cross-built and run under Wine.
#include "platform/file_store.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path from_u8(const std::string& s) {
  return fs::path(std::u8string(s.begin(), s.end()));
}

// A new folder of its own for each test, removed afterwards; `path` gives UTF-8 paths in it.
class FileStore : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / from_u8(std::string("vc-file-store-") + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string dir() const { return u8(dir_); }
  std::string path(const std::string& name) const { return join_path(dir(), name); }
  static std::string u8(const fs::path& p) {
    const auto s = p.u8string();
    return std::string(s.begin(), s.end());
  }
  // The names in the folder, as UTF-8: what the system itself calls the files.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(u8(e.path().filename()));
    return out;
  }
  fs::path dir_;
};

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
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c.content);
  }
}

TEST_F(FileStore, AWriteReplacesTheOldFileWholeAndLeavesNothingElseBehind) {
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
  for (const auto& e : fs::directory_iterator(dir_ / from_u8(folder))) {
    inside.push_back(u8(e.path().filename()));
  }
  EXPECT_EQ(inside, std::vector<std::string>{"récords 名前.json"});
}

TEST_F(FileStore, WhatCannotBeReadOrWrittenFailsAndCreatesNothing) {
  fs::create_directories(dir_ / "a_folder");
  EXPECT_FALSE(read_whole_file(path("missing.json")).has_value());
  EXPECT_FALSE(read_whole_file(path("a_folder")).has_value());
  EXPECT_FALSE(read_whole_file(path("bad \xff\xfe name.json")).has_value());
  EXPECT_FALSE(write_file_atomic(join_path(path("no_such_folder"), "x.json"), "x"));
  EXPECT_FALSE(write_file_atomic(path("a_folder"), "x"));
  EXPECT_TRUE(fs::is_directory(dir_ / "a_folder"));
  EXPECT_EQ(names(), std::vector<std::string>{"a_folder"});
}

TEST(JoinPath, PutsOneSeparatorBetweenFolderAndName) {
  struct Case {
    const char* dir;
    const char* name;
    const char* joined;
  };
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
