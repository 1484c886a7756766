// Input as the game sees it: touches, mouse presses and key presses, in layout pixels.
#pragma once

#include <string>

enum class InputType { TOUCH_PRESS, TOUCH_RELEASE, TOUCH_DRAG, MOUSE_PRESS, MOUSE_RELEASE, MOUSE_MOTION, KEY_PRESS };

enum class Key { NONE, UP, DOWN, LEFT, RIGHT, ENTER, KP_ENTER, BACKSPACE, ESCAPE, TAB, CHARACTER };

struct InputEvent {
  InputType type = InputType::KEY_PRESS;
  double x = 0.0, y = 0.0;  // layout pixels, for touches and mouse events
  Key key = Key::NONE;
  std::string text;         // the character typed, for Key::CHARACTER (UTF-8)
};
