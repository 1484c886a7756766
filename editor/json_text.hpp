// Taking apart JSON text that is already known to be valid, without building a tree: a phase's
// members of its own are kept as their text, whatever they hold, at the cost of that text only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct JsonMemberText {
  std::string_view key;    // the key as written: a JSON string, quotes included
  std::string_view value;  // the value's text
};

// The members of an object's text, in the order written (repeated keys kept); nothing when the
// text is not an object. The text must be valid JSON.
std::optional<std::vector<JsonMemberText>> json_object_members(std::string_view text);
// The elements of a list's text; nothing when the text is not a list. The text must be valid JSON.
std::optional<std::vector<std::string_view>> json_array_elements(std::string_view text);
// The text with the white space outside its strings taken out.
std::string compact_json_text(std::string_view text);
