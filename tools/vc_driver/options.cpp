/*
 * Parses the driver's command line from left to right into a DriverOptions, stopping at the first
 * bad argument with a reason. Number texts must be consumed to their last character, so trailing
 * letters or blanks are refused. Results are stored as they are read: a repeated option keeps its
 * last value, and after a failure the earlier options are already in the output.
 */
#include "tools/vc_driver/options.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>

const char* const DRIVER_USAGE =
    "usage: vc-driver [--data-dir DIR] [--seed N] [--size WxH] [--web] [--assets DIR]"
    " [--version TEXT] [--unix-time T]";

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool parse_unsigned(const char* text, std::uint64_t& out) {
  if (!is_digit(text[0])) return false;  // strtoull would take signs and blanks
  // strtoull reports overflow only through errno and does not clear it on success, so an old error
  // would otherwise make a good number fail.
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

bool parse_signed(const char* text, std::int64_t& out) {
  // A minus sign counts only with a digit right after it, so "-5" passes while "-", "+5" and an
  // empty text fail.
  if (!is_digit(text[0]) && !(text[0] == '-' && is_digit(text[1]))) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

// "WxH" with both sides from 1 to 16384.
bool parse_size(const char* text, int& w, int& h) {
  // Splits at the first x: "720x1280" gives 720 and 1280. In "720x1280x2" the right part is
  // "1280x2", which parse_unsigned refuses.
  const char* x = std::strchr(text, 'x');
  if (!x) return false;
  const std::string left(text, x);
  std::uint64_t a = 0, b = 0;
  if (!parse_unsigned(left.c_str(), a) || !parse_unsigned(x + 1, b)) return false;
  // Checked while still 64 bits wide, so a huge side cannot wrap into range when narrowed to int.
  if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

bool parse_options(int argc, char** argv, DriverOptions& out, std::string& err) {
  for (int i = 1; i < argc; ++i) {
    const std::string opt = argv[i];
    if (opt == "--web") {
      out.web = true;
      continue;
    }
    const bool takes_value = opt == "--data-dir" || opt == "--seed" || opt == "--size" ||
                             opt == "--assets" || opt == "--version" || opt == "--unix-time";
    if (!takes_value) {
      err = "unknown option " + opt;
      return false;
    }
    if (i + 1 >= argc) {
      err = opt + " needs a value";
      return false;
    }
    // Steps past the value so that the loop does not read it as an option. Whatever follows is
    // taken, even a text that starts with "--".
    const char* value = argv[++i];
    if (opt == "--data-dir") {
      if (!*value) {
        err = "--data-dir needs a folder";
        return false;
      }
      out.data_dir = value;
    } else if (opt == "--seed") {
      std::uint64_t seed = 0;
      if (!parse_unsigned(value, seed)) {
        err = "--seed needs a whole number from 0 to 2^64 - 1";
        return false;
      }
      out.seed = seed;
    } else if (opt == "--size") {
      if (!parse_size(value, out.width, out.height)) {
        err = "--size needs WxH, each side from 1 to 16384";
        return false;
      }
    } else if (opt == "--assets") {
      out.assets_dir = value;
    } else if (opt == "--version") {
      // The last branch stands for --unix-time, the one name left from takes_value. A new option
      // with a value needs its name there and its own branch before that one.
      out.version = value;
    } else {
      std::int64_t t = 0;
      if (!parse_signed(value, t)) {
        err = "--unix-time needs a whole number of seconds";
        return false;
      }
      out.unix_time = t;
    }
  }
  return true;
}
