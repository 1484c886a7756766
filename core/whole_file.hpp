// Reading one whole file, for the data folder's files and the packaged ones alike.
#pragma once

#include <optional>
#include <string>

// The whole content of a regular file, or nothing when it is missing, is not a regular file, or
// cannot be read. Opening it never blocks.
std::optional<std::string> read_whole_file(const std::string& path);
