// The headless platform: a virtual clock, a data folder given to it, a clipboard in memory.
// (app/headless_runner.hpp drives a game on it in virtual time.)
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/platform.hpp"
#include "platform/recording_audio.hpp"

class HeadlessPlatform : public Platform {
 public:
  // `data_dir` must exist; `assets_dir` holds locale/ and assets/.
  HeadlessPlatform(std::string data_dir, std::string assets_dir, std::uint64_t seed,
                   std::int64_t unix_time_at_zero);

  double monotonic_seconds() const override { return virtual_now; }
  std::int64_t unix_time() const override;
  std::uint64_t random_seed() override { return seed_; }
  std::optional<std::string> read_data_file(const std::string& name) override;
  bool update_data_file(const std::string& name, const DataFileUpdate& update) override;
  std::string asset_path(const std::string& relative) const override;
  bool asset_exists(const std::string& relative) const override;
  std::string clipboard_text() override { return clipboard; }
  void set_clipboard_text(const std::string& text) override { clipboard = text; }
  void start_text_input(const TextFieldView& field) override { text_field = field; }
  void stop_text_input() override { text_field.reset(); }
  void log_warning(const std::string& message) override { warnings.push_back(message); }
  std::string version() const override { return version_text; }
  bool is_web() const override { return web; }
  bool sound_output_running() const override { return sound_output; }
  AudioBackend& audio() override { return recording_audio_; }
  RecordingAudio& recording_audio() { return recording_audio_; }
  bool has_editor_page() const override { return editor_page; }
  void open_editor_page() override { ++editor_page_opened; }
  bool picks_player_files() const override { return player_files; }
  bool offer_file(const std::string& file_name, const std::string& content) override;
  void pick_file(const std::string& accept, std::size_t max_bytes) override;
  std::optional<PickedFile> take_picked_file() override;

  const std::string& data_dir() const { return data_dir_; }

  double virtual_now = 0.0;
  std::string clipboard;
  std::vector<std::string> warnings;
  std::string version_text;
  bool web = false;
  // False plays a browser whose sound output has not been let out yet.
  bool sound_output = true;
  // The field that has the keyboard, as the last layout told.
  std::optional<TextFieldView> text_field;
  // When set, every write fails (a read-only or full disk).
  bool fail_writes = false;
  // A site with the track editor's page beside the game's, and how often the game left for it.
  bool editor_page = false;
  int editor_page_opened = 0;
  // Plays a browser's files: a save is offered as a download (kept here, in order, while
  // `fail_writes` is false), an open asks for a file (the asks counted with the last one's
  // kinds and size), and the file put in `picked` arrives at the next look.
  bool player_files = false;
  std::vector<std::pair<std::string, std::string>> offered_files;  // name, content
  int picks_asked = 0;
  std::string pick_accept;
  std::size_t pick_max_bytes = 0;
  std::optional<PickedFile> picked;

 private:
  std::string data_dir_;
  std::string assets_dir_;
  std::uint64_t seed_;
  std::int64_t unix_at_zero_;
  RecordingAudio recording_audio_{*this};
};
