// Turns a picture into pixels.
#pragma once

#include "desktop/paint/bitmap.h"

namespace craterwind::inline engine {
struct Picture;
}

namespace craterwind::desktop {

// Stretched to exactly that size. A picture that cannot be read comes out as a magenta block.
Bitmap Rasterise(const Picture& picture, int width, int height);

// `tile` at another size, with `border` pixels on each side left as they are.
Bitmap StretchSliced(const Bitmap& tile, int border, int width, int height);

}  // namespace craterwind::desktop
