/*
 * Turns JSON text into a track code: the text is gzipped, a header with the magic, version and
 * uncompressed size goes in front, and the whole envelope becomes Base64 behind the prefix.
 * Failure travels as an empty string, from the compressor through to the caller.
 */
#include "tracks/track_code_writer.hpp"

#include <zlib.h>

#include <cstdint>

#include "tracks/track_code.hpp"

std::string gzip_text(std::string_view text) {
  if (text.size() > TRACK_CODE_MAX_BYTES) return {};
  z_stream zs{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
  if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    return {};
  }
  // The bound depends on the settings just given, so it is asked after the init; a buffer this
  // large lets one Z_FINISH call complete the stream.
  std::string out(deflateBound(&zs, static_cast<uLong>(text.size())), '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int ret = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  // Even an empty text packs to a non-empty stream, so "" can stand for failure.
  return ret == Z_STREAM_END ? out : std::string();
}

std::string base64_encode(std::string_view bytes) {
  static constexpr char DIGITS[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  auto byte = [&](std::size_t k) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k]));
  };
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t g = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out += DIGITS[g >> 18];
    out += DIGITS[(g >> 12) & 63];
    out += DIGITS[(g >> 6) & 63];
    out += DIGITS[g & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The missing bytes count as zero bits: the single byte "M" (0x4D) gives digits 19 and 16,
    // hence "TQ==".
    const std::uint32_t g = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
    out += DIGITS[g >> 18];
    out += DIGITS[(g >> 12) & 63];
    out += rest == 2 ? DIGITS[(g >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string encode_track_code(std::string_view json_text) {
  const std::string packed = gzip_text(json_text);
  if (packed.empty()) return {};
  const auto size = static_cast<std::uint32_t>(json_text.size());
  std::string envelope(TRACK_CODE_MAGIC);
  envelope += static_cast<char>(TRACK_CODE_FORMAT_VERSION);
  // Low byte first: a size of 300 (0x12C) is written as 2C 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) envelope += static_cast<char>((size >> shift) & 0xFF);
  envelope += packed;
  return std::string(TRACK_CODE_PREFIX) + base64_encode(envelope);
}
