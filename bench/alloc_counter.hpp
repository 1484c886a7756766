// Counts the heap allocations of the benchmark binary, so that a benchmark can tell how many a
// piece of code made between two readings, and whose code asked for them.
//
// Counted alike: malloc, calloc, realloc (every call, whether or not the block moves),
// aligned_alloc, memalign, posix_memalign, valloc, pvalloc, and every form of operator new. Each
// is put down to the loaded object its caller's code lies in: the game (this binary, into which
// the game is linked, and the C++ and formatting libraries that its code calls into), the C
// library (which allocates for whoever called it: the game's file reads as SDL's, say), or one of
// the other libraries (SDL, SDL_ttf, FreeType, HarfBuzz, fontconfig, the GL driver...). Frees are
// not counted. In a build with the sanitizers, which own malloc, only operator new is counted.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace alloc_counter {

struct Counts {
  std::uint64_t game = 0;
  std::uint64_t c_library = 0;
  std::uint64_t libraries = 0;
  std::uint64_t total() const { return game + c_library + libraries; }
  Counts operator-(const Counts& o) const {
    return {game - o.game, c_library - o.c_library, libraries - o.libraries};
  }
  Counts& operator+=(const Counts& o) {
    game += o.game;
    c_library += o.c_library;
    libraries += o.libraries;
    return *this;
  }
};

// Every allocation since the program started, by whose code asked for it.
Counts counts();
inline std::uint64_t count() {
  return counts().total();
}

// Reads again which objects are loaded where, for the libraries loaded since the start (the
// program's own are read before main); until then their allocations count as an unknown
// library's. Call it outside the code being measured.
void note_loaded_objects();

// The allocations since the start by loaded object (its file name, "vc_bench" for this binary,
// "unknown" for code in none of them), the most first. Allocates: call it outside measurements.
std::vector<std::pair<std::string, std::uint64_t>> by_object();

// Whether malloc and the C library's other allocators are counted (not under the sanitizers).
bool counts_malloc();

}  // namespace alloc_counter
