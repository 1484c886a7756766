// Input as the game sees it: touches, mouse presses, keys and typed text, in layout pixels.
#pragma once

#include <string>

enum class InputType {
  TOUCH_PRESS,
  TOUCH_RELEASE,
  TOUCH_DRAG,
  MOUSE_PRESS,
  MOUSE_RELEASE,
  MOUSE_MOTION,
  MOUSE_WHEEL,
  MOUSE_LEAVE,  // the mouse left the window: nothing is under it any more
  KEY_PRESS,
  TEXT_INPUT,    // committed text (UTF-8) for the focused field
  TEXT_EDITING,  // an input method's composition in progress; empty text ends it
};

// ACTIVATE is a gamepad's A button: it presses the focused button and means nothing else.
enum class Key {
  NONE,
  UP,
  DOWN,
  LEFT,
  RIGHT,
  ENTER,
  KP_ENTER,
  BACKSPACE,
  DELETE,
  ESCAPE,
  TAB,
  CHARACTER,
  ACTIVATE
};

struct InputEvent {
  InputType type = InputType::KEY_PRESS;
  double x = 0.0, y = 0.0;  // layout pixels, for touches and mouse events
  double wheel = 0.0;       // MOUSE_WHEEL: positive scrolls the content down
  Key key = Key::NONE;
  bool ctrl = false;   // a shortcut modifier (Ctrl or Cmd) is held with the key
  bool shift = false;  // Shift is held with the key (Shift+Tab goes back)
  std::string text;    // KEY_PRESS of Key::CHARACTER, TEXT_INPUT, TEXT_EDITING (UTF-8)
};

inline bool is_pointer_press(const InputEvent& ev) {
  return ev.type == InputType::TOUCH_PRESS || ev.type == InputType::MOUSE_PRESS;
}
inline bool is_pointer_release(const InputEvent& ev) {
  return ev.type == InputType::TOUCH_RELEASE || ev.type == InputType::MOUSE_RELEASE;
}
inline bool is_pointer_move(const InputEvent& ev) {
  return ev.type == InputType::TOUCH_DRAG || ev.type == InputType::MOUSE_MOTION;
}
