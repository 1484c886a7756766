#include <SDL.h>

#include <cstdio>

#include "platform/desktop_start.hpp"

// Windows always has its desktop: SDL's own driver draws on it, and a failure to start says why.
std::string display_problem(const char*) {
  return {};
}

// A windowed program has no error stream that anyone reads: nothing to keep quiet.
void with_stderr_quiet(const std::function<void()>& open) {
  open();
}

void report_fatal(const std::string& message) {
  std::fprintf(stderr, "velvetcrawl: %s\n", message.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Velvet Crawl", message.c_str(), nullptr);
}
