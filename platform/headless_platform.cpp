/*
 * Answers platform calls from memory and two folders, so whoever drives the run decides what the
 * game sees. Time moves when `virtual_now` is changed, data files go through the file store under
 * the data folder, and offered or picked files pass through public members.
 */
#include "platform/headless_platform.hpp"

#include <sys/stat.h>

#include <cmath>

#include "platform/file_store.hpp"

HeadlessPlatform::HeadlessPlatform(std::string data_dir, std::string assets_dir, std::uint64_t seed,
                                   std::int64_t unix_time_at_zero)
    : version_text(VC_VERSION),
      data_dir_(std::move(data_dir)),
      assets_dir_(std::move(assets_dir)),
      seed_(seed),
      unix_at_zero_(unix_time_at_zero) {}

// Floored, so part of a second does not count yet: from 1000 at zero, a clock of 2.9 gives 1002.
std::int64_t HeadlessPlatform::unix_time() const {
  return unix_at_zero_ + static_cast<std::int64_t>(std::floor(virtual_now));
}

std::optional<std::string> HeadlessPlatform::read_data_file(const std::string& name) {
  return read_whole_file(join_path(data_dir_, name));
}

bool HeadlessPlatform::update_data_file(const std::string& name, const DataFileUpdate& update) {
  // Fails before the store is reached, so `update` is not run and the file stays as it was.
  if (fail_writes) return false;
  return update_file_in_folder(data_dir_, name, update, unix_time());
}

std::string HeadlessPlatform::asset_path(const std::string& relative) const {
  return join_path(assets_dir_, relative);
}

bool HeadlessPlatform::asset_exists(const std::string& relative) const {
  struct stat st {};
  return ::stat(asset_path(relative).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HeadlessPlatform::offer_file(const std::string& file_name, const std::string& content) {
  if (!player_files || fail_writes) return false;
  offered_files.emplace_back(file_name, content);
  return true;
}

void HeadlessPlatform::pick_file(const std::string& accept, std::size_t max_bytes) {
  if (!player_files) return;
  ++picks_asked;
  pick_accept = accept;
  pick_max_bytes = max_bytes;
}

std::optional<PickedFile> HeadlessPlatform::take_picked_file() {
  std::optional<PickedFile> out;
  // The swap leaves `picked` empty, so a file is handed over once; the next call returns nothing
  // until another is put there.
  out.swap(picked);
  return out;
}
