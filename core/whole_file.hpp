// Reading one whole file, for the data folder's files and the packaged ones alike, and telling
// what a path names. These POSIX forms live in core/whole_file.cpp; the Windows build has its own,
// with wide names, in platform/file_store_win.cpp.
#pragma once

#include <optional>
#include <string>

// The whole content of a regular file, or nothing when it is missing, is not a regular file, or
// cannot be read. Opening it never blocks.
std::optional<std::string> read_whole_file(const std::string& path);

// What a path names, following links. `missing` only when it is known not to be there (nothing
// of that name, or a folder on the way is not one); any other trouble is `other`.
enum class PathKind { missing, file, folder, other };
PathKind path_kind(const std::string& path);
