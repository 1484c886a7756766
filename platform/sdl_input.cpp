/*
 * Maps window geometry and SDL events to the game's layout. window_mapping() reads the current
 * sizes and leaves the arithmetic to mapping_for_sizes(); translate_input() then uses that mapping
 * to place pointer events in layout pixels. The mapping is a snapshot, so it has to be made again
 * when the window or output size changes.
 */
#include "platform/sdl_input.hpp"

#include <algorithm>
#include <string>

WindowMapping window_mapping(SDL_Window* window, SDL_Renderer* renderer, double base_w,
                             double base_h) {
  int window_w = 0, window_h = 0;
  SDL_GetWindowSize(window, &window_w, &window_h);
  // Without a renderer the output is taken to be as large as the window.
  int out_w = window_w, out_h = window_h;
  if (renderer) SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
  return mapping_for_sizes(window_w, window_h, out_w, out_h, base_w, base_h);
}

WindowMapping mapping_for_sizes(int window_w, int window_h, int out_w, int out_h, double base_w,
                                double base_h) {
  WindowMapping m;
  m.window_w = window_w;
  m.window_h = window_h;
  // An output of zero size would make the scale 0, and the layout sizes below are divided by it.
  out_w = std::max(1, out_w);
  out_h = std::max(1, out_h);
  m.window_to_output = m.window_w > 0 ? static_cast<double>(out_w) / m.window_w : 1.0;
  // The tighter axis sets the scale and the other gets extra layout: an output of 1080 x 2400 with
  // a base of 720 x 1280 gives min(1.5, 1.875) = 1.5 and a layout of 720 x 1600.
  m.scale = std::min(out_w / base_w, out_h / base_h);
  m.layout_w = out_w / m.scale;
  m.layout_h = out_h / m.scale;
  return m;
}

namespace {
Key key_of(SDL_Keycode k) {
  switch (k) {
    case SDLK_UP:
      return Key::UP;
    case SDLK_DOWN:
      return Key::DOWN;
    case SDLK_LEFT:
      return Key::LEFT;
    case SDLK_RIGHT:
      return Key::RIGHT;
    case SDLK_RETURN:
      return Key::ENTER;
    case SDLK_KP_ENTER:
      return Key::KP_ENTER;
    case SDLK_BACKSPACE:
      return Key::BACKSPACE;
    case SDLK_DELETE:
      return Key::DELETE;
    case SDLK_ESCAPE:
      return Key::ESCAPE;
    case SDLK_TAB:
      return Key::TAB;
    default:
      return Key::NONE;
  }
}
}  // namespace

// The content of out counts only when this returns true: several cases fill in fields before they
// turn an event down.
bool translate_input(const SDL_Event& ev, const WindowMapping& m, InputEvent& out) {
  // With a window 540 wide, an output 1080 wide and a scale of 1.5, the factor is 2 / 1.5, so
  // window x 270 lands on layout x 360, the middle of 720.
  const double window_to_layout = m.window_to_output / m.scale;
  switch (ev.type) {
    case SDL_KEYDOWN: {
      out.type = InputType::KEY_PRESS;
      out.key = key_of(ev.key.keysym.sym);
      // The GUI modifier (Command on a Mac) counts as Ctrl, so shortcuts work with either.
      out.ctrl = (ev.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
      out.shift = (ev.key.keysym.mod & KMOD_SHIFT) != 0;
      const SDL_Keycode sym = ev.key.keysym.sym;
      // Printable ASCII keys without a Key of their own become CHARACTER. The keycode ignores
      // modifiers, so Shift+A gives "a" with shift set.
      if (out.key == Key::NONE && sym >= 32 && sym < 127) {
        out.key = Key::CHARACTER;
        out.text = std::string(1, static_cast<char>(sym));
      }
      return out.key != Key::NONE;
    }
    case SDL_TEXTINPUT:
      out.type = InputType::TEXT_INPUT;
      out.text = ev.text.text;
      return true;
    case SDL_TEXTEDITING:
      out.type = InputType::TEXT_EDITING;
      out.text = ev.edit.text;
      return true;
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      // The pointer position is asked for separately, so the wheel event carries the place it
      // scrolls over.
      SDL_GetMouseState(&mx, &my);
      out.type = InputType::MOUSE_WHEEL;
      out.x = mx * window_to_layout;
      out.y = my * window_to_layout;
      const double dy = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
      out.wheel = -dy;  // wheel turned away from the user scrolls the content up
      // A purely horizontal scroll has no vertical part and is turned down.
      return dy != 0;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      out.type = ev.type == SDL_FINGERDOWN ? InputType::TOUCH_PRESS
                 : ev.type == SDL_FINGERUP ? InputType::TOUCH_RELEASE
                                           : InputType::TOUCH_DRAG;
      // Finger positions come normalised to the window.
      out.x = ev.tfinger.x * m.layout_w;
      out.y = ev.tfinger.y * m.layout_h;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ev.button.which == SDL_TOUCH_MOUSEID) return false;  // already seen as a finger
      out.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputType::MOUSE_PRESS : InputType::MOUSE_RELEASE;
      out.x = ev.button.x * window_to_layout;
      out.y = ev.button.y * window_to_layout;
      return true;
    case SDL_MOUSEMOTION:
      // Motion that SDL makes up from a touch has already come as TOUCH_DRAG.
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return false;
      out.type = InputType::MOUSE_MOTION;
      out.x = ev.motion.x * window_to_layout;
      out.y = ev.motion.y * window_to_layout;
      return true;
    case SDL_WINDOWEVENT:
      out.type = InputType::MOUSE_LEAVE;
      return ev.window.event == SDL_WINDOWEVENT_LEAVE;
    default:
      return false;
  }
}
