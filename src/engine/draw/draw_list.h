// What one frame shows, as plain data in painting order. The desktop layer turns it into pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/geometry.h"

namespace craterwind::inline engine {

struct Picture;

// A texture that the CPU writes. Row 0 is the bottom one.
struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<Color> pixels;
  // Raise it after writing, and the next frame uploads the pixels.
  std::uint64_t version = 0;

  // A part of the pixels, in them, counted from the bottom row.
  struct Part {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  // What the write that raised `version` to `writtenAt` touched: a reader that holds the version
  // before it need only read that part again. Raising `version` by hand means all of it.
  Part written;
  std::uint64_t writtenAt = 0;

  void Wrote(Part part) {
    written = part;
    writtenAt = ++version;
  }
};

struct Font {
  float size = 22;
  bool bold = true;
  bool operator==(const Font&) const = default;
};

// Measures text for layout, in the units of Font::size. A line is `lineHeight` sizes tall.
class TextMetrics {
 public:
  static constexpr float lineHeight = 1.25f;
  virtual ~TextMetrics() = default;
  virtual float Width(std::string_view line, Font font) = 0;
};

// Each command has a space of its own, y down, that `transform` maps to window pixels.
namespace draw {

// The picture stretched over `box`; one with a slice keeps its border's size.
struct Image {
  const Picture* picture = nullptr;
  Rect box;
  Affine transform;
  Color tint;
  // Moves by fractions of a pixel, as a limb must. Otherwise an upright picture snaps to whole
  // pixels, which is sharper and much faster.
  bool glides = false;
  // Shows for a moment, as a shot in flight and a blast's smoke and sparks do: once its scene
  // shows, a frame that lacks its bitmap goes on without it rather than waiting, so it shows a
  // frame late the first time.
  bool passing = false;
  bool operator==(const Image&) const = default;
};

struct Pixels {
  std::shared_ptr<const PixelBuffer> buffer;
  Rect box;
  Affine transform;
  Color tint;
  bool operator==(const Pixels&) const = default;
};

struct Fill {
  Rect box;
  Affine transform;
  Color color;
  bool operator==(const Fill&) const = default;
};

// One line, with the top left of its line box at `at`.
struct Text {
  std::string line;
  Font font;
  Vec2 at;
  Affine transform;
  Color color;
  Color outline = palette::clear;
  bool operator==(const Text&) const = default;
};

// Up to the matching EndClip only this part of the window is painted. Clips nest.
struct BeginClip {
  Rect window;
  bool operator==(const BeginClip&) const = default;
};
struct EndClip {
  bool operator==(const EndClip&) const = default;
};

// Up to the matching EndMask only what lies inside (or outside) the picture's shape is painted.
struct BeginMask {
  Image shape;
  bool inside = true;
  bool operator==(const BeginMask&) const = default;
};
struct EndMask {
  bool operator==(const EndMask&) const = default;
};

using Command = std::variant<Image, Pixels, Fill, Text, BeginClip, EndClip, BeginMask, EndMask>;

}  // namespace draw

using DrawList = std::vector<draw::Command>;

}  // namespace craterwind::inline engine
