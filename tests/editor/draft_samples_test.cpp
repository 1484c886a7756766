// Every sample track opens in the editor and is written back as the very text it came from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/track_draft.hpp"
#include "tests/editor/draft_print.hpp"
#include "tracks/track_code.hpp"

namespace vc_editor_samples_test {

// Binary mode keeps line ends as they are in the file, which the exact comparison of documents
// relies on. A file that cannot be opened fails the test but still returns, with an empty text.
std::string read_sample(const std::string& name) {
  std::ifstream in(std::string(VC_SOURCE_DIR "/tracks/samples/") + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Removes line ends from the back alone, so a code file may end in a line break although the
// written code has none.
std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// Every sample: each code file's name without ".txt", its document beside it as ".json".
std::vector<std::string> sample_names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(VC_SOURCE_DIR "/tracks/samples")) {
    if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting keeps the order of the tests the same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

class SampleTrack : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleTrack, CodeOpensAndIsWrittenBackTheSame) {
  const std::string code = trimmed(read_sample(GetParam() + ".txt"));
  const DraftOpen opened = open_track_text(code);
  ASSERT_TRUE(opened.ok);
  EXPECT_EQ(draft_to_code(opened.draft), code);
}

// The document is compared untrimmed, so its final line end, or the lack of one, has to be
// reproduced too.
TEST_P(SampleTrack, DocumentOpensAndIsWrittenBackTheSame) {
  const std::string text = read_sample(GetParam() + ".json");
  const DraftOpen opened = open_track_text(text);
  ASSERT_TRUE(opened.ok);
  EXPECT_EQ(draft_to_document_text(opened.draft), text);
}

TEST_P(SampleTrack, CodeAndDocumentOpenAsOneDraft) {
  const DraftOpen from_code = open_track_text(read_sample(GetParam() + ".txt"));
  const DraftOpen from_document = open_track_text(read_sample(GetParam() + ".json"));
  ASSERT_TRUE(from_code.ok);
  ASSERT_TRUE(from_document.ok);
  EXPECT_EQ(from_code.draft, from_document.draft);
  // Keeps the samples to tracks of several phases; one with a single phase fails here.
  EXPECT_GT(from_code.draft.phases.size(), 1u);
}

// The folder is listed when the tests run, so a new sample needs no entry here. Its file name
// becomes part of the test's name, where GoogleTest accepts letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Samples, SampleTrack, ::testing::ValuesIn(sample_names()),
                         [](const auto& info) { return info.param; });

}  // namespace vc_editor_samples_test
