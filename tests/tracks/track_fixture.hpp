// Track codes built here with zlib, independently of the game's own writer, and the real string
// table that the expected messages are read from.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/format.hpp"
#include "i18n/i18n.hpp"
#include "i18n/track_problem_text.hpp"
#include "tracks/track_problem.hpp"

// A problem as a failing check prints it.
inline void PrintTo(const TrackProblem& p, std::ostream* os) {
  *os << "{fault " << static_cast<int>(p.fault) << ", phase " << p.phase << ", element "
      << p.element << ", cell [" << p.cell.x << ", " << p.cell.y << "], found " << p.found
      << ", limit " << p.limit << "}";
}

namespace vc_tracks_test {

using json = nlohmann::json;

inline const I18n& table() {
  static const I18n i18n(VC_SOURCE_DIR "/locale/i18n.csv");
  return i18n;
}

// The message the game shows for `key` with `args`; "" stands for success.
inline std::string message(const std::string& key, const std::vector<FormatArg>& args = {}) {
  return key.empty() ? std::string() : tr_vformat(table().t(key), args);
}

// The text the import screen shows for `problem`.
inline std::string shown(const TrackProblem& problem) {
  return track_problem_text(problem, table());
}

// `text` deflated with zlib; a gzip stream by default, a bare zlib stream with MAX_WBITS.
inline std::string deflate_text(std::string_view text, int window_bits = 16 + MAX_WBITS) {
  z_stream zs{};
  EXPECT_EQ(
      deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY),
      Z_OK);
  std::string out(deflateBound(&zs, static_cast<uLong>(text.size())), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

// Magic, version byte, size as 4 bytes little-endian, payload.
inline std::string envelope(std::string_view payload, std::uint32_t size, int version = 1,
                            std::string_view magic = "VCTK") {
  std::string out(magic);
  out += static_cast<char>(version);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((size >> shift) & 0xFF);
  out += payload;
  return out;
}

// Padded standard Base64.
inline std::string base64(std::string_view bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::uint32_t acc = 0;
  int bits = 0;
  for (const char c : bytes) {
    acc = acc << 8 | static_cast<unsigned char>(c);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += digits[(acc >> bits) & 63];
    }
  }
  if (bits > 0) out += digits[(acc << (6 - bits)) & 63];
  while (out.size() % 4 != 0) out += '=';
  return out;
}

// The code of a JSON text, as any producer writes it.
inline std::string code_of(std::string_view text) {
  return "VCTRACK1:" +
         base64(envelope(deflate_text(text), static_cast<std::uint32_t>(text.size())));
}

// A valid phase: the snake at (5, 5) heading right, two obstacles, one fixed fruit, a door.
inline json valid_phase() {
  return json::parse(R"({"name": "First", "grid_width": 20, "grid_height": 30,
      "snake_start": [5, 5], "snake_start_dir": "right", "obstacles": [[1, 1], [2, 2]],
      "food_points": [[8, 8]], "door_enabled": true, "door_side": "left", "door_row": 10,
      "target_score": 20})");
}

inline json valid_doc() {
  json doc = {{"format", "velvetcrawl_track_v1"},
              {"track", {{"name", "Test Track"}, {"description", "For the tests."}}},
              {"phases", json::array({valid_phase()})}};
  return doc;
}

}  // namespace vc_tracks_test
