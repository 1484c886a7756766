/*
 * Serves the game's clocks, files, clipboard and log through SDL and the standard library. The
 * constructor settles the data and asset folders once, and later file calls join names onto them.
 * Strings that SDL allocates are copied and then released with SDL_free.
 */
#include "platform/sdl_platform.hpp"

#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <random>

#include "platform/file_store.hpp"

std::string find_assets_dir() {
  std::string base;
  if (char* p = SDL_GetBasePath()) {
    base = p;
    SDL_free(p);
  }
  const std::string candidates[] = {base, base + "../share/velvetcrawl/", VC_SOURCE_DIR "/"};
  for (const std::string& dir : candidates) {
    // Both folders must exist for a candidate to win, and the first match is taken. Without a base
    // path the first candidate is empty and skipped.
    if (!dir.empty() && path_kind(dir + "assets") == PathKind::folder &&
        path_kind(dir + "locale") == PathKind::folder) {
      return dir;
    }
  }
  // Returned unchecked when nothing matched.
  return VC_SOURCE_DIR "/";
}

SdlPlatform::SdlPlatform()
    : start_counter_(SDL_GetPerformanceCounter()),
      counter_period_(1.0 / static_cast<double>(SDL_GetPerformanceFrequency())),
      assets_dir_(find_assets_dir()) {
  // On failure data_dir_ stays empty, which makes reads return nothing and updates return false.
  if (char* p = SDL_GetPrefPath("", "velvetcrawl")) {
    data_dir_ = p;
    SDL_free(p);
  }
}

double SdlPlatform::monotonic_seconds() const {
  // Subtracting the integer counters first keeps precision that large doubles would lose; at 1000
  // ticks a second, 2500 elapsed ticks give 2.5.
  return static_cast<double>(SDL_GetPerformanceCounter() - start_counter_) * counter_period_;
}

std::int64_t SdlPlatform::unix_time() const {
  return static_cast<std::int64_t>(std::time(nullptr));
}

std::uint64_t SdlPlatform::random_seed() {
  std::random_device rd;
  // The cast comes before the shift because shifting a 32-bit value by 32 is undefined. The
  // counter still varies the seed if random_device repeats its sequence.
  return (static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^ SDL_GetPerformanceCounter();
}

std::optional<std::string> SdlPlatform::read_data_file(const std::string& name) {
  if (data_dir_.empty()) return std::nullopt;
  return read_whole_file(join_path(data_dir_, name));
}

bool SdlPlatform::update_data_file(const std::string& name, const DataFileUpdate& update) {
  if (data_dir_.empty()) return false;
  return update_file_in_folder(data_dir_, name, update, unix_time());
}

std::string SdlPlatform::asset_path(const std::string& relative) const {
  return join_path(assets_dir_, relative);
}

bool SdlPlatform::asset_exists(const std::string& relative) const {
  // A folder at this path counts as absent.
  return path_kind(asset_path(relative)) == PathKind::file;
}

std::string SdlPlatform::clipboard_text() {
  std::string out;
  if (char* text = SDL_GetClipboardText()) {
    out = text;
    SDL_free(text);
  }
  return out;
}

void SdlPlatform::set_clipboard_text(const std::string& text) {
  SDL_SetClipboardText(text.c_str());
}

void SdlPlatform::log_warning(const std::string& message) {
  std::fprintf(stderr, "velvetcrawl: %s\n", message.c_str());
}

std::string SdlPlatform::version() const {
  return VC_VERSION;
}

bool SdlPlatform::is_web() const {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}
