// Gamepads through SDL's own game controller layer, with SDL's virtual joystick plugged in and
// out: which keys its buttons and stick become. Built for Windows too (vc-win-tests.exe), where
// SDL reads the pads through XInput and DirectInput.
#include <string>
#include <vector>

#include "tests/platform/gamepad_fixture.hpp"

namespace vc_gamepad_test {
namespace {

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
      {8000, 0, {}},               // a little off the centre: nothing
      {30000, 0, {Key::RIGHT}},    // pushed
      {32767, 4000, {}},           // held there
      {12000, 0, {}},              // eased, not yet back at rest
      {30000, 0, {}},              // so pushing on is the same push
      {20000, -31000, {Key::UP}},  // leaning up more than right
      {0, 0, {}},                  // released
      {0, -31000, {Key::UP}},      // a new push the same way turns again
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

}  // namespace
}  // namespace vc_gamepad_test
