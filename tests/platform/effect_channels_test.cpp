// The effects added into the device's output: each sample is what the output held (the music) plus
// every playing effect at its channel's gain, clipped once on the whole sum; an effect that does
// not loop ends after its last sample, a looping one starts again at its first.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl_effect_channels.hpp"

namespace effect_channels_test {

TEST(EffectChannelsTest, TheOutputIsTheClippedSumOfTheMusicAndEveryEffectAtItsGain) {
  const std::vector<std::int16_t> half = {2000, 2000, 6000, -6000, 100, 102, 30000, 10};
  const std::vector<std::int16_t> looped = {3, -3, -6000, -1};
  const std::vector<std::int16_t> muted(8, 32767);
  EffectChannels effects(4);
  effects.set_gain(1, 0.5);
  effects.play(1, half.data(), half.size(), false);
  effects.play(2, looped.data(), looped.size(), true);
  effects.set_gain(3, 0.0);
  effects.play(3, muted.data(), muted.size(), false);

  std::vector<std::int16_t> out = {1000, -1000, 30000, -30000, 0, 0, 20000, 5};
  effects.mix(out.data(), out.size());
  // 30000 + 3000 - 6000 is 27000: clipping each addition on its own would have given 26767.
  EXPECT_EQ(out, (std::vector<std::int16_t>{2003, -3, 27000, -32768, 53, 48, 29000, 9}));
  EXPECT_FALSE(effects.playing(0));
  EXPECT_FALSE(effects.playing(1));
  EXPECT_TRUE(effects.playing(2));
  EXPECT_FALSE(effects.playing(3));

  // Over silence, the looping effect alone, from its first sample again; halted, nothing.
  std::vector<std::int16_t> next(6, 0);
  effects.mix(next.data(), next.size());
  EXPECT_EQ(next, (std::vector<std::int16_t>{3, -3, -6000, -1, 3, -3}));
  effects.halt(2);
  EXPECT_FALSE(effects.playing(2));
  std::vector<std::int16_t> quiet = {7, -7};
  effects.mix(quiet.data(), quiet.size());
  EXPECT_EQ(quiet, (std::vector<std::int16_t>{7, -7}));
}

TEST(EffectChannelsTest, AnEffectLongerThanOneCallbackGoesOnInTheNext) {
  const std::vector<std::int16_t> effect = {1, 2, 3, 4, 5};
  EffectChannels effects(1);
  effects.play(0, effect.data(), effect.size(), false);
  std::vector<std::int16_t> first(3, 0), second(3, 100);
  effects.mix(first.data(), first.size());
  EXPECT_TRUE(effects.playing(0));
  effects.mix(second.data(), second.size());
  EXPECT_EQ(first, (std::vector<std::int16_t>{1, 2, 3}));
  EXPECT_EQ(second, (std::vector<std::int16_t>{104, 105, 100}));
  EXPECT_FALSE(effects.playing(0));
  // Played again, it starts from its beginning.
  effects.play(0, effect.data(), effect.size(), false);
  std::vector<std::int16_t> again(2, 0);
  effects.mix(again.data(), again.size());
  EXPECT_EQ(again, (std::vector<std::int16_t>{1, 2}));
}

// A mono effect goes to every channel of a frame, a stereo one (already in the device's frames)
// as it is, side by side at their gains and looping over the callback's end.
TEST(EffectChannelsTest, AMonoEffectGoesToEveryChannelOfItsFrame) {
  const std::vector<std::int16_t> mono = {1000, -2000, 3000};
  const std::vector<std::int16_t> stereo = {10, -10};
  EffectChannels effects(2);
  effects.set_gain(0, 0.5);
  effects.play(0, mono.data(), mono.size(), true, 2);
  effects.play(1, stereo.data(), stereo.size(), false, 1);
  std::vector<std::int16_t> out = {1, 2, 3, 4, 5, 6, 7, 8};
  effects.mix(out.data(), out.size());
  EXPECT_EQ(out, (std::vector<std::int16_t>{511, 492, -997, -996, 1505, 1506, 507, 508}));
  // Three channels a frame: the loop goes on where it was, frame by frame.
  EffectChannels surround(1);
  surround.play(0, mono.data(), mono.size(), false, 3);
  std::vector<std::int16_t> first(6, 0), second(6, 0);
  surround.mix(first.data(), first.size());
  surround.mix(second.data(), second.size());
  EXPECT_EQ(first, (std::vector<std::int16_t>{1000, 1000, 1000, -2000, -2000, -2000}));
  EXPECT_EQ(second, (std::vector<std::int16_t>{3000, 3000, 3000, 0, 0, 0}));
  EXPECT_FALSE(surround.playing(0));
}

}  // namespace effect_channels_test
