/*
 * Turns a pasted track code into a checked track document, and holds the rules a track must meet.
 * decode_track_code trims the text, decodes the Base64, reads a small binary header, inflates the
 * gzip stream behind it and parses the resulting JSON into a pruned tree. validate_track_data then
 * checks the document and hands each phase to validate_track_phase, which uses parse_track_cell
 * for board positions. Every stage relies on the checks before it and the first broken rule ends
 * the work, so the order of the steps decides which problem is reported.
 */
#include "tracks/track_code.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <memory>
#include <new>

#include "core/json_values.hpp"
#include "core/utf8.hpp"
#include "tracks/pruned_json.hpp"
#include "tracks/track_record.hpp"

namespace {

using json = nlohmann::json;

// A byte buffer allocated once, without zero-filling and without throwing.
struct Bytes {
  // Left uninitialised by decode_base64, so only the first `size` bytes may be read.
  std::unique_ptr<unsigned char[]> data;
  std::size_t size = 0;
  bool valid = false;  // false: the text was not Base64 (or no buffer could be had)
};

// Wider than the whitespace the Base64 table skips: a vertical tab or form feed is accepted around
// a code but makes it invalid inside.
bool is_trim_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Gives a view into the same text, so the caller's characters must outlive it. Text made only of
// whitespace gives an empty view, because the second loop stops at `begin`.
std::string_view trim_ascii(std::string_view s) {
  std::size_t begin = 0, end = s.size();
  while (begin < end && is_trim_space(s[begin])) ++begin;
  while (end > begin && is_trim_space(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// Base64 character classes: 0..63 the value of a digit, then the three special kinds.
constexpr unsigned char B64_INVALID = 0xFF;
// The special classes all have their top two bits set, while digit values up to 63 have them
// clear. The fast loop in decode_base64 depends on this to test four characters with one mask.
constexpr unsigned char B64_SPACE = 0xFE;
constexpr unsigned char B64_PAD = 0xFD;

constexpr std::array<unsigned char, 256> make_base64_table() {
  std::array<unsigned char, 256> t{};
  for (auto& v : t) v = B64_INVALID;
  for (int i = 0; i < 26; ++i) {
    t['A' + i] = static_cast<unsigned char>(i);
    t['a' + i] = static_cast<unsigned char>(26 + i);
  }
  for (int i = 0; i < 10; ++i) t['0' + i] = static_cast<unsigned char>(52 + i);
  // The standard and the URL-safe alphabet are both accepted, even mixed in one text, since each
  // pair shares a value.
  t['+'] = t['-'] = 62;
  t['/'] = t['_'] = 63;
  t[' '] = t['\t'] = t['\r'] = t['\n'] = B64_SPACE;
  t['='] = B64_PAD;
  return t;
}
constexpr std::array<unsigned char, 256> BASE64 = make_base64_table();

// Decodes Base64 text into one buffer sized from the text's length. Any fault gives no bytes.
Bytes decode_base64(std::string_view text) {
  const std::size_t n = text.size();
  Bytes out;
  // Whole groups give three bytes each, and the extra three cover an unfinished group. Seven
  // digits give at most 5 bytes, for example, and the room is 7 / 4 * 3 + 3 = 6. Spaces and
  // padding only lower the need, so the writes below need no bounds check. A failed allocation
  // comes back as an invalid result instead of an exception.
  out.data.reset(new (std::nothrow) unsigned char[n / 4 * 3 + 3]);
  if (!out.data) return {};
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  unsigned char* w = out.data.get();
  std::uint32_t acc = 0;
  int digits = 0;  // digits of the group being read
  int pads = 0;
  std::size_t i = 0;
  while (i < n) {
    // Whole groups of four digits, the common case, without looking at each class.
    if (digits == 0 && pads == 0) {
      // Leaves at the first group holding a space, padding or a bad character and lets the code
      // below take that one by one. Once a group is completed there, the outer loop comes back
      // here.
      while (i + 4 <= n) {
        const unsigned a = BASE64[p[i]], b = BASE64[p[i + 1]], c = BASE64[p[i + 2]],
                       d = BASE64[p[i + 3]];
        if ((a | b | c | d) & 0xC0) break;
        // Four 6-bit values make 24 bits, written high byte first. "TWFu" has the values 19, 22, 5
        // and 46, which join to 0x4D616E, the bytes of "Man".
        const std::uint32_t group = a << 18 | b << 12 | c << 6 | d;
        w[0] = static_cast<unsigned char>(group >> 16);
        w[1] = static_cast<unsigned char>(group >> 8);
        w[2] = static_cast<unsigned char>(group);
        w += 3;
        i += 4;
      }
      // The fast loop may have used up the text, and the read below would then go past its end.
      if (i >= n) break;
    }
    const unsigned char v = BASE64[p[i++]];
    if (v < 64) {
      // Only more padding or spaces may follow the first padding character.
      if (pads > 0) return {};  // "=" before the end
      acc = acc << 6 | v;
      if (++digits == 4) {
        w[0] = static_cast<unsigned char>(acc >> 16);
        w[1] = static_cast<unsigned char>(acc >> 8);
        w[2] = static_cast<unsigned char>(acc);
        w += 3;
        digits = 0;
        acc = 0;
      }
    } else if (v == B64_PAD) {
      ++pads;
    } else if (v != B64_SPACE) {
      return {};
    }
  }
  // What is left is an unfinished group. Two digits hold 12 bits, enough for one byte, and three
  // hold 18, enough for two; the spare low bits are dropped. "TQ" gives 19 << 6 | 16 = 1232, and
  // 1232 >> 4 = 77, the letter M. A single digit has only 6 bits and is refused.
  switch (digits) {
    case 0:
      if (pads != 0) return {};
      break;
    case 2:
      // Padding may be left out altogether, but when present it must be complete.
      if (pads != 0 && pads != 2) return {};
      *w++ = static_cast<unsigned char>(acc >> 4);
      break;
    case 3:
      if (pads > 1) return {};
      *w++ = static_cast<unsigned char>(acc >> 10);
      *w++ = static_cast<unsigned char>(acc >> 2);
      break;
    default:
      return {};
  }
  out.size = static_cast<std::size_t>(w - out.data.get());
  out.valid = true;
  return out;
}

// What inflating a payload gave: the bytes produced, the bytes left after the stream's end, and
// the fault when it failed.
struct Inflated {
  std::size_t produced = 0;
  TrackFault fault = TrackFault::NONE;
  std::size_t trailing = 0;
};

// Inflates one gzip stream into `out`, room for `room` bytes: a stream damaged or incomplete,
// longer than the room, or followed by more bytes, fails.
Inflated gunzip_into(const unsigned char* in, std::size_t in_len, unsigned char* out,
                     std::size_t room) {
  z_stream zs{};
  // Adding 16 to the window bits makes zlib accept only a gzip wrapper and check its trailing
  // checksum and length. The zeroed struct above selects zlib's default allocators and starts with
  // no input.
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) return {.fault = TrackFault::GZIP_DAMAGED};
  zs.next_out = out;
  zs.avail_out = static_cast<uInt>(room);
  std::size_t left = in_len;
  bool ended = false;
  for (;;) {
    if (zs.avail_in == 0 && left > 0) {
      // zlib counts input in a uInt, which may be narrower than size_t, so the input goes in by
      // pieces of at most 1 GiB. `left` counts the bytes not yet handed over.
      const std::size_t chunk = std::min<std::size_t>(left, 1u << 30);
      zs.next_in = const_cast<Bytef*>(in + (in_len - left));
      zs.avail_in = static_cast<uInt>(chunk);
      left -= chunk;
    }
    const int ret = inflate(&zs, Z_NO_FLUSH);
    if (ret == Z_STREAM_END) {
      ended = true;
      break;
    }
    // Z_BUF_ERROR with input and room given means no progress is possible.
    if (ret != Z_OK) break;
    // Tested before the input check, though both end the loop; the fault is chosen afterwards from
    // the counts.
    if (zs.avail_out == 0) break;              // longer than the room
    if (zs.avail_in == 0 && left == 0) break;  // the stream stops short
  }
  Inflated r;
  r.produced = room - zs.avail_out;
  // Unread bytes can sit both in the current piece and in the pieces not yet handed over.
  r.trailing = zs.avail_in + left;
  inflateEnd(&zs);
  // The caller gives one byte more than it expects, so a full buffer proves the content too long
  // even if the stream ended exactly there. This has to come before the test of `ended`, or a
  // stream cut off for lack of room would be reported as damaged.
  if (r.produced == room) {
    r.fault = TrackFault::CONTENT_LONGER;
  } else if (!ended) {
    r.fault = TrackFault::GZIP_DAMAGED;
  } else if (r.trailing > 0) {
    r.fault = TrackFault::GZIP_TRAILING;
  }
  return r;
}

TrackDecodeResult failure(TrackProblem problem) {
  TrackDecodeResult r;
  r.problem = problem;
  return r;
}

TrackDecodeResult failure(TrackFault fault, std::int64_t found = 0, std::int64_t limit = 0) {
  return failure(TrackProblem{.fault = fault, .found = found, .limit = limit});
}

TrackProblem fault_of(TrackFault fault) {
  return {.fault = fault};
}

// `number` counts phases from 1, while the element numbers in other problems count from 0.
TrackProblem phase_fault(TrackFault fault, int number) {
  return {.fault = fault, .phase = number};
}

// A number member truncated toward zero; `fallback` when absent or of another kind.
std::int64_t whole_member(const json& obj, const char* key, std::int64_t fallback) {
  const auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  return json_int64(*it).value_or(fallback);
}

// A text member; "" when absent, nothing when present but not a string.
std::optional<std::string_view> text_member(const json& obj, const char* key) {
  // The view points into the string held by `obj`, so it is good only while that value lives
  // unchanged.
  const auto it = obj.find(key);
  if (it == obj.end()) return std::string_view();
  if (!it->is_string()) return std::nullopt;
  return std::string_view(it->get_ref<const std::string&>());
}

}  // namespace

// Counts open brackets outside strings in one pass, without recursion or allocation, so that it
// can run before the parser on text of unknown origin. It doesn't check that bracket kinds match
// or that the text is valid JSON; true means only that the limit was not passed.
bool json_depth_within(std::string_view text, int max_depth) {
  const char* p = text.data();
  const char* const end = p + text.size();
  int depth = 0;
  while (p < end) {
    switch (*p++) {
      case '"':
        // To the closing quote: one preceded by an odd run of backslashes is escaped.
        for (;;) {
          const auto* q = static_cast<const char*>(std::memchr(p, '"', end - p));
          if (!q) return true;  // unterminated: the parse refuses it
          const char* b = q;
          while (b > p && b[-1] == '\\') --b;
          p = q + 1;
          // An even run of backslashes consists of escaped backslashes, so the quote closes the
          // string. With one backslash before it the quote is content and the search goes on; with
          // two it is the end.
          if (((q - b) & 1) == 0) break;
        }
        break;
      case '[':
      case '{':
        if (++depth > max_depth) return false;
        break;
      case ']':
      case '}':
        // Stray closing brackets must not take the count below zero, or they would allow deeper
        // nesting later on.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return true;
}

// The prefix is optional. The decoded bytes start with the magic, then the version in byte 4 and
// the text's size in bytes 5 to 8, and the gzip stream follows the header.
TrackDecodeResult decode_track_code(std::string_view text) {
  std::string_view code = trim_ascii(text);
  if (code.starts_with(TRACK_CODE_PREFIX)) code.remove_prefix(TRACK_CODE_PREFIX.size());

  Bytes env = decode_base64(code);
  if (!env.valid) return failure(TrackFault::BASE64);
  // Must come before any header byte is read.
  if (env.size < TRACK_CODE_HEADER_BYTES) {
    return failure(TrackFault::SHORT_ENVELOPE, static_cast<std::int64_t>(env.size));
  }
  const unsigned char* b = env.data.get();
  if (std::memcmp(b, TRACK_CODE_MAGIC.data(), TRACK_CODE_MAGIC.size()) != 0) {
    return failure(TrackFault::MAGIC);
  }
  if (b[4] != TRACK_CODE_FORMAT_VERSION) return failure(TrackFault::VERSION, b[4]);
  // Little-endian, put together byte by byte so that the host's byte order and alignment don't
  // matter. The bytes 0x10 0x27 0 0 give 16 + 39 * 256 = 10000.
  const std::uint32_t size =
      static_cast<std::uint32_t>(b[5]) | static_cast<std::uint32_t>(b[6]) << 8 |
      static_cast<std::uint32_t>(b[7]) << 16 | static_cast<std::uint32_t>(b[8]) << 24;
  // The size is the code's own claim, so it is limited before it decides how much memory is
  // allocated.
  if (size > TRACK_CODE_MAX_BYTES) {
    return failure(TrackFault::DECLARED_SIZE, size, TRACK_CODE_MAX_BYTES);
  }

  // Room for exactly `size` bytes and one more, to tell content that is longer; the text is
  // inflated straight into the string that keeps it. With a size of 0 there is no text to get.
  std::string json_text(std::size_t{size} + 1, '\0');
  if (size > 0) {
    const Inflated got =
        gunzip_into(b + TRACK_CODE_HEADER_BYTES, env.size - TRACK_CODE_HEADER_BYTES,
                    reinterpret_cast<unsigned char*>(json_text.data()), json_text.size());
    switch (got.fault) {
      case TrackFault::NONE:
        break;
      case TrackFault::CONTENT_LONGER:
        return failure(got.fault, 0, size);
      case TrackFault::GZIP_TRAILING:
        return failure(got.fault, static_cast<std::int64_t>(got.trailing));
      default:
        return failure(got.fault);
    }
    // A full buffer was already refused as longer, so a difference here means fewer bytes than
    // declared.
    if (got.produced != size) {
      return failure(TrackFault::CONTENT_SHORTER, static_cast<std::int64_t>(got.produced), size);
    }
  }
  env.data.reset();  // the envelope is done with: hold only the text from here on
  // Drops the spare byte, which would otherwise reach the parser as a NUL after the document.
  json_text.resize(size);
  if (!json_depth_within(json_text)) {
    return failure(TrackFault::JSON_TOO_DEEP, 0, TRACK_JSON_MAX_DEPTH);
  }
  PrunedJson doc = read_pruned_json(json_text, TRACK_DOCUMENT_SHAPE);
  if (!doc.ok) return failure(TrackFault::JSON_SYNTAX, static_cast<std::int64_t>(doc.error_at));

  if (!doc.value.is_object()) return failure(TrackFault::NOT_AN_OBJECT);
  if (text_member(doc.value, "format") != TRACK_JSON_FORMAT) return failure(TrackFault::FORMAT);
  const TrackProblem problem = validate_track_data(doc.value);
  if (!problem.ok()) return failure(problem);
  TrackDecodeResult result;
  result.ok = true;
  // The phases list (validated, so present): the last one, should the key be repeated.
  for (const JsonSpan& s : doc.spans) {
    // Depth 1 means a direct member of the document. The reader overwrites a repeated key's value,
    // so the last span is the one that matches the list just validated.
    if (s.depth == 1 && s.key == "phases") {
      result.phases_begin = s.begin;
      result.phases_end = s.end;
    }
  }
  // The spans are byte offsets and the tree owns its strings, so moving the text leaves both
  // usable.
  result.text = std::move(json_text);
  result.document = std::move(doc.value);
  return result;
}

// Returns the first broken rule, or a problem whose ok() holds when there is none.
TrackProblem validate_track_data(const nlohmann::json& doc) {
  if (!doc.is_object()) return fault_of(TrackFault::TRACK_MISSING);
  const auto track = doc.find("track");
  if (track == doc.end() || !track->is_object()) return fault_of(TrackFault::TRACK_MISSING);

  const auto name = track->find("name");
  if (name == track->end() || !name->is_string() ||
      trim_text(name->get_ref<const std::string&>()).empty()) {
    return fault_of(TrackFault::TRACK_NAME);
  }
  const auto loop = track->find("loop_enabled");
  if (loop != track->end() && !loop->is_boolean()) return fault_of(TrackFault::LOOP_ENABLED);

  const auto phases = doc.find("phases");
  if (phases == doc.end() || !phases->is_array() || phases->empty()) {
    return fault_of(TrackFault::PHASES_MISSING);
  }
  if (phases->size() > TRACK_MAX_PHASES) {
    return {.fault = TrackFault::TOO_MANY_PHASES, .limit = TRACK_MAX_PHASES};
  }
  int number = 0;
  for (const json& phase : *phases) {
    // Incremented before the call, so the first phase is number 1.
    const TrackProblem problem = validate_track_phase(phase, ++number);
    if (!problem.ok()) return problem;
  }

  // Ours, after every rule of the format: a description is shown as text.
  if (!text_member(*track, "description")) return fault_of(TrackFault::DESCRIPTION);
  return {};
}

TrackProblem validate_track_phase(const nlohmann::json& phase, int n) {
  if (!phase.is_object()) return phase_fault(TrackFault::PHASE_NOT_OBJECT, n);

  // -1 stands for a missing or non-numeric member and can't equal the board's width, so those
  // cases fail the same comparison and are reported as found -1.
  const std::int64_t width = whole_member(phase, "grid_width", -1);
  if (width != GRID_W) {
    return {.fault = TrackFault::BOARD_WIDTH, .phase = n, .found = width, .limit = GRID_W};
  }
  const std::int64_t height = whole_member(phase, "grid_height", -1);
  if (height != GRID_H) {
    return {.fault = TrackFault::BOARD_HEIGHT, .phase = n, .found = height, .limit = GRID_H};
  }

  // Filled from the obstacles first, because the snake's start and the food are both tested
  // against it. A repeated obstacle just sets the same bit again.
  std::bitset<BOARD_CELLS> blocked;
  const auto obstacles = phase.find("obstacles");
  if (obstacles != phase.end()) {
    if (!obstacles->is_array()) return phase_fault(TrackFault::OBSTACLES_NOT_LIST, n);
    if (obstacles->size() > TRACK_MAX_OBSTACLES_PER_PHASE) {
      return {.fault = TrackFault::TOO_MANY_OBSTACLES,
              .phase = n,
              .limit = TRACK_MAX_OBSTACLES_PER_PHASE};
    }
    int element = 0;
    for (const json& entry : *obstacles) {
      const auto cell = parse_track_cell(entry);
      if (!cell) return {.fault = TrackFault::OBSTACLE_CELL, .phase = n, .element = element};
      // parse_track_cell has already kept the cell on the board, which keeps the index in range.
      blocked.set(static_cast<std::size_t>(cell_index(*cell)));
      ++element;
    }
  }

  const auto start_it = phase.find("snake_start");
  const auto start = start_it == phase.end() ? std::nullopt : parse_track_cell(*start_it);
  if (!start) return phase_fault(TrackFault::SNAKE_START, n);
  if (blocked.test(static_cast<std::size_t>(cell_index(*start)))) {
    return {.fault = TrackFault::SNAKE_ON_OBSTACLE, .phase = n, .cell = *start};
  }

  const auto dir = text_member(phase, "snake_start_dir");
  // The empty optional must be ruled out before it is read. A missing direction arrives as "" and
  // fails as none of the four names.
  if (!dir || (*dir != "up" && *dir != "down" && *dir != "left" && *dir != "right")) {
    return phase_fault(TrackFault::DIRECTION, n);
  }

  // A missing flag means no door. The side and row are checked only for an enabled door, so a
  // disabled one may carry any values there.
  bool door_enabled = false;
  if (const auto it = phase.find("door_enabled"); it != phase.end()) {
    const auto flag = json_bool(*it);
    if (!flag) return phase_fault(TrackFault::DOOR_FLAG, n);
    door_enabled = *flag;
  }
  if (door_enabled) {
    const auto side = text_member(phase, "door_side");
    if (!side || (*side != "left" && *side != "right")) {
      return phase_fault(TrackFault::DOOR_SIDE, n);
    }
    const std::int64_t row = whole_member(phase, "door_row", -1);
    if (row < TRACK_DOOR_ROW_MIN || row > TRACK_DOOR_ROW_MAX) {
      // Reports the bound that was crossed, the minimum for a row too low and the maximum for one
      // too high.
      return {.fault = TrackFault::DOOR_ROW,
              .phase = n,
              .found = row,
              .limit = row < TRACK_DOOR_ROW_MIN ? TRACK_DOOR_ROW_MIN : TRACK_DOOR_ROW_MAX};
    }
  }

  const auto food = phase.find("food_points");
  if (food != phase.end()) {
    if (!food->is_array()) return phase_fault(TrackFault::FOOD_NOT_LIST, n);
    if (food->size() > TRACK_MAX_FOOD_PER_PHASE) {
      return {.fault = TrackFault::TOO_MANY_FOOD, .phase = n, .limit = TRACK_MAX_FOOD_PER_PHASE};
    }
    int element = 0;
    for (const json& entry : *food) {
      const auto cell = parse_track_cell(entry);
      if (!cell) return {.fault = TrackFault::FOOD_CELL, .phase = n, .element = element};
      if (blocked.test(static_cast<std::size_t>(cell_index(*cell)))) {
        return {
            .fault = TrackFault::FOOD_ON_OBSTACLE, .phase = n, .element = element, .cell = *cell};
      }
      ++element;
    }
  }

  // The target is optional, but when present it must be a number above zero.
  if (const auto it = phase.find("target_score"); it != phase.end()) {
    const auto target = json_number(*it);
    if (!target || *target <= 0.0) return phase_fault(TrackFault::TARGET_SCORE, n);
  }

  // Ours, after every rule of the format: the name is shown in the HUD as text.
  if (!text_member(phase, "name")) return phase_fault(TrackFault::PHASE_NAME, n);
  return {};
}

std::optional<Cell> parse_track_cell(const nlohmann::json& v) {
  if (!v.is_array() || v.size() != 2) return std::nullopt;
  const auto x = json_int64(v[0]);
  const auto y = json_int64(v[1]);
  if (!x || !y) return std::nullopt;
  // Compared as 64-bit values before narrowing to int; otherwise 4294967296 could wrap to 0 and
  // pass as a column.
  if (*x < 0 || *x >= GRID_W || *y < 0 || *y >= GRID_H) return std::nullopt;
  return Cell{static_cast<int>(*x), static_cast<int>(*y)};
}

// Anything other than the first three names gives right, so a text must be validated beforehand if
// a wrong one is to be noticed.
Cell dir_string_to_vector(const std::string& dir) {
  if (dir == "up") return DIR_UP;
  if (dir == "down") return DIR_DOWN;
  if (dir == "left") return DIR_LEFT;
  return DIR_RIGHT;
}
