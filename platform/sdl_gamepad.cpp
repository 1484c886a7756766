/*
 * Turns SDL controller events into key presses. on_device_event() keeps the map of open
 * controllers, and translate() maps buttons directly but hands left stick motion to stick_moved(),
 * which remembers each stick's position and the arrow it holds. Both maps are keyed by joystick
 * instance id, so an unplugged controller takes its stick state with it.
 */
#include "platform/sdl_gamepad.hpp"

#include <cstdlib>

namespace {

Key button_key(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::RIGHT;
    case SDL_CONTROLLER_BUTTON_A:
      return Key::ACTIVATE;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::ESCAPE;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::ENTER;
    default:
      return Key::NONE;
  }
}

}  // namespace

Gamepads::~Gamepads() {
  close_all();
}

// The maps are emptied too, so the destructor finds nothing left to close after an explicit call.
void Gamepads::close_all() {
  for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
  open_.clear();
  sticks_.clear();
}

bool Gamepads::on_device_event(const SDL_Event& ev) {
  if (ev.type == SDL_CONTROLLERDEVICEADDED) {
    if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) {
      // An added event carries a device index, while removal and motion events carry the instance
      // id, so the id is looked up here as the map's key.
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (!open_.emplace(id, pad).second) SDL_GameControllerClose(pad);  // already open
    }
    return true;
  }
  if (ev.type == SDL_CONTROLLERDEVICEREMOVED) {
    // Here `which` is the instance id: the controller is gone, its stick comes to rest with it.
    const auto it = open_.find(ev.cdevice.which);
    if (it != open_.end()) {
      SDL_GameControllerClose(it->second);
      open_.erase(it);
    }
    sticks_.erase(ev.cdevice.which);
    return true;
  }
  return false;
}

bool Gamepads::translate(const SDL_Event& ev, InputEvent& out) {
  if (ev.type == SDL_CONTROLLERBUTTONDOWN) {
    const Key key = button_key(ev.cbutton.button);
    if (key == Key::NONE) return false;
    out = InputEvent{};
    out.type = InputType::KEY_PRESS;
    out.key = key;
    return true;
  }
  if (ev.type == SDL_CONTROLLERAXISMOTION) {
    const auto axis = static_cast<SDL_GameControllerAxis>(ev.caxis.axis);
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return false;
    return stick_moved(ev.caxis.which, axis, ev.caxis.value, out);
  }
  return false;
}

bool Gamepads::stick_moved(SDL_JoystickID which, SDL_GameControllerAxis axis, int value,
                           InputEvent& out) {
  // An event reports one axis, so the other is remembered from earlier; a stick seen for the first
  // time starts centred.
  Stick& s = sticks_[which];
  (axis == SDL_CONTROLLER_AXIS_LEFTX ? s.x : s.y) = value;
  // The stick points where it leans most; a push turns once, like one press of an arrow key.
  const bool horizontal = std::abs(s.x) >= std::abs(s.y);
  const int lean = horizontal ? s.x : s.y;
  // Two thresholds keep a trembling stick from repeating: x at 20000 gives RIGHT, 12000 and then
  // 17000 give nothing, and only after a drop below 9830 does 17000 give RIGHT again.
  if (std::abs(lean) < STICK_REST) {
    s.held = Key::NONE;
    return false;
  }
  if (std::abs(lean) < STICK_PUSHED) return false;
  const Key key =
      horizontal ? (lean > 0 ? Key::RIGHT : Key::LEFT) : (lean > 0 ? Key::DOWN : Key::UP);
  // A stick rolled from right to down without coming to rest still gives DOWN, since the new arrow
  // differs from the held one.
  if (key == s.held) return false;
  s.held = key;
  out = InputEvent{};
  out.type = InputType::KEY_PRESS;
  out.key = key;
  return true;
}
