// Reading and atomically replacing files in a folder: the data folder of both platforms.
#pragma once

#include <optional>
#include <string>

// The whole content of a regular file, or nothing when it is missing or unreadable.
std::optional<std::string> read_whole_file(const std::string& path);
// Writes the content to a temporary file in the same folder, flushes it to disk and renames it
// over `path`, so that a crash or a full disk never leaves a half-written file behind. On any
// failure the old file stays as it was and false is returned.
bool write_file_atomic(const std::string& path, const std::string& content);
// Joins a folder and a file name with exactly one slash between them.
std::string join_path(const std::string& dir, const std::string& name);
