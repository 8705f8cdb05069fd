// Shows a bitmap to SDL.
#pragma once

#include <memory>

#include <SDL_surface.h>

#include "desktop/paint/bitmap.h"

namespace craterwind::desktop {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// An opaque view of the bitmap's own pixels, for reading only.
inline Surface ViewOf(const Bitmap& bitmap) {
  constexpr int bytes = sizeof(Pixel);
  return {SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(bitmap.Row(0)), bitmap.Width(),
                                             bitmap.Height(), bytes * 8, bitmap.Stride() * bytes,
                                             SDL_PIXELFORMAT_RGB888),
          SDL_FreeSurface};
}

}  // namespace craterwind::desktop
