#include <csignal>
#include <thread>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gmock/gmock.h>

#include "desktop/event_reader.h"
#include "desktop/frame_pacer.h"
#include "desktop/keyring.h"
#include "desktop/mixer.h"
#include "desktop/module.h"
#include "tests/support/test_runtime.h"

namespace craterwind::desktop {
namespace {

using namespace std::chrono_literals;

TEST(FramePacer, KeepsItsRateAndGivesUpOnALongStall) {
  const FramePacer::Clock::time_point start;
  FramePacer pacer(60, start);
  int frames = 0;
  for (auto now = start; now < start + 1s; now += 7ms) frames += pacer.TakeDue(now);
  EXPECT_EQ(frames, 60);
  EXPECT_EQ(pacer.TakeDue(start + 60s), FramePacer::mostFramesAtOnce);
  EXPECT_EQ(pacer.TakeDue(start + 60s), 0);
}

TEST(EventReader, TellsFingersApartAndFromTheMouse) {
  EventReader reader;
  const auto touch = [&](Uint32 type, SDL_FingerID finger) {
    const SDL_Event event{.tfinger = {.type = type, .fingerId = finger, .x = 0.5f, .y = 0.25f}};
    return std::get<PointerEvent>(reader.Read(event, {800, 400}).value());
  };
  const PointerEvent first = touch(SDL_FINGERDOWN, 0);
  const PointerEvent second = touch(SDL_FINGERDOWN, 77);
  EXPECT_EQ(first.at, (Vec2{400, 100}));
  EXPECT_TRUE(first.pointer > 0 && second.pointer > 0 && first.pointer != second.pointer);
  EXPECT_EQ(touch(SDL_FINGERUP, 0).pointer, first.pointer);
  EXPECT_EQ(touch(SDL_FINGERMOTION, 77).pointer, second.pointer);
}

TEST(EventReader, NamesKeysAsTheScreensDo) {
  constexpr SDL_Keycode cyrillicEf = 0x444;
  for (const auto& [code, name] : {std::pair<SDL_Keycode, const char*>{SDLK_q, "Q"},
                                   {SDLK_SPACE, "Space"},
                                   {SDLK_KP_ENTER, "Return"},
                                   {SDLK_LEFT, "Left"},
                                   {cyrillicEf, "A"}}) {
    const SDL_Event event{.key = {.type = SDL_KEYDOWN, .keysym = {SDL_SCANCODE_A, code}}};
    EXPECT_EQ(std::get<KeyEvent>(EventReader().Read(event, {}).value()).key, name);
  }
}

TEST(Run, EndsInOrderOnSigtermAndNeedsNoSoundDevice) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "none", 1);
  test::TestRuntime runtime;
  const Tracked owner;
  runtime.Every(Phase::Send, &owner, [&] {
    runtime.Service<Audio>().Play("ui/click");
    if (runtime.Frame() == 3) std::raise(SIGTERM);
  });
  desktop::Run(runtime, {.width = 800, .height = 600});
  EXPECT_EQ(runtime.Service<Input>().window, (Vec2{800, 600}));
  EXPECT_EQ(runtime.Logged("no sound device"), 1);
}

TEST(Mixer, OverlapsSoundsAndFadesMusicInAndOut) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TestRuntime runtime;
  auto& audio = runtime.Service<Audio>();
  {
    Mixer mixer(audio, runtime.Log());
    const auto comesTrue = [&](auto condition) {
      for (int tries = 0; tries < 10000 && !condition(); ++tries) {
        mixer.Update();
        std::this_thread::sleep_for(2ms);
      }
      return condition();
    };
    audio.PlayMusic("music/town");
    EXPECT_TRUE(
        comesTrue([] { return Mix_Playing(0) == 1 && Mix_Volume(0, -1) == MIX_MAX_VOLUME; }));
    const Tracked herald;
    audio.Play("ui/victory", 1, &herald);
    audio.Play("ui/defeat");
    EXPECT_TRUE(comesTrue([] { return Mix_Playing(-1) == 3; }));
    audio.Stop(herald);
    EXPECT_LE(Mix_Playing(-1), 2);
    audio.StopMusic();
    EXPECT_TRUE(comesTrue([] { return Mix_Playing(0) == 0; }));
  }
  SDL_Quit();
}

TEST(Keyring, RemembersNothingWithoutASecretService) {
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
  test::TestRuntime runtime;
  Keyring keyring(runtime.Log(), "test");
  keyring.Write("hunter2");
  EXPECT_EQ(keyring.Read(), std::nullopt);
  EXPECT_EQ(runtime.Logged("hunter2"), 0);
}

}  // namespace
}  // namespace craterwind::desktop
