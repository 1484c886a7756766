// Gamepads through SDL's game controller interface and its mapping database: a controller is
// opened when it is plugged in (SDL reports those present at start the same way) and closed when
// it is pulled out. Its buttons and left stick become the keys the game and the focus know: the
// d-pad and the stick are the arrows, A presses the focused button, B is Escape (Back, Skip),
// Start is Enter.
#pragma once

#include <SDL.h>

#include <map>

#include "core/input_event.hpp"

class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Opens or closes a controller on SDL's device events; true when `ev` was one of them.
  bool on_device_event(const SDL_Event& ev);
  // The key a controller's button or stick event stands for; false when it means nothing to the
  // game (a release, another button, a stick that has not crossed into a new direction).
  bool translate(const SDL_Event& ev, InputEvent& out);
  int open_count() const { return static_cast<int>(open_.size()); }
  // Closes every open controller (before SDL itself is shut down).
  void close_all();

  // The stick steers once it is pushed this far (of 32767), and is back at rest below REST.
  static constexpr int STICK_PUSHED = 16384;
  static constexpr int STICK_REST = 9830;

 private:
  struct Stick {
    int x = 0, y = 0;
    Key held = Key::NONE;  // the arrow the stick stands for until it comes back to rest
  };
  bool stick_moved(SDL_JoystickID which, SDL_GameControllerAxis axis, int value, InputEvent& out);

  std::map<SDL_JoystickID, SDL_GameController*> open_;
  std::map<SDL_JoystickID, Stick> sticks_;
};
