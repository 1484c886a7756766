// Writes that fail part-way, for real: the process may write no more than N bytes to any file
// (RLIMIT_FSIZE), for every N short of the whole content, so a save fails at each of its bytes in
// turn; and a tmpfs of a few kilobytes that is full. The old file survives each failure whole,
// no temporary file is left behind, the game keeps every change in memory (every record the
// failed saves could not write), and the first save that can write writes them all.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "platform/file_store.hpp"
#include "tests/reliability/fault_fs.hpp"
#include "tests/reliability/reliability_fixture.hpp"

namespace vc_reliability_test {
namespace {

namespace fs = std::filesystem;

TEST(WriteFaults, AnAtomicWriteThatFailsAtAnyByteLeavesTheOldFileWhole) {
  vc_test::TempDir dir;
  const std::string path = dir.path() + "/options.json";
  const std::string old_content = R"({"food_count": 4})";
  const std::string new_content = json({{"last_player_name", std::string(300, 'n')}}).dump();
  ASSERT_TRUE(write_file_atomic(path, old_content));
  for (std::size_t n = 0; n < new_content.size(); ++n) {
    SCOPED_TRACE("the write fails after byte " + std::to_string(n));
    bool written = true;
    {
      FileSizeCap cap(n);
      ASSERT_TRUE(cap.ok());
      written = write_file_atomic(path, new_content);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(read_file(path), old_content);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"options.json"});
  }
  {
    FileSizeCap cap(new_content.size());
    EXPECT_TRUE(write_file_atomic(path, new_content));
  }
  EXPECT_EQ(read_file(path), new_content);
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"options.json"});
}

// Under a size limit the write past it raises SIGXFSZ, which ends a process by default: the
// game must see a failed save instead, in a process whose handler is the default one.
TEST(WriteFaultsDeathTest, ASizeLimitFailsTheSaveInsteadOfEndingTheGame) {
  vc_test::TempDir dir;
  const std::string path = dir.path() + "/highscores.json";
  ASSERT_TRUE(write_file_atomic(path, "{}"));
  EXPECT_EXIT(
      {
        ::signal(SIGXFSZ, SIG_DFL);
        rlimit cap{};
        ::getrlimit(RLIMIT_FSIZE, &cap);
        cap.rlim_cur = 10;
        if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) std::_Exit(3);
        const bool written = write_file_atomic(path, std::string(100, 'x'));
        std::_Exit(written ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_file(path), "{}");
  EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"highscores.json"});
}

// A file the player keeps private stays private: a save keeps the mode of the file it replaces.
TEST(WriteFaults, ASaveKeepsTheModeOfTheFileItReplaces) {
  vc_test::TempDir dir;
  const std::string path = dir.path() + "/options.json";
  for (const mode_t mode : {0600, 0640, 0644, 0400}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(write_file_atomic(path, "{}"));
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    ASSERT_TRUE(write_file_atomic(path, R"({"food_count": 3})"));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    ::chmod(path.c_str(), 0600);
  }
}

TEST(WriteFaults, RecordsAndOptionsSavedWhileWritesFailAtEachByteAreAllWrittenLater) {
  vc_test::TempDir dir;
  Game g(dir.path());
  Main& m = g.main;
  ASSERT_TRUE(g.record(500, "Old"));
  const std::string old_scores = read_file(g.file("highscores.json")).value_or("");
  const std::string old_options = read_file(g.file("options.json")).value_or("");
  ASSERT_FALSE(old_scores.empty());
  ASSERT_FALSE(old_options.empty());

  // Each failed save comes from a record of its own, cut at the next byte.
  const std::size_t first_size = old_scores.size() + 70;
  int score = 1;
  for (std::size_t n = 0; n < first_size; ++n, ++score) {
    SCOPED_TRACE("writes fail after byte " + std::to_string(n));
    FileSizeCap cap(n);
    ASSERT_TRUE(cap.ok());
    m.score_store._save_named_record(score, "R" + std::to_string(score));
    m.options.sound_enabled = !m.options.sound_enabled;
    m.options._save_options();
    EXPECT_EQ(read_file(g.file("highscores.json")), old_scores);
    EXPECT_EQ(read_file(g.file("options.json")), old_options);
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"highscores.json", "options.json"}));
  }
  ASSERT_EQ(m.score_store.all_scores.size(), 1 + first_size) << "every record is held in memory";

  ASSERT_TRUE(g.record(600, "New"));
  EXPECT_EQ(parsed_file(g.file("highscores.json")), scores_of(m));
  EXPECT_EQ(parsed_file(g.file("options.json")), options_of(m));
  Game again(dir.path());
  EXPECT_EQ(scores_of(again.main), scores_of(m));
  EXPECT_EQ(again.main.score_store.all_scores.size(), 2 + first_size);
}

TEST(WriteFaults, AFullDiskKeepsTheOldFilesAndTheStateUntilThereIsRoomAgain) {
  vc_test::TempDir root;
  const std::string data = root.path() + "/small";
  TmpfsMount disk(data, "size=64k,mode=0755");
  if (!disk.ok()) GTEST_SKIP() << "this process may not mount a tmpfs";

  Game g(data);
  Main& m = g.main;
  ASSERT_TRUE(g.record(300, "Ana"));
  ASSERT_TRUE(g.press("menu_options") && g.press("options_mouse_hunt") && g.press("btn_back"));
  const std::string old_scores = read_file(g.file("highscores.json")).value_or("");
  const std::string old_options = read_file(g.file("options.json")).value_or("");
  ASSERT_FALSE(old_scores.empty());

  // Fill the disk to its last byte.
  const std::string filler = data + "/filler";
  {
    std::ofstream out(filler, std::ios::binary);
    const std::string block(4096, 'x');
    while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  for (const char* name : {"Bia", "Cid", "Duda"}) {
    m.score_store._save_named_record(200, name);
    ASSERT_TRUE(g.press("menu_options") && g.press("options_rotten_fruits") && g.press("btn_back"));
    EXPECT_EQ(read_file(g.file("highscores.json")), old_scores);
    EXPECT_EQ(read_file(g.file("options.json")), old_options);
    EXPECT_EQ(names_in(data), (std::set<std::string>{"filler", "highscores.json", "options.json"}));
  }
  EXPECT_EQ(m.score_store.all_scores.size(), 4u);

  fs::remove(filler);
  ASSERT_TRUE(g.record(400, "Eva"));
  EXPECT_EQ(parsed_file(g.file("highscores.json")), scores_of(m));
  EXPECT_EQ(parsed_file(g.file("options.json")), options_of(m));
  EXPECT_EQ(m.score_store.all_scores.size(), 5u);
}

}  // namespace
}  // namespace vc_reliability_test
