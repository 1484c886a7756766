#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/desktop_start.hpp"

namespace {
bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

std::string display_problem(const char* driver) {
  // A driver asked for by name (the off-screen one of a test, say) is taken as it is.
  if (env_set("SDL_VIDEODRIVER")) return {};
  // Without a display SDL would fall back to drawing off screen, a window nobody sees.
  if (!driver) {
    return env_set("DISPLAY") || env_set("WAYLAND_DISPLAY") ? std::string() : "is DISPLAY set?";
  }
  // The window belongs on the display named: any other driver that SDL fell back to (off screen,
  // the console) means that display did not answer.
  if (!std::strcmp(driver, "x11") || !std::strcmp(driver, "wayland")) return {};
  const char* var = env_set("DISPLAY") ? "DISPLAY" : "WAYLAND_DISPLAY";
  const char* value = std::getenv(var);
  return std::string(var) + "=" + (value ? value : "") + " does not answer";
}

void with_stderr_quiet(const std::function<void()>& open) {
  std::fflush(stderr);
  const int saved = ::dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const bool quiet = saved >= 0 && null >= 0 && ::dup2(null, STDERR_FILENO) >= 0;
  open();
  if (quiet) {
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
  }
  if (null >= 0) ::close(null);
  if (saved >= 0) ::close(saved);
}

void report_fatal(const std::string& message) {
  std::fprintf(stderr, "velvetcrawl: %s\n", message.c_str());
}
