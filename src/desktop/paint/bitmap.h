// Pixels in memory, and rectangles of them.
#pragma once

#include <algorithm>
#include <bit>
#include <compare>
#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/geometry.h"

namespace craterwind::desktop {

// 0xAARRGGBB with the colour already multiplied by the alpha, so that blending a pixel with a clear
// neighbour leaves no dark fringe.
using Pixel = std::uint32_t;

constexpr Pixel Premultiplied(Color color) {
  const auto scaled = [&](Pixel channel) { return (channel * color.a + 127) / 255; };
  return Pixel{color.a} << 24 | scaled(color.r) << 16 | scaled(color.g) << 8 | scaled(color.b);
}

// `right` and `bottom` are just outside it.
struct Area {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  // Each edge on the nearest pixel boundary: rectangles that touch still do.
  static Area Nearest(Rect rect) {
    return {Whole(rect.min.x + 0.5f), Whole(rect.min.y + 0.5f), Whole(rect.Max().x + 0.5f),
            Whole(rect.Max().y + 0.5f)};
  }
  static Area Around(Rect rect) { return Nearest(rect.Grown(1.5f)); }

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  friend constexpr bool operator==(Area, Area) = default;
  Area Within(Area other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }

 private:
  static int Whole(float value) {
    return TruncateToInt(std::floor(std::clamp(value, -1e6f, 1e6f)));
  }
};

// The part of a row outside which all is clear.
struct Span {
  int first = 0;
  int end = 0;
  bool solid = false;  // all the way

  bool Empty() const { return first == end; }
};

// Row 0 is the top one. A clear margin lies all around, which sampling may read: Row(-1)[-1] up to
// Row(Height())[Width()]. One borrowed from elsewhere has none.
class Bitmap {
 public:
  // Which of its keeper's bitmaps it is. A copy of it elsewhere, on the graphics card, tells by it
  // that a bitmap made later at the same address is another.
  struct Stamp {
    const void* keeper = nullptr;
    std::uint64_t serial = 0;
    auto operator<=>(const Stamp&) const = default;
  };

  Bitmap() : Bitmap(0, 0) {}
  Bitmap(int width, int height)
      : width(std::max(width, 0)),
        height(std::max(height, 0)),
        pixels(static_cast<std::size_t>(Width() + 2) * static_cast<std::size_t>(Height() + 2),
               Width() + 3, Width() + 2) {}
  // Pixels that another keeps, such as a window's, `stride` pixels from one row to the next, to be
  // painted in place. They have no clear margin, so they are never sampled; a copy of the bitmap
  // paints into the same pixels.
  static Bitmap Borrowed(Pixel* first, int width, int height, int stride) {
    Bitmap bitmap;
    bitmap.width = std::max(width, 0);
    bitmap.height = std::max(height, 0);
    bitmap.pixels = Pixels(first, stride);
    bitmap.content = bitmap.Whole();
    return bitmap;
  }

  int Width() const { return width; }
  int Height() const { return height; }
  Vec2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  Area Whole() const { return {0, 0, width, height}; }
  // In pixels.
  int Stride() const { return pixels.stride; }
  // What it keeps itself: none if borrowed.
  std::size_t Bytes() const { return pixels.own.size() * sizeof(Pixel); }
  // The pixels that it borrowed, or none.
  const Pixel* Borrowed() const { return pixels.own.empty() ? pixels.first : nullptr; }

  Pixel* Row(int y) { return pixels.first + std::ptrdiff_t{y} * pixels.stride; }
  const Pixel* Row(int y) const { return pixels.first + std::ptrdiff_t{y} * pixels.stride; }

  // For a bitmap that is finished: finds what painting may skip or simply copy.
  void Survey();
  // The whole row, until it has been surveyed.
  Span SpanOf(int y) const {
    return y >= 0 && y < std::ssize(spans) ? spans[static_cast<std::size_t>(y)] : Span{0, width};
  }
  // The smallest area outside which all is clear: the whole bitmap until it has been surveyed, and
  // empty if all of it is clear.
  Area Content() const { return content; }
  // The same for the rows from `top` up to `bottom`, which lie within the content. Each row of a
  // turned picture asks for this, so for up to `rowsAtAGlance` rows it is two looks at a table.
  Area ContentOfRows(int top, int bottom) const {
    top = std::max(top, 0);
    bottom = std::min(bottom, height);
    if (spans.empty()) return {0, top, width, bottom};
    Area found{width, top, 0, bottom};
    if (top >= bottom) return found;
    const int level = std::bit_width(static_cast<unsigned>(bottom - top)) - 1;
    if (level < levelsOfRows) {
      const Columns upper = ColumnsOfRows(level, top);
      const Columns lower = ColumnsOfRows(level, bottom - (1 << level));
      found.left = std::min(upper.left, lower.left);
      found.right = std::max(upper.right, lower.right);
      return found;
    }
    for (auto span = spans.begin() + top; span < spans.begin() + bottom; ++span) {
      if (span->Empty()) continue;
      found.left = std::min(found.left, span->first);
      found.right = std::max(found.right, span->end);
    }
    return found;
  }
  // The longest run of rows whose content the table below gives in two looks: a limb turned
  // steeply crosses a hundred rows of its bitmap in one row of the window.
  static constexpr int levelsOfRows = 7;
  static constexpr int rowsAtAGlance = (2 << (levelsOfRows - 1)) - 1;

  // An area all of whose pixels are opaque, so that what lies behind it cannot show: the widest
  // opaque run of the middle row, as far up and down as the rows stay opaque across it. Empty
  // until the bitmap has been surveyed, and for one that has no such run.
  Area Opaque() const { return opaque; }

  Stamp stamp;  // none until something keeps it

 private:
  void FindOpaque();

  // Its own pixels, or borrowed ones, and where row 0 begins in them. A copy of its own is its
  // copy's own; a copy of borrowed ones borrows them too.
  struct Pixels {
    Pixels(std::size_t count, std::ptrdiff_t origin, int stride)
        : own(count), first(own.data() + origin), stride(stride) {}
    Pixels(Pixel* borrowed, int stride) : first(borrowed), stride(stride) {}
    Pixels(const Pixels& other)
        : own(other.own),
          first(own.empty() ? other.first : own.data() + (other.first - other.own.data())),
          stride(other.stride) {}
    // A vector that moves keeps its memory.
    Pixels(Pixels&& other) noexcept = default;
    Pixels& operator=(const Pixels& other) { return *this = Pixels(other); }
    Pixels& operator=(Pixels&& other) noexcept = default;
    ~Pixels() = default;

    std::vector<Pixel> own;
    Pixel* first;
    int stride;
  };

  int width;
  int height;
  Pixels pixels;
  std::vector<Span> spans;
  // The columns that runs of rows take up, from `left` up to `right`: at each level k, those of
  // the 2^k rows from each row down. Two runs of one level, which may overlap, cover any count of
  // rows up to twice the level's.
  struct Columns {
    int left = 0;
    int right = 0;
  };
  Columns ColumnsOfRows(int level, int top) const {
    return columnsOfRows[static_cast<std::size_t>(level) * static_cast<std::size_t>(height) +
                         static_cast<std::size_t>(top)];
  }
  std::vector<Columns> columnsOfRows;
  Area content = Whole();
  Area opaque;
};

}  // namespace craterwind::desktop
