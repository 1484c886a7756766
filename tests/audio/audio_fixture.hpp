// A headless game whose packaged sounds the test chooses. Its assets folder holds the source
// tree's string table and icons and an empty stand-in file for each chosen sound: the recording
// device only asks whether a sound exists. The platform may behave as a web page, which must be
// known before start-up.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/headless_runner.hpp"
#include "app/main.hpp"
#include "audio/game_audio.hpp"
#include "platform/headless_metrics.hpp"
#include "tests/game/game_fixture.hpp"
#include "ui/widgets/ui_root.hpp"
#include "ui/widgets/widget.hpp"

namespace vc_audio_test {

inline const std::vector<std::string>& every_sound() {
  static const std::vector<std::string> all = {MENU_THEME_PATH,  GAME_THEME_PATH, MOUSE_THEME_PATH,
                                               SFX_EAT,          SFX_EAT_BAD,     SFX_DIE_SELF,
                                               SFX_DIE_OBSTACLE, SFX_DIE_WALL,    SFX_POWERUP};
  return all;
}

inline std::vector<std::string> every_sound_but(const std::string& left_out) {
  std::vector<std::string> out;
  for (const std::string& s : every_sound()) {
    if (s != left_out) out.push_back(s);
  }
  return out;
}

// The assets folder, filled when made (Main reads its string table when it is constructed).
struct AssetFolder {
  explicit AssetFolder(const std::vector<std::string>& sounds) {
    namespace fs = std::filesystem;
    const fs::path root = dir.path();
    const fs::path source = VC_SOURCE_DIR;
    fs::create_directories(root / "assets");
    fs::create_directory_symlink(source / "locale", root / "locale");
    fs::create_directory_symlink(source / "assets" / "icons", root / "assets" / "icons");
    for (const std::string& s : sounds) {
      fs::create_directories((root / s).parent_path());
      std::ofstream(root / s) << "";
    }
  }
  vc_test::TempDir dir;
};

struct AudioGame {
  explicit AudioGame(const std::vector<std::string>& sounds = every_sound(), bool web = false)
      : assets(sounds),
        platform(data.path(), assets.dir.path(), vc_test::DEFAULT_SEED, vc_test::UNIX_TIME_AT_ZERO),
        main(platform),
        runner(main, platform),
        metrics(platform) {
    platform.web = web;
    main.start_up();
  }

  RecordingAudio& device() { return platform.recording_audio(); }
  const MusicTrackPlayer& player(int index) const { return main.audio->music(index); }
  // How often the device was asked to start a sound on the player's channel.
  int starts(int index) { return device().channel(player(index).channel).starts; }
  double gain(int index) { return device().channel(player(index).channel).gain; }

  // A classic game in play whose snake stands still, so that it lives as long as the test needs.
  void start_still_game() {
    main._on_start_game_pressed();
    main.mutable_round().move_timer.stop();
  }

  // The effect assets started since `from`, a place in the count of the device's calls.
  std::vector<std::string> effects_started(std::size_t from = 0) {
    std::vector<std::string> out;
    for (const RecordingAudio::Call& c : device().calls_since(from)) {
      if (c.op == RecordingAudio::Op::PLAY && c.channel >= GameAudio::FIRST_SFX_CHANNEL) {
        out.push_back(c.asset);
      }
    }
    return out;
  }

  // Clicks the centre of the visible widget with this id, as the window would.
  ::testing::AssertionResult press(const std::string& id) {
    main.layout_ui(metrics);
    Widget* w = main.ui ? main.ui->find_shown(id) : nullptr;
    if (!w) {
      return ::testing::AssertionFailure() << "no visible widget \"" << id << "\"";
    }
    const double x = w->rect.x + w->rect.w / 2.0, y = w->rect.y + w->rect.h / 2.0;
    main.handle_input(vc_test::pointer(InputType::MOUSE_PRESS, x, y));
    main.handle_input(vc_test::pointer(InputType::MOUSE_RELEASE, x, y));
    return ::testing::AssertionSuccess();
  }

  vc_test::TempDir data;
  AssetFolder assets;
  HeadlessPlatform platform;
  Main main;
  HeadlessRunner runner;
  HeadlessMetrics metrics;
};

}  // namespace vc_audio_test
