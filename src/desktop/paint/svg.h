// Turns a picture into pixels.
#pragma once

#include <string>

#include "desktop/paint/bitmap.h"

namespace craterwind::inline engine {
struct Picture;
}

namespace craterwind::desktop {

// Stretched to exactly that size. A picture that cannot be read comes out as a magenta block.
Bitmap Rasterise(const Picture& picture, int width, int height);
// The same from a picture's drawing with its parameters filled in, and its size in its own units.
// It touches no asset, so any thread may call it.
Bitmap RasteriseSvg(const std::string& svg, Vec2 size, int width, int height);

// `tile` at another size, with `border` pixels on each side left as they are.
Bitmap StretchSliced(const Bitmap& tile, int border, int width, int height);
// The same from a tile made for another border, `tileBorder` pixels wide, which is scaled to
// `border`: a stand-in while the tile of that border is made.
Bitmap StretchSliced(const Bitmap& tile, int tileBorder, int border, int width, int height);

}  // namespace craterwind::desktop
