#include "editor/json_text.hpp"

namespace {

bool is_json_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t skip_space(std::string_view s, std::size_t i) {
  while (i < s.size() && is_json_space(s[i])) ++i;
  return i;
}

// From the opening quote at i to just after the closing one.
std::size_t skip_string(std::string_view s, std::size_t i) {
  for (++i; i < s.size(); ++i) {
    if (s[i] == '\\') {
      ++i;
    } else if (s[i] == '"') {
      return i + 1;
    }
  }
  return s.size();
}

// From the value's first character at i to just after its last.
std::size_t skip_value(std::string_view s, std::size_t i) {
  if (i >= s.size()) return i;
  if (s[i] == '"') return skip_string(s, i);
  if (s[i] == '[' || s[i] == '{') {
    int depth = 0;
    while (i < s.size()) {
      const char c = s[i];
      if (c == '"') {
        i = skip_string(s, i);
        continue;
      }
      ++i;
      if (c == '[' || c == '{') {
        ++depth;
      } else if ((c == ']' || c == '}') && --depth == 0) {
        break;
      }
    }
    return i;
  }
  while (i < s.size() && !is_json_space(s[i]) && s[i] != ',' && s[i] != ']' && s[i] != '}') ++i;
  return i;
}

// The items of the list or object whose opening bracket is at `open`: for each, the span from
// its first character to the end of its value (an object's key included). Calls `item(begin,
// end)` and stops at the closing bracket.
template <typename Item>
void for_each_item(std::string_view s, std::size_t open, bool is_object, Item item) {
  std::size_t i = skip_space(s, open + 1);
  while (i < s.size() && s[i] != ']' && s[i] != '}') {
    const std::size_t begin = i;
    if (is_object) {
      i = skip_space(s, skip_string(s, i));
      i = skip_space(s, i + 1);  // the colon
    }
    const std::size_t end = skip_value(s, i);
    item(begin, i, end);
    i = skip_space(s, end);
    if (i < s.size() && s[i] == ',') i = skip_space(s, i + 1);
  }
}

}  // namespace

std::optional<std::vector<JsonMemberText>> json_object_members(std::string_view text) {
  const std::size_t open = skip_space(text, 0);
  if (open >= text.size() || text[open] != '{') return std::nullopt;
  std::vector<JsonMemberText> out;
  for_each_item(text, open, true, [&](std::size_t begin, std::size_t value, std::size_t end) {
    out.push_back(
        {text.substr(begin, skip_string(text, begin) - begin), text.substr(value, end - value)});
  });
  return out;
}

std::optional<std::vector<std::string_view>> json_array_elements(std::string_view text) {
  const std::size_t open = skip_space(text, 0);
  if (open >= text.size() || text[open] != '[') return std::nullopt;
  std::vector<std::string_view> out;
  for_each_item(text, open, false, [&](std::size_t, std::size_t value, std::size_t end) {
    out.push_back(text.substr(value, end - value));
  });
  return out;
}

std::string compact_json_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      const std::size_t end = skip_string(text, i);
      out.append(text.substr(i, end - i));
      i = end;
    } else {
      if (!is_json_space(text[i])) out += text[i];
      ++i;
    }
  }
  return out;
}
