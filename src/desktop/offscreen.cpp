#include "desktop/offscreen.h"

#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>

#include "desktop/paint/painter.h"
#include "desktop/render/card_painter.h"
#include "desktop/surface.h"
#include "engine/core/error.h"

namespace craterwind::desktop {

namespace {

constexpr int bandHelpers = 3;

}  // namespace

std::shared_ptr<TextMetrics> MakeTextMetrics() { return std::make_shared<Fonts>(); }

struct Offscreen::Parts {
  std::shared_ptr<Fonts> fonts = std::make_shared<Fonts>();
  bool video = false;
  CardSetup setup;              // may be on the card while the window uses the painter
  bool windowsUseCard = false;  // as a window here would
  // Made at the first picture. A picture is always painted in bands, as a window's long frames
  // are, so that every screenshot shows that they paint what one thread would.
  std::optional<BandWorkers> bands;

  ~Parts() {
    setup = {};
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

Offscreen::Offscreen(Drawing drawing) : parts(std::make_unique<Parts>()) {
  // Where video already runs, it serves; else the offscreen driver needs no display.
  const bool running = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (!running) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  parts->video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!running) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!parts->video) return;
  parts->setup = OpenHiddenCard();
  parts->windowsUseCard = DrawsOnCard(parts->setup.card.get(), drawing);
}

Offscreen::~Offscreen() = default;

bool Offscreen::ThroughCard() const { return parts->windowsUseCard; }

Card* Offscreen::CardOrNone() const { return parts->setup.card.get(); }

Bitmap Offscreen::Draw(const DrawList& list, Vec2 window) {
  if (ThroughCard()) return *DrawOnCard(list, window);
  return Paint(list, window);
}

Bitmap Offscreen::Paint(const DrawList& list, Vec2 window) {
  Painter painter(parts->fonts);
  if (!parts->bands) parts->bands.emplace(bandHelpers);
  painter.PaintOnThreads(*parts->bands, {});
  do {
    painter.Paint(list, window);
  } while (painter.Provisional());
  return painter.Frame();
}

std::optional<Bitmap> Offscreen::DrawOnCard(const DrawList& list, Vec2 window) {
  if (parts->setup.card == nullptr) return std::nullopt;
  CardPainter painter(*parts->setup.card, parts->fonts);
  do {
    painter.Paint(list, window);
  } while (painter.Provisional());
  return painter.Read();
}

void SavePng(const Bitmap& frame, const std::string& path) {
  std::filesystem::create_directories(std::filesystem::absolute(path).parent_path());
  const Surface surface = ViewOf(frame);
  if (surface == nullptr || IMG_SavePNG(surface.get(), path.c_str()) != 0) {
    Fail("cannot write {}: {}", path, SDL_GetError());
  }
}

void SavePng(const DrawList& list, Vec2 window, const std::string& path) {
  SavePng(Offscreen().Draw(list, window), path);
}

}  // namespace craterwind::desktop
