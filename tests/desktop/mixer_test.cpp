#include "desktop/mixer.h"

#include <cstdlib>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "tests/support/test_runtime.h"

namespace craterwind::desktop {
namespace {

constexpr int musicChannel = 0;
int musicEnds = 0;

// Played on SDL's device that plays to nowhere, so that no machine needs a sound card.
TEST(MixerTest, MusicAskedForAgainBeginsAgainAfterItsFade) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TestRuntime runtime;
  auto& audio = runtime.Service<Audio>();
  Mixer mixer(audio, runtime.Log());
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) GTEST_SKIP() << "no sound device at all";
  Mix_ChannelFinished([](int channel) { musicEnds += channel == musicChannel ? 1 : 0; });
  const auto frames = [&](int count) {
    for (int frame = 0; frame < count; ++frame) {
      mixer.Update();
      SDL_Delay(1);
    }
  };

  audio.PlayMusic("music/town");
  for (int frame = 0; frame < 20000 && Mix_Playing(musicChannel) == 0; ++frame) frames(1);
  ASSERT_NE(Mix_Playing(musicChannel), 0) << "the music was never made";
  frames(60);
  audio.SetMusicVolume(0.5f);
  frames(60);
  EXPECT_EQ(musicEnds, 0) << "a change of volume only fades";

  // As a screen plays its music from its start when it opens.
  audio.StopMusic();
  audio.PlayMusic("music/town");
  frames(120);
  EXPECT_EQ(musicEnds, 1);
  EXPECT_NE(Mix_Playing(musicChannel), 0);
  Mix_ChannelFinished(nullptr);
}

}  // namespace
}  // namespace craterwind::desktop
