// Reading values of a JSON document written by the game (or damaged by someone else) safely:
// a value of the wrong kind reads as nothing, and numbers of any size convert without overflow.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// A JSON number as a real; nothing for every other kind.
std::optional<double> json_number(const nlohmann::json& v);
// A JSON number truncated toward zero and clamped to the range of T; nothing for other kinds.
std::optional<std::int64_t> json_int64(const nlohmann::json& v);
std::optional<int> json_int(const nlohmann::json& v);
// A JSON boolean, or a number (true when it is not 0); nothing for other kinds.
std::optional<bool> json_bool(const nlohmann::json& v);

// Merges three versions of a list kept in a file shared by two instances of the game: `disk` as
// the other wrote it, `base` as this instance last read or wrote it, `ours` as this instance holds
// it now. Elements are whole values, counted as a multiset: what this instance removed since
// `base` is removed from `disk`, what it added is appended in its own order, and everything the
// other added stays. Lists that are not arrays count as empty.
nlohmann::json merge_lists(const nlohmann::json& disk, const nlohmann::json& base,
                           const nlohmann::json& ours);
