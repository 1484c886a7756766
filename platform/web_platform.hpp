// The platform inside a web browser: the page's clock, a data folder that survives a reload, the
// browser's clipboard, the game's files as they arrive, the state of the browser's sound output.
//
// The files: the pack of what the first frame needs is in the file system before main() runs;
// the sounds, the music and the Japanese and Chinese fonts come later (platform/web_platform.js).
// Such a file counts as existing from the start, unless fetching it failed; `asset_ready` tells
// whether it is here, `request_asset` fetches it now.
//
// The data folder is /data, an IndexedDB-backed folder (IDBFS) that platform/web_platform.js
// mounts and fills from the browser's store before main() runs. A save writes the file atomically
// in memory as on the desktop, and the page writes that file (and a copy set aside beside it) back
// to IndexedDB, one file at a time, each save's file once more when it was saved again meanwhile.
//
// Saves and the other tabs: every tab of the game in one browser shares that store. A save of a
// file the game can save again (`save_later`) is done later, under the page's lock on the store
// (the Web Locks API, or the store's own transaction where that is missing): the page takes in
// what the store holds of the file then (another tab's saves), and the game saves it again from
// its state, merging as two instances on one desktop do; the result goes back to the store in
// the same turn. Until then the save has written nothing (update_data_file answers false), so the
// game keeps the content it last had in common with the store as the ground of that merge.
//
// Text entry: the focused field gets a text input element of the page placed over it (the phone's
// keyboard opens when it is tapped; typing on a desktop goes to it at once). What the player does
// there comes back as the key and text events that take the field to the element's state
// (core/text_field.hpp); Enter, Escape and Tab go to the game as keys.
//
// The clipboard: the game asks for the clipboard's text synchronously, the browser gives it only
// asynchronously and only around a user's press. So the page keeps the last text it received: the
// text of every `paste` event (Ctrl+V reaches the game only after the paste event has brought its
// text), and, while a screen that pastes from a button is shown, the answer of
// `navigator.clipboard.readText()` started on each press; the release that follows is held back
// until that answer is in, so the button, which acts on release, pastes the text just read.
// Copying calls `navigator.clipboard.writeText` within the frame that handles the press asking for
// it, inside the browser's user-activation window; the copied text also becomes the text a later
// paste gives, whether or not the browser let the page write.
//
// The player's files: a file saved is offered as a download (a Blob behind a link the page
// clicks), named as the game asks; a file to open is asked for with the page's file input,
// clicked within the frame that handles the press asking for it (a browser opens its chooser
// only around a press), and what the player picks is read by the page and comes back through
// `file_picked`, taken by the game at its next look.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform.hpp"
#include "platform/silent_audio.hpp"

class WebPlatform : public Platform {
 public:
  static constexpr const char* DATA_DIR = "/data";

  WebPlatform();

  double monotonic_seconds() const override;
  std::int64_t unix_time() const override;
  std::uint64_t random_seed() override;
  std::optional<std::string> read_data_file(const std::string& name) override;
  bool update_data_file(const std::string& name, const DataFileUpdate& update) override;
  std::string asset_path(const std::string& relative) const override;
  bool asset_exists(const std::string& relative) const override;
  std::string clipboard_text() override;
  void set_clipboard_text(const std::string& text) override;
  void start_text_input(const TextFieldView& field) override;
  void stop_text_input() override;
  void log_warning(const std::string& message) override;
  std::string version() const override;
  bool is_web() const override { return true; }
  bool has_editor_page() const override;
  void open_editor_page() override;
  bool picks_player_files() const override;
  bool offer_file(const std::string& file_name, const std::string& content) override;
  void pick_file(const std::string& accept, std::size_t max_bytes) override;
  std::optional<PickedFile> take_picked_file() override;
  // The audio context runs (the browser let the sound out).
  bool sound_output_running() const override;
  AudioBackend& audio() override { return sound ? *sound : silent_audio_; }
  // The opened sound device (app/web_main.cpp opens it); while there is none the game runs silent.
  std::unique_ptr<AudioBackend> sound;

  // Whether the screen shown pastes from a button: the page then reads the clipboard on presses
  // (which makes the browser ask the player once for the permission).
  void set_paste_wanted(bool wanted);
  // True while a write-back to the browser's store is running or due.
  bool saving() const;
  // The file of this name is saved later, under the store's lock, by calling `save` then.
  void save_later(const std::string& name, std::function<void()> save);

  // CSS pixels per layout pixel, for placing the text input element.
  void set_css_scale(double scale) { css_scale_ = scale; }
  // What the player does in the text input element comes through SDL's queue, in its order among
  // the window's own events (a paste and then a press of Validate): each change of the element
  // puts a mark there, an event of `text_mark_type()` whose code names the change, and the mark
  // taken out gives that change's events for the focused field. 0: no mark was put yet.
  std::uint32_t text_mark_type() const { return text_mark_type_; }
  std::vector<InputEvent> take_text_events(std::int32_t mark);

  // From the page (exported functions in web_platform.cpp).
  void text_element_changed(const TextFieldState& state);
  void text_element_key(Key key);
  void save_shared(const std::string& name);
  void file_picked(PickedFile file) { picked_ = std::move(file); }

  // Whether the asset's file is in the file system now.
  bool asset_ready(const std::string& relative) const;
  // Fetches an asset that is still to come at once, ahead of the files fetched in the background.
  void request_asset(const std::string& relative);
  // Fonts that arrived since the start: a change means the text system should look again.
  int fonts_arrived() const;
  // Tells the page that the first frame is shown (the files for later start coming then).
  void first_frame_shown();
  // Tells the page the game's language: the page's lang follows it, and its font is fetched.
  void set_language(const std::string& locale);

 private:
  // Puts a mark for these events in SDL's queue.
  void queue_text_events(std::vector<InputEvent> events);

  double start_ms_;
  bool paste_wanted_ = false;
  double css_scale_ = 1.0;
  std::optional<TextFieldView> field_;  // the focused field, as last shown to the page
  double field_css_scale_ = 0.0;        // the scale it was placed with
  TextFieldState expected_;             // the field once the queued events are taken
  std::uint32_t text_mark_type_ = 0;
  std::int32_t last_mark_ = 0;
  std::map<std::int32_t, std::vector<InputEvent>> text_batches_;  // by mark
  std::map<std::string, std::function<void()>> savers_;
  std::string saving_now_;            // the file saved again under the store's lock, while it is
  std::optional<PickedFile> picked_;  // the file the player picked, until the game takes it
  SilentAudio silent_audio_;
};
