// Reading a JSON text that may come from a stranger without building what nobody reads.
//
// A track code's document may carry members of its own, and the game must keep them for saving,
// but a tree of every value costs tens of times the text (an empty object is two bytes of text
// and about a hundred of tree). So the text is read once, through the parser's events, into a
// tree that holds only the values a shape names, and the byte spans of chosen values are noted,
// so that those parts can be kept and written again as the very text they were.
#pragma once

#include <cstddef>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What to keep of a value found at some place in the text.
struct JsonShape {
  enum class Kind {
    SCALAR,  // numbers, texts, booleans and null as they are; a list or an object becomes an
             // empty one of its kind (enough to tell its kind, nothing of its content)
    OBJECT,  // an object, its members kept as `members` say; a list as under SCALAR
    ARRAY,   // a list, its first `max_elements` elements kept as `element` says; an object as
             // under SCALAR
    WHOLE,   // everything
    SPAN,    // a scalar as it is; a list or an object only as its span, not in the tree
  };
  Kind kind = Kind::SCALAR;
  std::vector<std::pair<std::string_view, const JsonShape*>> members = {};  // OBJECT
  const JsonShape* other_members = nullptr;  // OBJECT: unnamed members (nullptr: left out)
  const JsonShape* element = nullptr;        // ARRAY
  std::size_t max_elements = std::numeric_limits<std::size_t>::max();  // ARRAY
  bool span = false;  // note the span of a list or an object read here (always for SPAN)

  const JsonShape* member(std::string_view key) const;
};

// The byte span [begin, end) of a list or an object in the text, and where it stood: its depth
// (the whole text's value is 0), its key in the object holding it, or its index in the list.
struct JsonSpan {
  int depth = 0;
  std::string key;
  std::size_t index = 0;
  std::size_t begin = 0, end = 0;
};

struct PrunedJson {
  bool ok = false;  // the whole text is one valid JSON value (and nothing after it)
  nlohmann::json value;
  // The noted spans in the order their values begin in the text; elements of lists beyond
  // `max_elements` and members left out are never noted.
  std::vector<JsonSpan> spans;
  // When the text is not valid: the bytes read when the fault was seen (the faulty one included).
  std::size_t error_at = 0;
};

PrunedJson read_pruned_json(std::string_view text, const JsonShape& shape);
