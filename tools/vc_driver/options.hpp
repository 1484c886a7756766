// The driver's start options: data folder, seed, window size, web mode, assets, version and the
// Unix time at virtual time 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct DriverOptions {
  std::optional<std::string> data_dir;  // none: a new temporary folder, removed at exit
  std::optional<std::uint64_t> seed;    // none: a random seed
  int width = 720, height = 1280;       // layout pixels
  bool web = false;
  std::string assets_dir = VC_SOURCE_DIR;
  std::optional<std::string> version;     // none: the build's version
  std::optional<std::int64_t> unix_time;  // none: the real time at start
};

// False with a one-line reason for an unknown option or a bad value.
bool parse_options(int argc, char** argv, DriverOptions& out, std::string& err);

extern const char* const DRIVER_USAGE;
