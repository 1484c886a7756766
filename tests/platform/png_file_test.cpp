// The game's PNG reader gives every icon exactly as SDL_image reads it, pixel for pixel.
#include "platform/png_file.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace png_file_test {

// The surface's pixels as 8-bit RGBA, row after row.
std::vector<Uint8> rgba_pixels(SDL_Surface* s) {
  std::vector<Uint8> out;
  // RGBA32 means the bytes lie in R, G, B, A order on any machine, so surfaces loaded in different
  // formats can be compared.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!c) return out;
  for (int y = 0; y < c->h; ++y) {
    // Rows are pitch bytes apart, which may be more than w * 4; only the pixels are copied, since
    // padding could differ between equal images.
    const auto* row = static_cast<const Uint8*>(c->pixels) + y * c->pitch;
    out.insert(out.end(), row, row + c->w * 4);
  }
  SDL_FreeSurface(c);
  return out;
}

TEST(PngFile, EveryIconReadsAsSdlImageReadsIt) {
  int checked = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(VC_SOURCE_DIR) + "/assets/icons")) {
    // No entry is filtered out, so a file here that load_png_file cannot read fails the test.
    const std::string path = entry.path().string();
    SCOPED_TRACE(path);
    SDL_Surface* ours = load_png_file(path.c_str());
    SDL_Surface* theirs = IMG_Load(path.c_str());
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(ours->w, theirs->w);
    EXPECT_EQ(ours->h, theirs->h);
    const std::vector<Uint8> a = rgba_pixels(ours), b = rgba_pixels(theirs);
    // A failed conversion gives an empty vector, and two of those would compare equal; the size
    // check catches that.
    EXPECT_EQ(a.size(), static_cast<std::size_t>(ours->w) * ours->h * 4);
    EXPECT_TRUE(a == b);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
    ++checked;
  }
  // Keeps the test from passing on an empty or nearly empty folder.
  EXPECT_GT(checked, 20);
}

TEST(PngFile, WhatIsNoPngReadsAsNothing) {
  const std::string sfx = std::string(VC_SOURCE_DIR) + "/assets/sfx/Comeu.wav";
  for (const std::string& path : {sfx, std::string(VC_SOURCE_DIR) + "/assets/icons/absent.png"}) {
    EXPECT_EQ(load_png_file(path.c_str()), nullptr) << path;
  }
  EXPECT_EQ(load_png_file(nullptr), nullptr);
}

}  // namespace png_file_test
