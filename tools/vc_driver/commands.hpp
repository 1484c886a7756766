// The driver's commands: one JSON object in, one JSON answer out, and a failed command changes
// nothing.
#pragma once

#include <map>
#include <string>

#include "app/headless_runner.hpp"
#include "platform/headless_platform.hpp"
#include "platform/sdl_canvas.hpp"
#include "platform/sdl_gamepad.hpp"
#include "tools/vc_driver/call_registry.hpp"
#include "tools/vc_driver/json_forms.hpp"

class Driver {
 public:
  // Lays the widgets out once, as the window does before its first picture.
  Driver(Main& main, HeadlessPlatform& platform);

  // Carries out one input line and gives its answer. Never throws.
  json execute_line(const std::string& line);
  bool quit_requested() const { return quit_; }

 private:
  // Fills `answer` with the command's result; on failure sets `err` and changes nothing.
  using Handler = bool (Driver::*)(const json& cmd, json& answer, std::string& err);

  json execute(const json& cmd);

  bool advance(const json& cmd, json& answer, std::string& err);
  bool key(const json& cmd, json& answer, std::string& err);
  bool gamepad(const json& cmd, json& answer, std::string& err);
  bool touch(const json& cmd, json& answer, std::string& err);
  bool swipe(const json& cmd, json& answer, std::string& err);
  bool click(const json& cmd, json& answer, std::string& err);
  bool mouse(const json& cmd, json& answer, std::string& err);
  bool press(const json& cmd, json& answer, std::string& err);
  bool type(const json& cmd, json& answer, std::string& err);
  bool screen(const json& cmd, json& answer, std::string& err);
  bool clipboard(const json& cmd, json& answer, std::string& err);
  bool resize(const json& cmd, json& answer, std::string& err);
  bool state(const json& cmd, json& answer, std::string& err);
  bool audio(const json& cmd, json& answer, std::string& err);
  bool files(const json& cmd, json& answer, std::string& err);
  bool decode(const json& cmd, json& answer, std::string& err);
  bool set(const json& cmd, json& answer, std::string& err);
  bool call(const json& cmd, json& answer, std::string& err);
  bool screenshot(const json& cmd, json& answer, std::string& err);
  bool quit(const json& cmd, json& answer, std::string& err);

  // Runs virtual time forward as HeadlessRunner does (timer expiries in deadline order, a frame
  // every 1/60 s), laying the widgets out after each frame as the window does.
  void run_for(double seconds);
  // Lays the widgets out at scale 1 when something changed, so that their rects are current.
  void lay_out();
  // Every input event of the commands reaches the window's entry point here: widgets first.
  void deliver(const InputEvent& ev);
  void send(InputType type, double x, double y);

  Main& main_;
  HeadlessPlatform& platform_;
  // The text metrics of the layout: measuring only, scale 1, assets through the platform.
  SdlCanvas metrics_;
  HeadlessRunner runner_;
  CallRegistry calls_;
  std::map<std::string, Handler> commands_;
  // The driver's one gamepad, its events made as SDL's game controller interface delivers them.
  Gamepads gamepads_;
  bool quit_ = false;
  // Where the next `audio` answer's effect log starts in the recording device's calls.
  std::size_t sfx_log_from_ = 0;
};
