// The driver's JSON forms of the game's values (cells as [x, y], directions, texts, numbers) and
// the readers that check what a command gives before anything is changed.
//
// Every reader returns false with a one-line reason instead of throwing, so a command with a bad
// argument can be refused whole.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/main.hpp"
#include "core/cell.hpp"
#include "ui/canvas.hpp"

using json = nlohmann::json;

// ---- Readers ----------------------------------------------------------------------------------
bool read_value(const json& j, bool& out, std::string& err);
bool read_value(const json& j, int& out, std::string& err);
bool read_value(const json& j, std::int64_t& out, std::string& err);
bool read_value(const json& j, double& out, std::string& err);  // any finite number
bool read_value(const json& j, std::string& out, std::string& err);
bool read_value(const json& j, Cell& out, std::string& err);  // [x, y], whole numbers
bool read_value(const json& j, std::vector<Cell>& out, std::string& err);
bool read_value(const json& j, std::vector<std::string>& out, std::string& err);
bool read_value(const json& j, AppState& out, std::string& err);        // by name: "PLAYING"
bool read_value(const json& j, PowerFruitKind& out, std::string& err);  // by name: "wide"

// A cell of unit length.
bool read_direction(const json& j, Cell& out, std::string& err);
bool read_directions(const json& j, std::vector<Cell>& out, std::string& err);
// A finite number above 0.
bool read_positive(const json& j, double& out, std::string& err);
// A layout point [x, y] of finite numbers.
bool read_point(const json& j, double& x, double& y, std::string& err);
// `j[key]`, or an error naming the missing key.
const json* member(const json& j, const char* key, std::string& err);

// ---- Writers ----------------------------------------------------------------------------------
json cell_json(Cell c);
json cells_json(const std::vector<Cell>& cells);
// The snake's occupied set as a list, in a fixed order (by column, then row).
json cells_json(const std::unordered_set<Cell, CellHash>& cells);
json color_json(Color c);  // [r, g, b], reals from 0 to 1

inline json result_json(bool v) {
  return v;
}
inline json result_json(int v) {
  return v;
}
inline json result_json(std::int64_t v) {
  return v;
}
inline json result_json(double v) {
  return v;
}
inline json result_json(const std::string& v) {
  return v;
}
inline json result_json(Cell c) {
  return cell_json(c);
}
inline json result_json(const std::vector<Cell>& v) {
  return cells_json(v);
}
inline json result_json(const std::unordered_set<Cell, CellHash>& v) {
  return cells_json(v);
}
inline json result_json(PowerFruitKind k) {
  return power_fruit_kind_name(k);
}
inline json result_json(Color c) {
  return color_json(c);
}
// Records and track documents are JSON already.
inline json result_json(const json& v) {
  return v;
}
