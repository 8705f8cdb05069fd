/*
 * Checks the parts of the desktop program that meet the machine: frame timing, the foretold cost
 * of sending pixels, input events, the window, sound and the keyring. The timing and event tests
 * pass in made-up times and events, so they need no display. Tests that open a window or play
 * sound first choose SDL's driver through the environment, since SDL reads it when that subsystem
 * starts. Window and Mixer act on requests only when pumped or updated, so these tests drive them
 * by hand and then ask SDL itself what came of it.
 */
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
#include "desktop/send_time.h"
#include "desktop/window.h"
#include "tests/support/test_runtime.h"

namespace craterwind::desktop {
namespace {

using namespace std::chrono_literals;

TEST(FramePacer, KeepsItsRateAndGivesUpOnALongStall) {
  const FramePacer::Clock::time_point start;
  FramePacer pacer(60, start);
  int frames = 0;
  // The last call comes at 994 ms, when 59.64 frame lengths have passed. Sixty frames are still
  // expected, because the first is due at the start itself.
  for (auto now = start; now < start + 1s; now += 7ms) frames += pacer.TakeDue(now);
  EXPECT_EQ(frames, 60);
  // A minute's stall would owe thousands of frames. The pacer hands out its cap and forgets the
  // rest, so asking again at the same instant yields none.
  EXPECT_EQ(pacer.TakeDue(start + 60s), FramePacer::mostFramesAtOnce);
  EXPECT_EQ(pacer.TakeDue(start + 60s), 0);
}

// What sends of a million pixels and of a few thousand are foretold to take, in microseconds.
std::pair<double, double> Foretold(const SendTime& sendTime) {
  // Counting in double keeps fractions of a microsecond, such as the 152.5 expected below.
  const auto micros = [&](std::int64_t pixels) {
    return std::chrono::duration<double, std::micro>(sendTime.For(pixels)).count();
  };
  return {micros(1'000'000), micros(5'000)};
}

TEST(SendTime, FollowsWhatAnAreaCostsAndNotAStall) {
  // 150 us and half a nanosecond a pixel, as sends of a whole frame and of small changes mix.
  const auto display = [](std::int64_t pixels) { return 150us + pixels * 1ns / 2; };
  SendTime sendTime;
  for (int send = 0; send < 60; ++send) {
    // Every third send is large and the others run from 5,000 to 63,000 pixels. Only differing
    // sizes let the fixed cost be told from the cost per pixel.
    const std::int64_t pixels = send % 3 == 0 ? 3'686'400 : 4'000 + send * 1'000;
    sendTime.Learn(pixels, display(pixels));
  }
  const auto [large, small] = Foretold(sendTime);
  // 150 us and a million half nanoseconds make 650 us; 5,000 pixels add only 2.5 us to the fixed
  // part.
  EXPECT_NEAR(large, 650, 10);
  EXPECT_NEAR(small, 152.5, 10);

  // A send that waited for others' work moves the estimate little.
  sendTime.Learn(3'686'400, 40ms);
  // By the formula this send would take about 1,993 us, so 40 ms is some twenty times too long,
  // yet the estimate may rise by less than 150 us.
  EXPECT_LT(Foretold(sendTime).first, 800);
  // A display that has become three times slower is followed most of the way within a second.
  for (int send = 0; send < 60; ++send) sendTime.Learn(1'000'000, 3 * display(1'000'000));
  // The new cost is 3 * 650 = 1950 us, which the estimate nears from below without passing it.
  EXPECT_GT(Foretold(sendTime).first, 1700);
  EXPECT_LT(Foretold(sendTime).first, 1950);
}

TEST(SendTime, SendsOfOneSizeForetellThatSize) {
  SendTime sendTime;
  // Even before anything is learnt, more pixels must be foretold to take longer.
  EXPECT_GT(Foretold(sendTime).first, Foretold(sendTime).second);
  for (int send = 0; send < 60; ++send) sendTime.Learn(1'000'000, 1200us);
  const auto [large, small] = Foretold(sendTime);
  EXPECT_NEAR(large, 1200, 10);
  // One size cannot show how its 1200 us divide between the fixed part and the pixels, so the
  // small send is only held between zero and the large one.
  EXPECT_GE(small, 0);
  EXPECT_LT(small, large);
  // Nothing sent teaches nothing.
  sendTime.Learn(0, 50ms);
  EXPECT_NEAR(Foretold(sendTime).first, 1200, 10);
}

TEST(EventReader, TellsFingersApartAndFromTheMouse) {
  EventReader reader;
  const auto touch = [&](Uint32 type, SDL_FingerID finger) {
    // SDL gives a finger's place as a fraction of the window, so 0.5 and 0.25 of 800 by 400 become
    // 400 and 100.
    const SDL_Event event{.tfinger = {.type = type, .fingerId = finger, .x = 0.5f, .y = 0.25f}};
    return std::get<PointerEvent>(reader.Read(event, {800, 400}).value());
  };
  const PointerEvent first = touch(SDL_FINGERDOWN, 0);
  const PointerEvent second = touch(SDL_FINGERDOWN, 77);
  EXPECT_EQ(first.at, (Vec2{400, 100}));
  // SDL's finger id 0 is a valid finger, so it too must get a pointer above 0.
  EXPECT_TRUE(first.pointer > 0 && second.pointer > 0 && first.pointer != second.pointer);
  EXPECT_EQ(touch(SDL_FINGERUP, 0).pointer, first.pointer);
  // The other finger has lifted by now; the one still down keeps its number.
  EXPECT_EQ(touch(SDL_FINGERMOTION, 77).pointer, second.pointer);
}

TEST(EventReader, NamesKeysAsTheScreensDo) {
  constexpr SDL_Keycode cyrillicEf = 0x444;
  for (const auto& [code, name] : {std::pair<SDL_Keycode, const char*>{SDLK_q, "Q"},
                                   {SDLK_SPACE, "Space"},
                                   {SDLK_KP_ENTER, "Return"},
                                   {SDLK_LEFT, "Left"},
                                   {cyrillicEf, "A"}}) {
    // Each case has the scancode of A, so "Q" shows that the key code decides for Latin letters,
    // and "A" that the key's position decides for a Cyrillic one.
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
    // The sound is asked for on each frame up to this one, yet its missing device may be logged
    // only once. The checks below are reached only if Run returns after the signal.
    if (runtime.Frame() == 3) std::raise(SIGTERM);
  });
  desktop::Run(runtime, {.width = 800, .height = 600});
  EXPECT_EQ(runtime.Service<Input>().window, (Vec2{800, 600}));
  EXPECT_EQ(runtime.Logged("no sound device"), 1);
}

// A painter paints into the window's own pixels, which SDL makes anew, blank, when the window is
// resized; a frame of the painter's own is copied in.
TEST(Window, LendsItsPixelsToPaintInAndTellsWhenTheyAreNew) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  test::TestRuntime runtime;
  Input& input = runtime.Service<Input>();
  Window window({.width = 800, .height = 600, .drawing = Drawing::Painter});
  const auto screenAt = [&](int x, int y) {
    // The surface is fetched on every call, as a resize replaces it. Its pitch is in bytes, hence
    // the division by the four bytes of a pixel.
    const SDL_Surface* screen = SDL_GetWindowSurface(window.Handle());
    return static_cast<const Pixel*>(screen->pixels)[y * screen->pitch / 4 + x];
  };
  window.Pump(input, std::nullopt);
  std::optional<Window::Canvas> canvas = window.TakeCanvas();
  ASSERT_TRUE(canvas);
  // Not kept means that the pixels hold no earlier frame, so a painter must paint all of them and
  // not just what changed.
  EXPECT_FALSE(canvas->kept);
  EXPECT_EQ(canvas->pixels.Borrowed(), SDL_GetWindowSurface(window.Handle())->pixels);
  EXPECT_EQ(canvas->pixels.Size(), (Vec2{800, 600}));
  canvas->pixels.Row(599)[799] = 0xFF123456;
  // An area's right and bottom edges lie just outside it, so this is the single pixel in the last
  // corner.
  const std::vector<Area> changed{{799, 599, 800, 600}};
  window.Stage(canvas->pixels, changed);
  window.Send();
  EXPECT_EQ(screenAt(799, 599), 0xFF123456);

  window.Pump(input, std::nullopt);
  canvas = window.TakeCanvas();
  ASSERT_TRUE(canvas);
  EXPECT_TRUE(canvas->kept);
  Bitmap own(800, 600);
  own.Row(10)[20] = 0xFF00FF00;
  window.Stage(own, std::vector<Area>{{20, 10, 21, 11}});
  window.Send();
  EXPECT_EQ(screenAt(20, 10), 0xFF00FF00);

  SDL_SetWindowSize(window.Handle(), 900, 500);
  window.Pump(input, std::nullopt);
  EXPECT_EQ(input.window, (Vec2{900, 500}));
  // The earlier canvas borrowed pixels of the old surface, so it must be taken anew after a
  // resize.
  canvas = window.TakeCanvas();
  ASSERT_TRUE(canvas);
  EXPECT_FALSE(canvas->kept);
  EXPECT_EQ(canvas->pixels.Size(), (Vec2{900, 500}));
  EXPECT_EQ(canvas->pixels.Borrowed(), SDL_GetWindowSurface(window.Handle())->pixels);
}

// An input method opens its candidates beside the field that has the keyboard, wherever a resize
// moved it.
TEST(Window, TellsTheInputMethodWhereTheFieldIs) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  test::TestRuntime runtime;
  Input& input = runtime.Service<Input>();
  Window window({.width = 800, .height = 600, .drawing = Drawing::Painter});
  window.Pump(input, std::nullopt);
  EXPECT_EQ(window.TypingArea(), std::nullopt);
  window.Pump(input, Rect{{100.4f, 50.6f}, {300, 40}});
  EXPECT_TRUE(SDL_IsTextInputActive());
  // Edges are rounded to the nearest pixel: 50.6 becomes 51, the right edge 400.4 becomes 400 and
  // the bottom 90.6 becomes 91.
  EXPECT_EQ(window.TypingArea(), (Area{100, 51, 400, 91}));
  SDL_SetWindowSize(window.Handle(), 1200, 700);
  window.Pump(input, Rect{{150, 60}, {450, 48}});
  EXPECT_EQ(window.TypingArea(), (Area{150, 60, 600, 108}));
}

// Cut into pieces of an event's size, only the last piece of a long composition showed.
TEST(Window, TakesALongCompositionWhole) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  test::TestRuntime runtime;
  Input& input = runtime.Service<Input>();
  Window window({.width = 800, .height = 600, .drawing = Drawing::Painter});
  // Without this hint SDL sends compositions only in events of 32 bytes; the 22 characters below
  // take 66 in UTF-8.
  EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, SDL_FALSE));
  std::vector<TextEvent> texts;
  input.filter = [&](const InputEvent& event) {
    if (const auto* text = std::get_if<TextEvent>(&event)) texts.push_back(*text);
    return true;
  };
  const std::string composing = "とても長い言葉を今まさに打っているところです";
  // The text is copied with SDL's allocator because whoever takes the event frees it with
  // SDL_free.
  SDL_Event event{.editExt = {.type = SDL_TEXTEDITING_EXT, .text = SDL_strdup(composing.c_str())}};
  SDL_PushEvent(&event);
  window.Pump(input, Rect{{100, 50}, {300, 40}});
  runtime.Step();
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_EQ(texts[0].text, composing);
  EXPECT_TRUE(texts[0].composing);
}

TEST(Mixer, OverlapsSoundsAndFadesMusicInAndOut) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  test::TestRuntime runtime;
  auto& audio = runtime.Service<Audio>();
  {
    // The inner scope ends the mixer before SDL_Quit shuts down the audio beneath it.
    Mixer mixer(audio, runtime.Log());
    // Sounds are made and faded over real time, so this keeps updating for at least 20 seconds
    // before it gives up.
    const auto comesTrue = [&](auto condition) {
      for (int tries = 0; tries < 10000 && !condition(); ++tries) {
        mixer.Update();
        std::this_thread::sleep_for(2ms);
      }
      return condition();
    };
    audio.PlayMusic("music/town");
    // Channel 0 carries the music, and a volume of -1 asks for the level without setting it; full
    // volume means the fade in is over.
    EXPECT_TRUE(
        comesTrue([] { return Mix_Playing(0) == 1 && Mix_Volume(0, -1) == MIX_MAX_VOLUME; }));
    const Tracked herald;
    audio.Play("ui/victory", 1, &herald);
    audio.Play("ui/defeat");
    // Channel -1 counts all channels: the music and both sounds.
    EXPECT_TRUE(comesTrue([] { return Mix_Playing(-1) == 3; }));
    audio.Stop(herald);
    // It dies away first, in a buffer or two of the device's, and long before its end.
    for (int frame = 0; frame < 20; ++frame) {
      std::this_thread::sleep_for(10ms);
      mixer.Update();
    }
    // The music and the sound without a source may remain, though the latter may have ended by
    // itself.
    EXPECT_LE(Mix_Playing(-1), 2);
    audio.StopMusic();
    EXPECT_TRUE(comesTrue([] { return Mix_Playing(0) == 0; }));
  }
  SDL_Quit();
}

TEST(Keyring, RemembersNothingWithoutASecretService) {
  // No bus listens at this path, so the write must fail without a crash, and what was to be kept
  // must not appear in the log.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
  test::TestRuntime runtime;
  Keyring keyring(runtime.Log(), "test");
  keyring.Write("hunter2");
  EXPECT_EQ(keyring.Read(), std::nullopt);
  EXPECT_EQ(runtime.Logged("hunter2"), 0);
}

}  // namespace
}  // namespace craterwind::desktop
