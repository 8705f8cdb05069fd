#include "desktop/render/drawing.h"

#include <exception>
#include <string_view>

#include <SDL.h>

namespace craterwind::desktop {
namespace {

// Without a graphics card, Mesa's rasteriser on the processor draws for OpenGL. Measured under
// Xvfb (docs/performance.md), it draws a battle several times slower than our painter, at more of
// a core, so there the painter draws.
constexpr bool cardWithoutCard = false;

}  // namespace

void WindowFree::operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }

bool DrawsOnCard(const Card* card, Drawing wanted) {
  if (card == nullptr || wanted == Drawing::Painter) return false;
  return wanted == Drawing::Card || !card->OnProcessor() || cardWithoutCard;
}

CardSetup OpenHiddenCard() {
  CardSetup setup;
  setup.hidden.reset(
      SDL_CreateWindow("renderer", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN));
  if (setup.hidden == nullptr) return setup;
  try {
    setup.card = std::make_unique<Card>(setup.hidden.get());
  } catch (const std::exception&) {
    setup.hidden.reset();
  }
  setup.readBack = true;
  return setup;
}

CardSetup OpenCard(SDL_Window* window, Drawing wanted, const Logger& log) {
  if (wanted == Drawing::Painter) {
    log.Info("Drawing with our painter, as asked");
    return {};
  }
  // A window that nobody sees, as in a test, needs no renderer of its own.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (driver == "offscreen" || driver == "dummy") {
    log.Info("Drawing with our painter, for a window that nobody sees");
    return {};
  }
  CardSetup setup = OpenHiddenCard();
  if (setup.card == nullptr) {
    log.Warn("Drawing with our painter: {}", SDL_GetError());
    return {};
  }
  if (!DrawsOnCard(setup.card.get(), wanted)) {
    log.Info("Drawing with our painter: SDL's renderer is {}, on the processor",
             setup.card->Name());
    return {};
  }
  if (setup.card->OnProcessor()) {
    log.Info("Drawing through SDL's renderer, {}, and sending the changes", setup.card->Name());
    return setup;
  }
  setup = {};
  try {
    setup.card = std::make_unique<Card>(window);
  } catch (const std::exception& error) {
    log.Warn("Drawing with our painter: {}", error.what());
    return {};
  }
  log.Info("Drawing through SDL's renderer: {}", setup.card->Name());
  return setup;
}

}  // namespace craterwind::desktop
