// Reading values of a JSON document written by the game (or damaged by someone else) safely:
// a value of the wrong kind reads as nothing, and numbers of any size convert without overflow.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// A JSON number as a real; nothing for every other kind.
std::optional<double> json_number(const nlohmann::json& v);
// A JSON number truncated toward zero and clamped to the range of T; nothing for other kinds.
std::optional<std::int64_t> json_int64(const nlohmann::json& v);
std::optional<int> json_int(const nlohmann::json& v);
// A JSON boolean, or a number (true when it is not 0); nothing for other kinds.
std::optional<bool> json_bool(const nlohmann::json& v);
