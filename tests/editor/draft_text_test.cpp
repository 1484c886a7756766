// The editor's writer read back by the game's own decoder, and what opening refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/track_draft.hpp"
#include "tracks/track_code.hpp"
#include "tracks/track_code_writer.hpp"
#include "tracks/track_record.hpp"

namespace vc_editor_text_test {

// Every field away from its default somewhere: the four directions, both door sides, a door's
// place kept while it is off, targets, fruit, texts that need escaping, members of a phase's own
// (escapes in their keys and texts kept as written).
TrackDraft full_draft() {
  TrackDraft d;
  // The name holds a two-byte UTF-8 letter, quotes and a backslash. The space after \xA9 ends the
  // escape, which would otherwise take in any hex digit that follows.
  d.name = "Caf\xC3\xA9 \"Quotes\" \\ back";
  d.description = "Two lines\nand a tab\t.";
  d.loop_enabled = false;
  // Members of the document's top level; those on the next line belong inside its "track" object.
  // The two are kept apart so that each is written back where it came from.
  d.extra_members = R"({"made_with":{"tool":"hand"}})";
  d.track_extra_members = R"({"author":"Someone","rating":4})";
  DraftPhase a;
  a.name = "First";
  a.obstacles = {{0, 0}, {19, 29}, {5, 7}};
  a.snake_start = Cell{3, 4};
  a.snake_start_dir = DIR_UP;
  a.door_enabled = true;
  a.door_side = DIR_LEFT;
  a.door_row = TRACK_DOOR_ROW_MIN;
  a.food_points = {{1, 1}, {18, 28}};
  a.target_score = 7;
  // Written without spaces between members, because opening a document drops such spacing and the
  // draft must compare equal after the round trip. Spaces inside a text stay.
  a.extra_members = R"({"author_note":"mind the gap","tags":[1,{"a":null}],"weight":2.5})";
  DraftPhase b;
  b.snake_start = Cell{10, 20};
  b.snake_start_dir = DIR_DOWN;
  b.door_side = DIR_LEFT;  // the door off, its place kept
  b.door_row = TRACK_DOOR_ROW_MAX;
  DraftPhase c;
  c.name = "Third";
  c.snake_start = Cell{0, 29};
  c.snake_start_dir = DIR_LEFT;
  c.door_enabled = true;
  c.door_row = 15;
  c.target_score = 1;
  DraftPhase e;
  e.snake_start = Cell{19, 0};
  // The start takes one corner of the board and the obstacles the other three, so swapped or
  // shifted coordinates would show.
  e.obstacles = {{0, 29}, {19, 29}, {0, 0}};
  // Aimed at a reader that copies members as raw text: a quote escaped inside a key, nested lists,
  // and a text with a comma and closing brackets that ends in an escaped backslash just before its
  // closing quote.
  e.extra_members = R"({"k\"ey":"caf\u00e9","n":{"deep":[[[]]]},"t":"a,}]\\"})";
  d.phases = {a, b, c, e};
  return d;
}

// Sends the editor's document through the game's encoder and decoder and compares the result with
// the draft field by field, so an error shared by the editor's own writer and reader cannot hide.
TEST(DraftText, DocumentTextDecodesInTheGameAsTheDraft) {
  const TrackDraft draft = full_draft();
  const std::string text = draft_to_document_text(draft);
  const TrackDecodeResult decoded = decode_track_code(encode_track_code(text));
  ASSERT_TRUE(decoded.ok) << static_cast<int>(decoded.problem.fault);

  // What the game itself reads of every phase.
  const auto& track = decoded.document["track"];
  EXPECT_EQ(track["name"], draft.name);
  EXPECT_EQ(track["description"], draft.description);
  EXPECT_EQ(track["loop_enabled"], false);
  const auto& phases = decoded.document["phases"];
  // Stops here on a mismatch, since the loop uses the same index on both lists.
  ASSERT_EQ(phases.size(), draft.phases.size());
  for (std::size_t i = 0; i < phases.size(); ++i) {
    SCOPED_TRACE(i);
    // Read with the game's own phase type, which also fills in what the writer leaves out, such as
    // the target of the second phase.
    const TrackPhase read = TrackPhase::from_json(phases[i]);
    const DraftPhase& want = draft.phases[i];
    EXPECT_EQ(read.name, want.name);
    EXPECT_EQ(read.obstacles, want.obstacles);
    EXPECT_EQ(read.snake_start, want.snake_start);
    EXPECT_EQ(read.snake_start_dir, want.snake_start_dir);
    EXPECT_EQ(read.door_enabled, want.door_enabled);
    EXPECT_EQ(read.door_side, want.door_side);
    EXPECT_EQ(read.door_row, want.door_row);
    EXPECT_EQ(read.food_points, want.food_points);
    EXPECT_EQ(read.target_score, want.target_score);
  }
  // The phase's own members travel in the code's text, as the track library stores them.
  const auto stored = nlohmann::json::parse(decoded.phases_text());
  EXPECT_EQ(stored[0]["author_note"], "mind the gap");
  EXPECT_EQ(stored[0]["tags"], nlohmann::json::parse(R"([1,{"a":null}])"));
  EXPECT_EQ(stored[0]["weight"], 2.5);
  // Members stay with their phase: the second has none of its own and must not pick up those of
  // the first.
  EXPECT_FALSE(stored[1].contains("author_note"));
  // The decoded text still carries members outside the phases, both at the top level and inside
  // "track".
  const auto whole = nlohmann::json::parse(decoded.text);
  EXPECT_EQ(whole["made_with"]["tool"], "hand");
  EXPECT_EQ(whole["track"]["author"], "Someone");
  EXPECT_EQ(whole["track"]["rating"], 4);
}

TEST(DraftText, DocumentAndCodeOpenAsTheSameDraft) {
  const TrackDraft draft = full_draft();
  const DraftOpen from_document = open_track_text(draft_to_document_text(draft));
  ASSERT_TRUE(from_document.ok);
  EXPECT_EQ(from_document.draft, draft);
  const std::string code = draft_to_code(draft);
  // Makes sure the second opening really goes through a code and not through a plain document
  // again.
  ASSERT_TRUE(code.starts_with(TRACK_CODE_PREFIX));
  const DraftOpen from_code = open_track_text(code);
  ASSERT_TRUE(from_code.ok);
  EXPECT_EQ(from_code.draft, draft);
}

TEST(DraftText, CodeCarriesTheDocumentCompactly) {
  const TrackDraft draft = full_draft();
  const TrackDecodeResult decoded = decode_track_code(draft_to_code(draft));
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.text, draft_to_compact_text(draft));
  // The same members in the same order, without the file's line breaks and spaces.
  EXPECT_EQ(nlohmann::ordered_json::parse(decoded.text).dump(),
            nlohmann::ordered_json::parse(draft_to_document_text(draft)).dump());
  // A plain search of the whole text, so it also looks inside the draft's texts. It works because
  // none of them contains a colon or comma followed by a space, and the description's line break
  // is written as an escape. Keep to that when changing full_draft.
  for (const char* spacing : {"\n", ": ", ", "}) {
    EXPECT_EQ(decoded.text.find(spacing), std::string::npos) << spacing;
  }
}

// The switch itself is written even when off, but side and row are left out while they have their
// defaults, and so is a target that was never set. The second phase of full_draft is the opposite
// case: its door is off but moved, and its place survives.
TEST(DraftText, DoorOffAtItsDefaultPlaceIsLeftOut) {
  DraftPhase p;
  p.snake_start = Cell{1, 1};
  TrackDraft d;
  d.name = "T";
  d.phases = {p};
  const std::string text = draft_to_compact_text(d);
  EXPECT_NE(text.find(R"("door_enabled":false)"), std::string::npos);
  EXPECT_EQ(text.find("door_side"), std::string::npos);
  EXPECT_EQ(text.find("door_row"), std::string::npos);
  EXPECT_EQ(text.find("target_score"), std::string::npos);
}

// What opening makes of what the game reads loosely: repeated cells once, cells with fractions
// truncated, a target below one point as one point, members of their own kept in their order.
TEST(DraftText, OpeningTidiesWhatTheGameReadsLoosely) {
  // Traced through: the start [2.7,3] becomes (2,3); [5.5,5] truncates to (5,5), which is then a
  // repeat and is dropped; the target 0.5 becomes 1.
  const std::string text = R"({"x-doc":true,"format":"velvetcrawl_track_v1",
    "track":{"name":"Loose","rating" :5},
    "phases":[{"zeta":1,"grid_width":20,"grid_height":30,"snake_start":[2.7,3],
    "snake_start_dir":"down","obstacles":[[5,5],[5.5,5],[6,6]],"food_points":[[1,1],[1,1]],
    "target_score":0.5,"alpha" : [ 1, 2 ]}]})";
  const DraftOpen opened = open_track_text(text);
  ASSERT_TRUE(opened.ok);
  const DraftPhase& p = opened.draft.phases.at(0);
  EXPECT_EQ(p.snake_start, (Cell{2, 3}));
  EXPECT_EQ(p.obstacles, (std::vector<Cell>{{5, 5}, {6, 6}}));
  EXPECT_EQ(p.food_points, (std::vector<Cell>{{1, 1}}));
  EXPECT_EQ(p.target_score, 1);
  // "zeta" stays before "alpha", as in the document and not sorted, and the spaces around the list
  // are gone. The grid size is not among these members, although the draft has no field compared
  // for it here.
  EXPECT_EQ(p.extra_members, R"({"zeta":1,"alpha":[1,2]})");
  // Neither the loop setting nor the description is in the document; they open as on and empty.
  EXPECT_TRUE(opened.draft.loop_enabled);
  EXPECT_EQ(opened.draft.description, "");
  EXPECT_EQ(opened.draft.extra_members, R"({"x-doc":true})");
  EXPECT_EQ(opened.draft.track_extra_members, R"({"rating":5})");
}

// A text that must not open, with the fault expected. The phase counts from 1, and 0 means that
// the fault belongs to no phase.
struct BrokenCase {
  const char* label;
  std::string text;
  TrackFault fault;
  int phase = 0;
};

// The root object is one level and the lists inside it add TRACK_JSON_MAX_DEPTH more, so the
// nesting passes the limit by one. The brackets are balanced, which leaves depth as the fault and
// not syntax.
std::string deep_document() {
  std::string s = R"({"format":"velvetcrawl_track_v1","x":)";
  for (int i = 0; i < TRACK_JSON_MAX_DEPTH; ++i) s += '[';
  for (int i = 0; i < TRACK_JSON_MAX_DEPTH; ++i) s += ']';
  return s + "}";
}

// Wraps the given members in an otherwise complete phase. They follow a comma already written, so
// they must be at least one member, without a comma at either end.
std::string phase_document(const std::string& phase_members) {
  return R"({"format":"velvetcrawl_track_v1","track":{"name":"T"},"phases":[{"grid_width":20,)"
         R"("grid_height":30,"snake_start_dir":"up",)" +
         phase_members + "}]}";
}

TEST(DraftText, BrokenInputIsRefusedWithItsProblem) {
  // Text that begins with a brace or bracket gets the faults of a JSON document, and the rest
  // those of a code, with or without the prefix. The length 9 for the other magic is needed
  // because the literal contains zero bytes, at which a string built without a length would stop:
  // four letters, one byte of 1 and four zeros.
  const std::vector<BrokenCase> cases = {
      {"empty", "", TrackFault::SHORT_ENVELOPE},
      {"words", "not a code!", TrackFault::BASE64},
      {"short code", "VCTRACK1:AAAA", TrackFault::SHORT_ENVELOPE},
      {"other magic", base64_encode(std::string("XXXX\x01\0\0\0\0", 9)), TrackFault::MAGIC},
      {"cut document", R"({"format":"velvetcrawl_track_v1")", TrackFault::JSON_SYNTAX},
      {"list", "[1, 2]", TrackFault::NOT_AN_OBJECT},
      {"other format", R"({"format":"something_else"})", TrackFault::FORMAT},
      {"no track", R"({"format":"velvetcrawl_track_v1"})", TrackFault::TRACK_MISSING},
      {"too deep", deep_document(), TrackFault::JSON_TOO_DEEP},
      {"start on obstacle", phase_document(R"("snake_start":[4,4],"obstacles":[[4,4]])"),
       TrackFault::SNAKE_ON_OBSTACLE, 1},
      {"no start", phase_document(R"("obstacles":[])"), TrackFault::SNAKE_START, 1},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.label);
    const DraftOpen opened = open_track_text(c.text);
    EXPECT_FALSE(opened.ok);
    EXPECT_EQ(opened.problem.fault, c.fault);
    EXPECT_EQ(opened.problem.phase, c.phase);
  }
}

TEST(DraftText, DocumentTooLargeForACodeIsRefused) {
  std::string text = R"({"format":"velvetcrawl_track_v1","pad":")";
  // The padding alone is as long as the limit, so the members around it push the document over.
  // The JSON is well formed, which leaves size as the one reason to refuse it.
  text.append(TRACK_CODE_MAX_BYTES, 'x');
  text += "\"}";
  const DraftOpen opened = open_track_text(text);
  EXPECT_FALSE(opened.ok);
  EXPECT_EQ(opened.problem.fault, TrackFault::DECLARED_SIZE);
  // The problem reports the size of the whole document, not of the padding.
  EXPECT_EQ(opened.problem.found, static_cast<std::int64_t>(text.size()));
}

}  // namespace vc_editor_text_test
