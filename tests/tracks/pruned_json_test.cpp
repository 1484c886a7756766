// Reading JSON into a pruned tree: what a shape keeps, what it leaves out, and the spans of lists
// and objects, which must be their exact text whatever stands around them (white space, a byte
// order mark, numbers read one character ahead, escapes, nesting).
#include "tracks/pruned_json.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tracks/track_record.hpp"

namespace {

using json = nlohmann::json;
using Kind = JsonShape::Kind;

const JsonShape LEAF{.kind = Kind::SCALAR};
const JsonShape RAW{.kind = Kind::SPAN};
const JsonShape LIST{.kind = Kind::ARRAY, .element = &LEAF, .max_elements = 2, .span = true};
const JsonShape ROOT{
    .kind = Kind::OBJECT, .members = {{"a", &LEAF}, {"list", &LIST}}, .other_members = &RAW};

struct SpanCase {
  const char* name;
  std::string text;
  json tree;
  // The text of each noted span, in order, with its key.
  std::vector<std::pair<std::string, std::string>> spans;
};

TEST(PrunedJson, KeepsWhatTheShapeNamesAndNotesExactSpans) {
  const std::vector<SpanCase> cases = {
      {"Plain",
       R"({"a":1,"list":[1,2],"x":{"y":[3]}})",
       {{"a", 1}, {"list", {1, 2}}},
       {{"list", "[1,2]"}, {"x", R"({"y":[3]})"}}},
      {"WhiteSpaceAndABom",
       "\xEF\xBB\xBF { \"x\" :\n [ 1 , {\"z\":\"]\"} ] , \"a\" : \"t\" } ",
       {{"a", "t"}},
       {{"x", "[ 1 , {\"z\":\"]\"} ]"}}},
      {"NumbersReadAhead",
       R"({"x":[10,-2.5e3],"list":[7,8,9,10]})",
       {{"list", {7, 8}}},
       {{"x", "[10,-2.5e3]"}, {"list", "[7,8,9,10]"}}},
      {"EscapedQuotes",
       R"({"x":{"k\"}":"v\\"},"a":[1]})",
       {{"a", json::array()}},
       {{"x", R"({"k\"}":"v\\"})"}}},
      {"ScalarsOfUnnamedMembersStayInTheTree",
       R"({"x":5,"a":{"deep":[1]}})",
       {{"x", 5}, {"a", json::object()}},
       {{"x", ""}}},
      {"ARepeatedKeyKeepsTheLast", R"({"a":1,"a":2})", {{"a", 2}}, {}},
  };
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PrunedJson r = read_pruned_json(c.text, ROOT);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.value, c.tree);
    std::vector<std::pair<std::string, std::string>> spans;
    for (const JsonSpan& s : r.spans)
      spans.emplace_back(s.key, c.text.substr(s.begin, s.end - s.begin));
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto& [key, text] : c.spans) {
      if (!text.empty()) expected.emplace_back(key, text);
    }
    EXPECT_EQ(spans, expected);
    for (const JsonSpan& s : r.spans) {
      EXPECT_TRUE(json::accept(c.text.substr(s.begin, s.end - s.begin))) << "a span is JSON";
    }
  }
}

TEST(PrunedJson, RefusesWhatIsNotOneJsonValue) {
  for (const char* text : {"", "{", R"({"a":1} x)", R"({"a":})", "[1,]", "\"\xFF\""}) {
    SCOPED_TRACE(text);
    const PrunedJson r = read_pruned_json(text, ROOT);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.value.is_null());
    EXPECT_TRUE(r.spans.empty());
  }
}

// A phase read for play keeps only its own members, and lists no longer than a phase may hold.
TEST(PrunedJson, APhaseKeepsItsMembersAndAtMostOneCellTooMany) {
  json phase = {{"snake_start", {1, 2, 3, 4}}, {"extra", {{"a", {1, 2}}}}, {"name", {{"n", 1}}}};
  json obstacles = json::array();
  for (int i = 0; i < 500; ++i) obstacles.push_back({i % 20, i % 30});
  phase["obstacles"] = obstacles;
  const PrunedJson r = read_pruned_json(phase.dump(), TRACK_PHASE_SHAPE);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.value.contains("extra"));
  EXPECT_EQ(r.value["snake_start"], json({1, 2, 3}));
  EXPECT_EQ(r.value["name"], json::object()) << "an object where a text belongs stays an object";
  EXPECT_EQ(r.value["obstacles"].size(), 201u);
}

}  // namespace
