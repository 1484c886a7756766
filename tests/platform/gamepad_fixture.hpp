// SDL's virtual joystick plugged in as a gamepad, for the tests of the gamepads: what the pad
// reports is set by the test, and SDL's events become the keys the game is given.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl_gamepad.hpp"

namespace vc_gamepad_test {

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

}  // namespace vc_gamepad_test
