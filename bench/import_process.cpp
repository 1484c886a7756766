// The import of the largest codes, in a process of its own so that its peak memory can be read:
//
//   bench_import --game  --doc large|bloated   the game's import screen validates the code,
//                                               stores the track and saves tracks.json
//   bench_import --floor --doc large|bloated   the plainest decoding of the same data: Base64,
//                                               inflate, and one nlohmann parse of the text
//
// Prints one JSON line: the code's and the document's sizes, the seconds the work took, and the
// peak of the heap in use above what it held just before (the code itself excluded), counted in
// this binary's own malloc and free, which every allocation of the process goes through.
#include <malloc.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/main.hpp"
#include "bench/large_track.hpp"
#include "platform/headless_platform.hpp"
#include "tracks/track_code_writer.hpp"
#include "ui/widgets/label.hpp"
#include "ui/widgets/text_edit.hpp"

namespace {

// The heap in use, counted at every allocation and release of the whole process (the libraries
// and operator new included: they all allocate through malloc), and its peak since a reset.
std::atomic<long> heap_now{0}, heap_peak{0};

void counted(void* p, long sign) {
  if (!p) return;
  const long now = heap_now.fetch_add(sign * static_cast<long>(malloc_usable_size(p))) +
                   sign * static_cast<long>(malloc_usable_size(p));
  long peak = heap_peak.load();
  while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
  }
}

std::string unbase64(const std::string& text) {
  static const std::string digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve(text.size() / 4 * 3);
  unsigned acc = 0;
  int bits = 0;
  for (char c : text) {
    const std::size_t v = digits.find(c);
    if (v == std::string::npos) continue;
    acc = acc << 6 | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  return out;
}

// Base64, inflate into the declared size, parse: what any reader of the format must do at least.
std::size_t floor_decode(const std::string& code) {
  const std::string env = unbase64(code.substr(TRACK_CODE_PREFIX.size()));
  const std::uint32_t size = static_cast<unsigned char>(env[5]) |
                             static_cast<unsigned char>(env[6]) << 8 |
                             static_cast<unsigned char>(env[7]) << 16 |
                             static_cast<std::uint32_t>(static_cast<unsigned char>(env[8])) << 24;
  std::string text(size, '\0');
  z_stream zs{};
  inflateInit2(&zs, 16 + MAX_WBITS);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(env.data() + 9));
  zs.avail_in = static_cast<uInt>(env.size() - 9);
  zs.next_out = reinterpret_cast<Bytef*>(text.data());
  zs.avail_out = size;
  inflate(&zs, Z_FINISH);
  inflateEnd(&zs);
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  return doc.size();
}

}  // namespace

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
  void* p = __libc_malloc(n);
  counted(p, 1);
  return p;
}
void* calloc(std::size_t n, std::size_t size) {
  void* p = __libc_calloc(n, size);
  counted(p, 1);
  return p;
}
void* realloc(void* old, std::size_t n) {
  counted(old, -1);
  void* p = __libc_realloc(old, n);
  counted(p ? p : old, 1);  // a failed realloc keeps the old block
  return p;
}
void free(void* p) {
  counted(p, -1);
  __libc_free(p);
}
void* memalign(std::size_t align, std::size_t n) {
  void* p = __libc_memalign(align, n);
  counted(p, 1);
  return p;
}
void* aligned_alloc(std::size_t align, std::size_t n) {
  return memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) {
  *out = memalign(align, n);
  return *out ? 0 : ENOMEM;
}
}

int main(int argc, char** argv) {
  bool game = true;
  std::string which = "large";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--game") game = true;
    if (a == "--floor") game = false;
    if (a == "--doc" && i + 1 < argc) which = argv[++i];
  }
  const std::string text =
      which == "bloated" ? bench_tracks::bloated_document() : bench_tracks::large_document();
  const std::string code = encode_track_code(text);
  if (code.empty()) return 1;

  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vc-bench-import-" + std::to_string(getpid()));
  fs::create_directories(dir);
  bool imported = false;
  double seconds = 0;
  long before = 0, peak = 0;
  {
    HeadlessPlatform platform(dir.string(), VC_SOURCE_DIR, 1, 1'700'000'000);
    Main main(platform);
    main.start_up();
    main._on_view_tracks_pressed();
    main._on_import_track_pressed();
    if (game) main.track_code_field->set_text(code);
    before = heap_now.load();
    heap_peak.store(before);
    const auto t0 = std::chrono::steady_clock::now();
    if (game) {
      main._on_track_import_confirm_pressed();
      imported = main.track_library.imported_tracks.size() == 1;
    } else {
      imported = floor_decode(code) > 0;
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    peak = heap_peak.load();
  }
  fs::remove_all(dir);
  std::printf(
      "{\"imported\": %s, \"code_bytes\": %zu, \"doc_bytes\": %zu, \"seconds\": %.4f, "
      "\"heap_peak_above_start\": %ld}\n",
      imported ? "true" : "false", code.size(), text.size(), seconds, peak - before);
  return imported ? 0 : 1;
}
