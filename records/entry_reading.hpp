// Reading the members of a stored leaderboard entry (classic, level or track) safely: a member
// that is absent, or of another kind, reads as nothing; an element that is not an object has none.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/json_values.hpp"

namespace records {

inline const nlohmann::json* entry_member(const nlohmann::json& e, const char* key) {
  if (!e.is_object()) return nullptr;
  auto it = e.find(key);
  return it == e.end() ? nullptr : &*it;
}

inline std::optional<std::string> entry_name(const nlohmann::json& e) {
  const nlohmann::json* v = entry_member(e, "name");
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

inline std::optional<int> entry_int(const nlohmann::json& e, const char* key) {
  const nlohmann::json* v = entry_member(e, key);
  return v ? json_int(*v) : std::nullopt;
}

inline std::optional<std::int64_t> entry_int64(const nlohmann::json& e, const char* key) {
  const nlohmann::json* v = entry_member(e, key);
  return v ? json_int64(*v) : std::nullopt;
}

}  // namespace records
