// Everything the game needs from the outside world, behind one interface.
//
// The game core never reads the real clock, the real home folder or the real clipboard: it asks
// its Platform. The SDL platform serves the real window's game; the headless platform serves tests
// and vc-driver with a virtual clock, a given data folder and a clipboard in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/audio_backend.hpp"
#include "core/data_file.hpp"
#include "core/text_field.hpp"

// A file the player picked to open (Platform::pick_file).
struct PickedFile {
  std::string name;                    // as the player's system calls it, without its folder
  std::optional<std::string> content;  // its bytes; none when it could not be read
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Seconds since the application started (millisecond resolution or better).
  virtual double monotonic_seconds() const = 0;
  // The current Unix time in whole seconds.
  virtual std::int64_t unix_time() const = 0;
  // A seed for the random source: random on a real start, fixed in tests.
  virtual std::uint64_t random_seed() = 0;

  // Files in the per-user data folder, by bare file name ("options.json"). Only a regular file
  // is read; reading never blocks.
  virtual std::optional<std::string> read_data_file(const std::string& name) = 0;
  // One save: reads the file again, lets `update` merge what is on disk with the game's own
  // state, and replaces the whole file atomically with the result, holding the data folder's
  // lock throughout, so that another instance's save in between is merged, never lost. False
  // (and the old file intact) when nothing was written.
  virtual bool update_data_file(const std::string& name, const DataFileUpdate& update) = 0;
  // Replaces the whole file with `content`, whatever is on disk.
  bool write_data_file(const std::string& name, const std::string& content) {
    return update_data_file(name, [&content](const std::optional<std::string>&) {
      return std::optional<DataFileWrite>(DataFileWrite{content});
    });
  }

  // Packaged resources ("locale/i18n.csv", "assets/icons/icon_snake.png").
  virtual std::string asset_path(const std::string& relative) const = 0;
  virtual bool asset_exists(const std::string& relative) const = 0;

  virtual std::string clipboard_text() = 0;
  virtual void set_clipboard_text(const std::string& text) = 0;

  // The text field that has the keyboard, after every layout of the widgets while one has it: a
  // platform with an input element of its own keeps it over the field (a phone opens its
  // on-screen keyboard there). `stop_text_input` when no field has it (any more).
  virtual void start_text_input(const TextFieldView& field) { (void)field; }
  virtual void stop_text_input() {}

  virtual void log_warning(const std::string& message) = 0;
  // The application's configured version string; empty when none is configured.
  virtual std::string version() const = 0;
  // True inside a web browser (music waits for the first press there).
  virtual bool is_web() const = 0;
  // Whether sound reaches the speakers now. A browser lets a page's sound out only after a
  // gesture of the player's, and only some gestures count there (the end of a touch on some
  // phones): until then the device takes sounds but nobody hears them.
  virtual bool sound_output_running() const { return true; }
  // The sound device (a silent one when there is none).
  virtual AudioBackend& audio() = 0;
  // The track editor as a page of the site beside the game's (the web build): whether there is
  // one, and leaving for it (once the game's saves are through).
  virtual bool has_editor_page() const { return false; }
  virtual void open_editor_page() {}

  // The player's own files where a program cannot reach them by a path (a web page): a file to
  // keep is offered to the player (a download), and a file to open is one the player picks in a
  // chooser. Where this is false the editor saves to and opens a path typed in its field.
  virtual bool picks_player_files() const { return false; }
  // Offers `content` to the player as a file named `file_name`; false when it could not be.
  virtual bool offer_file(const std::string& file_name, const std::string& content) {
    (void)file_name;
    (void)content;
    return false;
  }
  // Asks the player for a file to open, of the kinds `accept` names (".txt,.json"). Called within
  // the press asking for it: a browser shows its chooser only then. The file picked arrives later
  // through take_picked_file, cut after `max_bytes` + 1 bytes, so a larger one still shows as such.
  virtual void pick_file(const std::string& accept, std::size_t max_bytes) {
    (void)accept;
    (void)max_bytes;
  }
  // The file the player picked since the last call, if any.
  virtual std::optional<PickedFile> take_picked_file() { return std::nullopt; }
};
