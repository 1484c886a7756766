/*
 * Converts JSON values to C++ numbers and booleans, and merges list versions as multisets. The
 * narrower readers build on the wider ones: json_int clamps what json_int64 returned, and
 * json_bool falls back to json_number, so an unsuitable kind passes through as nothing. The list
 * merge shares no state with them and works by counting equal elements in hash maps.
 */
#include "core/json_values.hpp"

#include <cmath>
#include <limits>
#include <unordered_map>

std::optional<double> json_number(const nlohmann::json& v) {
  if (v.is_number_integer()) {
    return v.is_number_unsigned() ? static_cast<double>(v.get<std::uint64_t>())
                                  : static_cast<double>(v.get<std::int64_t>());
  }
  if (v.is_number_float()) return v.get<double>();
  return std::nullopt;
}

std::optional<std::int64_t> json_int64(const nlohmann::json& v) {
  // Unsigned is tested first because is_number_integer() is also true for unsigned values; read as
  // signed, one above INT64_MAX would not fit.
  if (v.is_number_unsigned()) {
    const std::uint64_t u = v.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_float()) {
    const double d = std::trunc(v.get<double>());
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(d)) return std::nullopt;
    // 2^63 is exactly representable; anything at or beyond it is clamped.
    if (d >= 9223372036854775808.0) return INT64_MAX;
    if (d <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

std::optional<int> json_int(const nlohmann::json& v) {
  const auto i = json_int64(v);
  if (!i) return std::nullopt;
  if (*i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (*i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(*i);
}

std::optional<bool> json_bool(const nlohmann::json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (const auto d = json_number(v)) return *d != 0.0;
  return std::nullopt;
}

// With disk [a,b,c], base [a,b] and ours [b,d], `removed` ends as one a, so disk yields b and c; d
// is not in base and is appended, giving [b,c,d]. A value that both sides added appears twice.
nlohmann::json merge_lists(const nlohmann::json& disk, const nlohmann::json& base,
                           const nlohmann::json& ours) {
  static const nlohmann::json empty = nlohmann::json::array();
  const nlohmann::json& d = disk.is_array() ? disk : empty;
  const nlohmann::json& b = base.is_array() ? base : empty;
  const nlohmann::json& o = ours.is_array() ? ours : empty;
  std::unordered_map<nlohmann::json, long> in_base;
  for (const nlohmann::json& e : b) ++in_base[e];
  // Removed by us: what `base` holds more often than `ours`.
  std::unordered_map<nlohmann::json, long> removed = in_base;
  for (const nlohmann::json& e : o) {
    auto it = removed.find(e);
    if (it != removed.end() && it->second > 0) --it->second;
  }
  nlohmann::json out = nlohmann::json::array();
  for (const nlohmann::json& e : d) {
    auto it = removed.find(e);
    if (it != removed.end() && it->second > 0) {
      // Each removal cancels one occurrence, so further duplicates on disk stay.
      --it->second;
      continue;
    }
    out.push_back(e);
  }
  // Added by us: what `ours` holds more often than `base`.
  for (const nlohmann::json& e : o) {
    auto it = in_base.find(e);
    if (it != in_base.end() && it->second > 0) {
      --it->second;
      continue;
    }
    out.push_back(e);
  }
  return out;
}
