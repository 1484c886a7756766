// The SDL canvas's text, images and clipping, drawn by a software renderer on a surface: no
// display needed.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/headless_metrics.hpp"
#include "platform/sdl_canvas.hpp"
#include "tests/game/game_fixture.hpp"

namespace {

constexpr Color RED{1, 0, 0};
constexpr Color BLACK{0, 0, 0};

class SurfaceCanvas : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
  }
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  SDL_Color pixel(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
    SDL_Color c;
    SDL_GetRGBA(v, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  // Pixels that are not black, inside and outside a box [x0, x1) x [y0, y1).
  void count_lit(int x0, int y0, int x1, int y1, int& inside, int& outside) const {
    inside = outside = 0;
    for (int y = 0; y < surface_->h; ++y) {
      for (int x = 0; x < surface_->w; ++x) {
        const SDL_Color c = pixel(x, y);
        if (c.r == 0 && c.g == 0 && c.b == 0) continue;
        (x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside)++;
      }
    }
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

std::u32string decode(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

}  // namespace

TEST_F(SurfaceCanvas, TextDrawsInItsColourInsideItsMeasuredBox) {
  const double scale = 1.5;
  SdlCanvas canvas(renderer_, scale);
  canvas.clear(BLACK);
  const double w = canvas.text_width("Velvet Crawl", 20);
  const double h = canvas.line_height(20);
  ASSERT_GT(w, 20.0);
  ASSERT_GT(h, 20.0);
  canvas.draw_text(30, 40, "Velvet Crawl", 20, RED, 1.0f);
  SDL_RenderPresent(renderer_);

  int inside = 0, outside = 0;
  count_lit(std::lround(30 * scale), std::lround(40 * scale), std::lround((30 + w) * scale) + 1,
            std::lround((40 + h) * scale) + 1, inside, outside);
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
  for (int y = 0; y < surface_->h; ++y) {
    for (int x = 0; x < surface_->w; ++x) {
      const SDL_Color c = pixel(x, y);
      ASSERT_EQ(c.g, 0) << x << "," << y;
      ASSERT_EQ(c.b, 0) << x << "," << y;
    }
  }
  // Rendered at the output size: 20 layout pixels at scale 1.5 are a 30-pixel font.
  EXPECT_EQ(canvas.pixel_size(20), 30);
  EXPECT_DOUBLE_EQ(canvas.text_width("Velvet Crawl", 20),
                   canvas.text().width("Velvet Crawl", FontFace::STANDARD, 30) / scale);
}

TEST_F(SurfaceCanvas, ATextDrawnAgainIsNotRenderedAgain) {
  SdlCanvas canvas(renderer_, 1.0);
  canvas.draw_text(0, 0, "Score 12", 24, RED, 1.0f);
  canvas.draw_text(10, 50, "Score 12", 24, Color{0, 1, 0}, 0.5f);
  EXPECT_EQ(canvas.text().rendered_count(), 1u);
  canvas.draw_text(0, 0, "Score 12", 30, RED, 1.0f);
  canvas.set_font_face(FontFace::JAPANESE);
  canvas.draw_text(0, 0, "Score 12", 24, RED, 1.0f);
  EXPECT_EQ(canvas.text().rendered_count(), 3u);

  canvas.text_width("Score 13", 24);
  canvas.text_width("Score 13", 24);
  EXPECT_EQ(canvas.text().measured_count(), 1u);
}

// Past their bounds the caches drop their oldest texts: the newest texts are still found, the
// dropped ones are measured or rendered again, with the same result.
TEST_F(SurfaceCanvas, TheCachesKeepTheirNewestTextsPastTheirBound) {
  SdlCanvas canvas(renderer_, 1.0);
  auto text = [](std::size_t i) { return "text number " + std::to_string(i) + " of the run"; };
  const double first = canvas.text_width(text(0), 20);
  ASSERT_GT(first, 0);
  const std::size_t total = SdlText::MAX_WIDTHS + 100;
  for (std::size_t i = 1; i < total; ++i) canvas.text_width(text(i), 20);
  EXPECT_EQ(canvas.text().measured_count(), total);
  canvas.text_width(text(total - 1), 20);  // among the newest: still cached
  EXPECT_EQ(canvas.text().measured_count(), total);
  EXPECT_EQ(canvas.text_width(text(0), 20), first);  // dropped long ago: measured again, alike
  EXPECT_EQ(canvas.text().measured_count(), total + 1);

  for (std::size_t i = 0; i < SdlText::MAX_TEXTURES + 20; ++i) {
    canvas.draw_text(0, 0, text(i), 12, RED, 1.0f);
  }
  EXPECT_EQ(canvas.text().cached_textures(), SdlText::MAX_TEXTURES);
  const std::uint64_t rendered = canvas.text().rendered_count();
  canvas.draw_text(0, 0, text(SdlText::MAX_TEXTURES + 19), 12, RED, 1.0f);
  EXPECT_EQ(canvas.text().rendered_count(), rendered);
  canvas.draw_text(0, 0, text(0), 12, RED, 1.0f);
  EXPECT_EQ(canvas.text().rendered_count(), rendered + 1);
}

TEST(SdlText, EveryScriptHasItsGlyphsWithoutARenderer) {
  SdlText text;
  for (std::string_view s : {"中文", "Русский", "Español", "Português ção", "Français"}) {
    for (char32_t cp : decode(s)) EXPECT_TRUE(text.has_glyph(cp, FontFace::STANDARD)) << s;
  }
  for (char32_t cp : decode("日本語")) EXPECT_TRUE(text.has_glyph(cp, FontFace::JAPANESE));
  EXPECT_FALSE(text.has_glyph(0x10FFFD, FontFace::STANDARD));  // private use: no font has it
  EXPECT_GT(text.width("日本語", FontFace::JAPANESE, 20), 0);
}

TEST_F(SurfaceCanvas, AnAbsentImageDrawsNothingAndIsNotLookedForAgain) {
  int lookups = 0;
  SdlCanvas canvas(renderer_, 1.0, [&lookups](const std::string& asset) {
    ++lookups;
    return std::string(VC_SOURCE_DIR "/") + asset;
  });
  canvas.clear(BLACK);
  double w = -1, h = -1;
  EXPECT_FALSE(canvas.image_size("assets/icons/no_such_icon.png", w, h));
  canvas.draw_image("assets/icons/no_such_icon.png", 0, 0, 400, 200, 1.0f);
  canvas.draw_image("assets/icons/no_such_icon.png", 0, 0, 400, 200, 1.0f);
  int inside = 0, outside = 0;
  count_lit(0, 0, 0, 0, inside, outside);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(lookups, 1);

  // A present one has the size its PNG header gives, and paints only inside its rectangle.
  ASSERT_TRUE(canvas.image_size("assets/icons/icon_snake.png", w, h));
  HeadlessMetrics headless([](const std::string& a) { return std::string(VC_SOURCE_DIR "/") + a; });
  double hw = 0, hh = 0;
  ASSERT_TRUE(headless.image_size("assets/icons/icon_snake.png", hw, hh));
  EXPECT_EQ(w, hw);
  EXPECT_EQ(h, hh);
  canvas.draw_image("assets/icons/icon_snake.png", 100, 50, 64, 64, 1.0f);
  count_lit(100, 50, 164, 114, inside, outside);
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
}

// Drawn larger than its own size, an image is scaled by the renderer (on the software one, into a
// kept copy: the same pixels).
TEST_F(SurfaceCanvas, AnImageDrawnLargerDrawsAsTheRendererScalingItEveryTimeWould) {
  const std::string path = std::string(VC_SOURCE_DIR) + "/assets/icons/icon_snake.png";
  // The reference: the image scaled by the renderer straight into the frame, at half opacity.
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 400, 200, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(frame, nullptr);
  SDL_Renderer* direct = SDL_CreateSoftwareRenderer(frame);
  ASSERT_NE(direct, nullptr);
  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_NE(png, nullptr);
  ASSERT_LT(png->w, 150);
  SDL_Texture* t = SDL_CreateTextureFromSurface(direct, png);
  SDL_FreeSurface(png);
  ASSERT_NE(t, nullptr);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  SDL_SetTextureAlphaMod(t, 128);
  SDL_SetRenderDrawColor(direct, 20, 40, 60, 255);
  SDL_RenderClear(direct);
  for (const SDL_Rect& r : {SDL_Rect{10, 20, 180, 150}, SDL_Rect{200, 30, 150, 150}}) {
    SDL_RenderCopy(direct, t, nullptr, &r);
  }
  SDL_RenderPresent(direct);

  SdlCanvas canvas(renderer_, 1.0,
                   [](const std::string& a) { return std::string(VC_SOURCE_DIR "/") + a; });
  // Twice over: the second painting comes from the kept scaled copies.
  for (int round = 0; round < 2; ++round) {
    canvas.clear(Color{20 / 255.0, 40 / 255.0, 60 / 255.0});
    canvas.draw_image("assets/icons/icon_snake.png", 10, 20, 180, 150, 128 / 255.0f);
    canvas.draw_image("assets/icons/icon_snake.png", 200, 30, 150, 150, 128 / 255.0f);
    SDL_RenderPresent(renderer_);
    int worst = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 400; ++x) {
        const auto* row = static_cast<const Uint8*>(frame->pixels) + y * frame->pitch;
        SDL_Color want;
        SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], frame->format, &want.r, &want.g,
                    &want.b, &want.a);
        const SDL_Color got = pixel(x, y);
        worst = std::max(
            {worst, std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
      }
    }
    // Blending a copy of the scaled picture rounds once more than blending it straight.
    EXPECT_LE(worst, 1) << "round " << round;
  }
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(direct);
  SDL_FreeSurface(frame);
}

// Drawn smaller, an image is averaged down from its file: a lone white pixel in a black 4 x 4
// block gives a sixteenth of white, where sampling the nearest pixels would give a quarter or
// nothing; transparent pixels lower the opacity, not the colour.
TEST_F(SurfaceCanvas, AnImageDrawnSmallerIsAveragedDownFromItsFile) {
  vc_test::TempDir dir;
  SDL_Surface* pattern = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(pattern, nullptr);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      Uint32 c = SDL_MapRGBA(pattern->format, 0, 0, 0, 255);
      if (x == 1 && y == 1) c = SDL_MapRGBA(pattern->format, 255, 255, 255, 255);
      if (x >= 4) c = (x + y) % 2 ? SDL_MapRGBA(pattern->format, 255, 0, 0, 255) : 0;
      static_cast<Uint32*>(pattern->pixels)[y * pattern->pitch / 4 + x] = c;
    }
  }
  const std::string file = dir.path() + "/pattern.png";
  ASSERT_EQ(IMG_SavePNG(pattern, file.c_str()), 0);
  SDL_FreeSurface(pattern);

  SdlCanvas canvas(renderer_, 1.0, [&file](const std::string&) { return file; });
  for (int round = 0; round < 2; ++round) {  // the second from the kept copy
    canvas.clear(BLACK);
    canvas.draw_image("pattern", 10, 10, 2, 1, 1.0f);
    SDL_RenderPresent(renderer_);
    const SDL_Color left = pixel(10, 10), right = pixel(11, 10);
    EXPECT_EQ(left.r, 16);
    EXPECT_EQ(left.g, 16);
    EXPECT_EQ(left.b, 16);
    EXPECT_NEAR(right.r, 128, 1);  // red at half opacity over black
    EXPECT_EQ(right.g, 0);
  }
  EXPECT_EQ(canvas.image_loads(), 1u);
}

TEST_F(SurfaceCanvas, ClipsNestByIntersection) {
  SdlCanvas canvas(renderer_, 2.0);
  canvas.clear(BLACK);
  canvas.push_clip({10, 10, 50, 50});
  canvas.push_clip({40, 0, 100, 30});  // leaves 40..60 x 10..30
  canvas.fill_rect(0, 0, 200, 100, RED);
  canvas.push_clip({100, 0, 10, 10});  // outside: nothing may draw, though SDL would draw all
  canvas.fill_rect(0, 0, 200, 100, RED);
  canvas.pop_clip();
  canvas.pop_clip();
  canvas.pop_clip();
  int inside = 0, outside = 0;
  count_lit(80, 20, 120, 60, inside, outside);
  EXPECT_EQ(inside, 40 * 40);
  EXPECT_EQ(outside, 0);
  canvas.fill_rect(150, 80, 10, 10, RED);  // unclipped again
  count_lit(80, 20, 120, 60, inside, outside);
  EXPECT_EQ(outside, 20 * 20);
}
