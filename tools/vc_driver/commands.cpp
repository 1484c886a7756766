/*
 * Takes one line of JSON, runs the handler it names against the game and returns one JSON answer.
 * Control passes from execute_line, which turns bad text and exceptions into error answers, to
 * execute, which looks the name up in commands_ and calls the handler. A handler checks its
 * arguments first, then acts; on refusal it leaves a message in err and returns false. Handlers
 * that simulate input call lay_out before deliver, so that events meet widgets at their current
 * positions. After a handler returns, execute lets main_ finish its deferred work, so the next
 * command starts from a settled state.
 */
#include "tools/vc_driver/commands.hpp"

#include <algorithm>
#include <exception>

#include "tools/vc_driver/audio_snapshot.hpp"
#include "tools/vc_driver/data_files.hpp"
#include "tools/vc_driver/fields.hpp"
#include "tools/vc_driver/screenshot.hpp"
#include "tools/vc_driver/widgets.hpp"
#include "tracks/track_code.hpp"
#include "ui/widgets/ui_root.hpp"
#include "ui/widgets/widget.hpp"

namespace {

// One command may run at most this much virtual time, so that a typo cannot hang a session.
constexpr double MAX_ADVANCE_SECONDS = 1e6;
// The refusals in swipe and resize write these two limits out as digits, so a changed value needs
// a changed message.
constexpr int MAX_SWIPE_STEPS = 1000;
constexpr int MAX_WINDOW_SIDE = 16384;

// Stores the message and returns false, so that a handler can set its error and leave in one
// return statement.
bool fail(std::string& err, std::string message) {
  err = std::move(message);
  return false;
}

// True for a text of exactly one character (one UTF-8 code point).
bool one_character(const std::string& s) {
  int leads = 0;
  for (unsigned char b : s) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
    // characters: "é" is the bytes C3 A9, which gives one lead.
    if ((b & 0xC0) != 0x80) ++leads;
  }
  // The test of the first byte refuses a text that opens with a stray continuation byte: 80 41
  // also has one lead, but it is not one character.
  return !s.empty() && leads == 1 && (static_cast<unsigned char>(s[0]) & 0xC0) != 0x80;
}

// Tries the listed names first, in exact lower case, then accepts a single character as
// Key::CHARACTER. The character itself is not handed back, so the caller takes it from the
// command. A name that fits neither, such as "Up", leaves `key` untouched.
bool key_of(const std::string& name, Key& key) {
  static const std::map<std::string, Key> names = {{"up", Key::UP},
                                                   {"down", Key::DOWN},
                                                   {"left", Key::LEFT},
                                                   {"right", Key::RIGHT},
                                                   {"enter", Key::ENTER},
                                                   {"kp_enter", Key::KP_ENTER},
                                                   {"backspace", Key::BACKSPACE},
                                                   {"escape", Key::ESCAPE},
                                                   {"tab", Key::TAB}};
  const auto it = names.find(name);
  if (it != names.end()) {
    key = it->second;
    return true;
  }
  if (one_character(name)) {
    key = Key::CHARACTER;
    return true;
  }
  return false;
}

// Reads a required point and puts the member's name in front of the reader's complaint, so that a
// refused swipe tells "from" apart from "to".
bool read_pos(const json& cmd, const char* name, double& x, double& y, std::string& err) {
  const json* pos = member(cmd, name, err);
  if (!pos) return false;
  std::string why;
  if (!read_point(*pos, x, y, why)) return fail(err, std::string("\"") + name + "\": " + why);
  return true;
}

}  // namespace

Driver::Driver(Main& main, HeadlessPlatform& platform)
    : main_(main), platform_(platform), metrics_(nullptr, 1.0, platform), runner_(main, platform) {
  // The hook holds a pointer to this object, so the Driver must stay at one address for as long as
  // runner_ can call it.
  runner_.after_frame = [this] { lay_out(); };
  // A new command needs an entry here as well as its declaration; without one, execute answers
  // that the command is unknown.
  commands_ = {{"advance", &Driver::advance},
               {"key", &Driver::key},
               {"gamepad", &Driver::gamepad},
               {"touch", &Driver::touch},
               {"swipe", &Driver::swipe},
               {"click", &Driver::click},
               {"mouse", &Driver::mouse},
               {"press", &Driver::press},
               {"type", &Driver::type},
               {"screen", &Driver::screen},
               {"clipboard", &Driver::clipboard},
               {"resize", &Driver::resize},
               {"state", &Driver::state},
               {"audio", &Driver::audio},
               {"files", &Driver::files},
               {"decode", &Driver::decode},
               {"set", &Driver::set},
               {"call", &Driver::call},
               {"screenshot", &Driver::screenshot},
               {"quit", &Driver::quit}};
  lay_out();
}

json Driver::execute_line(const std::string& line) {
  std::string error;
  try {
    // Comparing or copying a value recurses as deep as it nests: no command needs more.
    if (!json_depth_within(line)) return {{"ok", false}, {"error", "nested too deep"}};
    // With exceptions switched off, parse reports bad text as a discarded value, which gets its
    // own message instead of an internal error.
    const json cmd = json::parse(line, nullptr, false);
    if (cmd.is_discarded()) return {{"ok", false}, {"error", "not a JSON line"}};
    return execute(cmd);
  } catch (const std::exception& e) {
    error = std::string("internal error: ") + e.what();
  } catch (...) {
    error = "internal error";
  }
  return {{"ok", false}, {"error", error}};
}

// Wraps the handler's outcome: err becomes the refusal, and whatever a failing handler had already
// put into the answer is dropped.
json Driver::execute(const json& cmd) {
  auto refuse = [](std::string why) { return json{{"ok", false}, {"error", std::move(why)}}; };
  if (!cmd.is_object()) return refuse("a command is a JSON object");
  // The command's name is under "cmd" or, as well, "command".
  const auto cmd_it = cmd.find("cmd");
  const auto command_it = cmd.find("command");
  const bool has_cmd = cmd_it != cmd.end(), has_command = command_it != cmd.end();
  if (!has_cmd && !has_command) return refuse("missing \"cmd\"");
  // Both members may be present if their values are equal, as in {"cmd": "key", "command": "key"}.
  // Two different values are refused instead of letting one win silently.
  if (has_cmd && has_command && *cmd_it != *command_it) {
    return refuse("\"cmd\" and \"command\" name different commands");
  }
  const json& name_value = has_cmd ? *cmd_it : *command_it;
  if (!name_value.is_string()) return refuse("the command's name must be a text");
  const std::string name = name_value.get<std::string>();
  const auto it = commands_.find(name);
  if (it == commands_.end()) {
    return refuse("unknown command \"" + name + "\"");
  }
  json answer = {{"ok", true}};
  std::string err;
  const bool ok = (this->*(it->second))(cmd, answer, err);
  // Work that waits for the end of an event (the rebuild after a change of language) completes
  // before the next command, as it does before the window's next event.
  main_.after_event();
  // Tested only after after_event has run, so deferred work is completed for a refused command
  // too.
  if (!ok) return refuse(err);
  return answer;
}

bool Driver::advance(const json& cmd, json& answer, std::string& err) {
  const json* s = member(cmd, "seconds", err);
  if (!s) return false;
  double seconds = 0.0;
  std::string why;
  if (!read_value(*s, seconds, why)) return fail(err, "\"seconds\": " + why);
  // Both bounds are checked before any time runs, so a refusal leaves the clock where it was. The
  // limits themselves, 0 and 1000000, are accepted.
  if (seconds < 0.0) return fail(err, "\"seconds\" must not be negative");
  if (seconds > MAX_ADVANCE_SECONDS) return fail(err, "\"seconds\" must be at most 1000000");
  run_for(seconds);
  // Read after the run, so the answer holds the virtual clock's new reading, not the length that
  // was asked for.
  answer["time"] = platform_.virtual_now;
  return true;
}

void Driver::run_for(double seconds) {
  runner_.advance(seconds);
}

// Serves both as the runner's after_frame hook and as the step before simulated input, so rects
// are current after a frame and before an event.
void Driver::lay_out() {
  metrics_.set_scale(1.0);
  main_.layout_ui(metrics_);
}

bool Driver::key(const json& cmd, json&, std::string& err) {
  const json* k = member(cmd, "key", err);
  if (!k) return false;
  Key key = Key::NONE;
  if (!k->is_string() || !key_of(k->get<std::string>(), key)) {
    return fail(err,
                "\"key\" must be up, down, left, right, enter, kp_enter, backspace, escape, "
                "tab or one character");
  }
  bool shift = false;
  // The command is const, and operator[] on a const json object requires the member to exist, so
  // contains has to come first here and for the other optional members.
  if (cmd.contains("shift")) {
    std::string why;
    if (!read_value(cmd["shift"], shift, why)) return fail(err, "\"shift\": " + why);
  }
  InputEvent ev;
  ev.type = InputType::KEY_PRESS;
  ev.key = key;
  ev.shift = shift;
  // Named keys carry no text; only a character needs it, because Key::CHARACTER does not say which
  // one was typed.
  if (key == Key::CHARACTER) ev.text = k->get<std::string>();
  lay_out();
  deliver(ev);
  // A typed character also arrives as text, as the window's text input sends it.
  if (key == Key::CHARACTER) {
    InputEvent text;
    text.type = InputType::TEXT_INPUT;
    text.text = ev.text;
    deliver(text);
  }
  return true;
}

// Builds the SDL event a real controller would produce and lets gamepads_ translate it, so
// commands use the same mapping as hardware. "button" is looked at before "axis", and only the
// first one present is used.
bool Driver::gamepad(const json& cmd, json&, std::string& err) {
  static const std::map<std::string, SDL_GameControllerButton> buttons = {
      {"a", SDL_CONTROLLER_BUTTON_A},
      {"b", SDL_CONTROLLER_BUTTON_B},
      {"x", SDL_CONTROLLER_BUTTON_X},
      {"y", SDL_CONTROLLER_BUTTON_Y},
      {"start", SDL_CONTROLLER_BUTTON_START},
      {"back", SDL_CONTROLLER_BUTTON_BACK},
      {"dpad_up", SDL_CONTROLLER_BUTTON_DPAD_UP},
      {"dpad_down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
      {"dpad_left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
      {"dpad_right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT}};
  constexpr SDL_JoystickID PAD = 0;
  std::string why;
  bool connect = false, disconnect = false;
  if (cmd.contains("connect") && !read_value(cmd["connect"], connect, why)) {
    return fail(err, "\"connect\": " + why);
  }
  if (cmd.contains("disconnect") && !read_value(cmd["disconnect"], disconnect, why)) {
    return fail(err, "\"disconnect\": " + why);
  }
  // The type starts at 0 and is set only by a button or an axis, so 0 later means that there is
  // nothing to deliver.
  SDL_Event ev{};
  if (cmd.contains("button")) {
    const json& b = cmd["button"];
    const auto it = b.is_string() ? buttons.find(b.get<std::string>()) : buttons.end();
    if (it == buttons.end()) {
      return fail(err,
                  "\"button\" must be a, b, x, y, start, back, dpad_up, dpad_down, "
                  "dpad_left or dpad_right");
    }
    ev.type = SDL_CONTROLLERBUTTONDOWN;
    ev.cbutton.which = PAD;
    ev.cbutton.button = static_cast<Uint8>(it->second);
    ev.cbutton.state = SDL_PRESSED;
  } else if (cmd.contains("axis")) {
    const json& a = cmd["axis"];
    const std::string name = a.is_string() ? a.get<std::string>() : std::string();
    if (name != "leftx" && name != "lefty") return fail(err, "\"axis\" must be leftx or lefty");
    const json* v = member(cmd, "value", err);
    if (!v) return false;
    double value = 0.0;
    if (!read_value(*v, value, why)) return fail(err, "\"value\": " + why);
    // The condition is written as a negated range so that NaN, for which both comparisons are
    // false, would be refused as well.
    if (!(value >= -1.0 && value <= 1.0)) return fail(err, "\"value\" must be from -1 to 1");
    ev.type = SDL_CONTROLLERAXISMOTION;
    ev.caxis.which = PAD;
    ev.caxis.axis =
        static_cast<Uint8>(name == "leftx" ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY);
    // The signed 16-bit range is lopsided, so each side has its own factor: -1 gives -32768 and 1
    // gives 32767. One factor of 32768 would push 1 out of range. Fractions are cut toward zero,
    // so 0.5 gives 16383.
    ev.caxis.value = static_cast<Sint16>(value < 0 ? value * 32768.0 : value * 32767.0);
  } else if (!connect && !disconnect) {
    return fail(err, "a gamepad command needs \"button\", \"axis\", \"connect\" or \"disconnect\"");
  }
  // Disconnecting takes precedence: a button or axis in the same command is still checked above,
  // but it is not sent.
  if (disconnect) {
    // Pulled out: the stick it held comes to rest with it.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = PAD;
    gamepads_.on_device_event(removed);
    return true;
  }
  if (ev.type == 0) return true;  // plugged in: nothing to deliver until it is used
  InputEvent input;
  lay_out();
  // When translate returns false there is no input to pass on, and the command still succeeds.
  if (gamepads_.translate(ev, input)) deliver(input);
  return true;
}

void Driver::deliver(const InputEvent& ev) {
  main_.handle_input(ev);
}

void Driver::send(InputType type, double x, double y) {
  InputEvent ev;
  ev.type = type;
  ev.x = x;
  ev.y = y;
  deliver(ev);
}

bool Driver::touch(const json& cmd, json&, std::string& err) {
  const json* action = member(cmd, "action", err);
  if (!action) return false;
  // Left unset until a branch matches; the last branch returns, so send never sees it without a
  // value.
  InputType type;
  // An action that is not a text becomes an empty one, which matches no branch and gets the same
  // refusal as a wrong word.
  const std::string a = action->is_string() ? action->get<std::string>() : std::string();
  if (a == "press") {
    type = InputType::TOUCH_PRESS;
  } else if (a == "drag") {
    type = InputType::TOUCH_DRAG;
  } else if (a == "release") {
    type = InputType::TOUCH_RELEASE;
  } else {
    return fail(err, "\"action\" must be press, drag or release");
  }
  double x = 0.0, y = 0.0;
  // The position is required for release as well, and it is read before anything is sent.
  if (!read_pos(cmd, "pos", x, y, err)) return false;
  lay_out();
  send(type, x, y);
  return true;
}

// Sends a whole touch gesture in one command: a press, evenly spaced drags and a release. The
// runner is not advanced between the events, so they all fall at the same virtual time.
bool Driver::swipe(const json& cmd, json&, std::string& err) {
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
  if (!read_pos(cmd, "from", x0, y0, err) || !read_pos(cmd, "to", x1, y1, err)) return false;
  int steps = 4;
  if (cmd.contains("steps")) {
    std::string why;
    if (!read_value(cmd["steps"], steps, why) || steps < 1 || steps > MAX_SWIPE_STEPS) {
      return fail(err, "\"steps\" must be a whole number from 1 to 1000");
    }
  }
  lay_out();
  send(InputType::TOUCH_PRESS, x0, y0);
  for (int k = 1; k <= steps; ++k) {
    // k starts at 1 because the press already covers the starting point. From (0, 0) to (100, 40)
    // in 4 steps the drags go to (25, 10), (50, 20), (75, 30) and (100, 40), so the last one
    // reaches the point of release.
    const double f = static_cast<double>(k) / steps;
    send(InputType::TOUCH_DRAG, x0 + (x1 - x0) * f, y0 + (y1 - y0) * f);
  }
  send(InputType::TOUCH_RELEASE, x1, y1);
  return true;
}

bool Driver::click(const json& cmd, json&, std::string& err) {
  double x = 0.0, y = 0.0;
  if (!read_pos(cmd, "pos", x, y, err)) return false;
  lay_out();
  // Press and release share one point, so no movement comes between them.
  send(InputType::MOUSE_PRESS, x, y);
  send(InputType::MOUSE_RELEASE, x, y);
  return true;
}

bool Driver::mouse(const json& cmd, json&, std::string& err) {
  double x = 0.0, y = 0.0;
  if (!read_pos(cmd, "pos", x, y, err)) return false;
  lay_out();
  send(InputType::MOUSE_MOTION, x, y);
  return true;
}

bool Driver::press(const json& cmd, json&, std::string& err) {
  const json* id = member(cmd, "id", err);
  if (!id) return false;
  if (!id->is_string()) return fail(err, "\"id\" must be a text");
  // The layout comes before the lookup, because the click is aimed with the target's rect.
  lay_out();
  const Widget* target = press_target(main_, id->get<std::string>(), err);
  if (!target) return false;
  // A click on its centre, as the window would deliver it.
  const double x = target->rect.x + target->rect.w / 2.0;
  const double y = target->rect.y + target->rect.h / 2.0;
  send(InputType::MOUSE_PRESS, x, y);
  send(InputType::MOUSE_RELEASE, x, y);
  return true;
}

// Sends text input alone, without the key press that the key command sends first, so a text of
// many characters arrives as one event.
bool Driver::type(const json& cmd, json&, std::string& err) {
  const json* text = member(cmd, "text", err);
  if (!text) return false;
  InputEvent ev;
  ev.type = InputType::TEXT_INPUT;
  std::string why;
  if (!read_value(*text, ev.text, why)) return fail(err, "\"text\": " + why);
  // There may be no widget tree yet, and a focused widget inside a hidden panel counts as no
  // focus, so the text is refused instead of going somewhere the player cannot see.
  const Widget* focused = main_.ui ? main_.ui->focused() : nullptr;
  if (!focused || !focused->is_visible_in_tree()) return fail(err, "nothing has keyboard focus");
  lay_out();
  deliver(ev);
  return true;
}

bool Driver::screen(const json&, json& answer, std::string&) {
  lay_out();
  answer["widgets"] = screen_widgets(main_);
  return true;
}

// Without "text" this only reads. With it, the text is stored first and then read back, so the
// answer shows what the platform now holds.
bool Driver::clipboard(const json& cmd, json& answer, std::string& err) {
  if (cmd.contains("text")) {
    std::string text, why;
    if (!read_value(cmd["text"], text, why)) return fail(err, "\"text\": " + why);
    platform_.set_clipboard_text(text);
  }
  answer["text"] = platform_.clipboard_text();
  return true;
}

bool Driver::resize(const json& cmd, json&, std::string& err) {
  const json* size = member(cmd, "size", err);
  if (!size) return false;
  int w = 0, h = 0;
  std::string why;
  // The order of the tests matters: the two elements may be indexed only once the value is known
  // to be an array of exactly two.
  if (!size->is_array() || size->size() != 2 || !read_value((*size)[0], w, why) ||
      !read_value((*size)[1], h, why) || w < 1 || h < 1 || w > MAX_WINDOW_SIDE ||
      h > MAX_WINDOW_SIDE) {
    return fail(err, "\"size\" must be [W, H], each side a whole number from 1 to 16384");
  }
  main_._on_window_resized(w, h);
  return true;
}

bool Driver::state(const json&, json& answer, std::string&) {
  answer["state"] = snapshot(main_, platform_);
  return true;
}

bool Driver::audio(const json&, json& answer, std::string&) {
  // The log position is a member and not a local because it has to last from one audio command to
  // the next.
  answer["audio"] = audio_json(main_, platform_.recording_audio(), sfx_log_from_);
  return true;
}

bool Driver::files(const json&, json& answer, std::string&) {
  answer["files"] = data_files_json(platform_);
  return true;
}

bool Driver::decode(const json& cmd, json& answer, std::string& err) {
  const json* text = member(cmd, "text", err);
  if (!text) return false;
  std::string code, why;
  if (!read_value(*text, code, why)) return fail(err, "\"text\": " + why);
  // A refused track code is still a successful command: the outer "ok" stays true and the
  // decoder's verdict is the "ok" inside "decoded".
  answer["decoded"] = decoded_json(code, main_.i18n);
  return true;
}

bool Driver::set(const json& cmd, json&, std::string& err) {
  // Passes the whole command on, its name included; set_fields skips the name and treats the other
  // members as fields.
  return set_fields(main_, cmd, err);
}

bool Driver::call(const json& cmd, json& answer, std::string& err) {
  const json* op = member(cmd, "op", err);
  if (!op) return false;
  if (!op->is_string()) return fail(err, "\"op\" must be a text");
  // Gives the reference below something to bind to when "args" is absent, so it must live until
  // the call returns. A call without arguments thus looks the same as one with [].
  const json no_args = json::array();
  const json& args = cmd.contains("args") ? cmd["args"] : no_args;
  std::optional<json> result;
  if (!calls_.call(main_, op->get<std::string>(), args, result, err)) return false;
  // An operation that returns nothing leaves "result" out, which keeps it distinct from one that
  // returns null.
  if (result) answer["result"] = std::move(*result);
  return true;
}

bool Driver::screenshot(const json& cmd, json&, std::string& err) {
  const json* path = member(cmd, "path", err);
  if (!path) return false;
  if (!path->is_string() || path->get<std::string>().empty()) {
    return fail(err, "\"path\" must be a file name");
  }
  // The picture is taken from the widgets' current positions, so they are laid out first.
  lay_out();
  return save_screenshot(main_, path->get<std::string>(), err);
}

bool Driver::quit(const json&, json&, std::string&) {
  // Only raises the flag, so this command still gets its normal answer; the owner of the Driver
  // reads quit_requested to stop.
  quit_ = true;
  return true;
}
