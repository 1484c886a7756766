// Gamepads through SDL's own game controller layer, with SDL's virtual joystick plugged in and
// out: which keys its buttons and stick become, and the menu and a game played by it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl_gamepad.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace vc_gamepad_test {
namespace {

class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the virtual pad: no scan of the machine's own devices.
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    pump();  // whatever SDL had queued before the pad
    plug_in();
  }
  void TearDown() override {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    gamepads.close_all();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void plug_in() {
    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index_, 0) << SDL_GetError();
    pump();
    ASSERT_EQ(gamepads.open_count(), 1);
    // A handle of the test's own on the same device, to set what the pad reports.
    joystick_ = SDL_JoystickOpen(index_);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
  }

  // SDL's events since the last call: device events go to the gamepads, and the keys their
  // buttons and stick stand for are returned.
  std::vector<InputEvent> pump() {
    SDL_JoystickUpdate();
    std::vector<InputEvent> keys;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      InputEvent in;
      if (gamepads.on_device_event(ev)) continue;
      if (gamepads.translate(ev, in)) keys.push_back(in);
    }
    return keys;
  }

  std::vector<Key> tap(SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(joystick_, b, SDL_PRESSED);
    std::vector<Key> out;
    for (const InputEvent& ev : pump()) out.push_back(ev.key);
    SDL_JoystickSetVirtualButton(joystick_, b, SDL_RELEASED);
    for (const InputEvent& ev : pump()) out.push_back(ev.key);  // a release means nothing
    return out;
  }

  std::vector<Key> stick(int x, int y) {
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
    std::vector<Key> out;
    for (const InputEvent& ev : pump()) out.push_back(ev.key);
    return out;
  }

  Gamepads gamepads;
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(GamepadTest, ButtonsBecomeTheKeysOfTheScreensAndThePlay) {
  struct Case {
    SDL_GameControllerButton button;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, {Key::UP}},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {Key::DOWN}},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Key::LEFT}},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {Key::RIGHT}},
      {SDL_CONTROLLER_BUTTON_A, {Key::ACTIVATE}},
      {SDL_CONTROLLER_BUTTON_B, {Key::ESCAPE}},
      {SDL_CONTROLLER_BUTTON_START, {Key::ENTER}},
      {SDL_CONTROLLER_BUTTON_X, {}},
      {SDL_CONTROLLER_BUTTON_Y, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
    EXPECT_EQ(tap(c.button), c.keys);
  }
}

// The stick turns once per push, like one press of an arrow, in the direction it leans most.
TEST_F(GamepadTest, TheLeftStickIsAnArrowForEachPush) {
  struct Step {
    int x, y;
    std::vector<Key> keys;
  };
  const Step steps[] = {
      {8000, 0, {}},                       // a little off the centre: nothing
      {30000, 0, {Key::RIGHT}},            // pushed
      {32767, 4000, {}},                   // held there
      {12000, 0, {}},                      // eased, not yet back at rest
      {30000, 0, {}},                      // so pushing on is the same push
      {20000, -31000, {Key::UP}},          // leaning up more than right
      {0, 0, {}},                          // released
      {0, -31000, {Key::UP}},              // a new push the same way turns again
      {0, 0, {}},
      {-32768, 0, {Key::LEFT}},
      {0, 32767, {Key::DOWN}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.x) + ", " + std::to_string(s.y));
    EXPECT_EQ(stick(s.x, s.y), s.keys);
  }
}

TEST_F(GamepadTest, APadPulledOutIsClosedAndOnePluggedInAgainWorks) {
  stick(30000, 0);
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(index_), 0);
  index_ = -1;
  pump();
  EXPECT_EQ(gamepads.open_count(), 0);
  plug_in();
  // The stick of the new pad starts at rest: its push counts.
  EXPECT_EQ(stick(30000, 0), std::vector<Key>{Key::RIGHT});
  EXPECT_EQ(tap(SDL_CONTROLLER_BUTTON_A), std::vector<Key>{Key::ACTIVATE});
}

// The pad alone: down the menu to Play, A starts the game, the d-pad and the stick steer, and
// B neither pauses nor leaves it.
TEST_F(GamepadTest, TheMenuAndAGameByThePadAlone) {
  vc_ui_test::UiGame g;
  auto play = [&](const std::vector<Key>& keys) {
    for (Key k : keys) {
      InputEvent ev;
      ev.type = InputType::KEY_PRESS;
      ev.key = k;
      g.main.handle_input(ev);
      g.layout();
    }
  };
  play(tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN));  // shows the ring on Play
  play(tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  ASSERT_EQ(g.main.ui->focused()->id, "menu_tracks");
  play(tap(SDL_CONTROLLER_BUTTON_DPAD_UP));
  play(tap(SDL_CONTROLLER_BUTTON_A));
  ASSERT_EQ(g.main.app_state, AppState::PLAYING);
  play(tap(SDL_CONTROLLER_BUTTON_B));
  play(tap(SDL_CONTROLLER_BUTTON_DPAD_UP));
  play(stick(0, 0));
  play(stick(-30000, 0));
  EXPECT_EQ(g.main.app_state, AppState::PLAYING);
  EXPECT_TRUE(g.main.mutable_round().move_timer.running());
  EXPECT_EQ(g.main.mutable_round().direction_queue, (std::vector<Cell>{DIR_UP, DIR_LEFT}));
}

}  // namespace
}  // namespace vc_gamepad_test
