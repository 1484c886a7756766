#include "editor_app/track_file_name.hpp"

std::string track_file_name(std::string_view track_name, bool document) {
  // Characters Windows refuses in a name, the folder separators and control characters each
  // become "_"; the rest (every letter of every language) stays as typed.
  std::string base;
  for (const char ch : track_name) {
    const auto u = static_cast<unsigned char>(ch);
    const bool refused =
        u < 0x20 || u == 0x7f || std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos;
    base += refused ? '_' : ch;
  }
  // Nor may a name begin or end with a space, or end with a dot.
  const std::size_t first = base.find_first_not_of(" .");
  const std::size_t last = base.find_last_not_of(" .");
  base = first == std::string::npos ? "track" : base.substr(first, last - first + 1);
  return base + (document ? ".json" : ".txt");
}
