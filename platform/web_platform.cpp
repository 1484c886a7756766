#include "platform/web_platform.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include "platform/file_store.hpp"

// The JavaScript halves live in platform/web_platform.js (Module.vc), which the page loads before
// the game; each call below is safe when that half is missing (a page of someone else's).
EM_JS(int, vc_js_can_share, (), { return Module.vc && Module.vc.shareSave ? 1 : 0; });

// `again`: the game saves the file again under the lock; otherwise the file goes as it is.
EM_JS(void, vc_js_share_save, (const char* name, int again), {
  if (Module.vc && Module.vc.shareSave) Module.vc.shareSave(UTF8ToString(name), again != 0);
});

EM_JS(void, vc_js_text_field,
      (double x, double y, double w, double h, const char* text, int cursor, int all_selected,
       int multi_line, int fresh),
      {
        if (!Module.vc || !Module.vc.textField) return;
        Module.vc.textField({
          x : x,
          y : y,
          w : w,
          h : h,
          text : UTF8ToString(text),
          cursor : cursor,
          allSelected : all_selected != 0,
          multiLine : multi_line != 0,
          fresh : fresh != 0
        });
      });

EM_JS(void, vc_js_text_field_off, (), {
  if (Module.vc && Module.vc.textFieldOff) Module.vc.textFieldOff();
});

EM_JS(int, vc_js_saving, (),
      { return Module.vc && Module.vc.saving && Module.vc.saving() ? 1 : 0; });

EM_JS(int, vc_js_has_editor_page, (), { return Module.site && Module.site.editor ? 1 : 0; });

EM_JS(void, vc_js_open_editor_page, (), {
  if (Module.vc && Module.vc.openPage && Module.site && Module.site.editor) {
    Module.vc.openPage(Module.site.editor);
  }
});

EM_JS(char*, vc_js_clipboard_text, (), {
  var text = (Module.vc && Module.vc.clipboard) || "";
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  if (out) stringToUTF8(text, out, size);
  return out;
});

EM_JS(void, vc_js_copy_text, (const char* utf8), {
  if (Module.vc && Module.vc.copy) Module.vc.copy(UTF8ToString(utf8));
});

EM_JS(void, vc_js_set_paste_wanted, (int wanted), {
  if (Module.vc) Module.vc.pasteWanted = wanted != 0;
});

EM_JS(int, vc_js_late_state, (const char* path),
      { return Module.vc && Module.vc.lateState ? Module.vc.lateState(UTF8ToString(path)) : 0; });

EM_JS(void, vc_js_need, (const char* path), {
  if (Module.vc && Module.vc.need) Module.vc.need(UTF8ToString(path));
});

EM_JS(int, vc_js_fonts_arrived, (), { return Module.vc ? Module.vc.fontsArrived | 0 : 0; });

EM_JS(void, vc_js_first_frame, (), {
  if (Module.vc && Module.vc.firstFrame) Module.vc.firstFrame();
});

EM_JS(void, vc_js_set_language, (const char* locale), {
  if (Module.vc && Module.vc.setLanguage) Module.vc.setLanguage(UTF8ToString(locale));
});

EM_JS(int, vc_js_sound_runs, (),
      { return Module.vc && Module.vc.soundRuns && Module.vc.soundRuns() ? 1 : 0; });

EM_JS(int, vc_js_can_pick_files, (),
      { return Module.vc && Module.vc.offerFile && Module.vc.pickFile ? 1 : 0; });

EM_JS(int, vc_js_offer_file, (const char* name, const char* bytes, int size), {
  if (!Module.vc || !Module.vc.offerFile) return 0;
  return Module.vc.offerFile(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size)) ? 1 : 0;
});

EM_JS(void, vc_js_pick_file, (const char* accept, double max_bytes), {
  if (Module.vc && Module.vc.pickFile) Module.vc.pickFile(UTF8ToString(accept), max_bytes);
});

// The Ctrl+V that the page held back until the paste event brought the clipboard's text.
extern "C" EMSCRIPTEN_KEEPALIVE void vc_web_paste_key() {
  SDL_Event ev{};
  ev.type = SDL_KEYDOWN;
  ev.key.state = SDL_PRESSED;
  ev.key.keysym.scancode = SDL_SCANCODE_V;
  ev.key.keysym.sym = SDLK_v;
  ev.key.keysym.mod = KMOD_LCTRL;
  SDL_PushEvent(&ev);
  ev.type = SDL_KEYUP;
  ev.key.state = SDL_RELEASED;
  SDL_PushEvent(&ev);
}

namespace {
WebPlatform* the_platform = nullptr;  // the page's one platform, for the calls from the page
}  // namespace

// The text input element's state after the player's typing, selecting or composing.
extern "C" EMSCRIPTEN_KEEPALIVE void vc_web_text_state(const char* text, int cursor,
                                                       int all_selected, const char* composition) {
  if (!the_platform || !text || !composition || cursor < 0) return;
  the_platform->text_element_changed(
      {text, static_cast<std::size_t>(cursor), all_selected != 0, composition});
}

// A key of the game's pressed in the text input element: 1 Enter, 2 Escape, 3 Tab.
extern "C" EMSCRIPTEN_KEEPALIVE void vc_web_text_key(int key) {
  if (!the_platform) return;
  if (key == 1) the_platform->text_element_key(Key::ENTER);
  if (key == 2) the_platform->text_element_key(Key::ESCAPE);
  if (key == 3) the_platform->text_element_key(Key::TAB);
}

// Under the store's lock, with the store's content of the file just put in the data folder.
extern "C" EMSCRIPTEN_KEEPALIVE void vc_web_save_shared(const char* name) {
  if (the_platform && name) the_platform->save_shared(name);
}

// The file the player picked, as the page read it: `ok` 0 when it could not be read.
extern "C" EMSCRIPTEN_KEEPALIVE void vc_web_file_picked(const char* name, const char* bytes,
                                                        int size, int ok) {
  if (!the_platform || !name || size < 0) return;
  PickedFile file{name, std::nullopt};
  if (ok && (bytes || size == 0)) file.content = std::string(bytes ? bytes : "", size);
  the_platform->file_picked(std::move(file));
}

WebPlatform::WebPlatform() : start_ms_(emscripten_get_now()) {
  the_platform = this;
}

double WebPlatform::monotonic_seconds() const {
  return (emscripten_get_now() - start_ms_) / 1000.0;
}

std::int64_t WebPlatform::unix_time() const {
  return static_cast<std::int64_t>(std::time(nullptr));
}

std::uint64_t WebPlatform::random_seed() {
  // Emscripten's random_device draws from the browser's crypto.getRandomValues.
  std::random_device rd;
  return (static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^
         static_cast<std::uint64_t>(emscripten_get_now() * 1000.0);
}

std::optional<std::string> WebPlatform::read_data_file(const std::string& name) {
  return read_whole_file(join_path(DATA_DIR, name));
}

bool WebPlatform::update_data_file(const std::string& name, const DataFileUpdate& update) {
  const bool shared = vc_js_can_share() != 0;
  if (shared && saving_now_ != name && savers_.count(name)) {
    vc_js_share_save(name.c_str(), 1);
    return false;  // written later, from the game's state then
  }
  if (!update_file_in_folder(DATA_DIR, name, update, unix_time())) return false;
  // Saved again under the lock, the page writes the file back itself.
  if (shared && saving_now_ != name) vc_js_share_save(name.c_str(), 0);
  return true;
}

void WebPlatform::save_later(const std::string& name, std::function<void()> save) {
  savers_[name] = std::move(save);
}

void WebPlatform::save_shared(const std::string& name) {
  const auto it = savers_.find(name);
  if (it == savers_.end()) return;
  saving_now_ = name;
  it->second();
  saving_now_.clear();
}

void WebPlatform::start_text_input(const TextFieldView& field) {
  // Called after the queued events were taken: the field is as the element last was, unless the
  // game changed it (a field's limit, a paste from a button).
  expected_ = field.state;
  if (field_ && *field_ == field && field_css_scale_ == css_scale_) return;
  const bool fresh = !field_ || field_->multi_line != field.multi_line;
  field_ = field;
  field_css_scale_ = css_scale_;
  const double k = css_scale_;
  vc_js_text_field(field.x * k, field.y * k, field.w * k, field.h * k, field.state.text.c_str(),
                   static_cast<int>(field.state.cursor), field.state.all_selected ? 1 : 0,
                   field.multi_line ? 1 : 0, fresh ? 1 : 0);
}

void WebPlatform::stop_text_input() {
  if (!field_) return;
  field_.reset();
  text_batches_.clear();
  vc_js_text_field_off();
}

void WebPlatform::text_element_changed(const TextFieldState& state) {
  if (!field_) return;
  queue_text_events(text_field_edits(expected_, state, field_->moves_cursor));
  expected_ = state;
}

void WebPlatform::text_element_key(Key key) {
  if (!field_) return;
  InputEvent ev;
  ev.type = InputType::KEY_PRESS;
  ev.key = key;
  queue_text_events({ev});
}

void WebPlatform::queue_text_events(std::vector<InputEvent> events) {
  if (events.empty()) return;
  if (text_mark_type_ == 0) {
    const Uint32 type = SDL_RegisterEvents(1);
    if (type == static_cast<Uint32>(-1)) return;
    text_mark_type_ = type;
  }
  SDL_Event mark{};
  mark.type = text_mark_type_;
  mark.user.code = ++last_mark_;
  // A mark that finds no room is lost with its events: the next layout shows the element the
  // field as it is, and the player sees what was taken.
  if (SDL_PushEvent(&mark) != 1) return;
  text_batches_[last_mark_] = std::move(events);
}

std::vector<InputEvent> WebPlatform::take_text_events(std::int32_t mark) {
  std::vector<InputEvent> out;
  const auto it = text_batches_.find(mark);
  if (it == text_batches_.end()) return out;
  out = std::move(it->second);
  text_batches_.erase(it);
  return out;
}

std::string WebPlatform::asset_path(const std::string& relative) const {
  // The page preloads assets/ and locale/ at the root of the in-memory file system.
  return join_path("/", relative);
}

bool WebPlatform::asset_exists(const std::string& relative) const {
  if (asset_ready(relative)) return true;
  const int state = vc_js_late_state(asset_path(relative).c_str());
  return state == 1;  // still to come; a file that failed to come does not exist
}

bool WebPlatform::asset_ready(const std::string& relative) const {
  struct stat st {};
  return ::stat(asset_path(relative).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void WebPlatform::request_asset(const std::string& relative) {
  vc_js_need(asset_path(relative).c_str());
}

int WebPlatform::fonts_arrived() const {
  return vc_js_fonts_arrived();
}

void WebPlatform::first_frame_shown() {
  vc_js_first_frame();
}

void WebPlatform::set_language(const std::string& locale) {
  vc_js_set_language(locale.c_str());
}

bool WebPlatform::sound_output_running() const {
  return vc_js_sound_runs() != 0;
}

std::string WebPlatform::clipboard_text() {
  std::string out;
  if (char* text = vc_js_clipboard_text()) {
    out = text;
    std::free(text);
  }
  return out;
}

void WebPlatform::set_clipboard_text(const std::string& text) {
  vc_js_copy_text(text.c_str());
}

void WebPlatform::log_warning(const std::string& message) {
  std::fprintf(stderr, "velvetcrawl: %s\n", message.c_str());
}

std::string WebPlatform::version() const {
  return VC_VERSION;
}

void WebPlatform::set_paste_wanted(bool wanted) {
  if (wanted == paste_wanted_) return;
  paste_wanted_ = wanted;
  vc_js_set_paste_wanted(wanted ? 1 : 0);
}

bool WebPlatform::has_editor_page() const {
  return vc_js_has_editor_page() != 0;
}

void WebPlatform::open_editor_page() {
  vc_js_open_editor_page();
}

bool WebPlatform::saving() const {
  return vc_js_saving() != 0;
}

bool WebPlatform::picks_player_files() const {
  return vc_js_can_pick_files() != 0;
}

bool WebPlatform::offer_file(const std::string& file_name, const std::string& content) {
  return vc_js_offer_file(file_name.c_str(), content.data(), static_cast<int>(content.size())) != 0;
}

void WebPlatform::pick_file(const std::string& accept, std::size_t max_bytes) {
  vc_js_pick_file(accept.c_str(), static_cast<double>(max_bytes));
}

std::optional<PickedFile> WebPlatform::take_picked_file() {
  std::optional<PickedFile> out;
  out.swap(picked_);
  return out;
}
