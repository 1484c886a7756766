// The cut-down standard face draws what it covers exactly as the whole face does, and the whole
// face is opened only for a text it does not cover.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/sdl_text.hpp"

namespace latin_face_test {

// A text system drawing into a surface of its own with a software renderer.
struct TextSurface {
  explicit TextSurface(std::string latin_font) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 900, 120, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    text = std::make_unique<SdlText>(renderer, std::move(latin_font));
  }
  ~TextSurface() {
    text.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  void draw(std::string_view s, int size) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    text->draw(4, 4, s, FontFace::STANDARD, size, 255, 255, 255, 255);
    SDL_RenderPresent(renderer);
  }
  bool same_pixels(const TextSurface& o) const {
    return std::memcmp(surface->pixels, o.surface->pixels,
                       static_cast<std::size_t>(surface->pitch) * surface->h) == 0;
  }
  int lit_pixels() const {
    int n = 0;
    const auto* px = static_cast<const Uint32*>(surface->pixels);
    for (int i = 0; i < surface->w * surface->h; ++i) n += (px[i] & 0xFFFFFF) != 0;
    return n;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlText> text;
};

TEST(LatinFace, DrawsWhatItCoversAsTheWholeFaceDoes) {
  if (std::string_view(VC_LATIN_FONT_FILE).empty()) GTEST_SKIP() << "the build made no cut face";
  TextSurface cut(VC_LATIN_FONT_FILE), whole("");
  ASSERT_NE(cut.renderer, nullptr);
  ASSERT_NE(whole.renderer, nullptr);
  struct Case {
    const char* text;
    int size;
  };
  const Case cases[] = {
      {"Velvet Crawl", 48},           {"Language: English", 27},    {"Português (BR) ção", 24},
      {"Français — œuvre « à »", 30}, {"Español ¿Qué? ñ", 19},      {"Русский: Настройки", 24},
      {"Ελληνικη ΑΒΓ", 22},           {"AV To Wa fi ffl 0123", 36}, {"v0.1.0", 16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cut.text->width(c.text, FontFace::STANDARD, c.size),
              whole.text->width(c.text, FontFace::STANDARD, c.size))
        << c.text;
    EXPECT_EQ(cut.text->line_skip(FontFace::STANDARD, c.size),
              whole.text->line_skip(FontFace::STANDARD, c.size))
        << c.text;
    cut.draw(c.text, c.size);
    whole.draw(c.text, c.size);
    EXPECT_GT(cut.lit_pixels(), 50) << c.text;
    EXPECT_TRUE(cut.same_pixels(whole)) << c.text;
  }
  EXPECT_FALSE(cut.text->whole_standard_face_open());
  EXPECT_TRUE(whole.text->whole_standard_face_open());
}

TEST(LatinFace, ATextItDoesNotCoverTakesTheWholeFace) {
  if (std::string_view(VC_LATIN_FONT_FILE).empty()) GTEST_SKIP() << "the build made no cut face";
  TextSurface cut(VC_LATIN_FONT_FILE), whole("");
  EXPECT_TRUE(cut.text->has_glyph(U'é', FontFace::STANDARD));
  EXPECT_FALSE(cut.text->whole_standard_face_open());
  // Chinese, and a Latin text with one character beyond the cut (an invalid byte too): drawn by
  // the whole face, all of it, as before.
  for (std::string_view s : {"语言: 中文", "Score ★ 12", "bad \xff byte"}) {
    cut.draw(s, 24);
    whole.draw(s, 24);
    EXPECT_TRUE(cut.same_pixels(whole)) << s;
    EXPECT_EQ(cut.text->width(s, FontFace::STANDARD, 24),
              whole.text->width(s, FontFace::STANDARD, 24))
        << s;
  }
  EXPECT_TRUE(cut.text->whole_standard_face_open());
  EXPECT_TRUE(cut.text->has_glyph(U'中', FontFace::STANDARD));
}

}  // namespace latin_face_test
