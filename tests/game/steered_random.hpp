// Steering the game's random source from tests: the generator's first output depends on its
// second state word only, and both the output step and the seeding can be undone, so a test can
// ask for the seed whose first output (or first uniform01() draw) it chooses.
#pragma once

#include <cstdint>

#include "core/random.hpp"

namespace vc_test {

inline std::uint64_t inverse_of_odd(std::uint64_t a) {
  std::uint64_t x = a;
  for (int i = 0; i < 6; ++i) x *= 2 - a * x;
  return x;
}

inline std::uint64_t undo_xorshift(std::uint64_t y, int s) {
  std::uint64_t x = y;
  for (int i = 0; i <= 64 / s; ++i) x = y ^ (x >> s);
  return x;
}

// The seed whose generator gives `v` as its first output.
inline std::uint64_t seed_with_first_output(std::uint64_t v) {
  std::uint64_t a = v * inverse_of_odd(9);
  a = (a >> 7) | (a << 57);
  std::uint64_t z =
      undo_xorshift(a * inverse_of_odd(5), 31) * inverse_of_odd(0x94D049BB133111EBull);
  z = undo_xorshift(z, 27) * inverse_of_odd(0xBF58476D1CE4E5B9ull);
  return undo_xorshift(z, 30) - 2 * 0x9E3779B97F4A7C15ull;
}

// uniform01() takes the top 53 bits of an output: its k-th of 2^53 values, k / (2^53 - 1), comes
// from the output k << 11.
inline std::uint64_t seed_with_first_draw(std::uint64_t k) {
  return seed_with_first_output(k << 11);
}
inline double first_draw(std::uint64_t k) {
  return Random(seed_with_first_draw(k)).uniform01();
}

inline constexpr std::uint64_t HALF_DRAW = (std::uint64_t{1} << 52) - 1;  // draws exactly 0.5
inline constexpr std::uint64_t LAST_DRAW = (std::uint64_t{1} << 53) - 1;  // draws 1.0

}  // namespace vc_test
