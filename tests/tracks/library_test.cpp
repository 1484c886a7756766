// The track library: the list, the import screen, a track's detail with its top 10 and its
// two-step delete, and tracks.json however it was left.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_runner.hpp"
#include "i18n/format.hpp"
#include "tests/tracks/track_fixture.hpp"
#include "tests/ui/ui_fixture.hpp"
#include "tracks/track_code.hpp"
#include "ui/widgets/line_edit.hpp"
#include "ui/widgets/text_edit.hpp"

namespace {

using json = nlohmann::json;
using vc_tracks_test::code_of;

// The read is binary so that bytes and line ends stay as stored. A file that cannot be opened
// gives an empty string, not an error.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string sample_path(const std::string& file) {
  return std::string(VC_SOURCE_DIR) + "/tracks/samples/" + file;
}

// The texts of every label under `w` whose id is `id` (every label when `id` is empty), in order.
void collect_labels(const Widget& w, const std::string& id, std::vector<std::string>& out) {
  // There is no visibility check, so hidden labels are collected too. An empty `id` takes the
  // first branch of the condition and matches every label.
  if (const auto* label = dynamic_cast<const Label*>(&w); label && (id.empty() || w.id == id)) {
    out.push_back(label->text());
  }
  // A widget comes before its children, and children keep their order, so a row's texts read as
  // laid out: the name, then the phase count.
  for (const auto& child : w.children) collect_labels(*child, id, out);
}

// A null `w` gives an empty list, so a missing widget shows up as a failed comparison, not a
// crash.
std::vector<std::string> labels(const Widget* w, const std::string& id = "") {
  std::vector<std::string> out;
  if (w) collect_labels(*w, id, out);
  return out;
}

// A small phase on the full grid. Callers vary only the start cell, which keeps the phases of one
// track distinguishable.
json phase_at(Cell start) {
  return {{"grid_width", GRID_W},
          {"grid_height", GRID_H},
          {"snake_start", {start.x, start.y}},
          {"snake_start_dir", "right"}};
}

// A stored track with that many phases and the given score entries.
std::shared_ptr<TrackRecord> stored_track(const std::string& id, const std::string& name,
                                          int phases, json scores = json::array()) {
  // Starting from json::array() matters: with zero phases the member is `[]`, where a default json
  // would be null. Two phases start at (5,5) and (5,6).
  json list = json::array();
  for (int i = 0; i < phases; ++i) list.push_back(phase_at({5, 5 + i}));
  return TrackRecord::from_json({{"id", id},
                                 {"name", name},
                                 {"description", ""},
                                 {"phases", list},
                                 {"loop_enabled", true},
                                 {"imported_at", 1},
                                 {"scores", std::move(scores)}});
}

// Base of the suites here. It drives the game through its widgets and checks the result in three
// places: the library in memory, the rows on screen and tracks.json in the test's own data folder.
class TrackLibraryTest : public vc_ui_test::UiTest {
 protected:
  std::string path() const { return g.dir.path() + "/tracks.json"; }
  void write_file(const std::string& content) const {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, and a
    // load on the next line sees the whole content.
    std::ofstream(path(), std::ios::binary) << content;
  }
  // tracks.json parsed; null when it is missing or not JSON.
  json file() const { return json::parse(read_text(path()), nullptr, false); }

  // The list screen's rows, each as the texts of its labels.
  std::vector<std::vector<std::string>> rows() const {
    std::vector<std::vector<std::string>> out;
    // The list's first child is the container whose children are the rows. front() needs that
    // container to exist. An empty library still gives one row, the "empty" line.
    for (const auto& row : m.tracks_list->children.front()->children) {
      out.push_back(labels(row.get()));
    }
    return out;
  }

  // From the menu to the import screen, the code pasted and validated.
  void import_code(const std::string& code) {
    // A failed ASSERT leaves only this helper, not the test that called it, so callers go on to
    // check the screen or the library size themselves and print error() when it is wrong.
    ASSERT_TRUE(g.press("menu_tracks"));
    ASSERT_TRUE(g.press("tracks_import_new"));
    // The clipboard has to be filled before the paste button is pressed, since that press is what
    // reads it.
    g.platform.clipboard = code;
    ASSERT_TRUE(g.press("track_import_paste"));
    ASSERT_TRUE(g.press("track_import_validate"));
  }

  std::string field() const { return m.track_code_field->text(); }
  std::string error() const { return m.track_import_error->text(); }
};

// ---- The list ------------------------------------------------------------------------------

TEST_F(TrackLibraryTest, AnEmptyLibraryShowsOnlyTheEmptyLine) {
  ASSERT_TRUE(g.press("menu_tracks"));
  ASSERT_EQ(m.app_state, AppState::TRACKS);
  EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{g.text("tracks_empty")}}));
  EXPECT_TRUE(g.shown("tracks_empty"));
  EXPECT_TRUE(g.shown("tracks_import_new"));
  EXPECT_TRUE(g.shown("btn_back"));
}

// ---- Import --------------------------------------------------------------------------------

// 40 characters, "Â" taking two bytes.
const std::string FORTY = "Ângulo do Vale Sereno e a Trilha do Fim!";

// Builds a track document as it looks before encoding, with phases starting at (3,3), (3,4) and so
// on. Members left out of the track, such as the description, test the importer's defaults.
json built_doc(const std::string& name, int phases, const json& track_extra = json::object()) {
  json track = {{"name", name}};
  // update() overwrites members of the same name, so `track_extra` can add to the track or replace
  // what is already there.
  track.update(track_extra);
  json list = json::array();
  for (int i = 0; i < phases; ++i) list.push_back(phase_at({3, 3 + i}));
  return {{"format", "velvetcrawl_track_v1"}, {"track", track}, {"phases", list}};
}

// When `sample` is set, the fields after it are ignored: the test reads the expected values from
// the sample's JSON file. PrintTo makes a failure show the case name instead of the raw parameter.
struct ImportCase {
  const char* name;
  std::string sample;  // a pair of files in tracks/samples; empty: `doc` below
  json doc;
  std::string stored_name;
  std::string description;
  bool loop;
  friend void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }
};

class TrackLibraryImportTest : public TrackLibraryTest,
                               public ::testing::WithParamInterface<ImportCase> {};

// Imports one code through the screens, then checks the same record in memory, in the file and in
// the list, along with the emptied import screen.
TEST_P(TrackLibraryImportTest, StoresTheRecordAndListsIt) {
  const ImportCase& c = GetParam();
  json doc = c.doc;
  std::string code;
  std::string name = c.stored_name, description = c.description;
  bool loop = c.loop;
  if (!c.sample.empty()) {
    // The .txt file holds the code and the .json file the document it should decode to, so the
    // sample checks decoding against data not produced by code_of.
    code = read_text(sample_path(c.sample + ".txt"));
    doc = json::parse(read_text(sample_path(c.sample + ".json")));
    name = doc["track"]["name"].get<std::string>();
    description = doc["track"]["description"].get<std::string>();
    loop = doc["track"]["loop_enabled"].get<bool>();
  } else {
    code = code_of(doc.dump());
  }
  // The clock must be set before the import, which stamps the record. The half second is dropped:
  // 42.5 gives UNIX_TIME_AT_ZERO + 42.
  g.platform.virtual_now = 42.5;
  import_code(code);

  ASSERT_EQ(m.app_state, AppState::TRACKS) << error();
  ASSERT_EQ(m.track_library.imported_tracks.size(), 1u);
  const json stored = m.track_library.imported_tracks[0]->to_json();
  const std::int64_t unix_now = vc_test::UNIX_TIME_AT_ZERO + 42;
  std::smatch id;
  // The id needs a named string because the smatch keeps iterators into it, and they are read
  // again after the match.
  const std::string id_text = stored.value("id", "");
  ASSERT_TRUE(std::regex_match(id_text, id, std::regex(R"(trilha_(\d+)_(\d+))"))) << id_text;
  EXPECT_EQ(std::stoll(id[1]), unix_now);
  // The last part of the id is not predictable, so only its range is checked: digits without a
  // sign, below 100000.
  EXPECT_LT(std::stoll(id[2]), 100000);
  // The id is taken from the record itself, its form having been checked above. The phases must
  // equal the document's exactly, with nothing added or dropped, and a new track starts without
  // scores.
  const json expected = {
      {"id", id_text},           {"name", name},         {"description", description},
      {"phases", doc["phases"]}, {"loop_enabled", loop}, {"imported_at", unix_now},
      {"scores", json::array()}};
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(file(), json({{"tracks", json::array({expected})}}));
  EXPECT_EQ(field(), "");
  EXPECT_EQ(error(), "");

  const int phases = static_cast<int>(doc["phases"].size());
  // The singular text is used for exactly one phase, the plural for the other counts.
  const std::string count = phases == 1 ? tr_format(g.text("track_phase_singular"), 1)
                                        : tr_format(g.text("track_phase_plural"), phases);
  EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{name, count}}));
}

// The long name shows the order of steps: blanks are trimmed first, then the name is cut. Cutting
// first would count the two leading blanks and lose the end of FORTY. The cut counts characters:
// FORTY has 41 bytes, so a cut at 40 bytes would drop its "!". That document also has no
// description or loop flag, which gives "" and true.
INSTANTIATE_TEST_SUITE_P(
    TrackLibrary, TrackLibraryImportTest,
    ::testing::Values(ImportCase{"GardenPathsSample", "garden_paths", {}, "", "", false},
                      ImportCase{"SpiralClimbSample", "spiral_climb", {}, "", "", false},
                      ImportCase{"LongNameCutAtFortyCharacters", "",
                                 built_doc("  " + FORTY + "Norte \t", 1), FORTY, "", true},
                      ImportCase{
                          "TwoPhasesNotLooping", "",
                          built_doc("Duo", 2, {{"loop_enabled", false}, {"description", "Two."}}),
                          "Duo", "Two.", false}),
    [](const auto& info) { return std::string(info.param.name); });

// One text that must be refused, with the key of the message that the import screen has to show
// for it.
struct ErrorCase {
  const char* name;
  std::string text;
  bool encode;  // the text is a JSON document to be turned into a code first
  std::string key;
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class TrackLibraryValidateTest : public TrackLibraryTest,
                                 public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(TrackLibraryValidateTest, ShowsTheMessageAndKeepsTheField) {
  const ErrorCase& c = GetParam();
  const std::string text = c.encode ? code_of(c.text) : c.text;
  ASSERT_TRUE(g.press("menu_tracks"));
  ASSERT_TRUE(g.press("tracks_import_new"));
  // The text is set directly, without the clipboard, so the field holds exactly this text, blanks
  // included, and can be compared with it afterwards.
  m.track_code_field->set_text(text);

  ASSERT_TRUE(g.press("track_import_validate"));

  EXPECT_EQ(m.app_state, AppState::TRACK_IMPORT);
  EXPECT_EQ(error(), g.text(c.key));
  EXPECT_EQ(field(), text);
  EXPECT_TRUE(m.track_library.imported_tracks.empty());
  // With no file, read_text gives "", which does not parse, and the parser returns a discarded
  // value because exceptions are turned off.
  EXPECT_TRUE(file().is_discarded()) << "nothing written";
}

// Each case gets further than the one before: a blank field, a text that does not decode, a
// decoded document of another format, and a document of the right format that has no phases.
INSTANTIATE_TEST_SUITE_P(
    TrackLibrary, TrackLibraryValidateTest,
    ::testing::Values(
        ErrorCase{"EmptyField", "", false, "err_paste_first"},
        ErrorCase{"BlankField", "  \n\t ", false, "err_paste_first"},
        ErrorCase{"NotACode", "VCTRACK1:@@@@", false, "err_code_invalid"},
        ErrorCase{"AnotherFormat", R"({"format": "other"})", true, "err_code_unknown_format"},
        ErrorCase{"NoPhases", R"({"format": "velvetcrawl_track_v1", "track": {"name": "A"}})", true,
                  "err_track_no_phases"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackLibraryTest, PasteReplacesTheFieldAndClearsTheError) {
  ASSERT_TRUE(g.press("menu_tracks"));
  ASSERT_TRUE(g.press("tracks_import_new"));
  m.track_code_field->set_text("typed by hand");
  ASSERT_TRUE(g.press("track_import_validate"));
  // An error must be on screen first, otherwise the check that pasting clears it would prove
  // nothing.
  ASSERT_FALSE(error().empty());

  g.platform.clipboard = "VCTRACK1:from the clipboard";
  ASSERT_TRUE(g.press("track_import_paste"));
  EXPECT_EQ(field(), "VCTRACK1:from the clipboard");
  EXPECT_EQ(error(), "");

  ASSERT_TRUE(g.press("btn_back"));
  ASSERT_TRUE(g.press("tracks_import_new"));
  EXPECT_EQ(field(), "") << "opening the import screen again empties it";
}

// ---- Delete ------------------------------------------------------------------------------------

class TrackLibraryDeleteTest : public TrackLibraryTest {
 protected:
  // Leaves each test on the detail screen of "First" with the delete button pressed once, so a
  // test's own first press is the second one. A failed ASSERT here keeps the test body from
  // running.
  void SetUp() override {
    m.track_library.imported_tracks = {stored_track("trilha_1_1", "First", 1),
                                       stored_track("trilha_2_2", "Second", 2)};
    // The list was assigned directly, which does not touch the file, so it is saved by hand before
    // `before` takes its snapshot.
    m.track_library._save_tracks();
    before = file();
    ASSERT_TRUE(g.press("menu_tracks"));
    ASSERT_TRUE(g.press("track_open:trilha_1_1"));
    ASSERT_EQ(m.app_state, AppState::TRACK_DETAIL);
    ASSERT_EQ(m.track_detail_title->text(), "First");
    ASSERT_TRUE(g.press("track_delete"));
  }
  std::string delete_text() {
    const Widget* button = g.shown("track_delete");
    return button ? button->text_content() : "(not shown)";
  }

  // Built after the base class, so `g` already exists. Advancing it moves virtual time, and the
  // delete button's timer with it.
  HeadlessRunner runner{g.main, g.platform};
  json before;
};

TEST_F(TrackLibraryDeleteTest, PressedOnceItDisarmsAfterThreeSeconds) {
  EXPECT_EQ(delete_text(), g.text("confirm_tap_again"));
  // The two steps fall on either side of the deadline: 0.1 s before it the button is still armed,
  // and 0.1 s after it the normal text is back.
  runner.advance(RESET_SCORES_CONFIRM_WINDOW - 0.1);
  EXPECT_EQ(delete_text(), g.text("confirm_tap_again"));
  runner.advance(0.2);
  EXPECT_EQ(delete_text(), g.text("track_delete"));
  EXPECT_EQ(m.track_library.imported_tracks.size(), 2u);
  EXPECT_EQ(file(), before);

  ASSERT_TRUE(g.press("track_delete"));
  EXPECT_EQ(m.app_state, AppState::TRACK_DETAIL) << "the next press arms again";
  EXPECT_EQ(m.track_library.imported_tracks.size(), 2u);
}

TEST_F(TrackLibraryDeleteTest, PressedTwiceWithinThreeSecondsItDeletes) {
  runner.advance(RESET_SCORES_CONFIRM_WINDOW - 0.1);
  ASSERT_TRUE(g.press("track_delete"));

  EXPECT_EQ(m.app_state, AppState::TRACKS);
  ASSERT_EQ(m.track_library.imported_tracks.size(), 1u);
  EXPECT_EQ(m.track_library.imported_tracks[0]->id, "trilha_2_2");
  // The remaining record must equal its earlier stored form, so a delete rewrites the file without
  // altering the other tracks.
  EXPECT_EQ(file(), json({{"tracks", json::array({before["tracks"][1]})}}));
  EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{
                        {"Second", tr_format(g.text("track_phase_plural"), 2)}}));
}

// ---- The top 10 ------------------------------------------------------------------------------

struct TopCase {
  const char* name;
  std::vector<int> stored;
  int score;
  bool qualifies;
  friend void PrintTo(const TopCase& c, std::ostream* os) { *os << c.name; }
};

class TrackLibraryTopTest : public TrackLibraryTest,
                            public ::testing::WithParamInterface<TopCase> {};

// Asks the score rule directly, without playing a round. Only the scores vary; the other members
// of an entry are fixed.
TEST_P(TrackLibraryTopTest, QualifiesForTheTrack) {
  const TopCase& c = GetParam();
  json scores = json::array();
  for (int s : c.stored)
    scores.push_back({{"name", "P"}, {"score", s}, {"time", 0}, {"auto", false}});
  const auto track = stored_track("trilha_1_1", "T", 1, scores);
  EXPECT_EQ(ScoreStore::_qualifies_as_track_record(*track, c.score), c.qualifies);
}

// Ten scores with 50 the lowest, stored out of order, and two below the top 10.
const std::vector<int> FULL = {50, 140, 130, 20, 120, 110, 100, 90, 80, 70, 60, 10};

// Zero never gets in here, neither into an empty list nor above ten negative scores. With nine
// entries a place is free, so 1 qualifies though it only ties the lowest. In FULL the tenth best
// is 50: a tie fails and 51 passes. Taking the tenth as stored (70) would refuse 51, and taking
// the lowest (10) would accept 50.
INSTANTIATE_TEST_SUITE_P(
    TrackLibrary, TrackLibraryTopTest,
    ::testing::Values(
        TopCase{"EmptyZero", {}, 0, false}, TopCase{"EmptyOne", {}, 1, true},
        TopCase{"NineEntries", {9, 8, 7, 6, 5, 4, 3, 2, 1}, 1, true},
        TopCase{"FullEqualToTheTenth", FULL, 50, false},
        TopCase{"FullAboveTheTenth", FULL, 51, true},
        TopCase{"FullOfNegativesZero", {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackLibraryTest, ASavedRecordShowsAtTheNextOpeningAndLandsInTheFile) {
  m.track_library.imported_tracks = {stored_track("trilha_3_3", "Ridge", 1)};
  ASSERT_TRUE(g.press("menu_tracks"));
  ASSERT_TRUE(g.press("track_open:trilha_3_3"));
  const std::string header = tr_format(g.text("track_top_of_track"), 10);
  EXPECT_EQ(labels(m.track_detail_list),
            (std::vector<std::string>{header, g.text("track_no_records")}));

  ASSERT_TRUE(g.press("btn_play"));
  ASSERT_EQ(m.app_state, AppState::PLAYING);
  // The score is set by hand and the round ended at once. Any score above zero qualifies on a
  // track without records, so the name panel must appear.
  m.mutable_round().score = 12;
  m._end_game("wall");
  ASSERT_TRUE(m.name_entry_panel_visible);
  m.name_field->set_text("Ana");
  m._on_save_name_pressed();
  // The save handler was called directly, not through a click, so the widgets are laid out again
  // before the next press.
  g.layout();
  ASSERT_TRUE(g.press("gameover_menu"));
  ASSERT_TRUE(g.press("menu_tracks"));
  ASSERT_TRUE(g.press("track_open:trilha_3_3"));

  EXPECT_EQ(labels(m.track_detail_list),
            (std::vector<std::string>{header, tr_format("%d. %s — %d", 1, "Ana", 12)}));
  // The expected time is read from the clock now, which works because nothing advances virtual
  // time after the name is saved.
  const json entry = {
      {"name", "Ana"}, {"score", 12}, {"time", g.platform.unix_time()}, {"auto", false}};
  EXPECT_EQ(file()["tracks"][0]["scores"], json::array({entry}));
}

// ---- tracks.json as it was left -----------------------------------------------------------------

struct FileCase {
  const char* name;
  std::string content;
  std::size_t kept;
  // The default reads `kept`, so `kept` must stay declared before it. Cases that give one number
  // expect each kept element to have a row.
  std::size_t shown = kept;  // the kept elements that are tracks (objects) and have a row
  friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
};

class TrackLibraryFileTest : public TrackLibraryTest,
                             public ::testing::WithParamInterface<FileCase> {};

// Whatever the file holds, the game lists what it kept, opens and plays each kept track it can,
// and writes the kept records back as they were (a track without an id given one of its own).
TEST_P(TrackLibraryFileTest, LoadsListsAndPlaysWithoutCrashing) {
  const FileCase& c = GetParam();
  write_file(c.content);
  // The game started before this file was written, so the load is run again by hand.
  m.track_library._load_tracks();
  ASSERT_EQ(m.track_library.imported_tracks.size(), c.kept);
  // Content that is not JSON gives a discarded value here. It is never indexed, because such cases
  // keep nothing and the loops do not run.
  json expected = json::parse(c.content, nullptr, false);
  std::set<std::string> ids;
  for (std::size_t i = 0; i < c.kept; ++i) {
    json& stored = expected["tracks"][i];
    if (stored.is_object()) {
      // A missing or non-text id is replaced on loading, so the expected document takes over the
      // new one. The set then checks that no two tracks share an id, since rows are opened by id.
      if (!stored.contains("id") || !stored["id"].is_string())
        stored["id"] = m.track_library.imported_tracks[i]->id;
      EXPECT_TRUE(ids.insert(stored["id"].get<std::string>()).second) << "track " << i;
    }
    EXPECT_EQ(m.track_library.imported_tracks[i]->to_json(), stored);
  }

  ASSERT_TRUE(g.press("menu_tracks"));
  // An empty library still shows one row, the "empty" line, hence at least 1.
  EXPECT_EQ(rows().size(), std::max<std::size_t>(c.shown, 1));
  HeadlessRunner runner(g.main, g.platform);
  for (std::size_t i = 0; i < c.kept; ++i) {
    const std::shared_ptr<TrackRecord> track = m.track_library.imported_tracks[i];
    if (track->is_opaque()) continue;  // not a track: kept for saving, shown nowhere
    m._on_track_row_pressed(track->id);
    m._on_play_track_pressed();
    const bool playable = !track->phases.empty();
    // Pressing play on a track without phases must not start a round.
    EXPECT_EQ(m.app_state == AppState::PLAYING, playable) << "track " << i;
    if (!playable) continue;
    m.mutable_round().score = 34;  // the door of the first phase opens early
    runner.advance(4.0);
    // The round may have ended by itself during those four seconds, so it is ended here only if it
    // is still running.
    if (!m.mutable_round().game_over) m._end_game("wall");
    // Skipping the name adds no score entry, which the comparison with the stored file at the end
    // depends on.
    m._on_skip_name_pressed();
    m._on_menu_from_gameover_pressed();
  }

  if (c.kept > 0) {
    m.track_library._save_tracks();
    EXPECT_EQ(file(), expected) << "kept as stored";
  }
}

// In the first four cases the document as a whole is unusable and nothing is kept. OddElements has
// eight elements, all kept; four of them are objects (`{}`, x, y and z) and get a row.
INSTANTIATE_TEST_SUITE_P(
    TrackLibrary, TrackLibraryFileTest,
    ::testing::Values(FileCase{"NotJson", "{\"tracks\": [", 0},
                      FileCase{"NotAnObject", R"([{"id": "a", "phases": []}])", 0},
                      FileCase{"NoTracksMember", R"({"other": []})", 0},
                      FileCase{"TracksNotAList", R"({"tracks": {"id": "a"}})", 0},
                      FileCase{"OddElements", R"({"tracks": [
            1, "text", null, [], {},
            {"id": "x", "name": 5, "phases": "none", "scores": "none"},
            {"id": "y", "name": "Bent", "loop_enabled": "maybe",
             "phases": [5, {"snake_start": "here", "snake_start_dir": 3, "obstacles": "many",
                            "food_points": [[1], [2, 2], "x"], "door_enabled": "yes",
                            "target_score": "lots", "name": 7}],
             "scores": [{"name": "A"}, {"score": "9"}, 5, {"name": "B", "score": 4}]},
            {"id": "z", "name": "Fine", "loop_enabled": false, "imported_at": 1, "scores": [],
             "phases": [{"grid_width": 20, "grid_height": 30, "snake_start": [9, 15],
                         "snake_start_dir": "right", "door_enabled": true, "door_side": "left",
                         "door_row": 15}]}]})",
                               8, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A phase member nested "depth" arrays deep inside a valid one-phase document: the document
// itself is nested 3 + depth deep.
json doc_nested(int depth) {
  json doc = built_doc("Deep", 1);
  json deep = json::array();
  // The count starts at 1 because `deep` is already one array: depth 1 gives `[]` and depth 3
  // gives `[[[]]]`.
  for (int i = 1; i < depth; ++i) deep = json::array({deep});
  doc["phases"][0]["extra"] = deep;
  return doc;
}

// The document is nested 3 + (TRACK_JSON_MAX_DEPTH - 3) deep, exactly the limit for a code. In
// tracks.json the same phases sit two levels lower, inside the "tracks" list and its root object,
// so loading has to allow the limit plus 2.
TEST_F(TrackLibraryTest, TheDeepestTrackACodeMayHoldSurvivesAReload) {
  import_code(code_of(doc_nested(TRACK_JSON_MAX_DEPTH - 3).dump()));
  ASSERT_EQ(m.track_library.imported_tracks.size(), 1u) << error();
  const json stored = m.track_library.imported_tracks[0]->to_json();

  m.track_library._load_tracks();
  ASSERT_EQ(m.track_library.imported_tracks.size(), 1u);
  EXPECT_EQ(m.track_library.imported_tracks[0]->to_json(), stored);
}

TEST_F(TrackLibraryTest, AFileNestedDeeperIsRefusedWhole) {
  const auto fine = stored_track("trilha_1_1", "Fine", 1);
  json deeper = fine->to_json();
  deeper["id"] = "trilha_2_2";
  // One level more than in the test above, which puts the file at the limit plus 3. The shallow
  // track beside it is not kept either.
  deeper["phases"][0]["extra"] = doc_nested(TRACK_JSON_MAX_DEPTH - 2)["phases"][0]["extra"];
  write_file(json({{"tracks", json::array({fine->to_json(), deeper})}}).dump());
  m.track_library._load_tracks();
  EXPECT_TRUE(m.track_library.imported_tracks.empty());

  // The brackets match, so this is valid JSON, only 200000 arrays deep. Code that recursed once
  // per level could run out of stack, so the load has to refuse it without doing so.
  write_file(std::string(200000, '[') + std::string(200000, ']'));
  m.track_library._load_tracks();
  EXPECT_TRUE(m.track_library.imported_tracks.empty());
  ASSERT_TRUE(g.press("menu_tracks"));
  EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{g.text("tracks_empty")}}));
}

}  // namespace
