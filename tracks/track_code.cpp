#include "tracks/track_code.hpp"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <memory>
#include <new>

#include "i18n/format.hpp"
#include "core/json_values.hpp"
#include "tracks/pruned_json.hpp"
#include "tracks/track_record.hpp"
#include "core/utf8.hpp"

namespace {

using json = nlohmann::json;

// A byte buffer allocated once, without zero-filling and without throwing.
struct Bytes {
  std::unique_ptr<unsigned char[]> data;
  std::size_t size = 0;
};

bool is_trim_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim_ascii(std::string_view s) {
  std::size_t begin = 0, end = s.size();
  while (begin < end && is_trim_space(s[begin])) ++begin;
  while (end > begin && is_trim_space(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// Base64 character classes: 0..63 the value of a digit, then the three special kinds.
constexpr unsigned char B64_INVALID = 0xFF;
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
      while (i + 4 <= n) {
        const unsigned a = BASE64[p[i]], b = BASE64[p[i + 1]], c = BASE64[p[i + 2]],
                       d = BASE64[p[i + 3]];
        if ((a | b | c | d) & 0xC0) break;
        const std::uint32_t group = a << 18 | b << 12 | c << 6 | d;
        w[0] = static_cast<unsigned char>(group >> 16);
        w[1] = static_cast<unsigned char>(group >> 8);
        w[2] = static_cast<unsigned char>(group);
        w += 3;
        i += 4;
      }
      if (i >= n) break;
    }
    const unsigned char v = BASE64[p[i++]];
    if (v < 64) {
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
  switch (digits) {
    case 0:
      if (pads != 0) return {};
      break;
    case 2:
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
  return out;
}

// Inflates one gzip stream into `out`, room for `room` bytes. Returns the number of bytes
// produced, or nothing when the stream is damaged, incomplete, longer than the room, or followed
// by more bytes.
std::optional<std::size_t> gunzip_into(const unsigned char* in, std::size_t in_len,
                                       unsigned char* out, std::size_t room) {
  z_stream zs{};
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  zs.next_out = out;
  zs.avail_out = static_cast<uInt>(room);
  std::size_t left = in_len;
  bool ended = false;
  for (;;) {
    if (zs.avail_in == 0 && left > 0) {
      const std::size_t chunk = std::min<std::size_t>(left, 1u << 30);
      zs.next_in = const_cast<Bytef*>(in + (in_len - left));
      zs.avail_in = static_cast<uInt>(chunk);
      left -= chunk;
    }
    const int ret = inflate(&zs, Z_NO_FLUSH);
    if (ret == Z_STREAM_END) {
      ended = zs.avail_in == 0 && left == 0;
      break;
    }
    // Z_BUF_ERROR with input and room given means no progress is possible.
    if (ret != Z_OK) break;
    if (zs.avail_out == 0) break;              // longer than the room
    if (zs.avail_in == 0 && left == 0) break;  // the stream stops short
  }
  const std::size_t produced = room - zs.avail_out;
  inflateEnd(&zs);
  if (!ended) return std::nullopt;
  return produced;
}

TrackDecodeResult failure(std::string message) {
  TrackDecodeResult r;
  r.error = std::move(message);
  return r;
}

std::string phase_message(const I18n& i18n, std::string_view key, int number) {
  return tr_format(i18n.t(key), number);
}

// A number member truncated toward zero; `fallback` when absent or of another kind.
std::int64_t whole_member(const json& obj, const char* key, std::int64_t fallback) {
  const auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  return json_int64(*it).value_or(fallback);
}

// A text member; "" when absent, nothing when present but not a string.
std::optional<std::string_view> text_member(const json& obj, const char* key) {
  const auto it = obj.find(key);
  if (it == obj.end()) return std::string_view();
  if (!it->is_string()) return std::nullopt;
  return std::string_view(it->get_ref<const std::string&>());
}

}  // namespace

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
          if (((q - b) & 1) == 0) break;
        }
        break;
      case '[':
      case '{':
        if (++depth > max_depth) return false;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return true;
}

TrackDecodeResult decode_track_code(std::string_view text, const I18n& i18n) {
  std::string_view code = trim_ascii(text);
  if (code.starts_with(TRACK_CODE_PREFIX)) code.remove_prefix(TRACK_CODE_PREFIX.size());

  Bytes env = decode_base64(code);
  if (env.size < TRACK_CODE_HEADER_BYTES) return failure(i18n.t("err_code_invalid"));
  const unsigned char* b = env.data.get();
  if (std::memcmp(b, TRACK_CODE_MAGIC.data(), TRACK_CODE_MAGIC.size()) != 0) {
    return failure(i18n.t("err_code_not_track"));
  }
  if (b[4] != TRACK_CODE_FORMAT_VERSION) {
    return failure(tr_format(i18n.t("err_code_version"), static_cast<int>(b[4])));
  }
  const std::uint32_t size =
      static_cast<std::uint32_t>(b[5]) | static_cast<std::uint32_t>(b[6]) << 8 |
      static_cast<std::uint32_t>(b[7]) << 16 | static_cast<std::uint32_t>(b[8]) << 24;
  if (size > TRACK_CODE_MAX_BYTES) return failure(i18n.t("err_code_size"));

  // Room for exactly `size` bytes and one more, to tell content that is longer; the text is
  // inflated straight into the string that keeps it.
  std::string json_text(std::size_t{size} + 1, '\0');
  const std::size_t got =
      gunzip_into(b + TRACK_CODE_HEADER_BYTES, env.size - TRACK_CODE_HEADER_BYTES,
                  reinterpret_cast<unsigned char*>(json_text.data()), json_text.size())
          .value_or(0);
  if (got != size) return failure(i18n.t("err_code_corrupt_decompress"));
  env.data.reset();  // the envelope is done with: hold only the text from here on
  json_text.resize(size);
  if (!json_depth_within(json_text)) return failure(i18n.t("err_code_corrupt_json"));
  PrunedJson doc = read_pruned_json(json_text, TRACK_DOCUMENT_SHAPE);
  if (!doc.ok) return failure(i18n.t("err_code_corrupt_json"));

  if (!doc.value.is_object() || text_member(doc.value, "format") != TRACK_JSON_FORMAT) {
    return failure(i18n.t("err_code_unknown_format"));
  }
  std::string problem = validate_track_data(doc.value, i18n);
  if (!problem.empty()) return failure(std::move(problem));
  TrackDecodeResult result;
  result.ok = true;
  // The phases list (validated, so present): the last one, should the key be repeated.
  for (const JsonSpan& s : doc.spans) {
    if (s.depth == 1 && s.key == "phases") {
      result.phases_begin = s.begin;
      result.phases_end = s.end;
    }
  }
  result.text = std::move(json_text);
  result.document = std::move(doc.value);
  return result;
}

std::string validate_track_data(const nlohmann::json& doc, const I18n& i18n) {
  if (!doc.is_object()) return i18n.t("err_track_no_data");
  const auto track = doc.find("track");
  if (track == doc.end() || !track->is_object()) return i18n.t("err_track_no_data");

  const auto name = track->find("name");
  if (name == track->end() || !name->is_string() ||
      trim_text(name->get_ref<const std::string&>()).empty()) {
    return i18n.t("err_track_no_name");
  }
  const auto loop = track->find("loop_enabled");
  if (loop != track->end() && !loop->is_boolean()) return i18n.t("err_loop_enabled");

  const auto phases = doc.find("phases");
  if (phases == doc.end() || !phases->is_array() || phases->empty()) {
    return i18n.t("err_track_no_phases");
  }
  if (phases->size() > TRACK_MAX_PHASES) {
    return tr_format(i18n.t("err_track_too_many_phases"), TRACK_MAX_PHASES);
  }
  int number = 0;
  for (const json& phase : *phases) {
    std::string problem = validate_track_phase(phase, ++number, i18n);
    if (!problem.empty()) return problem;
  }

  // Ours, after every rule of the format: a description is shown as text.
  if (!text_member(*track, "description")) return i18n.t("err_track_no_data");
  return {};
}

std::string validate_track_phase(const nlohmann::json& phase, int n, const I18n& i18n) {
  if (!phase.is_object()) return phase_message(i18n, "err_phase_invalid", n);

  if (whole_member(phase, "grid_width", -1) != GRID_W ||
      whole_member(phase, "grid_height", -1) != GRID_H) {
    return tr_format(i18n.t("err_phase_board_size"), n, GRID_W, GRID_H);
  }

  std::bitset<BOARD_CELLS> blocked;
  const auto obstacles = phase.find("obstacles");
  if (obstacles != phase.end()) {
    if (!obstacles->is_array() || obstacles->size() > TRACK_MAX_OBSTACLES_PER_PHASE) {
      return phase_message(i18n, "err_phase_obstacles", n);
    }
    for (const json& entry : *obstacles) {
      const auto cell = parse_track_cell(entry);
      if (!cell) return phase_message(i18n, "err_phase_obstacle_pos", n);
      blocked.set(static_cast<std::size_t>(cell_index(*cell)));
    }
  }

  const auto start_it = phase.find("snake_start");
  const auto start = start_it == phase.end() ? std::nullopt : parse_track_cell(*start_it);
  if (!start) return phase_message(i18n, "err_phase_snake_start", n);
  if (blocked.test(static_cast<std::size_t>(cell_index(*start)))) {
    return phase_message(i18n, "err_phase_snake_on_obstacle", n);
  }

  const auto dir = text_member(phase, "snake_start_dir");
  if (!dir || (*dir != "up" && *dir != "down" && *dir != "left" && *dir != "right")) {
    return phase_message(i18n, "err_phase_direction", n);
  }

  bool door_enabled = false;
  if (const auto it = phase.find("door_enabled"); it != phase.end()) {
    const auto flag = json_bool(*it);
    if (!flag) return phase_message(i18n, "err_phase_door_side", n);
    door_enabled = *flag;
  }
  if (door_enabled) {
    const auto side = text_member(phase, "door_side");
    if (!side || (*side != "left" && *side != "right")) {
      return phase_message(i18n, "err_phase_door_side", n);
    }
    const std::int64_t row = whole_member(phase, "door_row", -1);
    if (row < TRACK_DOOR_ROW_MIN || row > TRACK_DOOR_ROW_MAX) {
      return phase_message(i18n, "err_phase_door_row", n);
    }
  }

  const auto food = phase.find("food_points");
  if (food != phase.end()) {
    if (!food->is_array() || food->size() > TRACK_MAX_FOOD_PER_PHASE) {
      return phase_message(i18n, "err_phase_fixed_food", n);
    }
    for (const json& entry : *food) {
      const auto cell = parse_track_cell(entry);
      if (!cell) return phase_message(i18n, "err_phase_fixed_food_pos", n);
      if (blocked.test(static_cast<std::size_t>(cell_index(*cell)))) {
        return phase_message(i18n, "err_phase_food_on_obstacle", n);
      }
    }
  }

  if (const auto it = phase.find("target_score"); it != phase.end()) {
    const auto target = json_number(*it);
    if (!target || *target <= 0.0) return phase_message(i18n, "err_phase_target_score", n);
  }

  // Ours, after every rule of the format: the name is shown in the HUD as text.
  if (!text_member(phase, "name")) return phase_message(i18n, "err_phase_invalid", n);
  return {};
}

std::optional<Cell> parse_track_cell(const nlohmann::json& v) {
  if (!v.is_array() || v.size() != 2) return std::nullopt;
  const auto x = json_int64(v[0]);
  const auto y = json_int64(v[1]);
  if (!x || !y) return std::nullopt;
  if (*x < 0 || *x >= GRID_W || *y < 0 || *y >= GRID_H) return std::nullopt;
  return Cell{static_cast<int>(*x), static_cast<int>(*y)};
}

Cell dir_string_to_vector(const std::string& dir) {
  if (dir == "up") return DIR_UP;
  if (dir == "down") return DIR_DOWN;
  if (dir == "left") return DIR_LEFT;
  return DIR_RIGHT;
}
