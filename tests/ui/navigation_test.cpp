// Moving between screens by clicking their controls: where every control leads, which panel and
// HUD rows show there, the change of language with its rebuild, and the donation screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/ui_fixture.hpp"
#include "ui/widgets/image.hpp"

namespace {

using vc_ui_test::UiGame;
using vc_ui_test::UiTest;

// The nine screen panels, each with the screen it belongs to.
std::vector<std::pair<AppState, Panel*>> screen_panels(const Main& m) {
  // Built anew on each call, because a change of language replaces the widgets and a stored list
  // would point into the old tree. PLAYING has no entry, so for that state the loop in
  // expect_screen_shown requires all nine to be hidden.
  return {{AppState::MENU, m.menu_panel},
          {AppState::SCORES, m.scores_panel},
          {AppState::ABOUT, m.about_panel},
          {AppState::OPTIONS, m.options_panel},
          {AppState::DEBUG, m.debug_panel},
          {AppState::DONATE, m.donate_panel},
          {AppState::TRACKS, m.tracks_panel},
          {AppState::TRACK_DETAIL, m.track_detail_panel},
          {AppState::TRACK_IMPORT, m.track_import_panel}};
}

// What a screen shows: its own panel and no other, neither panel over play, and the score,
// second-line and speed rows exactly in PLAYING.
void expect_screen_shown(Main& m, AppState s) {
  for (const auto& [state, panel] : screen_panels(m)) {
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->is_visible_in_tree(), state == s) << panel->id;
  }
  EXPECT_FALSE(m.game_over_panel->is_visible_in_tree());
  EXPECT_FALSE(m.name_entry_panel->is_visible_in_tree());
  const bool playing = s == AppState::PLAYING;
  // The casts give the braced list a single element type, which the range-for needs to deduce it.
  for (Widget* row : {static_cast<Widget*>(m.score_row), static_cast<Widget*>(m.speed_row),
                      static_cast<Widget*>(m.line2_left_row)}) {
    EXPECT_EQ(row->is_visible_in_tree(), playing) << row->id;
  }
}

struct NavCase {
  const char* name;
  bool from_game_over;  // start from the game-over panel of an autoplay game
  std::vector<std::string> presses;
  AppState expected;
  // Empty means the flag is not checked; false is a real expectation.
  std::optional<bool> auto_play;  // the autoplay flag afterwards, where the control sets it
};

void PrintTo(const NavCase& c, std::ostream* os) {
  *os << c.name;
}

class NavMapTest : public ::testing::TestWithParam<NavCase> {};

// The presses run in order, and each must succeed because the next control is looked for on the
// screen it opened. A case that starts from game over first plays an autoplay game, so the
// autoplay flag is on beforehand and an expected false shows that the control cleared it.
TEST_P(NavMapTest, ControlLeadsToItsScreen) {
  const NavCase& c = GetParam();
  UiGame g;
  Main& m = g.main;
  if (c.from_game_over) {
    ASSERT_TRUE(g.press("menu_autoplay"));
    // Ends the game directly instead of steering the snake into a wall; the layout after it gives
    // the panel's buttons their places before they are clicked.
    m._end_game("wall");
    g.layout();
    ASSERT_TRUE(m.game_over_panel->is_visible_in_tree());
  }
  for (const std::string& id : c.presses) ASSERT_TRUE(g.press(id)) << "pressing " << id;

  EXPECT_EQ(m.app_state, c.expected) << app_state_name(m.app_state);
  expect_screen_shown(m, c.expected);
  if (c.auto_play) {
    EXPECT_EQ(m.auto_play, *c.auto_play);
    // The flag alone does not show the row: it also needs the PLAYING screen.
    EXPECT_EQ(m.autoplay_row->is_visible_in_tree(),
              *c.auto_play && c.expected == AppState::PLAYING);
  }
  if (c.expected == AppState::PLAYING) {
    EXPECT_FALSE(m.mutable_round().game_over);
  }
}

// Back does not retrace the path: from the donation screen reached through About, and from the
// scores reached through game over, it leads to the menu.
const NavCase NAV_CASES[] = {
    {"Play", false, {"menu_play"}, AppState::PLAYING, false},
    {"Autoplay", false, {"menu_autoplay"}, AppState::PLAYING, true},
    {"Scores", false, {"menu_scores"}, AppState::SCORES, {}},
    {"ScoresBack", false, {"menu_scores", "btn_back"}, AppState::MENU, {}},
    {"About", false, {"menu_about"}, AppState::ABOUT, {}},
    {"AboutBack", false, {"menu_about", "btn_back"}, AppState::MENU, {}},
    {"AboutDonate", false, {"menu_about", "menu_donate"}, AppState::DONATE, {}},
    {"AboutDonateBackGoesToMenu",
     false,
     {"menu_about", "menu_donate", "btn_back"},
     AppState::MENU,
     {}},
    {"Options", false, {"menu_options"}, AppState::OPTIONS, {}},
    {"OptionsBack", false, {"menu_options", "btn_back"}, AppState::MENU, {}},
    {"Donate", false, {"menu_donate"}, AppState::DONATE, {}},
    {"DonateBack", false, {"menu_donate", "btn_back"}, AppState::MENU, {}},
    {"Tracks", false, {"menu_tracks"}, AppState::TRACKS, {}},
    {"TracksBack", false, {"menu_tracks", "btn_back"}, AppState::MENU, {}},
    {"GameOverPlayAgain", true, {"gameover_play_again"}, AppState::PLAYING, false},
    {"GameOverAutoplay", true, {"label_autoplay"}, AppState::PLAYING, true},
    {"GameOverMenu", true, {"gameover_menu"}, AppState::MENU, false},
    {"GameOverScores", true, {"gameover_scores"}, AppState::SCORES, {}},
    {"GameOverScoresBackGoesToMenu", true, {"gameover_scores", "btn_back"}, AppState::MENU, {}},
};

INSTANTIATE_TEST_SUITE_P(NavControls, NavMapTest, ::testing::ValuesIn(NAV_CASES),
                         [](const ::testing::TestParamInfo<NavCase>& info) {
                           // The case name becomes part of the test's name, so it must be unique
                           // and hold only letters, digits and underscores.
                           return info.param.name;
                         });

using NavGameOverTest = UiTest;

TEST_F(NavGameOverTest, PlayAgainStartsANewGameWithoutLeavingPlay) {
  g.die_in_game();
  ASSERT_TRUE(m.mutable_round().game_over);
  // A snake and a score that no new game starts with, so anything left over from the ended round
  // shows in the checks below.
  m.mutable_round().snake = {{3, 3}, {2, 3}, {1, 3}};
  m.mutable_round().score = 7;
  ASSERT_TRUE(g.press("gameover_play_again"));

  EXPECT_EQ(m.app_state, AppState::PLAYING);
  EXPECT_FALSE(m.mutable_round().game_over);
  EXPECT_EQ(m.mutable_round().score, 0);
  // The starting snake: three cells side by side in the middle row, x falling by one from GRID_W /
  // 2 - 1.
  const std::vector<Cell> classic{
      {GRID_W / 2 - 1, GRID_H / 2}, {GRID_W / 2 - 2, GRID_H / 2}, {GRID_W / 2 - 3, GRID_H / 2}};
  EXPECT_EQ(m.mutable_round().snake, classic);
  EXPECT_TRUE(m.mutable_round().move_timer.running());
  expect_screen_shown(m, AppState::PLAYING);
}

// ---- Change of language ------------------------------------------------------------------

std::string stored_locale(const UiGame& g) {
  std::ifstream in(std::filesystem::path(g.platform.data_dir()) / "options.json");
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const nlohmann::json doc = nlohmann::json::parse(content, nullptr, false);
  // The order matters: contains() comes before the lookup, since operator[] on a const object
  // requires the key to exist.
  if (!doc.is_object() || !doc.contains("locale") || !doc["locale"].is_string()) return "<none>";
  return doc["locale"].get<std::string>();
}

std::string display_name(std::string_view code) {
  for (const auto& n : I18n::LOCALE_NAMES) {
    if (n.code == code) return std::string(n.name);
  }
  // A locale without a listed name is shown by its code.
  return std::string(code);
}

// Written over a button's label before a change of language; finding it afterwards means the old
// tree is still in use.
constexpr const char* STALE = "<a widget of the old tree>";

using NavLanguageTest = UiTest;

TEST_F(NavLanguageTest, SevenPressesVisitEveryLanguageAndComeBackToEnglish) {
  ASSERT_EQ(m.i18n.locale, "en");
  for (std::size_t i = 1; i <= I18n::LOCALES.size(); ++i) {
    // The index wraps round: with seven languages, press 1 expects entry 1 and press 7 expects 7 %
    // 7 = 0, English again.
    const std::string expected(I18n::LOCALES[i % I18n::LOCALES.size()]);
    SCOPED_TRACE("press " + std::to_string(i) + " -> " + expected);
    // Marks the old menu so that a rebuilt one can be told from it.
    g.shown_as<Button>("menu_play")->set_text(STALE);

    ASSERT_TRUE(g.press("menu_language"));

    EXPECT_EQ(m.i18n.locale, expected);
    EXPECT_EQ(stored_locale(g), expected);
    EXPECT_EQ(m.app_state, AppState::MENU);
    expect_screen_shown(m, AppState::MENU);
    // Looked up again after the press, because pointers taken before it belong to the replaced
    // tree.
    Button* play = g.shown_as<Button>("menu_play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->text(), vc_ui_test::text_in(expected, "menu_play"));
    Button* language = g.shown_as<Button>("menu_language");
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->text(),
              vc_ui_test::text_in(expected, "menu_language") + ": " + display_name(expected));
    // Main's widget pointers lead into the new tree.
    EXPECT_EQ(m.menu_panel, m.ui->find("menu_panel"));
    EXPECT_EQ(m.language_button, language);
  }
  EXPECT_EQ(m.i18n.locale, "en");
}

// Sends press and release straight to the UI root, so that after_event() runs only when called
// below. A rebuild during dispatch would destroy the button whose handler is still running, which
// is why it has to wait.
TEST_F(NavLanguageTest, RebuildWaitsUntilTheEventIsHandled) {
  Widget* button = g.shown("menu_language");
  ASSERT_NE(button, nullptr);
  g.shown_as<Button>("menu_play")->set_text(STALE);
  // The centre is worked out once, so press and release hit the same point.
  const double x = button->rect.x + button->rect.w / 2, y = button->rect.y + button->rect.h / 2;
  ASSERT_TRUE(m.ui->dispatch(vc_ui_test::pointer_event(InputType::MOUSE_PRESS, x, y)));
  ASSERT_TRUE(m.ui->dispatch(vc_ui_test::pointer_event(InputType::MOUSE_RELEASE, x, y)));

  // The handler has run, and the pressed button's tree is still the one on screen.
  EXPECT_EQ(m.i18n.locale, std::string(I18n::LOCALES[1]));
  EXPECT_EQ(g.shown_as<Button>("menu_play")->text(), STALE);

  m.after_event();
  Button* play = g.shown_as<Button>("menu_play");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->text(), vc_ui_test::text_in(std::string(I18n::LOCALES[1]), "menu_play"));
}

// ---- Donation screen ---------------------------------------------------------------------

using UiDonateTest = UiTest;

TEST_F(UiDonateTest, CopyButtonFollowsTheDonationAddress) {
  ASSERT_TRUE(g.press("menu_donate"));
  Button* copy = g.shown_as<Button>("donate_copy");
  ASSERT_NE(copy, nullptr);
  // Follows the constant the game is built with, so the test holds with or without an address; the
  // click on a disabled button is tried only without one.
  const bool has_address = DONATION_LIGHTNING_ADDRESS[0] != '\0';
  EXPECT_EQ(copy->enabled, has_address);
  EXPECT_EQ(copy->text(), g.text(has_address ? "donate_copy" : "donate_coming_soon"));
  if (has_address) return;

  // Disabled: a click copies nothing and changes nothing.
  const std::string before = copy->text();
  // A plain click at the button's centre, which does not depend on the button accepting it.
  g.click_at(copy->rect.x + copy->rect.w / 2, copy->rect.y + copy->rect.h / 2);
  EXPECT_EQ(copy->text(), before);
  EXPECT_EQ(g.platform.clipboard, "");
}

// An assets folder beside the data folder: the real string table and icons, and a donation
// image only when asked for.
struct AssetsDir {
  explicit AssetsDir(bool with_donation_image) {
    namespace fs = std::filesystem;
    const fs::path src(VC_SOURCE_DIR);
    const fs::path root(dir.path());
    // The assets folder must exist before the link to the icons and the image can be placed in it.
    fs::create_directories(root / "assets");
    fs::create_directory_symlink(src / "locale", root / "locale");
    fs::create_directory_symlink(src / "assets" / "icons", root / "assets" / "icons");
    if (with_donation_image) {
      // Any readable picture will do, since the test looks only at whether the file exists and
      // which path the widget names.
      fs::copy_file(src / "assets" / "icons" / "icon_lightning.png", root / DONATION_QR_PATH);
    }
  }
  // Members are initialised before the constructor body runs, so the path is ready there although
  // the member is declared last.
  vc_test::TempDir dir;
};

TEST(UiDonateImageTest, ImageShowsExactlyWhenTheAssetExists) {
  for (const bool present : {false, true}) {
    SCOPED_TRACE(present ? "image present" : "image absent");
    // Declared before the game, so it is destroyed after it and the folder lasts as long as the
    // game that reads from it.
    AssetsDir assets(present);
    UiGame g(720, 1280, assets.dir.path());
    ASSERT_TRUE(g.press("menu_donate"));
    // Uses find() because the widget must exist in both cases; only its visibility depends on the
    // file.
    Image* image = dynamic_cast<Image*>(g.main.ui->find("donate_image"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->is_visible_in_tree(), present);
    if (present) {
      EXPECT_EQ(image->asset(), DONATION_QR_PATH);
    }
  }
}

}  // namespace
