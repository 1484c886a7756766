// The window as the game opens it (app/main.cpp): SDL's video, a window of 720 x 1280 shrunk to
// the display, and an accelerated renderer with the software one as fallback. The whole-process
// benchmarks open theirs the same way, so they compare like with like.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

struct BenchWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;

  bool open(const char* who) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
      std::fprintf(stderr, "%s: cannot open a window: %s\n", who, SDL_GetError());
      return false;
    }
    int w = 720, h = 1280;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      const double f = std::min({1.0, usable.w / 720.0, usable.h / 1280.0});
      w = std::max(1, static_cast<int>(std::floor(720.0 * f)));
      h = std::max(1, static_cast<int>(std::floor(1280.0 * f)));
    }
    window = SDL_CreateWindow("Velvet Crawl", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
      std::fprintf(stderr, "%s: cannot open a window: %s\n", who, SDL_GetError());
      return false;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
      std::fprintf(stderr, "%s: cannot draw in the window: %s\n", who, SDL_GetError());
      return false;
    }
    return true;
  }
  void close() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
    SDL_Quit();
  }
};

// Prints, as the line "presented_at SECONDS", the system's monotonic clock (the one Python's
// time.monotonic() reads) right after the first frame is presented: bench/run takes the start-up
// from its own reading of that clock before it started the process, so that whatever the program
// does after its first frame is no part of the figure.
inline void print_presented_at() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  std::printf("presented_at %.6f\n", static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9);
  std::fflush(stdout);
}
