// The window's turns: each steps the runtime by the frames due, draws the scene when it is due,
// and sends the frame to the display on its beat.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <malloc.h>

#include "desktop/frame_log.h"
#include "desktop/frame_pacer.h"
#include "desktop/mixer.h"
#include "desktop/module.h"
#include "desktop/paint/fonts.h"
#include "desktop/paint/painter.h"
#include "desktop/picture_hold.h"
#include "desktop/render/card_painter.h"
#include "desktop/send_time.h"
#include "desktop/window.h"
#include "engine/draw/drawable.h"
#include "engine/draw/foreshow.h"
#include "engine/draw/frame_rate.h"
#include "engine/scene/world.h"
#include "engine/ui/desk.h"
#include "engine/ui/input_field.h"

namespace craterwind::desktop {
namespace {

// Besides the main thread and the bands that each picture is cut into.
constexpr int pictureThreads = 2;
// Besides the main thread, which paints bands of a frame too.
constexpr int mostBandHelpers = 3;
constexpr int mostMemoryKeptForFrames = 32 << 20;  // bytes, the most that malloc allows
// A frame goes to the display before its turn by no more than this share of a period, whatever the
// sends foretell: the display's time to take even a whole frame at 2560x1440 is about 2 ms here.
constexpr int mostLeadAPeriod = 4;
constexpr int framesOfFallingPainting = 8;

using Clock = FramePacer::Clock;

std::shared_ptr<Fonts> LoadFonts(const Logger& log, ui::Desk& desk) {
  auto fonts = std::make_shared<Fonts>();
  if (!fonts->Missing().empty()) {
    std::string files;
    for (const std::string& file : fonts->Missing()) files += (files.empty() ? "" : ", ") + file;
    log.Warn("Cannot read {} in {}: all text is drawn in DejaVu Sans", files, Fonts::systemFolder);
  }
  desk.SetMetrics(fonts);
  return fonts;
}

std::optional<CardPainter> OpenCardPainter(Card* card, const std::shared_ptr<Fonts>& fonts) {
  if (card == nullptr) return std::nullopt;
  // SDL and Mesa take and free a frame's worth of memory for each frame that they read or send.
  // Kept, it costs no fresh pages each time.
  mallopt(M_MMAP_THRESHOLD, mostMemoryKeptForFrames);
  mallopt(M_TRIM_THRESHOLD, mostMemoryKeptForFrames);
  return std::optional<CardPainter>(std::in_place, *card, fonts);
}

// A frame painted on one turn is shown when the next turn is due, so that frames reach the screen
// one period apart however long each took to paint: the game's clock moves by whole frames, and
// showing each as soon as it is painted would show that motion unevenly. It costs up to a period
// of delay, as a display that waits for its refresh does. The display takes a while to take a
// frame in, more as more of it changed (0.2 ms for a few small areas, 2 ms for all of 2560x1440
// under Xvfb), so a frame is sent that much before the turn, as foretold by the last sends, and
// lands on it. A frame that overruns its period is shown at once, as the next turn is already due.
// One after the window held an older frame waits for its turn as any other: sent at once, it would
// halve the gap after it.
class FrameLoop {
 public:
  FrameLoop(Runtime& runtime, const WindowOptions& options)
      : runtime(runtime),
        options(options),
        input(runtime.Service<Input>()),
        desk(runtime.Service<ui::Desk>()),
        fonts(LoadFonts(runtime.Log(), desk)),
        frameLog(options.frameLog),
        window(options),
        setup(OpenCard(window.Handle(), options.drawing, runtime.Log())),
        card(setup.card.get()),
        cardPainter(OpenCardPainter(card, fonts)),
        painter(fonts),
        foreshow(runtime.Service<Foreshow>()),
        pacer(runtime.FramesPerSecond(), Clock::now()),
        mostLead(pacer.Period() / mostLeadAPeriod) {
    painter.Pictures().MakeInBackground(pictureThreads);
    if (card == nullptr) {
      bands.emplace(std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 0,
                               mostBandHelpers));
      painter.PaintOnThreads(*bands);
      window.CopyOnThreads(*bands);
      window.Prepare();
      runtime.Log().Info("Painting in bands, on {} threads", bands->Threads());
    }
  }

  void Run() {
    // The beat starts at the first turn, once the window and the workers are ready.
    pacer = FramePacer(runtime.FramesPerSecond(), Clock::now());
    while (!runtime.Quitting() && window.Pump(input, TypingField())) Turn();
  }

 private:
  struct Painted {
    Clock::time_point began;
    std::string scene;
    CardCounts counts;
  };

  void Turn() {
    const auto began = Clock::now();
    World& world = runtime.GetWorld();
    const int scene = world.ActiveScene().Handle();
    const bool wasBuilding = world.Building();
    const int steps = pacer.TakeDue(began);
    for (int step = 0; step < steps; ++step) runtime.Step();
    stepsUndrawn += steps;
    Foresee();
    // A scene that has just been built is drawn on the next turn, so that the two costs never add
    // up in one frame; one that is built over several turns, after the last. Meanwhile the window
    // keeps the last frame of the scene before.
    const bool loaded = world.ActiveScene().Handle() != scene || wasBuilding || world.Building();
    const bool sceneIsNew = std::exchange(sceneWasBuilt, loaded) && !loaded;
    if (sceneIsNew) hold.NewScene();
    // A screen drawn less often waits for its turn, unless something that the player sees at once
    // happened; a frame that waits for pictures tries again on each turn.
    const bool due = stepsUndrawn >= FrameRate::StepsAFrame(runtime) || window.Stirred() ||
                     sceneIsNew || hold.Held();
    if (window.Visible() && !due) {
      frameLog.Write(began, world.ActiveScene().Name(), 0);
    } else if (window.Visible()) {
      Draw(began, loaded, sceneIsNew);
    }
    // Opening the sound device can take a while, so the first picture goes before it.
    if (!mixer && !options.mute) mixer.emplace(runtime.Service<Audio>(), runtime.Log());
    if (mixer) mixer->Update();
    // A turn that drew nothing has nothing to send ahead of the beat, and sleeps once.
    if (painted) {
      std::this_thread::sleep_until(pacer.Next() -
                                    std::min(sendTime.For(window.StagedPixels()), mostLead));
      Show();
    }
    // The next turn begins on its beat, even when the display took the frame sooner than foretold.
    std::this_thread::sleep_until(pacer.Next());
  }

  // What the scenes name ahead is made ready, off the frame, for whichever draws.
  void Foresee() {
    runtime.Guard("foreseeing", [&] {
      for (const draw::Image& image : foreshow.Take()) {
        cardPainter ? cardPainter->Foresee(image) : painter.Foresee(image);
      }
      // The painter draws each line's bitmap when it shows, as a few lines a frame cost it little.
      for (const Foreshow::Type& type : foreshow.TakeType()) {
        if (cardPainter) cardPainter->ForeseeType(type);
      }
    });
  }

  void Draw(Clock::time_point began, bool loaded, bool sceneIsNew) {
    stepsUndrawn = 0;
    // The card draws its own pictures; the hold waits only for the painter's.
    if (!loaded && !hold.Waits(painter.Pictures(), began)) {
      runtime.Guard("drawing", [&] {
        list.clear();
        DrawFrame(runtime, input.window, list);
        if (cardPainter && !setup.readBack) {
          ShowOnCard();
        } else if (cardPainter) {
          StageFromCard(began);
        } else {
          StageFromPainter(began, sceneIsNew);
        }
      });
    }
    const CardCounts counts = card != nullptr ? card->TakeCounts() : CardCounts{};
    if (painted) {
      painted->counts = counts;
    } else {
      frameLog.Write(began, runtime.GetWorld().ActiveScene().Name(), 0, loaded || hold.Held(),
                     card != nullptr ? &counts : nullptr);
    }
  }

  // A card that shows its own frames waits for the display's refresh itself. Both are asked: the
  // damage is taken whether or not the list changed.
  void ShowOnCard() {
    const bool changed = cardPainter->Paint(list, input.window);
    const bool damaged = window.TakeDamage();
    if (changed || damaged) cardPainter->Show();
  }

  void StageFromCard(Clock::time_point began) {
    const bool changed = cardPainter->Paint(list, input.window);
    window.Stage(changed ? cardPainter->ReadChanges() : cardPainter->Shown(),
                 changed ? std::span(cardPainter->Repainted()) : std::span<Area>());
    painted = Painted{.began = began, .scene = runtime.GetWorld().ActiveScene().Name()};
  }

  void StageFromPainter(Clock::time_point began, bool sceneIsNew) {
    // The painter paints straight into the window's pixels where it can, so that a frame is not
    // copied there.
    const std::optional<Window::Canvas> canvas = window.TakeCanvas();
    painter.PaintInto(canvas ? &canvas->pixels : nullptr, canvas && canvas->kept);
    // Where a frame is likely to be held, its commands first only order what it lacks.
    const bool likelyHeld = sceneIsNew || hold.Held();
    if (likelyHeld && painter.OrderLacking(list, input.window) &&
        hold.Holds(painter.Pictures(), began)) {
      return;
    }
    bool changed = Paint();
    if (hold.Holds(painter.Pictures(), began)) {
      if (!PaintAgainInTime()) return;
      changed = true;
      if (hold.Holds(painter.Pictures(), began)) return;
    }
    window.Stage(painter.Frame(), changed ? std::span(painter.Repainted()) : std::span<Area>());
    painted = Painted{.began = began, .scene = runtime.GetWorld().ActiveScene().Name()};
  }

  // Paints with the painter and learns how long a whole frame takes, rising at once and falling
  // over a few frames. Returns whether the frame changed.
  bool Paint() {
    const auto start = Clock::now();
    const bool changed = painter.Paint(list, input.window);
    const auto took = Clock::now() - start;
    const std::vector<Area>& areas = painter.Repainted();
    const Bitmap& frame = painter.Frame();
    if (changed && areas.size() == 1 && areas.front().Width() == frame.Width() &&
        areas.front().Height() == frame.Height()) {
      wholePainting = !wholePainting || took > *wholePainting
                          ? took
                          : *wholePainting + (took - *wholePainting) / framesOfFallingPainting;
    }
    return changed;
  }

  // A frame that lacks pictures is painted again once the worker has made them, if that leaves
  // time to paint it whole (as a paint after one that lacked pictures is) and send it on its turn:
  // most of what a fight lacks, as a countdown's next digit or a blast's first ring, is made within
  // a few milliseconds, and a frame held for them shows an older one for a period more. What it
  // still lacks then, as a panel's lines beyond what one frame makes, is only ordered.
  bool PaintAgainInTime() {
    if (!wholePainting) return false;
    const Bitmap& frame = painter.Frame();
    const auto latest =
        pacer.Next() - *wholePainting -
        std::min(sendTime.For(std::int64_t{frame.Width()} * frame.Height()), mostLead);
    return painter.Pictures().MadeBy(latest) && !painter.OrderLacking(list, input.window) &&
           Paint();
  }

  void Show() {
    if (!painted) return;
    const std::int64_t pixels = window.StagedPixels();
    const auto sending = Clock::now();
    runtime.Guard("showing", [&] { window.Send(); });
    sendTime.Learn(pixels, Clock::now() - sending);
    frameLog.Write(painted->began, painted->scene, pixels, false,
                   card != nullptr ? &painted->counts : nullptr);
    painted.reset();
  }

  std::optional<Rect> TypingField() const {
    if (const ui::InputField* field = desk.Focus()) return field->WindowBox();
    return std::nullopt;
  }

  Runtime& runtime;
  const WindowOptions& options;
  Input& input;
  ui::Desk& desk;
  const std::shared_ptr<Fonts> fonts;
  FrameLog frameLog;
  // The painter's large areas, and their copies into the window, are cut into bands; the workers
  // outlive both.
  std::optional<BandWorkers> bands;
  Window window;
  const CardSetup setup;
  Card* const card;
  std::optional<CardPainter> cardPainter;
  Painter painter;
  Foreshow& foreshow;
  PictureHold hold;
  // The turn after a scene was built is the first to paint it, and it is likely to lack pictures.
  bool sceneWasBuilt = false;
  std::optional<Mixer> mixer;
  DrawList list;
  std::optional<Painted> painted;
  SendTime sendTime;
  FramePacer pacer;
  const Clock::duration mostLead;
  // How long painting a frame whole took.
  std::optional<Clock::duration> wholePainting;
  // The runtime's steps since a frame was last drawn.
  int stepsUndrawn = 0;
};

}  // namespace

void Run(Runtime& runtime, const WindowOptions& options) { FrameLoop(runtime, options).Run(); }

}  // namespace craterwind::desktop
