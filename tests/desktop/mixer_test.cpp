#include "desktop/mixer.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <span>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "engine/device/synthesiser.h"
#include "engine/scene/assets.h"
#include "tests/support/test_runtime.h"

namespace craterwind::desktop {
namespace {

constexpr int musicChannel = 0;
int musicEnds = 0;

// A driver that is not there, and SDL's that plays to nowhere, are both silence: the log says so
// once, where a player who hears nothing looks. The one that plays to nowhere opened as a device
// would, and the log said nothing.
TEST(MixerTest, SaysOnceThatTheGameIsSilentWithoutADevice) {
  for (const char* driver : {"none", "dummy"}) {
    SCOPED_TRACE(driver);
    setenv("SDL_AUDIODRIVER", driver, 1);
    test::TestRuntime runtime;
    {
      Mixer mixer(runtime.Service<Audio>(), runtime.Log());
      mixer.Update();
    }
    EXPECT_EQ(runtime.Logged("There is no sound device; the game is silent."), 1);
  }
}

// Played on SDL's device that plays to nowhere, so that no machine needs a sound card.
TEST(MixerTest, MusicAskedForAgainBeginsAgainAfterItsFade) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TestRuntime runtime;
  auto& audio = runtime.Service<Audio>();
  Mixer mixer(audio, runtime.Log());
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) GTEST_SKIP() << "no sound device at all";
  musicEnds = 0;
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

// The loot screen stops the music, and the town plays its own once it closes. While nothing
// played, the music's level climbed back to the volume, so the town's piece waited for that
// silence to fade out again, about half a second, before it began.
TEST(MixerTest, MusicAfterASilenceBeginsWithoutFadingTheSilenceOut) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TestRuntime runtime;
  auto& audio = runtime.Service<Audio>();
  Mixer mixer(audio, runtime.Log());
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) GTEST_SKIP() << "no sound device at all";
  const auto update = [&] {
    mixer.Update();
    SDL_Delay(1);
  };
  const auto untilPlaying = [&] {
    for (int frame = 0; frame < 20000 && Mix_Playing(musicChannel) == 0; ++frame) update();
  };

  audio.PlayMusic("music/battle");
  untilPlaying();
  ASSERT_NE(Mix_Playing(musicChannel), 0) << "the music was never made";
  for (int frame = 0; frame < 60; ++frame) update();
  audio.StopMusic();
  for (int frame = 0; frame < 120; ++frame) update();
  ASSERT_EQ(Mix_Playing(musicChannel), 0);
  EXPECT_EQ(Mix_Volume(musicChannel, -1), 0) << "silence keeps no level to fade out";

  audio.PlayMusic("music/town");
  untilPlaying();
  ASSERT_NE(Mix_Playing(musicChannel), 0) << "the music was never made";
  const int first = Mix_Volume(musicChannel, -1);
  for (int frame = 0; frame < 10; ++frame) update();
  EXPECT_GT(Mix_Volume(musicChannel, -1), first) << "it fades in from its start";
}

// What the device was given, read after all the mixing.
std::atomic<int> loudest = 0;
std::atomic<int> atFullScale = 0;

void Listen(void* /*unused*/, Uint8* stream, int bytes) {
  const std::span samples(reinterpret_cast<const std::int16_t*>(stream),
                          bytes / sizeof(std::int16_t));
  for (const std::int16_t sample : samples) {
    const int size = std::abs(int{sample});
    loudest = std::max(loudest.load(), size);
    atFullScale += size >= 32767 ? 1 : 0;
  }
}

TEST(MixerTest, ACrowdOfSoundsDoesNotClipAndALoneOneKeepsItsLoudness) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TestRuntime runtime;
  auto& audio = runtime.Service<Audio>();
  Mixer mixer(audio, runtime.Log());
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) GTEST_SKIP() << "no sound device at all";
  const auto frames = [&](int count) {
    for (int frame = 0; frame < count; ++frame) {
      runtime.Step();
      mixer.Update();
      SDL_Delay(1);
    }
  };
  const auto heard = [&](const std::vector<const char*>& sounds) {
    runtime.Step();  // a sound asked for twice in one frame is played once
    const int before = Mix_Playing(-1);
    loudest = 0;
    atFullScale = 0;
    Mix_SetPostMix(Listen, nullptr);
    for (const char* sound : sounds) audio.Play(sound);
    // Counted as soon as they begin: a frame's pause on a busy machine can outlast the shortest.
    for (int frame = 0; frame < 20000; ++frame) {
      mixer.Update();
      if (Mix_Playing(-1) != before) break;
      SDL_Delay(1);
    }
    EXPECT_EQ(Mix_Playing(-1), before + std::ssize(sounds)) << "they began together";
    for (int frame = 0; frame < 20000 && Mix_Playing(-1) > before; ++frame) frames(1);
    Mix_SetPostMix(nullptr, nullptr);
  };
  heard({"shots/boom"});
  const auto& boom = runtime.GetAssets().Table<Recipe>("sounds/shots/boom");
  const int made =
      std::ranges::max(Synthesise(boom), {}, [](std::int16_t sample) { return std::abs(sample); });
  EXPECT_NEAR(loudest, std::abs(made), std::abs(made) / 50)
      << "a sound alone is played as it was made";

  // Made while the music is, so that they begin in the same frame from then on.
  const std::vector<const char*> criticalHit{"shots/boom", "fighter/hit", "fighter/critical",
                                             "fighter/voice/damage_male_2"};
  for (const char* sound : criticalHit) audio.Play(sound);
  audio.PlayMusic("music/battle");
  for (int frame = 0; frame < 20000 && Mix_Playing(musicChannel) == 0; ++frame) frames(1);
  for (int frame = 0; frame < 20000 && Mix_Playing(-1) > 1; ++frame) frames(1);
  ASSERT_EQ(Mix_Playing(-1), 1) << "only the music is left";
  heard(criticalHit);
  EXPECT_EQ(atFullScale, 0);
  EXPECT_GT(loudest, 20000);
}

// All that the device was given, in order, while it listens.
struct Recording {
  std::mutex mutex;
  std::vector<std::int16_t> samples;
};

void Record(void* recording, Uint8* samples, int bytes) {
  const std::span heard(reinterpret_cast<const std::int16_t*>(samples),
                        bytes / sizeof(std::int16_t));
  auto& to = *static_cast<Recording*>(recording);
  const std::scoped_lock lock(to.mutex);
  to.samples.insert(to.samples.end(), heard.begin(), heard.end());
}

int LargestStep(const std::vector<std::int16_t>& samples) {
  int largest = 0;
  for (std::size_t at = 1; at < samples.size(); ++at) {
    largest = std::max(largest, std::abs(samples[at] - samples[at - 1]));
  }
  return largest;
}

// A source that cuts its sound off, as the warning of low health does when it hides, lets it die
// away: halted at once, the sound fell from the middle of a swing to naught and clicked.
TEST(MixerTest, ASoundCutOffByItsSourceDiesAwayWithoutAClick) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TestRuntime runtime;
  auto& audio = runtime.Service<Audio>();
  Mixer mixer(audio, runtime.Log());
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) GTEST_SKIP() << "no sound device at all";
  struct Source : Tracked {
  } source;
  const auto listen = [&](bool cut) {
    runtime.Step();
    Recording recording;
    Mix_SetPostMix(Record, &recording);
    audio.Play("battle/heart_beat", 1, &source);
    for (int frame = 0; frame < 20000 && Mix_Playing(-1) == 0; ++frame) {
      mixer.Update();
      SDL_Delay(1);
    }
    EXPECT_NE(Mix_Playing(-1), 0) << "it was never made";
    SDL_Delay(120);  // into its first beat, while it swings
    if (cut) audio.Stop(source);
    for (int frame = 0; frame < 20000 && Mix_Playing(-1) > 0; ++frame) {
      mixer.Update();
      SDL_Delay(1);
    }
    SDL_Delay(100);
    Mix_SetPostMix(nullptr, nullptr);
    const std::scoped_lock lock(recording.mutex);
    return recording.samples;
  };
  const std::vector<std::int16_t> whole = listen(false);
  const std::vector<std::int16_t> cut = listen(true);
  ASSERT_LT(cut.size(), whole.size()) << "the cut one ended sooner";
  EXPECT_GT(std::abs(int{
                std::ranges::max(whole, {}, [](std::int16_t sample) { return std::abs(sample); })}),
            4000);
  EXPECT_LE(LargestStep(cut), 2 * LargestStep(whole) + 64);
}

// What the device was given from the first sound on, as two recordings line up by it.
std::vector<std::int16_t> FromTheFirstSound(std::vector<std::int16_t> samples) {
  samples.erase(samples.begin(),
                std::ranges::find_if(samples, [](std::int16_t sample) { return sample != 0; }));
  return samples;
}

int LoudestOf(std::span<const std::int16_t> samples) {
  int loudest = 0;
  for (const std::int16_t sample : samples) loudest = std::max(loudest, std::abs(int{sample}));
  return loudest;
}

// Two mounts step with the same sound, one beside the camera and one far past the view's edge:
// the far one is softer, and the near one is heard as loud as ever. The volume was set on the
// sound itself, which both channels play, so the near one fell to the far one's loudness.
TEST(MixerTest, ASofterCopyLeavesTheLouderOneAsLoud) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TestRuntime runtime;
  auto& audio = runtime.Service<Audio>();
  Mixer mixer(audio, runtime.Log());
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) GTEST_SKIP() << "no sound device at all";
  const Tracked near;
  const Tracked far;
  const auto listen = [&](bool withASofterCopy) {
    runtime.Step();
    Recording recording;
    Mix_SetPostMix(Record, &recording);
    audio.Play("battle/heart_beat", 1, &near);
    for (int frame = 0; frame < 20000 && Mix_Playing(-1) == 0; ++frame) {
      mixer.Update();
      SDL_Delay(1);
    }
    EXPECT_NE(Mix_Playing(-1), 0) << "it was never made";
    SDL_Delay(120);
    runtime.Step();
    if (withASofterCopy) audio.Play("battle/heart_beat", 0.05f, &far);
    for (int frame = 0; frame < 20000 && Mix_Playing(-1) > 0; ++frame) {
      mixer.Update();
      SDL_Delay(1);
    }
    Mix_SetPostMix(nullptr, nullptr);
    const std::scoped_lock lock(recording.mutex);
    return FromTheFirstSound(recording.samples);
  };
  const std::vector<std::int16_t> alone = listen(false);
  const std::vector<std::int16_t> together = listen(true);
  // Its later beats, well after the copy began.
  const auto later = [](const std::vector<std::int16_t>& samples) {
    const std::size_t from = sampleRate;
    const std::size_t to = std::min<std::size_t>(samples.size(), 2 * sampleRate);
    return std::span(samples).subspan(std::min(from, to), to - std::min(from, to));
  };
  ASSERT_GT(LoudestOf(later(alone)), 4000);
  EXPECT_GT(LoudestOf(later(together)), LoudestOf(later(alone)) * 9 / 10);
}

// However loud the mix, the limiter bends it short of full scale: in float its curve reached the
// limit itself past about 1.8 times it, so that the peaks of a crowd stood on full scale now and
// then.
TEST(MixerTest, AMixFarPastTheLimitStaysShortOfFullScale) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TestRuntime runtime;
  Mixer mixer(runtime.Service<Audio>(), runtime.Log());
  if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0) GTEST_SKIP() << "no sound device at all";
  std::vector<std::int16_t> loudestThereIs(4096, 32767);
  Mix_Chunk* chunk =
      Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(loudestThereIs.data()),
                        static_cast<Uint32>(loudestThereIs.size() * sizeof(std::int16_t)));
  loudest = 0;
  atFullScale = 0;
  Mix_SetPostMix(Listen, nullptr);
  for (int channel = 0; channel < 4; ++channel) Mix_PlayChannel(-1, chunk, 0);
  for (int frame = 0; frame < 20000 && Mix_Playing(-1) > 0; ++frame) SDL_Delay(1);
  Mix_SetPostMix(nullptr, nullptr);
  Mix_FreeChunk(chunk);
  EXPECT_EQ(atFullScale, 0);
  EXPECT_GT(loudest, 32000);
}

}  // namespace
}  // namespace craterwind::desktop
