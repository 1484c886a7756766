/*
 * Checks HeadlessMetrics' text widths and line heights against hand-worked numbers, and its image
 * sizes against files in the source tree.
 */
#include "platform/headless_metrics.hpp"

#include <gtest/gtest.h>

#include <string>

TEST(HeadlessMetrics, NarrowAndWideCodePointsMakeTheWidth) {
  HeadlessMetrics m;
  EXPECT_DOUBLE_EQ(m.text_width("", 20), 0.0);
  EXPECT_DOUBLE_EQ(m.text_width("Ab", 20), 2 * 0.55 * 20);
  // Width goes by code point, not byte: these three letters take five UTF-8 bytes, yet give 3 * 11
  // = 33.
  EXPECT_DOUBLE_EQ(m.text_width("ção", 20), 3 * 0.55 * 20);
  EXPECT_DOUBLE_EQ(m.text_width("Ру", 10), 2 * 0.55 * 10);
  EXPECT_DOUBLE_EQ(m.text_width("中文", 20), 2 * 20.0);
  EXPECT_DOUBLE_EQ(m.text_width("日本語です", 10), 5 * 10.0);
  EXPECT_DOUBLE_EQ(m.text_width("a中", 10), 0.55 * 10 + 10.0);
  // The height is 1.25 times the size, in whole pixels.
  EXPECT_DOUBLE_EQ(m.line_height(20), 25.0);
  EXPECT_DOUBLE_EQ(m.line_height(18), 23.0);  // 22.5 rounds up
}

TEST(HeadlessMetrics, ImageSizeComesFromThePngHeader) {
  HeadlessMetrics m([](const std::string& a) { return std::string(VC_SOURCE_DIR "/") + a; });
  double w = 0, h = 0;
  ASSERT_TRUE(m.image_size("assets/icons/icon_snake.png", w, h));
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  EXPECT_FALSE(m.image_size("assets/icons/no_such_icon.png", w, h));
  EXPECT_FALSE(m.image_size("CMakeLists.txt", w, h));  // not a PNG
}
