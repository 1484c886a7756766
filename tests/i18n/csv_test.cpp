// The CSV record reader behind the string table.
#include "i18n/csv.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::string>>;

// The name only labels a failure. The input is a std::string because one case holds a nul byte, at
// which a plain C string would end.
struct CsvCase {
  const char* name;
  std::string input;
  Records expected;
};

// An empty line is a record with no fields, while a line holding only "" is a record with one
// empty field. A final line break ends the last record without opening another, and a byte order
// mark is dropped only at the very start.
TEST(CsvReader, ReadsTrickyInputs) {
  const std::vector<CsvCase> cases = {
      {"lf", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"crlf", "a,b\r\nc\r\n", {{"a", "b"}, {"c"}}},
      {"lone cr", "a\rb", {{"a"}, {"b"}}},
      {"no final break", "a,b", {{"a", "b"}}},
      {"quoted comma", "\"a,b\",c", {{"a,b", "c"}}},
      {"doubled quotes", "\"say \"\"hi\"\"\",x", {{"say \"hi\"", "x"}}},
      {"lf inside quotes", "\"x\ny\",z\nw", {{"x\ny", "z"}, {"w"}}},
      {"crlf inside quotes", "\"x\r\ny\"\r\nw", {{"x\r\ny"}, {"w"}}},
      {"bom skipped", "\xEF\xBB\xBFkey,en\n", {{"key", "en"}}},
      {"bom kept later", "a\n\xEF\xBB\xBF", {{"a"}, {"\xEF\xBB\xBF"}}},
      {"empty line has no fields", "a\n\nb", {{"a"}, {}, {"b"}}},
      {"empty crlf line", "a\r\n\r\nb\r\n", {{"a"}, {}, {"b"}}},
      {"trailing comma", "a,\n", {{"a", ""}}},
      {"only commas", ",,", {{"", "", ""}}},
      {"empty quoted field", "\"\"", {{""}}},
      {"unterminated quote", "\"abc,d\ne", {{"abc,d\ne"}}},
      {"text after closing quote", "\"ab\"c,d", {{"abc", "d"}}},
      {"quote inside plain field", "a\"b,c", {{"a\"b", "c"}}},
      {"nul byte", std::string("a\0b,c", 5), {{std::string("a\0b", 3), "c"}}},
      {"backslash n untouched", "k,a\\nb", {{"k", "a\\nb"}}},
      {"empty input", "", {}},
      {"bom only", "\xEF\xBB\xBF", {}},
  };
  for (const CsvCase& c : cases) {
    EXPECT_EQ(read_csv(c.input), c.expected) << c.name;
  }
}

TEST(CsvReader, NextStopsAndStaysStoppedAtTheEnd) {
  CsvReader reader("k,v\n");
  // Filled beforehand, so that the checks show next() replacing old fields instead of adding to
  // them.
  std::vector<std::string> fields = {"left", "over"};
  ASSERT_TRUE(reader.next(fields));
  EXPECT_EQ(fields, (std::vector<std::string>{"k", "v"}));
  EXPECT_FALSE(reader.next(fields));
  EXPECT_TRUE(fields.empty());
  // Asking again after the end must give the same answer, not start over.
  EXPECT_FALSE(reader.next(fields));
}

// Writes records back out with every field quoted, as a careful writer would.
std::string write_csv(const Records& records) {
  std::string out;
  for (const auto& record : records) {
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (i > 0) out += ',';
      out += '"';
      // A quote is doubled, so that the reader does not take it for the end of the field. Both
      // branches are strings, as the conditional needs one common type.
      for (const char c : record[i]) out += c == '"' ? std::string("\"\"") : std::string(1, c);
      out += '"';
    }
    // A record without fields leaves a bare break, which reads back as no fields. A single empty
    // field was written as "" and so stays distinct.
    out += '\n';
  }
  return out;
}

// Every short string over the characters that matter to the reader: whatever it reads must come
// back unchanged through a well-formed file, and it must never read more text than it was given.
TEST(CsvReader, AnyBytesReadConsistently) {
  // The nul is added separately as the seventh character.
  const std::string alphabet = std::string(",\"\r\na\xEF", 6) + std::string(1, '\0');
  std::vector<std::string> inputs = {""};
  for (int length = 1; length <= 4; ++length) {
    std::vector<std::string> longer;
    for (const std::string& s : inputs) {
      // Only the strings of the previous length are extended. Without this the shorter ones would
      // be extended again in each round and give duplicates.
      if (static_cast<int>(s.size()) != length - 1) continue;
      for (const char c : alphabet) longer.push_back(s + c);
    }
    inputs.insert(inputs.end(), longer.begin(), longer.end());
  }
  // Seven characters give 1 + 7 + 49 + 343 + 2401 = 2801 strings. With one character lost there
  // would be 1555, which fails here.
  ASSERT_GT(inputs.size(), 2000u);
  for (const std::string& input : inputs) {
    const Records records = read_csv(input);
    std::size_t text = 0;
    for (const auto& record : records) {
      for (const auto& field : record) text += field.size();
    }
    // Separators and enclosing quotes are not part of a field, so the fields together can be
    // shorter than the input but not longer.
    EXPECT_LE(text, input.size());
    EXPECT_EQ(read_csv(write_csv(records)), records) << testing::PrintToString(input);
  }
}

}  // namespace
