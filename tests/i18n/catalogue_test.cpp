// The real string table against the game's message catalogue: every key present, every text in
// every language carrying exactly the placeholders the code formats it with.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "i18n/csv.hpp"
#include "i18n/format.hpp"
#include "i18n/i18n.hpp"
#include "platform/file_store.hpp"

namespace {

// VC_SOURCE_DIR has to expand to a string literal, since it is joined to the path by literal
// concatenation. The result does not depend on the working directory.
const std::string TABLE_PATH = VC_SOURCE_DIR "/locale/i18n.csv";

// Keys formatted with arguments, and the kinds of those arguments in order:
// 's' a text, 'd' a whole number, 'f' a real.
const std::map<std::string, std::string> ARGUMENTS = {
    {"err_phase_invalid", "d"},
    {"err_phase_obstacles", "d"},
    {"err_phase_obstacle_pos", "d"},
    {"err_phase_snake_start", "d"},
    {"err_phase_snake_on_obstacle", "d"},
    {"err_phase_direction", "d"},
    {"err_phase_door_side", "d"},
    {"err_phase_door_row", "d"},
    {"err_phase_fixed_food", "d"},
    {"err_phase_fixed_food_pos", "d"},
    {"err_phase_food_on_obstacle", "d"},
    {"err_phase_target_score", "d"},
    {"err_phase_board_size", "ddd"},
    {"err_track_too_many_phases", "d"},
    {"err_code_version", "d"},
    {"join_and", "ss"},
    {"hud_score", "d"},
    {"gameover_points_track", "d"},
    {"gameover_points", "ds"},
    {"gameover_points_level_suffix", "d"},
    {"gameover_new_record", "ss"},
    {"name_placeholder", "d"},
    {"debug_layout_template", "s"},
    {"track_phase_singular", "d"},
    {"track_phase_plural", "d"},
    {"track_top_of_track", "d"},
    {"about_version", "s"},
    {"options_sound", "s"},
    {"options_assisted", "s"},
    {"options_power_fruits", "s"},
    {"options_wide_fruit", "s"},
    {"options_rotten_fruits", "s"},
    {"options_mouse_hunt", "s"},
    {"options_levels", "s"},
    {"options_autoplay_continuous", "s"},
    {"options_music_volume", "d"},
    {"options_food_count", "d"},
    {"options_max_speed", "f"},
    {"score_line_level", "dsdd"},
    {"autoplay_points", "d"},
    {"level_phase", "dds"},
    {"level_phase_name_suffix", "s"},
    {"level_number", "d"},
    {"door_open", "s"},
    {"effect_ghost", "d"},
    {"effect_boost", "d"},
    {"effect_wide", "sd"},
    {"speed_label", "f"},
    {"speed_label_full", "f"},
    {"editor_direction", "s"},
    {"editor_door_on", "sd"},
    {"editor_loop", "s"},
    {"editor_phase_row", "d"},
    {"editor_opened_file", "s"},
    {"editor_saved", "s"},
    {"editor_save_failed", "s"},
    {"editor_open_failed", "s"},
    {"editor_file_kind", "s"},
    {"editor_downloaded", "s"},
    {"editor_not_exportable", "s"},
    {"editor_play_autoplay", "s"},
    {"editor_play_status", "ddd"},
    {"editor_play_over", "d"},
};

// The about body's parts, in the order they are joined.
const std::vector<std::string> ABOUT_BODY = {"about_intro",
                                             "about_how_to_play",
                                             "about_features_header",
                                             "about_feature_queue",
                                             "about_feature_autoplay",
                                             "about_feature_scores",
                                             "about_feature_power_fruits",
                                             "about_feature_rotten_fruits",
                                             "about_feature_mouse_hunt",
                                             "about_feature_levels",
                                             "about_thanks",
                                             "about_credit_gamedesign",
                                             "about_credit_programming",
                                             "about_credit_testing",
                                             "about_more_info",
                                             "about_credits_header",
                                             "about_credit_music",
                                             "about_credit_sfx",
                                             "about_credit_hybrid_dev"};

// Keys shown as they are, by screen (the about body's parts are added from ABOUT_BODY).
const std::vector<std::string> PLAIN = {
    // menu
    "menu_title", "menu_play", "menu_tracks", "menu_scores", "menu_about", "menu_options",
    "menu_autoplay", "menu_donate", "menu_language",
    // about and donation
    "about_title", "donate_title", "donate_body", "donate_copy", "donate_copied",
    "donate_coming_soon",
    // HUD
    "label_autoplay", "level_track_complete", "door_side_left", "door_side_right", "wide_word_fat",
    "wide_word_double_fat",
    // game over and record prompt
    "gameover_title", "gameover_play_again", "gameover_scores", "gameover_menu", "newrecord_title",
    "btn_save", "btn_skip", "record_kind_today", "record_kind_week", "record_kind_alltime",
    "record_kind_level",
    // scores
    "scores_title", "section_top10_alltime", "empty_alltime", "section_top5_week", "empty_week",
    "section_top3_today", "empty_today", "section_top10_levels", "empty_levels",
    "section_best_autoplay", "empty_autoplay",
    // tracks
    "tracks_import_new", "tracks_editor", "track_open", "tracks_empty", "btn_play",
    "track_no_records", "track_delete", "confirm_tap_again", "track_import_title",
    "track_import_hint", "track_import_paste", "track_import_validate", "err_paste_first",
    "err_code_invalid", "err_code_not_track", "err_code_size", "err_code_corrupt_decompress",
    "err_code_corrupt_json", "err_code_unknown_format", "err_track_no_data", "err_track_no_name",
    "err_loop_enabled", "err_track_no_phases",
    // options and developer screen
    "word_on", "word_off", "options_reset_scores", "debug_title", "debug_body", "debug_test_btn",
    "layout_auto", "layout_forced_desktop", "layout_forced_portrait",
    // every secondary screen
    "btn_back",
    // the track editor
    "editor_window_title", "editor_tool_obstacle", "editor_tool_erase", "editor_tool_start",
    "editor_tool_fruit", "editor_tool_door", "editor_dir_up", "editor_dir_down", "editor_dir_left",
    "editor_dir_right", "editor_door_off", "editor_undo", "editor_redo", "editor_test_play",
    "editor_track_name", "editor_description", "editor_phases", "editor_phase_add",
    "editor_phase_duplicate", "editor_phase_delete", "editor_phase_up", "editor_phase_down",
    "editor_phase_ok", "editor_phase_name", "editor_target_score", "editor_target_default",
    "editor_copy_code", "editor_paste_code", "editor_file_path", "editor_save", "editor_open",
    "editor_kind_code", "editor_kind_document", "editor_code_copied", "editor_opened",
    "editor_play_back", "editor_play_again", "editor_play_hint"};

// Each name serves both as a column heading and as a locale name. The order matters, because it is
// compared with the table's header from left to right.
const std::vector<std::string> LANGUAGES = {"en",    "pt_BR", "fr_FR", "es_ES",
                                            "ru_RU", "ja_JP", "zh_CN"};

// Merges the three lists into the full set of expected keys. A key listed twice collapses into one
// entry here, which the fixed count in the first test then reveals.
std::set<std::string> catalogue_keys() {
  std::set<std::string> keys(PLAIN.begin(), PLAIN.end());
  keys.insert(ABOUT_BODY.begin(), ABOUT_BODY.end());
  // Only the key is wanted; the argument kinds play no part in whether a key is present.
  for (const auto& [key, kinds] : ARGUMENTS) keys.insert(key);
  return keys;
}

// Sample arguments of the given kinds; texts are marked so that they can be found again.
std::vector<FormatArg> sample_args(const std::string& kinds) {
  std::vector<FormatArg> args;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    // The index makes each text distinct, so a missing argument can be named. For "sd" the result
    // is "<arg0>" followed by 4001.
    if (kinds[i] == 's') args.emplace_back("<arg" + std::to_string(i) + ">");
    // The cast makes the argument a plain int instead of a std::size_t. For "ddd" the values are
    // 4000, 4001 and 4002.
    if (kinds[i] == 'd') args.emplace_back(4000 + static_cast<int>(i));
    if (kinds[i] == 'f') args.emplace_back(7.25);
  }
  return args;
}

// Holds the table as raw CSV records, so that its layout can be checked apart from the I18n class,
// which the later tests load from the same path.
class Catalogue : public testing::Test {
 protected:
  // Runs before each test, so each one gets a freshly read table. A fatal failure here makes
  // GoogleTest skip the test body.
  void SetUp() override {
    const std::optional<std::string> content = read_whole_file(TABLE_PATH);
    ASSERT_TRUE(content.has_value()) << TABLE_PATH;
    records = read_csv(*content);
    // The tests index records[0] without a check of their own.
    ASSERT_FALSE(records.empty());
  }
  // The first record is the header. Each later one is a key followed by its text in every
  // language, in header order.
  std::vector<std::vector<std::string>> records;
};

TEST_F(Catalogue, TableHoldsExactlyTheCatalogueKeys) {
  const std::set<std::string> expected = catalogue_keys();
  // A guard on the lists above rather than on the table: adding or removing a catalogue key means
  // changing this number, and the one in the lookup test too.
  ASSERT_EQ(expected.size(), 196u) << "the catalogue in this test lost or doubled a key";
  std::vector<std::string> header = {"key"};
  header.insert(header.end(), LANGUAGES.begin(), LANGUAGES.end());
  EXPECT_EQ(records[0], header);

  std::set<std::string> found;
  for (std::size_t i = 1; i < records.size(); ++i) {
    // Fatal, because the next lines read the record's first field.
    ASSERT_FALSE(records[i].empty()) << "blank record " << i;
    // A short or long record usually means a missing translation or an unquoted comma; the key is
    // printed to locate it.
    EXPECT_EQ(records[i].size(), header.size()) << records[i][0];
    // insert() reports false in `second` when the key is already there. The set comparison at the
    // end could not show a repeat.
    EXPECT_TRUE(found.insert(records[i][0]).second) << "duplicate key " << records[i][0];
  }
  // Equality works in both directions: it catches a key missing from the table and a key in the
  // table that the catalogue does not know.
  EXPECT_EQ(found, expected);
}

TEST_F(Catalogue, EveryTextCarriesExactlyItsPlaceholders) {
  // A placeholder a plain text must not hold, since it is shown unformatted.
  const std::regex placeholder("%[-+ #0]*[0-9]*(\\.[0-9]*)?[sdifFeEgGxXoucpn%]");
  // Starts at 1 to pass over the header.
  for (std::size_t i = 1; i < records.size(); ++i) {
    const std::vector<std::string>& record = records[i];
    // Being in ARGUMENTS decides which rule applies: the exact placeholders for a formatted text,
    // none at all for a plain one.
    const auto args = ARGUMENTS.find(record[0]);
    for (std::size_t col = 1; col < record.size(); ++col) {
      const std::string& text = record[col];
      // Names key and language for the failure message, as in "hud_score [fr_FR]".
      const std::string where = record[0] + " [" + records[0][col] + "]";
      EXPECT_FALSE(text.empty()) << where;
      if (args != ARGUMENTS.end()) {
        // The kinds are compared as a sequence, so a translation may not reorder them: for "ds", a
        // text that puts the string before the number fails.
        EXPECT_EQ(placeholder_kinds(text), args->second) << where << ": " << text;
      } else {
        // The pattern also matches "%%", which an unformatted text would show as two signs. A
        // space counts as a flag, so "50% sure" is caught through "% s", while a percent sign that
        // ends the text passes.
        EXPECT_FALSE(std::regex_search(text, placeholder)) << where << ": " << text;
      }
    }
  }
}

// Covers the route the texts take in use: loading through I18n, choosing a locale, looking up a
// key and formatting the result.
TEST_F(Catalogue, EveryKeyLooksUpAndFormatsInEveryLanguage) {
  I18n i18n(TABLE_PATH);
  ASSERT_EQ(i18n.size(), 196u);
  for (const std::string& language : LANGUAGES) {
    i18n.set_locale(language);
    // Fatal, since under any other locale the lookups that follow would be checking the wrong
    // language.
    ASSERT_EQ(i18n.locale, language);
    for (const std::string& key : catalogue_keys()) {
      const std::string text = i18n.t(key);
      // A result equal to the key itself is treated as a failed lookup.
      EXPECT_NE(text, key) << language << " " << key;
      const auto args = ARGUMENTS.find(key);
      // Plain texts are finished at this point, as they are never formatted.
      if (args == ARGUMENTS.end()) continue;
      const std::vector<FormatArg> sample = sample_args(args->second);
      const std::string out = tr_vformat(text, sample);
      // Each entry in ARGUMENTS has at least one placeholder, so formatting has to change the
      // text.
      EXPECT_NE(out, text) << language << " " << key << " was not formatted";
      for (const FormatArg& arg : sample) {
        // Only the text arguments are searched for, because numbers may be written differently,
        // depending on precision for example. The check also guards std::get, which throws if the
        // value holds another type.
        if (arg.kind() == 's') {
          EXPECT_NE(out.find(std::get<std::string>(arg.value)), std::string::npos)
              << language << " " << key << ": " << out;
        }
      }
    }
  }
}

// The about body is its parts joined with nothing between them, so each part ends its own line.
TEST_F(Catalogue, AboutPartsEndWithALineBreak) {
  I18n i18n(TABLE_PATH);
  for (const std::string& language : LANGUAGES) {
    // Lookups use the current locale, so it has to be switched before the parts are read.
    i18n.set_locale(language);
    for (const std::string& key : ABOUT_BODY) {
      const std::string text = i18n.t(key);
      // The emptiness test must come first: back() on an empty string is undefined behaviour.
      EXPECT_TRUE(!text.empty() && text.back() == '\n') << language << " " << key;
    }
  }
}

}  // namespace
