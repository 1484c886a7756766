// The game's screens by keys alone, through Main as the window delivers them: every screen is
// reached and left, the options rows step, the game-over panel and the record prompt keep their
// own keys, and a running game keeps its keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/ui_fixture.hpp"
#include "ui/widgets/line_edit.hpp"

namespace vc_keys_test {
namespace {

using vc_ui_test::UiTest;

InputEvent key(Key k, bool shift = false, const std::string& text = "") {
  InputEvent ev;
  ev.type = InputType::KEY_PRESS;
  ev.key = k;
  ev.shift = shift;
  ev.text = text;
  return ev;
}

class KeyboardScreensTest : public UiTest {
 protected:
  void send(Key k, int times = 1, bool shift = false) {
    for (int i = 0; i < times; ++i) {
      m.handle_input(key(k, shift));
      g.layout();
    }
  }
  void type(const std::string& text) {
    InputEvent ev;
    ev.type = InputType::TEXT_INPUT;
    ev.text = text;
    m.handle_input(ev);
    g.layout();
  }
  std::string focused() {
    g.layout();
    return m.ui->focused() ? m.ui->focused()->id : "(none)";
  }
};

// From the menu: the ring shown by a first Tab, then for each screen Down to its button and
// Enter; Escape comes back to the menu, its first button focused again.
TEST_F(KeyboardScreensTest, EveryMenuScreenIsReachedByDownAndEnterAndLeftByEscape) {
  struct Case {
    int downs;
    const char* button;
    AppState opened;
    const char* first_focused;
  };
  const Case cases[] = {
      {1, "menu_tracks", AppState::TRACKS, "tracks_import_new"},
      {2, "menu_scores", AppState::SCORES, "btn_back"},
      {3, "menu_about", AppState::ABOUT, "menu_donate"},
      {4, "menu_options", AppState::OPTIONS, "options_sound"},
      {6, "menu_donate", AppState::DONATE, "btn_back"},
  };
  send(Key::TAB);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_EQ(m.app_state, AppState::MENU);
    ASSERT_EQ(focused(), "menu_play");
    send(Key::DOWN, c.downs);
    EXPECT_EQ(focused(), c.button);
    send(Key::ENTER);
    EXPECT_EQ(m.app_state, c.opened);
    EXPECT_EQ(focused(), c.first_focused);
    EXPECT_TRUE(m.ui->focus_ring_shown());
    send(Key::ESCAPE);
    EXPECT_EQ(m.app_state, AppState::MENU);
    EXPECT_EQ(focused(), "menu_play");
  }
}

TEST_F(KeyboardScreensTest, DeeperScreensGoBackOneStepByEscape) {
  send(Key::TAB);
  send(Key::DOWN);
  send(Key::ENTER);  // Tracks
  ASSERT_EQ(m.app_state, AppState::TRACKS);
  send(Key::ENTER);  // Import a new track
  ASSERT_EQ(m.app_state, AppState::TRACK_IMPORT);
  EXPECT_EQ(focused(), "track_code_field");  // the screen's own rule: the code goes there
  send(Key::TAB);
  EXPECT_EQ(focused(), "track_import_paste");
  send(Key::ESCAPE);
  EXPECT_EQ(m.app_state, AppState::TRACKS);
  send(Key::ESCAPE);
  EXPECT_EQ(m.app_state, AppState::MENU);
  send(Key::ESCAPE);  // the menu has no Back: nothing happens
  EXPECT_EQ(m.app_state, AppState::MENU);
}

TEST_F(KeyboardScreensTest, OptionsRowsStepByLeftAndRightAndToggleByEnter) {
  send(Key::TAB);
  send(Key::DOWN, 4);
  send(Key::ENTER);
  ASSERT_EQ(m.app_state, AppState::OPTIONS);
  const bool sound = m.options.sound_enabled;
  send(Key::CHARACTER);  // nothing: a letter is no focus key
  m.handle_input(key(Key::CHARACTER, false, " "));
  EXPECT_EQ(m.options.sound_enabled, !sound);
  send(Key::DOWN, 2);  // the volume row, the fruit row
  EXPECT_EQ(focused(), "options_food_count:minus");
  const int food = m.options.food_count;
  send(Key::RIGHT, 2);
  EXPECT_EQ(m.options.food_count, food + 2);
  send(Key::LEFT);
  EXPECT_EQ(m.options.food_count, food + 1);
  EXPECT_EQ(focused(), "options_food_count:minus");
  send(Key::TAB);
  EXPECT_EQ(focused(), "options_food_count:plus");
  send(Key::ENTER);
  EXPECT_EQ(m.options.food_count, food + 2);
}

TEST_F(KeyboardScreensTest, EnterOnTheGameOverPanelPlaysAgainWhereverTheFocusIs) {
  g.die_in_game();
  EXPECT_EQ(focused(), "gameover_play_again");
  send(Key::TAB, 4);  // the ring, then Autoplay, Scores, Menu
  ASSERT_EQ(focused(), "gameover_menu");
  send(Key::ENTER);
  EXPECT_EQ(m.app_state, AppState::PLAYING);
  EXPECT_FALSE(m.mutable_round().game_over);
  EXPECT_TRUE(m.mutable_round().move_timer.running());

  g.die_in_game();
  send(Key::DOWN, 2);
  ASSERT_EQ(focused(), "gameover_scores");
  send(Key::ACTIVATE);  // a gamepad's A presses the focused button itself
  EXPECT_EQ(m.app_state, AppState::SCORES);

  g.die_in_game();
  send(Key::ESCAPE);  // the panel's way out is its Menu button
  EXPECT_EQ(m.app_state, AppState::MENU);
}

TEST_F(KeyboardScreensTest, TheRecordPromptTypesInItsFieldAndSkipsByEscape) {
  for (bool skip : {true, false}) {
    SCOPED_TRACE(skip ? "Escape" : "Tab to Save, then Space");
    m._on_start_game_pressed();
    m.mutable_round().score = 5;
    m._end_game("wall");
    g.layout();
    ASSERT_TRUE(m.name_entry_panel_visible);
    EXPECT_EQ(focused(), "name_field");
    type("Ann");
    send(Key::DOWN);  // arrows in the prompt neither steer nor leave the keys to the game
    EXPECT_EQ(focused(), "btn_save");
    send(Key::UP);
    ASSERT_EQ(focused(), "name_field");
    if (skip) {
      send(Key::ESCAPE);
    } else {
      send(Key::TAB);
      m.handle_input(key(Key::CHARACTER, false, " "));
    }
    EXPECT_TRUE(m.game_over_panel_visible);
    EXPECT_EQ(m.score_store.all_scores.size(), skip ? 0u : 1u);
  }
}

TEST_F(KeyboardScreensTest, ARunningGameKeepsItsKeys) {
  send(Key::TAB);
  send(Key::ENTER);  // Play
  ASSERT_EQ(m.app_state, AppState::PLAYING);
  for (Key k : {Key::ESCAPE, Key::TAB, Key::ACTIVATE, Key::ENTER}) send(k);
  m.handle_input(key(Key::CHARACTER, false, " "));
  EXPECT_EQ(m.app_state, AppState::PLAYING);
  EXPECT_FALSE(m.mutable_round().game_over);
  EXPECT_TRUE(m.mutable_round().move_timer.running());
  send(Key::UP);
  EXPECT_EQ(m.mutable_round().direction_queue, std::vector<Cell>{DIR_UP});
}

TEST_F(KeyboardScreensTest, AChangeOfLanguageByKeysStaysOnTheLanguageButton) {
  send(Key::TAB);
  send(Key::UP);  // round to the last button
  ASSERT_EQ(focused(), "menu_language");
  const std::string before = m.i18n.locale;
  send(Key::ENTER);
  EXPECT_NE(m.i18n.locale, before);
  EXPECT_EQ(focused(), "menu_language");
  EXPECT_TRUE(m.ui->focus_ring_shown());
}

}  // namespace
}  // namespace vc_keys_test
