// What a save of a data file is: the game's side of it, given the file's content on disk at the
// moment of the save (another instance may have written it since), says what to write.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What a save makes of a data file, given its content on disk at the moment of the save.
struct DataFileWrite {
  std::string_view content;        // written whole (the caller keeps it alive through the save)
  bool set_aside_current = false;  // the file on disk could not be read: keep it under another name
};
// Gets the current content (nothing when the file is absent or not a regular file) and returns
// what to write, or nothing to leave the file alone.
using DataFileUpdate =
    std::function<std::optional<DataFileWrite>(const std::optional<std::string>& current)>;
