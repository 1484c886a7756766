// Safe formatting of message texts: placeholders are checked against the arguments first.
#include "i18n/format.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The result has one letter per placeholder: d for %d and %i, f for the floating-point forms, s
// for texts. An empty string means a valid text without placeholders, while nullopt means that the
// text cannot be formatted at all. A doubled percent sign adds no letter.
TEST(Format, PlaceholderKindsOfATextInOrder) {
  struct Case {
    const char* text;
    std::optional<std::string> kinds;
  };
  // Zeros in front of a width count towards what is accepted: eight zeros and a 1 pass, nine zeros
  // and a 1 do not, yet after a minus sign twelve zeros still pass. Precision goes with f and s
  // but not with d, and lengths such as %ld, positions such as %1$s and widths taken from an
  // argument are refused.
  const std::vector<Case> cases = {
      {"", ""},
      {"no placeholders", ""},
      {"Score: %d", "d"},
      {"%d. %s — level %d — %d", "dsdd"},
      {"Speed: %.1f m/s", "f"},
      {"%i %e %E %g %G %F", "dfffff"},
      {"Music volume: %d%%", "d"},
      {"%-5s|%05d|%+.2f|% d|%#.0f|%.3s", "sdfdfs"},
      {"100%%", ""},
      {"%", std::nullopt},
      {"ends with %", std::nullopt},
      {"50% off", std::nullopt},
      {"%q", std::nullopt},
      {"%ld", std::nullopt},
      {"%1$s", std::nullopt},
      {"%*d", std::nullopt},
      {"%.*f", std::nullopt},
      {"%.2d", std::nullopt},
      {"%#s", std::nullopt},
      {"%+s", std::nullopt},
      {"%#d", std::nullopt},
      {"%100d", std::nullopt},
      {"%000000001d|%-0000000000001d", "dd"},
      {"%0000000001d", std::nullopt},
      {"%.100f", std::nullopt},
      {"%n", std::nullopt},
      {"%x %c %p", std::nullopt},
      {"%s then %", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(placeholder_kinds(c.text), c.kinds) << c.text;
  }
}

struct FormatCase {
  const char* text;
  std::vector<FormatArg> args;
  std::string expected;
};

TEST(Format, FormatsTextsThatFitTheirArguments) {
  // Some cases fix limits of the conversion. An unsigned value above the signed 64-bit range is
  // printed as the largest signed one, -9000000000 needs more than 32 bits, and a "%d" that
  // arrives inside an argument is printed as it is, not formatted again.
  const std::vector<FormatCase> cases = {
      {"Score: %d", {42}, "Score: 42"},
      {"%s: %s", {"Language", "English"}, "Language: English"},
      {"%d. %s — %d", {1, std::string("ANA"), 250}, "1. ANA — 250"},
      {"%.1f m/s", {3.14}, "3.1 m/s"},
      {"%.2f", {12.75f}, "12.75"},
      {"Volume: %d%%", {70}, "Volume: 70%"},
      {"100%% sure", {}, "100% sure"},
      {"%05d|%-4s|%.3s", {42, "ab", "abcdef"}, "00042|ab  |abc"},
      {"[%s]", {"%d"}, "[%d]"},
      {"%d", {std::int64_t{-9000000000}}, "-9000000000"},
      {"%d", {std::uint64_t{18446744073709551615u}}, "9223372036854775807"},
      {"%d items", {std::size_t{3}}, "3 items"},
      {"フェーズ %d/%d%s", {2, 5, "・森"}, "フェーズ 2/5・森"},
      {"plain", {}, "plain"},
  };
  // The form that writes over a string gives the same, whatever the string held before.
  std::string out = "an earlier, longer text than any of these";
  for (const FormatCase& c : cases) {
    EXPECT_EQ(tr_vformat(c.text, c.args), c.expected) << c.text;
    // The same string goes through the whole loop, so from the second case on it holds the
    // previous result, which may be longer or shorter than the next one.
    tr_vformat_into(out, c.text, c.args);
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

// A mismatch is all or nothing. "100%% and %s" without arguments comes back with both percent
// signs, since no part of a text is formatted once the whole does not fit. Too many arguments
// count as a mismatch just as too few do, and numbers are not converted: 3 does not fit %.1f and
// 2.5 does not fit %d.
TEST(Format, ReturnsTextUnformattedOnAnyMismatch) {
  // The expected field stays empty here and is not read. The text itself is what must come back.
  const std::vector<FormatCase> cases = {
      {"%d", {"x"}, ""},
      {"%s", {5}, ""},
      {"%.1f", {3}, ""},
      {"%d", {2.5}, ""},
      {"%d %d", {1}, ""},
      {"%d", {1, 2}, ""},
      {"%d", {}, ""},
      {"plain", {1}, ""},
      {"100%% and %s", {}, ""},
      {"50% off %d", {1}, ""},
      {"%", {}, ""},
      {"%ld", {1}, ""},
      {"%1$s", {"a"}, ""},
      {"%*d", {3, 4}, ""},
      {"%n", {1}, ""},
      {"%999999999999d", {1}, ""},
      {"%000000000001d", {1}, ""},
  };
  std::string out = "earlier";
  for (const FormatCase& c : cases) {
    EXPECT_FALSE(placeholders_fit(c.text, c.args)) << c.text;
    EXPECT_EQ(tr_vformat(c.text, c.args), c.text) << c.text;
    tr_vformat_into(out, c.text, c.args);
    EXPECT_EQ(out, c.text) << c.text;
  }
}

TEST(Format, VariadicFormMatchesTheListForm) {
  EXPECT_EQ(tr_format("%s: %d s", "Ghost", 7), "Ghost: 7 s");
  EXPECT_EQ(tr_format("%s", std::string("owned")), "owned");
  EXPECT_EQ(tr_format("%.1f", 2.25), tr_vformat("%.1f", {2.25}));
  EXPECT_EQ(tr_format("Level %d"), "Level %d");
  EXPECT_EQ(tr_format("Level %d", "one"), "Level %d");
}

// Every short text over the characters of placeholders, with no argument or one of each kind:
// either the text fits and comes out as the C library prints it, or it comes back unchanged.
TEST(Format, ShortTextsEitherMatchPrintfOrStayUnformatted) {
  // Ten characters in lengths 0 to 4 give 1 + 10 + 100 + 1000 + 10000 = 11111 texts, each tried
  // with four argument lists.
  const std::string alphabet = "%ds.1-0#lf";
  std::vector<std::string> texts = {""};
  for (std::size_t begin = 0, length = 1; length <= 4; ++length) {
    // The end is taken before the loop appends, so [begin, end) holds just the texts of the
    // previous length. Indices are used because the growing vector may move its elements, which
    // would invalidate iterators.
    const std::size_t end = texts.size();
    for (std::size_t i = begin; i < end; ++i) {
      for (const char c : alphabet) texts.push_back(texts[i] + c);
    }
    begin = end;
  }
  int formatted = 0;
  for (const std::string& text : texts) {
    // The values must equal the literals passed to snprintf below, or the two outputs would differ
    // for no fault of the formatter.
    const std::vector<std::vector<FormatArg>> arg_lists = {{}, {7}, {"ab"}, {1.5}};
    for (const auto& args : arg_lists) {
      const std::string out = tr_vformat(text, args);
      if (!placeholders_fit(text, args)) {
        EXPECT_EQ(out, text);
        continue;
      }
      ++formatted;
      char expected[256];
      if (args.empty()) {
        // A text that fits an empty list has no placeholder, at most a doubled percent sign. The C
        // library ignores the surplus 0.
        std::snprintf(expected, sizeof expected, text.c_str(), 0);
      } else if (args[0].kind() == 'd') {
        // snprintf needs an argument of the type that the placeholder names, so each kind has a
        // call of its own.
        std::snprintf(expected, sizeof expected, text.c_str(), 7);
      } else if (args[0].kind() == 's') {
        std::snprintf(expected, sizeof expected, text.c_str(), "ab");
      } else {
        std::snprintf(expected, sizeof expected, text.c_str(), 1.5);
      }
      EXPECT_EQ(out, expected) << testing::PrintToString(text);
    }
  }
  // Guards against a pass in which nearly every text is refused and hardly any output is compared
  // with snprintf.
  EXPECT_GT(formatted, 500);
}

// A text given as a view is formatted from what it views, as a text argument, into storage that
// is kept: the part of a longer string it views, not the rest.
TEST(Format, AViewedTextIsATextArgument) {
  const std::string name = "  Stone Maze and its long second phase  ";
  // Skips the two leading spaces and takes the ten characters of "Stone Maze". No nul follows them
  // in the longer string, so the formatter has to keep to the view's length.
  const std::string_view part = std::string_view(name).substr(2, 10);
  EXPECT_EQ(FormatArg(part).kind(), 's');
  EXPECT_EQ(tr_format("[%s] %d", part, 3), "[Stone Maze] 3");
  EXPECT_EQ(tr_format("%d", part), "%d");  // a text where a number goes: unformatted
  std::string out;
  tr_format_into(out, "Phase %d/%d%s", 2, 6, std::string_view(name));
  EXPECT_EQ(out, "Phase 2/6" + name);
}

}  // namespace
