/*
 * Turns JSON values into C++ numbers and booleans, giving nullopt for a kind that does not fit.
 * json_int narrows what json_int64 returns and json_bool tests what json_number returns, so a
 * change to either reaches its caller.
 */
#include "settings/json_values.hpp"

#include <cmath>
#include <limits>

std::optional<double> json_number(const nlohmann::json& v) {
  if (v.is_number_integer()) {
    return v.is_number_unsigned() ? static_cast<double>(v.get<std::uint64_t>())
                                  : static_cast<double>(v.get<std::int64_t>());
  }
  if (v.is_number_float()) return v.get<double>();
  return std::nullopt;
}

std::optional<std::int64_t> json_int64(const nlohmann::json& v) {
  // Tested before is_number_integer(), which is true for unsigned values as well: read as signed,
  // 2^63 would turn negative instead of being clamped to INT64_MAX.
  if (v.is_number_unsigned()) {
    const std::uint64_t u = v.get<std::uint64_t>();
    return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_float()) {
    const double d = std::trunc(v.get<double>());
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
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
  // Uses the untruncated number, so 0.5 is true although json_int64 reads it as 0.
  if (const auto d = json_number(v)) return *d != 0.0;
  return std::nullopt;
}
