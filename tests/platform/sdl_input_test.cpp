// From window coordinates to layout pixels, on ordinary and high-DPI displays: the game draws at
// the renderer's full output size, and a click lands where it was drawn.
#include "platform/sdl_input.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

struct MappingCase {
  const char* name;
  int window_w, window_h, out_w, out_h;
  double scale, layout_w, layout_h;
  // A click at (click_x, click_y) in window coordinates lands at (layout_x, layout_y).
  int click_x, click_y;
  double layout_x, layout_y;
};

class WindowMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(WindowMappingTest, DrawsAtTheOutputSizeAndClicksLandWhereTheyWereDrawn) {
  const MappingCase& c = GetParam();
  const WindowMapping m = mapping_for_sizes(c.window_w, c.window_h, c.out_w, c.out_h, 720, 1280);
  EXPECT_DOUBLE_EQ(m.scale, c.scale);
  EXPECT_DOUBLE_EQ(m.layout_w, c.layout_w);
  EXPECT_DOUBLE_EQ(m.layout_h, c.layout_h);
  // The layout times the scale fills the output exactly along one side.
  EXPECT_TRUE(m.layout_w * m.scale == c.out_w || m.layout_h * m.scale == c.out_h);

  SDL_Event ev{};
  ev.type = SDL_MOUSEBUTTONDOWN;
  ev.button.which = 0;
  ev.button.x = c.click_x;
  ev.button.y = c.click_y;
  InputEvent in;
  ASSERT_TRUE(translate_input(ev, m, in));
  EXPECT_EQ(in.type, InputType::MOUSE_PRESS);
  EXPECT_NEAR(in.x, c.layout_x, 1e-9);
  EXPECT_NEAR(in.y, c.layout_y, 1e-9);

  // A finger comes normalised to the window: its bottom-right corner is the layout's.
  ev = SDL_Event{};
  ev.type = SDL_FINGERDOWN;
  ev.tfinger.x = 1.0f;
  ev.tfinger.y = 1.0f;
  ASSERT_TRUE(translate_input(ev, m, in));
  EXPECT_NEAR(in.x, c.layout_w, 1e-4);
  EXPECT_NEAR(in.y, c.layout_h, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowMappingTest,
    ::testing::Values(
        MappingCase{"Ordinary", 720, 1280, 720, 1280, 1.0, 720, 1280, 360, 640, 360, 640},
        MappingCase{"HighDpiTwice", 360, 640, 720, 1280, 1.0, 720, 1280, 180, 320, 360, 640},
        MappingCase{"HighDpiTwiceLargerWindow", 720, 1280, 1440, 2560, 2.0, 720, 1280, 100, 1000,
                    100, 1000},
        MappingCase{"HighDpiLandscape", 1280, 720, 2560, 1440, 1.125, 2560 / 1.125, 1280, 640, 360,
                    1280 / 1.125, 640},
        MappingCase{"OneAndAHalf", 480, 853, 720, 1280, 720.0 / 720, 720, 1280, 240, 400, 360,
                    600}),
    [](const ::testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

// Of the window's own events only the mouse leaving it is input: the hover ends with it.
TEST(WindowEventInputTest, OnlyTheMouseLeavingTheWindowIsInput) {
  const WindowMapping m = mapping_for_sizes(720, 1280, 720, 1280, 720, 1280);
  struct Case {
    Uint8 event;
    bool input;
  };
  const Case cases[] = {{SDL_WINDOWEVENT_LEAVE, true},
                        {SDL_WINDOWEVENT_ENTER, false},
                        {SDL_WINDOWEVENT_RESIZED, false},
                        {SDL_WINDOWEVENT_FOCUS_LOST, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.event));
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = c.event;
    InputEvent in;
    EXPECT_EQ(translate_input(ev, m, in), c.input);
    if (c.input) {
      EXPECT_EQ(in.type, InputType::MOUSE_LEAVE);
    }
  }
}

}  // namespace
