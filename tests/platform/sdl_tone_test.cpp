/*
 * Checks the samples computed for a cue and that playing one does not block; built only with
 * TAVRO_HAVE_SDL.
 */
#ifdef TAVRO_HAVE_SDL
#include "platform/sdl/sdl_tone.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavro {
namespace {

TEST(SdlTone, CueSamplesLastTheirTicksAndSilencesAreZero) {
  double phase = 0;
  // 1000 Hz for 1.82 ticks (0.1 s), then the inaudible 20000 Hz for 0.1 s.
  const std::vector<Sint16> s = CueSamples({{1000, 1.82}, {20000, 1.82}}, 10000, phase);
  // Each 0.1 s part gives 1000 samples at 10000 per second.
  ASSERT_EQ(s.size(), 2000u);
  // A square wave: 10 samples per period, half at 4000 and half at -4000.
  EXPECT_EQ(std::count(s.begin(), s.begin() + 1000, 4000), 500);
  EXPECT_EQ(std::count(s.begin(), s.begin() + 1000, -4000), 500);
  EXPECT_TRUE(std::all_of(s.begin() + 1000, s.end(), [](Sint16 v) { return v == 0; }));
  EXPECT_TRUE(CueSamples({{800, -3}, {10, 0}}, 10000, phase).empty());
}

TEST(SdlTone, PlayingALongCueReturnsAtOnce) {
  SdlTone tone;
  const Uint64 start = SDL_GetTicks64();
  for (int i = 0; i < 10; ++i) tone.Play({{800, 18.2}});  // ten seconds of sound
  EXPECT_LT(SDL_GetTicks64() - start, 500u);
}

}  // namespace
}  // namespace tavro
#endif
