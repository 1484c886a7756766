/*
 * Turns JSON into the game's values and back. Each reader checks the JSON's type first, then its
 * range or shape, and assigns its output only once everything has passed, so a refused value
 * leaves the caller's variable as it was. Readers of compound values build on the simpler ones: a
 * list of directions reads each direction, which reads a cell, which reads two whole numbers. The
 * outer reader sometimes replaces the inner reason with one that describes the whole expected
 * form. The writers produce plain arrays that depend on the value alone.
 */
#include "tools/vc_driver/json_forms.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Always returns false, so a reader can set its reason and leave in one statement.
bool fail(std::string& err, std::string message) {
  err = std::move(message);
  return false;
}

// A whole JSON number within [lo, hi]. Reals with a fraction, booleans and texts are refused.
bool read_whole(const json& j, std::int64_t lo, std::int64_t hi, std::int64_t& out,
                std::string& err) {
  // The unsigned test has to come first because is_number_integer() is also true for unsigned
  // numbers. Fetching 9223372036854775808 (2^63) as a signed value would turn it negative, whereas
  // here it is compared unsigned and refused. Only `hi` is compared, since an unsigned value
  // cannot be below the negative `lo` that both callers pass.
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(hi)) return fail(err, "expected a smaller whole number");
    out = static_cast<std::int64_t>(v);
    return true;
  }
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v < lo || v > hi) return fail(err, "expected a whole number in range");
    out = v;
    return true;
  }
  // A number that gets this far is stored as a real, so 3.0 is refused just like 3.5.
  if (j.is_number()) return fail(err, "expected a whole number, got a real number");
  return fail(err, "expected a whole number, got " + std::string(j.type_name()));
}

}  // namespace

bool read_value(const json& j, bool& out, std::string& err) {
  if (!j.is_boolean()) return fail(err, "expected a boolean, got " + std::string(j.type_name()));
  out = j.get<bool>();
  return true;
}

bool read_value(const json& j, int& out, std::string& err) {
  std::int64_t v = 0;
  if (!read_whole(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v, err)) {
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

bool read_value(const json& j, std::int64_t& out, std::string& err) {
  return read_whole(j, std::numeric_limits<std::int64_t>::min(),
                    std::numeric_limits<std::int64_t>::max(), out, err);
}

// Takes whole numbers as well as reals. A whole number beyond 2^53 may be rounded to the nearest
// double.
bool read_value(const json& j, double& out, std::string& err) {
  if (!j.is_number()) return fail(err, "expected a number, got " + std::string(j.type_name()));
  const double v = j.get<double>();
  if (!std::isfinite(v)) return fail(err, "expected a finite number");
  out = v;
  return true;
}

bool read_value(const json& j, std::string& out, std::string& err) {
  if (!j.is_string()) return fail(err, "expected a text, got " + std::string(j.type_name()));
  out = j.get<std::string>();
  return true;
}

bool read_value(const json& j, Cell& out, std::string& err) {
  if (!j.is_array() || j.size() != 2) return fail(err, "expected a cell [x, y]");
  Cell c;
  if (!read_value(j[0], c.x, err) || !read_value(j[1], c.y, err)) {
    // Replaces the reason left by the failed coordinate, so the message names the form of the
    // whole cell.
    return fail(err, "expected a cell [x, y] of whole numbers");
  }
  out = c;
  return true;
}

// Fills a local list and moves it out at the end, so one bad cell discards the whole list. An
// empty array is valid and gives an empty list.
bool read_value(const json& j, std::vector<Cell>& out, std::string& err) {
  if (!j.is_array()) return fail(err, "expected a list of cells");
  std::vector<Cell> cells;
  cells.reserve(j.size());
  for (const json& e : j) {
    Cell c;
    if (!read_value(e, c, err)) return fail(err, "expected a list of cells [x, y]");
    cells.push_back(c);
  }
  out = std::move(cells);
  return true;
}

bool read_value(const json& j, std::vector<std::string>& out, std::string& err) {
  if (!j.is_array()) return fail(err, "expected a list of texts");
  std::vector<std::string> texts;
  for (const json& e : j) {
    if (!e.is_string()) return fail(err, "expected a list of texts");
    texts.push_back(e.get<std::string>());
  }
  out = std::move(texts);
  return true;
}

bool read_value(const json& j, AppState& out, std::string& err) {
  if (!j.is_string()) return fail(err, "expected a screen name such as \"PLAYING\"");
  const std::string name = j.get<std::string>();
  // Tries the name of each enum value from 0 up to TRACK_IMPORT. This relies on the values being
  // consecutive and TRACK_IMPORT being the last: a screen added after it would be reported as
  // unknown.
  for (int k = 0; k <= static_cast<int>(AppState::TRACK_IMPORT); ++k) {
    const auto s = static_cast<AppState>(k);
    if (name == app_state_name(s)) {
      out = s;
      return true;
    }
  }
  return fail(err, "unknown screen \"" + name + "\"");
}

bool read_value(const json& j, PowerFruitKind& out, std::string& err) {
  if (!j.is_string()) return fail(err, "expected a power fruit type such as \"wide\"");
  const std::string name = j.get<std::string>();
  const std::optional<PowerFruitKind> kind = parse_power_fruit_kind(name);
  if (!kind) return fail(err, "unknown power fruit type \"" + name + "\"");
  out = *kind;
  return true;
}

bool read_direction(const json& j, Cell& out, std::string& err) {
  Cell c;
  if (!read_value(j, c, err)) return false;
  // The two distances must add up to 1: [0, -1] passes, while [0, 0] gives 0 and the diagonal [1,
  // 1] gives 2, so both are refused.
  if (std::abs(c.x) + std::abs(c.y) != 1) return fail(err, "expected a direction of unit length");
  out = c;
  return true;
}

bool read_directions(const json& j, std::vector<Cell>& out, std::string& err) {
  if (!j.is_array()) return fail(err, "expected a list of directions");
  std::vector<Cell> dirs;
  for (const json& e : j) {
    Cell d;
    // Keeps the reason from read_direction, which tells a malformed cell from one of the wrong
    // length.
    if (!read_direction(e, d, err)) return false;
    dirs.push_back(d);
  }
  out = std::move(dirs);
  return true;
}

bool read_positive(const json& j, double& out, std::string& err) {
  double v = 0.0;
  if (!read_value(j, v, err)) return false;
  if (!(v > 0.0)) return fail(err, "expected a number above 0");
  out = v;
  return true;
}

bool read_point(const json& j, double& x, double& y, std::string& err) {
  if (!j.is_array() || j.size() != 2) return fail(err, "expected a point [x, y]");
  double px = 0.0, py = 0.0;
  if (!read_value(j[0], px, err) || !read_value(j[1], py, err)) {
    return fail(err, "expected a point [x, y] of numbers");
  }
  x = px;
  y = py;
  return true;
}

// The result points into `j`, so it is usable only while `j` lives and is not changed. find()
// gives end() on a value that is not an object, so that case is also reported as a missing key.
const json* member(const json& j, const char* key, std::string& err) {
  const auto it = j.find(key);
  if (it == j.end()) {
    err = std::string("missing \"") + key + "\"";
    return nullptr;
  }
  return &*it;
}

json cell_json(Cell c) {
  return json::array({c.x, c.y});
}

json cells_json(const std::vector<Cell>& cells) {
  json out = json::array();
  for (Cell c : cells) out.push_back(cell_json(c));
  return out;
}

// A hash set has no dependable iteration order, so two equal sets could print differently. Sorting
// a copy first gives equal sets the same JSON: {[2, 0], [1, 5], [1, 3]} becomes [1, 3], [1, 5],
// [2, 0].
json cells_json(const std::unordered_set<Cell, CellHash>& cells) {
  std::vector<Cell> sorted(cells.begin(), cells.end());
  std::sort(sorted.begin(), sorted.end(),
            [](Cell a, Cell b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  return cells_json(sorted);
}

json color_json(Color c) {
  // Each channel as the shortest decimal of its float, so 0.2f reads 0.2 rather than 0.2000000029.
  auto channel = [](float v) { return std::strtod(fmt::format("{}", v).c_str(), nullptr); };
  return json::array({channel(c.r), channel(c.g), channel(c.b)});
}
