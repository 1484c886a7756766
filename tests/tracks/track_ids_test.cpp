// The ids of new tracks from a library with a random source of its own, on a headless platform
// without a game: the same seed draws the same ids, and an id a track holds is never drawn.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless_platform.hpp"
#include "tests/game/game_fixture.hpp"
#include "tracks/track_library.hpp"

namespace {

TEST(TrackIds, FollowTheLibrarysOwnSeedAndSkipTheOnesItHolds) {
  vc_test::TempDir dir;
  HeadlessPlatform platform(dir.path(), VC_SOURCE_DIR, vc_test::DEFAULT_SEED,
                            vc_test::UNIX_TIME_AT_ZERO);
  TrackLibrary twin(platform, 77);
  const std::string first = twin._new_track_id(), second = twin._new_track_id();
  ASSERT_NE(first, second);
  EXPECT_EQ(first.rfind("trilha_" + std::to_string(vc_test::UNIX_TIME_AT_ZERO) + "_", 0), 0u);

  TrackLibrary same_seed(platform, 77);
  EXPECT_EQ(same_seed._new_track_id(), first);
  TrackLibrary other_seed(platform, 78);
  EXPECT_NE(other_seed._new_track_id(), first);

  // The first draw is taken: the library draws again.
  TrackLibrary holding(platform, 77);
  holding.imported_tracks.push_back(TrackRecord::from_json(
      {{"id", first}, {"name", "Taken"}, {"phases", nlohmann::json::array()}}));
  EXPECT_EQ(holding._new_track_id(), second);
}

}  // namespace
