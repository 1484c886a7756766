// The SDL platform: real clocks, the per-user data folder, the system clipboard, stderr log.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/platform.hpp"
#include "platform/silent_audio.hpp"

class SdlPlatform : public Platform {
 public:
  SdlPlatform();

  double monotonic_seconds() const override;
  std::int64_t unix_time() const override;
  std::uint64_t random_seed() override;
  std::optional<std::string> read_data_file(const std::string& name) override;
  bool update_data_file(const std::string& name, const DataFileUpdate& update) override;
  std::string asset_path(const std::string& relative) const override;
  bool asset_exists(const std::string& relative) const override;
  std::string clipboard_text() override;
  void set_clipboard_text(const std::string& text) override;
  void log_warning(const std::string& message) override;
  std::string version() const override;
  bool is_web() const override;
  AudioBackend& audio() override { return sound ? *sound : silent_audio_; }
  // The opened sound device (app/main.cpp opens it); while there is none the game runs silent.
  std::unique_ptr<AudioBackend> sound;

  const std::string& data_dir() const { return data_dir_; }
  const std::string& assets_dir() const { return assets_dir_; }

 private:
  std::uint64_t start_counter_;
  double counter_period_;
  std::string data_dir_;
  std::string assets_dir_;
  SilentAudio silent_audio_;
};

// The folder that holds locale/ and assets/: beside the executable, under the install prefix,
// or the source tree of a build.
std::string find_assets_dir();
