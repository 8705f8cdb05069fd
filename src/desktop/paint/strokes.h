// An area of a frame as the brush calls that paint it, with every bitmap that they read already
// made, so that horizontal bands of it can be painted on several threads at once.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "desktop/paint/brush.h"

namespace craterwind::desktop {

// One call of a brush each. The bitmaps belong to the painter's caches, where they stay until the
// end of the frame.
namespace stroke {

struct Fill {
  Area area;
  Color color;
};
struct FillTurned {
  Rect box;
  Affine transform;
  Color color;
};
struct Copy {
  const Bitmap* source = nullptr;
  int left = 0;
  int top = 0;
  Color tint;
};
struct Stretch {
  const Bitmap* source = nullptr;
  Area part;
  Area area;
  Color tint;
  Vec2 flip{1, 1};
};
struct Place {
  const Bitmap* source = nullptr;
  Affine transform;
  Color tint;
};

}  // namespace stroke

using Stroke =
    std::variant<stroke::Fill, stroke::FillTurned, stroke::Copy, stroke::Stretch, stroke::Place>;

void Apply(Brush& brush, const Stroke& stroke);

// Every pixel comes out as if the whole area were painted at once: a brush walks each row from the
// left edge of its clip, which a band shares with its area, and no row reads another of the
// target's rows.
class Strokes {
 public:
  // Drops the last area's strokes, and the bitmaps of its masks.
  void Clear();
  // `clip` is within the frame. A stroke that paints nothing inside it is dropped.
  void Add(Area clip, const Stroke& stroke);
  // What is added until EndMask is painted as usual; at its end the frame is put back where the
  // mask forbids it: outside `shape`, or inside it if not `inside`. `shape` paints onto a bitmap
  // of the masked area's size, and is none when the mask's picture shows nothing there. Returns
  // the mask's number.
  int BeginMask(Area masked, bool inside, std::optional<Stroke> shape);
  void EndMask(int mask);

  // The rows from `top` up to `bottom`. Bands that share no rows may be painted at the same time;
  // each writes only its own rows of the frame and of the masks.
  void PaintBand(Bitmap& frame, int top, int bottom);

 private:
  struct Clipped {
    Area clip;
    int top = 0;  // of the rows that it paints, within the clip
    int bottom = 0;
    Stroke stroke;
  };
  struct MaskBegins {
    int mask = 0;
  };
  struct MaskEnds {
    int mask = 0;
  };
  using Step = std::variant<Clipped, MaskBegins, MaskEnds>;

  struct Mask {
    Area masked;
    bool inside = true;
    std::optional<Stroke> shape;
    Bitmap coverage;  // of the shape, over `masked`
    Bitmap before;    // what the frame showed there
  };

  // Within the rows of a band.
  static void Begin(Mask& mask, const Bitmap& frame, int top, int bottom);
  static void End(const Mask& mask, Bitmap& frame, int top, int bottom);

  std::vector<Step> steps;
  std::vector<Mask> masks;
};

}  // namespace craterwind::desktop
