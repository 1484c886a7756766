// Reading and replacing the files of a folder: the data folder of every platform.
//
// The data folder is shared with whatever else runs as the player: another instance of the game,
// a backup tool, someone's mistake. So reading never waits (a FIFO or a device where a data file
// should be reads as absent instead of blocking the start), a save never follows a link or reuses
// a name it did not just create, and two instances take turns through the folder's lock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/data_file.hpp"
#include "core/whole_file.hpp"

// Writes the content to a new temporary file of its own in the same folder (created exclusively,
// never through a link), flushes it to disk, gives it the mode of the file it replaces, and
// renames it over `path`: a crash, a full disk or a size limit never leaves a half-written file,
// and the old file stays as it was on any failure (false), with no temporary file left behind.
bool write_file_atomic(const std::string& path, std::string_view content);

// Renames the file at `path` aside to "<path>.damaged-YYYYMMDD-HHMMSS" (UTC), with "-2", "-3",
// ... added when that name is taken. False when there is nothing to rename or it failed.
bool set_file_aside(const std::string& path, std::int64_t unix_time);

// The lock of a folder, held from construction to destruction, so that instances of the game on
// one data folder read, merge and write their files one at a time. Waiting for it is bounded:
// when it cannot be had within `wait_seconds` (or the folder cannot be locked at all) `held()` is
// false and the caller goes on without it.
class FolderLock {
 public:
  explicit FolderLock(const std::string& dir, double wait_seconds = 2.0);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// One save of a data file: under the folder's lock, reads the file, lets `update` merge it, sets
// the old file aside when asked, and replaces it atomically. False when nothing was written.
bool update_file_in_folder(const std::string& dir, const std::string& name,
                           const DataFileUpdate& update, std::int64_t unix_time);

// Joins a folder and a file name with exactly one slash between them.
std::string join_path(const std::string& dir, const std::string& name);
