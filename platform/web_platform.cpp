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
EM_JS(void, vc_js_sync_data, (), {
  if (Module.vc && Module.vc.syncData) Module.vc.syncData();
});

EM_JS(int, vc_js_saving, (),
      { return Module.vc && Module.vc.saving && Module.vc.saving() ? 1 : 0; });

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

WebPlatform::WebPlatform() : start_ms_(emscripten_get_now()) {}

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
  if (!update_file_in_folder(DATA_DIR, name, update, unix_time())) return false;
  vc_js_sync_data();
  return true;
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

bool WebPlatform::saving() const {
  return vc_js_saving() != 0;
}
