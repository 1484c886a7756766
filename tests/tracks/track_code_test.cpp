// Decoding pasted track codes: the text around the Base64, the envelope, the gzip payload and
// the JSON text, each step with the fault it names, its arguments, and the message the import
// screen shows for it.
#include "tracks/track_code.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_store.hpp"
#include "tests/tracks/track_fixture.hpp"

namespace vc_tracks_test {
namespace {

using enum TrackFault;

// One row of the tables that expect_cases runs. The key decides the branch: an empty key means the
// code must decode and `text` is compared, any other key means a fault whose message is built from
// `key` and `args`.
struct CodeCase {
  std::string name;
  std::string code;
  TrackProblem problem;  // no fault when the code decodes
  std::string key;       // the message shown; "" when the code decodes
  std::vector<FormatArg> args = {};
  std::string text = {};  // the JSON text a decoding code carries
};

// The problem and key stay empty, which is how expect_cases tells a row that must decode.
CodeCase decodes(std::string name, std::string code, std::string text) {
  return {std::move(name), std::move(code), {}, "", {}, std::move(text)};
}
// `text` stays empty here. The failing branch of expect_cases does not parse it, and an empty
// string would not parse as JSON.
CodeCase fails(std::string name, std::string code, TrackProblem problem, std::string key,
               std::vector<FormatArg> args = {}) {
  return {std::move(name), std::move(code), problem, std::move(key), std::move(args)};
}

// A fault of the code outside the document, with what it found and the bound it breaks.
TrackProblem fault(TrackFault f, std::int64_t found = 0, std::int64_t limit = 0) {
  // Only these three members are set. Phase, element and cell keep their defaults, since these
  // faults have no place in a phase.
  return {.fault = f, .found = found, .limit = limit};
}

// Decodes each code and checks the problem, the message and the outcome together. The message is
// built in two ways, from the decoded problem and from the row's own key and arguments, so a wrong
// mapping from fault to text shows up even when the fault is right.
void expect_cases(const std::vector<CodeCase>& cases) {
  // Both sides of the message check read this table, so it must have loaded for their agreement to
  // mean anything.
  ASSERT_GT(table().size(), 0u);
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TrackDecodeResult r = decode_track_code(c.code);
    EXPECT_EQ(r.problem, c.problem);
    EXPECT_EQ(shown(r.problem), message(c.key, c.args));
    EXPECT_EQ(r.ok, c.key.empty());
    if (c.key.empty()) {
      // Compared as parsed values, not as bytes, so the rows with a byte order mark or a final
      // line break need no separate expected text.
      EXPECT_EQ(json::parse(r.text), json::parse(c.text));
      // The phases text has to parse on its own and equal the list inside the whole document.
      EXPECT_EQ(json::parse(r.phases_text()), json::parse(c.text)["phases"]);
    } else {
      // A refused code hands out nothing half read: the document is null and the text empty,
      // whichever step failed.
      EXPECT_TRUE(r.document.is_null());
      EXPECT_TRUE(r.text.empty());
    }
  }
}

// Declares the true length of the text and leaves out the VCTRACK1: prefix, unlike code_of, so
// callers can put their own text in front.
std::string base64_of_text(const std::string& text) {
  return base64(envelope(deflate_text(text), static_cast<std::uint32_t>(text.size())));
}

// The valid document with `extra` spliced in as the value of one more member.
std::string doc_with_member(const std::string& extra) {
  // `extra` is pasted as raw JSON text, so it must be valid by itself. The final brace is taken
  // off, the member added after a comma and the brace put back; the comma relies on the document
  // already having members.
  std::string text = valid_doc().dump();
  text.pop_back();
  return text + R"(,"extra":)" + extra + "}";
}

// Covers what happens before the payload is looked at. At most one prefix is taken off, so the
// colon of a doubled or lower-case prefix is left over and is no Base64 digit. Input with nothing
// left after the prefix and white space is not a Base64 fault: it decodes to 0 bytes and fails as
// a short envelope.
TEST(TrackCodeText, PrefixWhiteSpaceAndBase64) {
  const std::string text = valid_doc().dump();
  const std::string b64 = base64_of_text(text);
  std::string wrapped, stray = b64;
  for (std::size_t i = 0; i < b64.size(); i += 16) wrapped += b64.substr(i, 16) + "\r\n";
  // One foreign character in the middle, so neither trimming the ends nor ignoring a tail could
  // hide it.
  stray.insert(b64.size() / 2, "*");
  // 12 bytes need no padding: whole, they reach the payload; one stray digit more is not Base64.
  const std::string twelve = base64(envelope("abc", 3));

  // The header takes 9 bytes: 4 of magic, 1 of version and 4 of size. The 8-byte row therefore
  // lacks the last size byte, and the fault reports the 8 bytes found. The 12-byte row is that
  // header plus "abc", giving 16 digits; with "A" added, the 17th digit carries only 6 bits, less
  // than a byte.
  std::vector<CodeCase> cases = {
      decodes("with the prefix", "VCTRACK1:" + b64, text),
      decodes("without the prefix", b64, text),
      decodes("spaces and line breaks around", " \r\n\t VCTRACK1:" + b64 + "\n  \r\n", text),
      decodes("broken into lines", "VCTRACK1:\n" + wrapped, text),
      fails("lower-case prefix", "vctrack1:" + b64, fault(BASE64), "err_code_invalid"),
      fails("doubled prefix", "VCTRACK1:VCTRACK1:" + b64, fault(BASE64), "err_code_invalid"),
      fails("prefix alone", "VCTRACK1:", fault(SHORT_ENVELOPE, 0), "err_code_invalid"),
      fails("nothing", "", fault(SHORT_ENVELOPE, 0), "err_code_invalid"),
      fails("white space only", " \n\t ", fault(SHORT_ENVELOPE, 0), "err_code_invalid"),
      fails("character outside the alphabet", stray, fault(BASE64), "err_code_invalid"),
      fails("12 bytes", twelve, fault(GZIP_DAMAGED), "err_code_corrupt_decompress"),
      fails("a last group of one digit", twelve + "A", fault(BASE64), "err_code_invalid"),
      fails("8 bytes", base64(envelope("", 0).substr(0, 8)), fault(SHORT_ENVELOPE, 8),
            "err_code_invalid"),
  };
  // Codes padded with "=" and with "==", each holding a "+" or a "/": the alphabet and padding.
  for (const std::size_t pads : {1u, 2u}) {
    std::string padded_text, padded;
    // The padding depends on the length of the compressed bytes and the digits on their values, so
    // neither can be asked for directly. Growing the description by one letter at a time tries up
    // to 400 different codes and keeps the first that fits.
    for (int n = 0; n < 400 && padded.empty(); ++n) {
      json doc = valid_doc();
      doc["track"]["description"] = std::string(static_cast<std::size_t>(n), 'x');
      const std::string code = base64_of_text(doc.dump());
      // Counts the trailing "=" signs: in a code of 12 characters whose last other character is at
      // index 9, 12 - 9 - 1 gives 2.
      if (code.size() - code.find_last_not_of('=') - 1 == pads &&
          code.find_first_of("+/") != std::string::npos) {
        padded_text = doc.dump();
        padded = code;
      }
    }
    // Without a match the rows below would be built from empty strings and would not test the
    // padding at all.
    ASSERT_FALSE(padded.empty());
    const std::string unpadded = padded.substr(0, padded.size() - pads);
    std::string url_safe = padded, misplaced = unpadded;
    // The chosen code holds at least one "+" or "/", so this copy is sure to differ from the
    // standard one.
    std::replace(url_safe.begin(), url_safe.end(), '+', '-');
    std::replace(url_safe.begin(), url_safe.end(), '/', '_');
    // The total length equals that of the correct code, so a check of the length alone would not
    // notice the wrong place.
    misplaced.insert(8, std::string(pads, '='));  // the same digits, the padding inside
    // Names the rows of the two rounds apart in the trace of a failure.
    const std::string label = " (" + std::to_string(pads) + " \"=\")";
    cases.push_back(decodes("URL-safe alphabet" + label, url_safe, padded_text));
    cases.push_back(decodes("padding left out" + label, unpadded, padded_text));
    cases.push_back(
        fails("padding before the end" + label, misplaced, fault(BASE64), "err_code_invalid"));
    cases.push_back(
        fails("one \"=\" too many" + label, padded + "=", fault(BASE64), "err_code_invalid"));
  }
  expect_cases(cases);
}

// Each row breaks a header field and expects the fault of the first one that is wrong: magic, then
// version, then declared size. The row with both a wrong magic and version 2 must report the
// magic.
TEST(TrackCodeEnvelope, HeaderFieldsInOrder) {
  const std::string text = valid_doc().dump();
  const auto n = static_cast<std::uint32_t>(text.size());
  const std::string packed = deflate_text(text);
  // The payload is the same intact stream for every header, so a fault in these rows can only come
  // from the field that was changed.
  auto code = [&](std::uint32_t size, int version = 1, std::string_view magic = "VCTK") {
    return base64(envelope(packed, size, version, magic));
  };
  // Documents of exactly the largest size a code may declare, and of one byte more.
  auto of_size = [](std::size_t size) {
    json doc = valid_doc();
    // The description is emptied before the document is measured, so the length of the rest is
    // known and the filling makes up the difference. Each "d" adds exactly one byte because it
    // needs no escape. `size` must not be smaller than the document with an empty description.
    doc["track"]["description"] = "";
    doc["track"]["description"] = std::string(size - doc.dump().size(), 'd');
    return doc.dump();
  };
  const std::string largest = of_size(TRACK_CODE_MAX_BYTES);
  const std::string too_large = of_size(TRACK_CODE_MAX_BYTES + 1);
  // Pins the limit to 5 * 1024 * 1024 bytes and proves that of_size hits the length exactly.
  ASSERT_EQ(largest.size(), 5242880u);

  // Setting the top bit of the little-endian size puts 128 or more in byte 8. The size must stay
  // unsigned: read as a signed 32-bit number it would be negative and slip under the limit. A
  // header alone passes when it declares 0 bytes and then fails as empty JSON, but with 10
  // declared it fails for want of a gzip stream.
  expect_cases({
      fails("wrong magic", code(n, 1, "VCTX"), fault(MAGIC), "err_code_not_track"),
      fails("wrong magic and version", code(n, 2, "vctk"), fault(MAGIC), "err_code_not_track"),
      fails("version 0", code(n, 0), fault(VERSION, 0), "err_code_version", {0}),
      fails("version 2", code(n, 2), fault(VERSION, 2), "err_code_version", {2}),
      fails("version 255", code(n, 255), fault(VERSION, 255), "err_code_version", {255}),
      decodes("declared size at the limit", code_of(largest), largest),
      fails("declared size one above the limit", code_of(too_large),
            fault(DECLARED_SIZE, TRACK_CODE_MAX_BYTES + 1, TRACK_CODE_MAX_BYTES), "err_code_size"),
      fails("byte 8 of 128", code(n | 0x80000000u),
            fault(DECLARED_SIZE, n | 0x80000000u, TRACK_CODE_MAX_BYTES), "err_code_size"),
      fails("largest 32-bit size", code(0xFFFFFFFFu),
            fault(DECLARED_SIZE, 0xFFFFFFFFu, TRACK_CODE_MAX_BYTES), "err_code_size"),
      fails("header alone, size 0", base64(envelope("", 0)), fault(JSON_SYNTAX, 0),
            "err_code_corrupt_json"),
      fails("header alone, size 10", base64(envelope("", 10)), fault(GZIP_DAMAGED),
            "err_code_corrupt_decompress"),
  });
}

// Sets the declared size against what the gzip stream really holds. Content that is too long
// reports only the limit, with 0 found, while content that is too short also reports how many
// bytes came out.
TEST(TrackCodePayload, DecompressedLengthMustMatch) {
  const std::string text = valid_doc().dump();
  const auto n = static_cast<std::uint32_t>(text.size());
  const std::string packed = deflate_text(text);
  auto code = [](const std::string& payload, std::uint32_t size) {
    return base64(envelope(payload, size));
  };
  auto damaged = [&](std::size_t at) {
    std::string p = packed;
    // The exclusive or with a nonzero value changes the byte whatever it held, so the damage is
    // real at each position.
    p[at] = static_cast<char>(p[at] ^ 0x5A);
    return p;
  };
  // A megabyte of zeros packs into a small payload, so a short code can unpack to far more than
  // the 100 bytes it declares.
  const std::string zeros(1 << 20, '\0');
  const std::string second = deflate_text("{}");

  // A gzip stream ends with a 4-byte checksum and a 4-byte length. The byte 8 from the end
  // therefore damages the checksum, the byte 4 from the end damages the length, and cutting off 4
  // bytes removes the length. Bytes after that end are counted in the trailing fault: 1 for the
  // garbage, the whole second stream for another member.
  expect_cases({
      decodes("declared size right", code(packed, n), text),
      fails("declared size one less", code(packed, n - 1), fault(CONTENT_LONGER, 0, n - 1),
            "err_code_corrupt_decompress"),
      fails("declared size one more", code(packed, n + 1), fault(CONTENT_SHORTER, n, n + 1),
            "err_code_corrupt_decompress"),
      fails("much longer than declared", code(deflate_text(zeros), 100),
            fault(CONTENT_LONGER, 0, 100), "err_code_corrupt_decompress"),
      fails("empty stream of size 0", code(deflate_text(""), 0), fault(JSON_SYNTAX, 0),
            "err_code_corrupt_json"),
      // A declared size of 0 leaves no text, whatever the stream holds.
      fails("one byte declared as none", code(deflate_text("x"), 0), fault(JSON_SYNTAX, 0),
            "err_code_corrupt_json"),
      fails("a document declared as none", code(packed, 0), fault(JSON_SYNTAX, 0),
            "err_code_corrupt_json"),
      fails("garbage declared as none", code("xyz", 0), fault(JSON_SYNTAX, 0),
            "err_code_corrupt_json"),
      fails("damaged data", code(damaged(packed.size() / 2), n), fault(GZIP_DAMAGED),
            "err_code_corrupt_decompress"),
      fails("damaged checksum", code(damaged(packed.size() - 8), n), fault(GZIP_DAMAGED),
            "err_code_corrupt_decompress"),
      fails("damaged length field", code(damaged(packed.size() - 4), n), fault(GZIP_DAMAGED),
            "err_code_corrupt_decompress"),
      fails("cut short", code(packed.substr(0, packed.size() - 4), n), fault(GZIP_DAMAGED),
            "err_code_corrupt_decompress"),
      fails("trailing garbage", code(packed + "x", n), fault(GZIP_TRAILING, 1),
            "err_code_corrupt_decompress"),
      fails("second gzip member", code(packed + second, n),
            fault(GZIP_TRAILING, static_cast<std::int64_t>(second.size())),
            "err_code_corrupt_decompress"),
      fails("zlib stream without gzip header", code(deflate_text(text, MAX_WBITS), n),
            fault(GZIP_DAMAGED), "err_code_corrupt_decompress"),
      fails("not gzip at all", code(text, n), fault(GZIP_DAMAGED), "err_code_corrupt_decompress"),
  });
}

// The rows use sound envelopes and streams, so the faults come from the text itself: depth, syntax
// and encoding, then the kind of value and its format, and last the validation of the track.
TEST(TrackCodeJson, TextParsedSafely) {
  const std::string text = valid_doc().dump();
  auto nested = [](int levels) {
    // nested(3) gives "[[[]]]", which is valid JSON and adds exactly that many levels.
    return std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']');
  };
  // The description replaced by raw bytes, valid UTF-8 or not.
  auto with_description = [&](const std::string& raw) {
    std::string t = text;
    // The quotes are part of what is replaced, so the raw bytes passed in must bring their own.
    const std::string old = R"("For the tests.")";
    return t.replace(t.find(old), old.size(), raw);
  };
  json other_format = valid_doc(), no_format = valid_doc(), number_format = valid_doc(),
       no_name = valid_doc();
  other_format["format"] = "velvetcrawl_track_v2";
  no_format.erase("format");
  number_format["format"] = 1;
  no_name["track"]["name"] = "   ";
  // The document object is the first level.
  const std::string depth_64 = doc_with_member(nested(63));
  // 64 brackets inside the document's own level make 65, one more than the limit allows.
  const std::string depth_65 = doc_with_member(nested(64));
  // The document, the list and the 62 brackets make exactly 64 levels. Counting even one bracket
  // from inside the strings would push this past the limit.
  const std::string brackets_in_strings =
      doc_with_member(R"(["[[[[[[\"[[[[", "\\", "{{{{", )" + nested(62) + "]");
  // The string holds one escaped backslash, so the quote after it closes the string. A scan that
  // took that quote as escaped would believe the deep nesting to be text and let it through.
  const std::string escaped_backslash_then_deep = doc_with_member(R"(["\\",)" + nested(64) + "]");
  const std::string multibyte = with_description("\"Caf\u00e9 \u65e5\u672c\"");
  // A fault in the text is named by the bytes read when it was seen: `at` of them past the
  // description's opening quote, or past the document.
  const auto in_description = [&](std::int64_t at) {
    // The count includes the opening quote. For the bytes C3 28 the quote, C3 and 28 have been
    // read when the fault is seen, so `at` is 3; a surrogate escape is refused only at the closing
    // quote, which makes 1 + 6 + 1 = 8.
    return fault(JSON_SYNTAX, static_cast<std::int64_t>(text.find(R"("For the tests.")")) + at);
  };
  // For " x" the space is allowed and the letter is the second byte, so `at` is 2; a second "{" is
  // refused at once, at 1.
  const auto past_text = [&](std::int64_t at) {
    return fault(JSON_SYNTAX, static_cast<std::int64_t>(text.size()) + at);
  };
  // Only the limit is named, not the depth reached. The same problem is expected for 100000
  // brackets that are never closed, so the depth has to be judged before the syntax.
  const TrackProblem too_deep = fault(JSON_TOO_DEEP, 0, TRACK_JSON_MAX_DEPTH);

  expect_cases({
      fails("not JSON", code_of("hello"), fault(JSON_SYNTAX, 1), "err_code_corrupt_json"),
      fails("text after the JSON value", code_of(text + " x"), past_text(2),
            "err_code_corrupt_json"),
      fails("a second JSON value", code_of(text + "{}"), past_text(1), "err_code_corrupt_json"),
      decodes("white space after the JSON value", code_of(text + "\n"), text),
      decodes("byte order mark before the JSON value", code_of("\xEF\xBB\xBF" + text), text),
      fails("a list", code_of("[1, 2]"), fault(NOT_AN_OBJECT), "err_code_unknown_format"),
      fails("a text", code_of(R"("velvetcrawl_track_v1")"), fault(NOT_AN_OBJECT),
            "err_code_unknown_format"),
      fails("no format", code_of(no_format.dump()), fault(FORMAT), "err_code_unknown_format"),
      fails("another format", code_of(other_format.dump()), fault(FORMAT),
            "err_code_unknown_format"),
      fails("format a number", code_of(number_format.dump()), fault(FORMAT),
            "err_code_unknown_format"),
      decodes("nested 64 levels", code_of(depth_64), depth_64),
      fails("nested 65 levels", code_of(depth_65), too_deep, "err_code_corrupt_json"),
      fails("nested 100000 levels", code_of(std::string(100000, '[')), too_deep,
            "err_code_corrupt_json"),
      decodes("brackets and escapes inside strings", code_of(brackets_in_strings),
              brackets_in_strings),
      fails("escaped backslash before deep nesting", code_of(escaped_backslash_then_deep), too_deep,
            "err_code_corrupt_json"),
      decodes("multibyte UTF-8", code_of(multibyte), multibyte),
      fails("invalid UTF-8", code_of(with_description("\"\xC3\x28\"")), in_description(3),
            "err_code_corrupt_json"),
      fails("overlong UTF-8", code_of(with_description("\"\xC0\xAF\"")), in_description(2),
            "err_code_corrupt_json"),
      fails("UTF-8 of a surrogate", code_of(with_description("\"\xED\xA0\x80\"")),
            in_description(3), "err_code_corrupt_json"),
      fails("unpaired surrogate escape", code_of(with_description(R"("\ud800")")),
            in_description(8), "err_code_corrupt_json"),
      fails("cut UTF-8 sequence", code_of(with_description("\"\xE2\x82\"")), in_description(4),
            "err_code_corrupt_json"),
      fails("document that fails validation", code_of(no_name.dump()), fault(TRACK_NAME),
            "err_track_no_name"),
  });
}

// Runs the scan alone with a limit of 2, where one bracket too many already decides. Braces count
// like brackets. In the last row an escaped backslash and an escaped quote come before the closing
// quote, and the list after it is only the second level.
TEST(TrackCodeText, DepthScanIgnoresStrings) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"[[]]", true},           {"[[[]]]", false},         {R"(["[[[["])", true},
      {R"(["\"[[["])", true},   {R"(["\\",[[]]])", false}, {R"({"a":{"b":[]}})", false},
      {R"(["\\\"",[]])", true},
  };
  for (const auto& [text, within] : cases) {
    EXPECT_EQ(json_depth_within(text, 2), within) << text;
  }
}

// The stored codes must match the JSON files beside them, so changing one sample file means
// changing the other.
TEST(TrackCodeSamples, DecodeToTheirDocuments) {
  for (const char* name : {"garden_paths", "stone_maze", "spiral_climb"}) {
    SCOPED_TRACE(name);
    const std::string base = std::string(VC_SOURCE_DIR) + "/tracks/samples/" + name;
    const auto code = read_whole_file(base + ".txt");
    const auto text = read_whole_file(base + ".json");
    ASSERT_TRUE(code && text);
    // Parsing without exceptions turns bad text into a discarded value, so a broken sample fails
    // the checks below instead of throwing.
    const json doc = json::parse(*text, nullptr, false);
    EXPECT_EQ(validate_track_data(doc), TrackProblem{});
    const TrackDecodeResult r = decode_track_code(*code);
    EXPECT_EQ(r.problem, TrackProblem{});
    EXPECT_EQ(json::parse(r.text), doc);
    // A real multi-phase design: the snake starts with its whole body on the board and clear.
    ASSERT_TRUE(r.ok);
    EXPECT_GE(doc["phases"].size(), 3u);
    for (const json& phase : doc["phases"]) {
      const Cell head = *parse_track_cell(phase["snake_start"]);
      const Cell dir = dir_string_to_vector(phase["snake_start_dir"].get<std::string>());
      // The body trails behind the head, against the direction: a start at (5, 5) heading right
      // puts it at (4, 5) and (3, 5).
      for (const Cell c : {head - dir, head - dir - dir}) {
        EXPECT_TRUE(in_board(c));
        for (const json& o : phase["obstacles"]) EXPECT_NE(parse_track_cell(o), c);
      }
    }
  }
}

}  // namespace
}  // namespace vc_tracks_test
