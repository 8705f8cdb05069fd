// Which way of drawing a window takes: the graphics card through SDL's renderer, or our own
// painter on the processor. The choice is made once, at the start, and named in the log.
#pragma once

#include <memory>
#include <utility>

#include "desktop/render/card.h"
#include "engine/core/log.h"

namespace craterwind::desktop {

enum class Drawing {
  Automatic,  // the card if there is one, else whichever measured better on this kind of machine
  Card,       // SDL's renderer, even on a rasteriser in software
  Painter,    // our painter
};

struct WindowFree {
  void operator()(SDL_Window* window) const;
};

// SDL's renderer and the window that holds it. On a graphics card that is the player's window, and
// frames go to it through the card. A rasteriser on the processor draws in a hidden window instead,
// and the areas that a frame changed are read back and sent to the player's window as the
// painter's are: sending whole frames through OpenGL costs more than drawing them.
struct CardSetup {
  CardSetup() = default;
  CardSetup(CardSetup&&) = default;
  // A renderer must end before the window that it draws in: the members' own order ends the
  // window first when a setup is replaced, which crashed SDL.
  CardSetup& operator=(CardSetup&& other) noexcept {
    card = std::move(other.card);
    hidden = std::move(other.hidden);
    readBack = other.readBack;
    return *this;
  }
  ~CardSetup() = default;  // the card first, as it is declared after the window

  std::unique_ptr<SDL_Window, WindowFree> hidden;
  std::unique_ptr<Card> card;  // none for the painter
  bool readBack = false;
};

// Whether a window draws through `card`, or none if it could not be opened, when `wanted`.
bool DrawsOnCard(const Card* card, Drawing wanted);

// Opens the renderer for `window` or none, and logs which way it draws.
CardSetup OpenCard(SDL_Window* window, Drawing wanted, const Logger& log);

// A hidden window of SDL's and a renderer in it, or none.
CardSetup OpenHiddenCard();

}  // namespace craterwind::desktop
