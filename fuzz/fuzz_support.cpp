/*
 * Gives fuzz targets a way to run the real game headless and to hand it hostile input. One
 * temporary data folder and one string table live for the whole process and are shared by its
 * inputs, so begin_input has to run before a target writes its file and constructs a Game. From
 * there input reaches the game as synthetic clicks or as virtual time moved from one timer
 * deadline to the next. A failed check ends in broken, which aborts the process. code_of stands
 * apart and wraps text as a track code.
 */
#include "fuzz/fuzz_support.hpp"

#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/file_store.hpp"
#include "tools/vc_sim/invariants.hpp"
#include "ui/widgets/ui_root.hpp"
#include "ui/widgets/widget.hpp"

namespace vc_fuzz {
namespace {

// In memory where the system offers it: every save flushes its file to disk, and a fuzz run
// saves thousands of times a second.
std::filesystem::path temp_root() {
  std::error_code ec;
  if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0)
    return "/dev/shm";
  return std::filesystem::temp_directory_path(ec);
}

// mkdtemp overwrites the X's inside pattern itself, so the string returned is the name of the
// folder really created.
std::string make_folder() {
  std::string pattern = (temp_root() / "vc-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) broken("cannot make a temporary data folder");
  return pattern;
}

void remove_folder() {
  std::error_code ec;
  std::filesystem::remove_all(data_dir(), ec);
}

InputEvent pointer(InputType type, double x, double y) {
  InputEvent ev;
  ev.type = type;
  ev.x = x;
  ev.y = y;
  return ev;
}

}  // namespace

I18n& strings() {
  static I18n table(VC_SOURCE_DIR "/locale/i18n.csv");
  return table;
}

const std::string& data_dir() {
  // Never destroyed, so that the removal at exit still knows the folder.
  static const std::string* const dir = [] {
    auto* d = new std::string(make_folder());
    std::atexit(remove_folder);
    return d;
  }();
  return *dir;
}

// Only the folder's entries are removed, since data_dir hands out the same path for the life of
// the process. The locale is reset because the last input may have switched the shared table.
void begin_input() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(data_dir(), ec)) {
    std::filesystem::remove_all(entry.path(), ec);
  }
  strings().set_locale(I18n::DEFAULT_LOCALE);
}

void put_file(const std::string& name, std::string_view content) {
  std::ofstream out(join_path(data_dir(), name), std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  check(static_cast<bool>(out), "cannot write " + name + " into the data folder");
}

std::optional<std::string> get_file(const std::string& name) {
  return read_whole_file(join_path(data_dir(), name));
}

void broken(const std::string& what) {
  std::fprintf(stderr, "\nBROKEN PROMISE: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

Game::Game()
    : platform(data_dir(), VC_SOURCE_DIR, 7, UNIX_NOW),
      main(platform, &strings()),
      metrics(platform),
      runner(main, platform) {
  main.start_up();
  layout();
}

void Game::layout() {
  main.layout_ui(metrics);
}

// The layout before the lookup makes the widget's rectangle current, and the one after the click
// lets the next press find the widgets the click brought up.
bool Game::press(const std::string& id) {
  layout();
  Widget* w = main.ui ? main.ui->find(id) : nullptr;
  if (!w || !w->is_visible_in_tree() || !w->enabled) return false;
  const double x = w->rect.x + w->rect.w / 2.0, y = w->rect.y + w->rect.h / 2.0;
  main.handle_input(pointer(InputType::MOUSE_PRESS, x, y));
  main.handle_input(pointer(InputType::MOUSE_RELEASE, x, y));
  main.after_event();
  layout();
  return true;
}

void Game::play_checked(long max_ticks) {
  InvariantChecker checker;
  long ticks = 0;
  while (!main.mutable_round().game_over && ticks < max_ticks) {
    const double next = main.next_deadline();
    // Written as a negated comparison so that a NaN deadline also ends the loop, as an infinite
    // one does.
    if (!(next < 1e300)) break;  // nothing left to happen
    if (next > platform.virtual_now) platform.virtual_now = next;
    // Worked out before the timer fires, because the checker needs the round as it stood before
    // the move. Other timers fire without counting towards max_ticks.
    const bool is_tick = main.mutable_round().move_timer.running() &&
                         main.mutable_round().move_timer.deadline() <= next;
    if (is_tick) checker.before_tick(main.round());
    main.fire_next_due_timer();
    if (!is_tick) continue;
    ++ticks;
    for (const std::string& what : checker.after_tick(main.round())) {
      broken("tick " + std::to_string(ticks) + ": " + what);
    }
  }
  runner.advance(1.0);
  layout();
}

std::string code_of(std::string_view text) {
  z_stream zs{};
  check(deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) == Z_OK,
        "deflateInit2");
  // deflateBound gives the worst-case size, so a single Z_FINISH call can complete the stream.
  std::string packed(deflateBound(&zs, static_cast<uLong>(text.size())), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = reinterpret_cast<Bytef*>(packed.data());
  zs.avail_out = static_cast<uInt>(packed.size());
  check(deflate(&zs, Z_FINISH) == Z_STREAM_END, "deflate");
  packed.resize(zs.total_out);
  deflateEnd(&zs);

  std::string bytes = "VCTK";
  bytes += '\x01';
  const auto size = static_cast<std::uint32_t>(text.size());
  // Lowest byte first: a length of 300 (0x12C) is written as 2C 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((size >> shift) & 0xFF);
  bytes += packed;

  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out = "VCTRACK1:";
  std::uint32_t acc = 0;
  int bits = 0;
  for (const char c : bytes) {
    acc = acc << 8 | static_cast<unsigned char>(c);
    bits += 8;
    // At most 4 bits wait between bytes, so acc may drop its older ones. "VCT" becomes the values
    // 21, 36, 13, 20, written "VkNU".
    while (bits >= 6) {
      bits -= 6;
      out += digits[(acc >> bits) & 63];
    }
  }
  // Leftover bits are filled with zeros on the right to make a last digit. The padding then counts
  // from after the 9-character prefix.
  if (bits > 0) out += digits[(acc << (6 - bits)) & 63];
  while ((out.size() - 9) % 4 != 0) out += '=';
  return out;
}

}  // namespace vc_fuzz
