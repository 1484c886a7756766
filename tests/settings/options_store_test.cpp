// The options file: the defaults of a first start, the load rules for every kind of stored value,
// and every change on the options screen written at once and shown again by the next start.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/settings/settings_fixture.hpp"

namespace {

using vc_settings_test::SettingsGame;
using OptionsTest = vc_settings_test::SettingsTest;

// The thirteen values, as the game holds them after loading.
struct Options {
  // The initialisers are the defaults of a first start, so a case names only what differs from
  // them. The order matters: some expectations fill the struct by position, and designated
  // initialisers have to follow the order of declaration.
  int food_count = DEFAULT_FOOD_COUNT;
  double max_speed_mps = DEFAULT_MAX_SPEED_MPS;
  bool assisted = true;
  bool power_fruits = false;
  bool wide_fruit = false;
  bool rotten_fruits = false;
  bool mouse_hunt = false;
  bool levels = false;
  bool autoplay_continuous = false;
  std::string name{};
  bool sound = true;
  double music_volume = 0.8;
  std::string locale = "en";
};

// The locale is compared with the one the game is using, m.i18n.locale, while the other values
// come from m.options. Non-fatal checks let one run report every value that differs.
void expect_options(const Main& m, const Options& o) {
  EXPECT_EQ(m.options.food_count, o.food_count);
  EXPECT_EQ(m.options.max_speed_mps, o.max_speed_mps);
  EXPECT_EQ(m.options.assisted_gameplay_enabled, o.assisted);
  EXPECT_EQ(m.options.power_fruits_enabled, o.power_fruits);
  EXPECT_EQ(m.options.wide_fruit_enabled, o.wide_fruit);
  EXPECT_EQ(m.options.rotten_fruits_enabled, o.rotten_fruits);
  EXPECT_EQ(m.options.mouse_hunt_enabled, o.mouse_hunt);
  EXPECT_EQ(m.options.levels_enabled, o.levels);
  EXPECT_EQ(m.options.autoplay_auto_restart_enabled, o.autoplay_continuous);
  EXPECT_EQ(m.options.last_player_name, o.name);
  EXPECT_EQ(m.options.sound_enabled, o.sound);
  EXPECT_EQ(m.options.music_volume, o.music_volume);
  EXPECT_EQ(m.i18n.locale, o.locale);
}

TEST_F(OptionsTest, FirstStartHasTheDefaults) {
  expect_options(m, Options{});
  // The screen shows them: sound on, 80 %, 3 fruits, 7.0 m/s, assisted on, the rest off.
  ASSERT_TRUE(g.press("menu_options"));
  const std::string on = m.t("word_on"), off = m.t("word_off");
  EXPECT_EQ(g.text("options_sound"), tr_format(m.t("options_sound"), on));
  EXPECT_EQ(g.text("options_music_volume"), tr_format(m.t("options_music_volume"), 80));
  EXPECT_EQ(g.text("options_food_count"), tr_format(m.t("options_food_count"), 3));
  EXPECT_EQ(g.text("options_max_speed"), tr_format(m.t("options_max_speed"), 7.0));
  EXPECT_EQ(g.text("options_assisted"), tr_format(m.t("options_assisted"), on));
  for (const char* key : {"options_power_fruits", "options_wide_fruit", "options_rotten_fruits",
                          "options_mouse_hunt", "options_levels", "options_autoplay_continuous"}) {
    EXPECT_EQ(g.text(key), tr_format(m.t(key), off)) << key;
  }
}

// file is the raw text of the options file, not a JSON value, which lets a case hold a broken or
// an empty file.
struct LoadCase {
  const char* name;
  std::string file;
  Options expected;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

class OptionsLoadTest : public ::testing::TestWithParam<LoadCase> {};

// Loading happens while the game is constructed, so no press or clock step comes between the file
// and the check.
TEST_P(OptionsLoadTest, TakesEachValueByItsRule) {
  vc_test::TempDir dir;
  SettingsGame g(dir.path(), GetParam().file);
  expect_options(g.main, GetParam().expected);
}

// The count is truncated toward zero (5.9 to 5, -2.7 to -2) but not limited, so 20 and 0 stay;
// speed and volume are clamped. Conversion comes before the limit: true as a speed becomes 1 and
// is raised to 3.5. As a switch, a number other than zero is on, -0.5 included. A wrong kind costs
// only its own key, whereas a file that does not parse loses everything: the 5 in the malformed
// case is not taken. A numeric name becomes the text 12, but null leaves the name empty.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionsLoadTest,
    ::testing::Values(
        LoadCase{"every_key",
                 R"({"food_count": 5, "max_speed_mps": 9.5, "assisted_gameplay_enabled": false,
                     "power_fruits_enabled": true, "wide_fruit_enabled": true,
                     "rotten_fruits_enabled": true, "mouse_hunt_enabled": true,
                     "levels_enabled": true, "autoplay_auto_restart_enabled": true,
                     "last_player_name": "Ana", "sound_enabled": false, "music_volume": 0.3,
                     "locale": "fr_FR"})",
                 {5, 9.5, false, true, true, true, true, true, true, "Ana", false, 0.3, "fr_FR"}},
        LoadCase{
            "food_count_kept_above_the_screen_range", R"({"food_count": 20})", {.food_count = 20}},
        LoadCase{"food_count_zero_kept", R"({"food_count": 0})", {.food_count = 0}},
        LoadCase{"food_count_truncated", R"({"food_count": 5.9})", {.food_count = 5}},
        LoadCase{"food_count_negative_truncated_toward_zero",
                 R"({"food_count": -2.7})",
                 {.food_count = -2}},
        LoadCase{"speed_clamped_down", R"({"max_speed_mps": 20})", {.max_speed_mps = 15.0}},
        LoadCase{"speed_clamped_up", R"({"max_speed_mps": 2})", {.max_speed_mps = 3.5}},
        LoadCase{
            "speed_off_the_step_grid_kept", R"({"max_speed_mps": 7.3})", {.max_speed_mps = 7.3}},
        LoadCase{"volume_clamped", R"({"music_volume": 1.7})", {.music_volume = 1.0}},
        LoadCase{"volume_clamped_at_zero", R"({"music_volume": -0.5})", {.music_volume = 0.0}},
        LoadCase{"booleans_given_as_numbers",
                 R"({"sound_enabled": 0, "assisted_gameplay_enabled": 0.0, "levels_enabled": 2,
                     "mouse_hunt_enabled": -0.5})",
                 {.assisted = false, .mouse_hunt = true, .levels = true, .sound = false}},
        LoadCase{"numbers_given_as_booleans",
                 R"({"food_count": true, "max_speed_mps": true, "music_volume": false})",
                 {.food_count = 1, .max_speed_mps = 3.5, .music_volume = 0.0}},
        LoadCase{"name_converted_to_text", R"({"last_player_name": 12})", {.name = "12"}},
        LoadCase{"locale_outside_the_seven_ignored", R"({"locale": "de_DE"})", {}},
        LoadCase{"wrong_kinds_keep_the_defaults",
                 R"({"food_count": "5", "max_speed_mps": null, "sound_enabled": "no",
                     "music_volume": [0.5], "levels_enabled": {}, "last_player_name": null,
                     "locale": 5})",
                 {}},
        LoadCase{"a_list", "[1, 2, 3]", {}}, LoadCase{"a_number", "42", {}},
        LoadCase{"a_text", R"("options")", {}}, LoadCase{"malformed", R"({"food_count": 5,)", {}},
        LoadCase{"empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The file after a change: every key, the changed one with its new value.
void expect_stored(SettingsGame& g) {
  const nlohmann::json doc = g.stored();
  // value() throws on anything but an object, so the helper stops here when the stored document is
  // not one.
  ASSERT_TRUE(doc.is_object());
  const Main& m = g.main;
  // Three numbers, eight switches, the name and the locale make 13; the count also catches an
  // extra key that none of the lookups below would notice.
  EXPECT_EQ(doc.size(), 13u);
  // The fallbacks here and below are values the options do not take in these tests, so a missing
  // key fails instead of matching by chance.
  EXPECT_EQ(doc.value("food_count", -1), m.options.food_count);
  EXPECT_EQ(doc.value("max_speed_mps", -1.0), m.options.max_speed_mps);
  EXPECT_EQ(doc.value("music_volume", -1.0), m.options.music_volume);
  const std::pair<const char*, bool> switches[] = {
      {"assisted_gameplay_enabled", m.options.assisted_gameplay_enabled},
      {"power_fruits_enabled", m.options.power_fruits_enabled},
      {"wide_fruit_enabled", m.options.wide_fruit_enabled},
      {"rotten_fruits_enabled", m.options.rotten_fruits_enabled},
      {"mouse_hunt_enabled", m.options.mouse_hunt_enabled},
      {"levels_enabled", m.options.levels_enabled},
      {"autoplay_auto_restart_enabled", m.options.autoplay_auto_restart_enabled},
      {"sound_enabled", m.options.sound_enabled}};
  for (const auto& [key, value] : switches) {
    // contains has to come first: on a const document, operator[] with a missing key is undefined
    // behaviour. The type check comes before get<bool>, which throws for a number such as 1.
    ASSERT_TRUE(doc.contains(key) && doc[key].is_boolean()) << key;
    EXPECT_EQ(doc[key].get<bool>(), value) << key;
  }
  EXPECT_EQ(doc.value("last_player_name", "?"), m.options.last_player_name);
  EXPECT_EQ(doc.value("locale", "?"), m.i18n.locale);
}

// The twelve rows' texts on the options screen.
const std::vector<std::string> ROW_IDS = {"options_sound",
                                          "options_music_volume",
                                          "options_food_count",
                                          "options_max_speed",
                                          "options_assisted",
                                          "options_power_fruits",
                                          "options_wide_fruit",
                                          "options_rotten_fruits",
                                          "options_mouse_hunt",
                                          "options_levels",
                                          "options_autoplay_continuous",
                                          "options_reset_scores"};

// Two games share one directory, one after the other. The inner block ends the first before the
// second starts, so what the second shows can only have come through the file.
TEST(OptionsPersistence, EveryChangeIsWrittenAtOnceAndShownByTheNextStart) {
  vc_test::TempDir dir;
  std::vector<std::string> texts;
  {
    // No press below changes the name or the locale; they start away from their defaults to show
    // that each save writes them back unchanged.
    SettingsGame g(dir.path(), R"({"last_player_name": "Bo", "locale": "es_ES"})");
    ASSERT_TRUE(g.press("menu_options"));
    for (const char* id : {"options_sound", "options_music_volume:minus", "options_food_count:plus",
                           "options_max_speed:plus", "options_assisted", "options_power_fruits",
                           "options_wide_fruit", "options_rotten_fruits", "options_mouse_hunt",
                           "options_levels", "options_autoplay_continuous"}) {
      SCOPED_TRACE(id);
      ASSERT_TRUE(g.press(id));
      // Checked after each press, so a change written only later, on leaving the screen, fails.
      expect_stored(g);
    }
    for (const std::string& id : ROW_IDS) texts.push_back(g.text(id));
  }
  SettingsGame again(dir.path());
  ASSERT_TRUE(again.press("menu_options"));
  // One press each from the defaults: 3 + 1 = 4 fruits, 7.0 + 0.5 = 7.5 m/s, 0.8 - 0.1 = 0.7.
  // Sound and assisted play start on and end off; the other switches start off and end on.
  expect_options(again.main,
                 {4, 7.5, false, true, true, true, true, true, true, "Bo", false, 0.7, "es_ES"});
  for (std::size_t i = 0; i < ROW_IDS.size(); ++i) {
    EXPECT_EQ(again.text(ROW_IDS[i]), texts[i]) << ROW_IDS[i];
  }
}

TEST_F(OptionsTest, WriteFailureKeepsTheValueAndTheNextChangeWrites) {
  ASSERT_TRUE(g.press("menu_options"));
  g.platform.fail_writes = true;
  ASSERT_TRUE(g.press("options_levels"));
  EXPECT_TRUE(m.options.levels_enabled);
  // This game started without an options file and its one save failed, so there is no document to
  // read.
  EXPECT_TRUE(g.stored().is_null());
  g.platform.fail_writes = false;
  // This press changes another switch, so levels_enabled can reach the file only if a save writes
  // the whole state from memory, not just the value that changed.
  ASSERT_TRUE(g.press("options_mouse_hunt"));
  expect_stored(g);
  // The false fallback makes a missing key fail.
  EXPECT_TRUE(g.stored().value("levels_enabled", false));
}

}  // namespace
