// A gamepad alone through the menu and a game: SDL's virtual joystick, the game through Main.
#include <vector>

#include "tests/platform/gamepad_fixture.hpp"
#include "tests/ui/ui_fixture.hpp"

namespace vc_gamepad_test {
namespace {

// The pad alone: down the menu to Play, A starts the game, the d-pad and the stick steer, and
// B neither pauses nor leaves it.
TEST_F(GamepadTest, TheMenuAndAGameByThePadAlone) {
  vc_ui_test::UiGame g;
  auto play = [&](const std::vector<Key>& keys) {
    for (Key k : keys) {
      InputEvent ev;
      ev.type = InputType::KEY_PRESS;
      ev.key = k;
      g.main.handle_input(ev);
      g.layout();
    }
  };
  play(tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN));  // shows the ring on Play
  play(tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  ASSERT_EQ(g.main.ui->focused()->id, "menu_tracks");
  play(tap(SDL_CONTROLLER_BUTTON_DPAD_UP));
  play(tap(SDL_CONTROLLER_BUTTON_A));
  ASSERT_EQ(g.main.app_state, AppState::PLAYING);
  play(tap(SDL_CONTROLLER_BUTTON_B));
  play(tap(SDL_CONTROLLER_BUTTON_DPAD_UP));
  play(stick(0, 0));
  play(stick(-30000, 0));
  EXPECT_EQ(g.main.app_state, AppState::PLAYING);
  EXPECT_TRUE(g.main.mutable_round().move_timer.running());
  EXPECT_EQ(g.main.mutable_round().direction_queue, (std::vector<Cell>{DIR_UP, DIR_LEFT}));
}

}  // namespace
}  // namespace vc_gamepad_test
