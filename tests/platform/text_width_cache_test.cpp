#include "platform/text_width_cache.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string text(int i) {
  return "line " + std::to_string(i);
}
}  // namespace

// Face, size and the whole text tell entries apart, however their slots meet.
TEST(TextWidthCache, FindsWhatWasPutByFaceSizeAndText) {
  TextWidthCache cache(64, 4096);
  EXPECT_EQ(cache.find(FontFace::STANDARD, 20, "Score"), -1);
  cache.put(FontFace::STANDARD, 20, "Score", 51);
  cache.put(FontFace::JAPANESE, 20, "Score", 52);
  cache.put(FontFace::STANDARD, 21, "Score", 53);
  cache.put(FontFace::STANDARD, 20, "Scor", 40);
  cache.put(FontFace::STANDARD, 20, "", 0);
  EXPECT_EQ(cache.find(FontFace::STANDARD, 20, "Score"), 51);
  EXPECT_EQ(cache.find(FontFace::JAPANESE, 20, "Score"), 52);
  EXPECT_EQ(cache.find(FontFace::STANDARD, 21, "Score"), 53);
  EXPECT_EQ(cache.find(FontFace::STANDARD, 20, "Scor"), 40);
  EXPECT_EQ(cache.find(FontFace::STANDARD, 20, ""), 0);
  EXPECT_EQ(cache.find(FontFace::STANDARD, 20, "Score "), -1);
  for (int i = 0; i < 60; ++i) cache.put(FontFace::STANDARD, 12, text(i), i);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(cache.find(FontFace::STANDARD, 12, text(i)), i) << i;
  cache.clear();
  EXPECT_EQ(cache.find(FontFace::STANDARD, 20, "Score"), -1);
  EXPECT_EQ(cache.size(), 0u);
}

// Past a generation's room, by count or by bytes, the oldest texts go and the newest stay; a text
// used again in the meantime is kept through the turn of generations.
TEST(TextWidthCache, KeepsTheNewestAndTheRecentlyUsedPastItsRoom) {
  for (const auto& [entries, bytes] : {std::pair{10, 1000}, std::pair{1000, 70}}) {
    TextWidthCache cache(entries, bytes);
    cache.put(FontFace::STANDARD, 12, "kept", 99);
    for (int i = 0; i < 100; ++i) {
      cache.put(FontFace::STANDARD, 12, text(i), i);
      EXPECT_EQ(cache.find(FontFace::STANDARD, 12, "kept"), 99) << i;
      EXPECT_EQ(cache.find(FontFace::STANDARD, 12, text(i)), i);
    }
    EXPECT_EQ(cache.find(FontFace::STANDARD, 12, text(0)), -1);
    EXPECT_LE(cache.size(), 2u * static_cast<std::size_t>(entries));
  }
}

TEST(TextWidthCache, ATextLongerThanItsRoomOrAnOutlandishSizeIsNotKept) {
  TextWidthCache cache(8, 16);
  cache.put(FontFace::STANDARD, 40000, "big", 9);
  EXPECT_EQ(cache.find(FontFace::STANDARD, 40000, "big"), -1);
  EXPECT_EQ(cache.find(FontFace::STANDARD, 40000 - 65536, "big"), -1);
  cache.put(FontFace::STANDARD, 12, "short", 5);
  cache.put(FontFace::STANDARD, 12, std::string(17, 'x'), 170);
  EXPECT_EQ(cache.find(FontFace::STANDARD, 12, std::string(17, 'x')), -1);
  EXPECT_EQ(cache.find(FontFace::STANDARD, 12, "short"), 5);
  cache.put(FontFace::STANDARD, 12, std::string(16, 'y'), 160);  // exactly its room: a new turn
  EXPECT_EQ(cache.find(FontFace::STANDARD, 12, std::string(16, 'y')), 160);
}
