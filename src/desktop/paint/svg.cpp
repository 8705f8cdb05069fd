/*
 * Renders the text of an SVG drawing into a bitmap of premultiplied pixels. RasteriseSvg splits
 * the rows into bands and gives Cropped a copy of the text for each, whose root tag then asks for
 * that band alone; PaintBand loads the copy and writes it into the band's rows of the one shared
 * bitmap. No two bands share a row, so the threads need no lock. StretchSliced stands apart: it
 * resizes a finished tile in nine pieces.
 */
#include "desktop/paint/svg.h"

#include <array>
#include <future>
#include <memory>
#include <sstream>

#include <SDL_image.h>
#include <fmt/core.h>

#include "desktop/paint/brush.h"
#include "engine/scene/assets.h"

namespace craterwind::desktop {
namespace {

// A larger picture is cut into bands, for a thread each: a backdrop in one piece takes several
// frames' time.
constexpr int pixelsPerBand = 256 * 256;
constexpr int mostBands = 8;

// Without a viewBox the drawing's units run from zero to `size`. The extra 1 skips the opening
// quote, and reading stops after four numbers, so the rest of the tag does no harm.
Rect ViewBox(std::string_view rootTag, Vec2 size) {
  constexpr std::string_view attribute = "viewBox=";
  const auto at = rootTag.find(attribute);
  if (at == std::string_view::npos) return {{}, size};
  std::string numbers(rootTag.substr(at + attribute.size() + 1));
  std::ranges::replace(numbers, ',', ' ');
  Rect box;
  std::istringstream(numbers) >> box.min.x >> box.min.y >> box.size.x >> box.size.y;
  return box;
}

// The drawing that shows only `band` of a bitmap of that height. Of an attribute that is given
// twice the loader takes the later, so these go to the end of the root's tag.
std::string Cropped(std::string svg, Vec2 size, Area band, int height) {
  const auto start = svg.find("<svg");
  // Text without "<svg" leaves `start` at npos, from where this search fails too, and it is
  // returned unchanged.
  auto end = svg.find('>', start);
  if (end == std::string::npos) return svg;
  if (svg[end - 1] == '/') --end;
  const Rect box = ViewBox(std::string_view(svg).substr(start, end - start), size);
  // A viewBox 32 units high over 512 rows has 1/16 unit to a row, so the band of rows 128 to 256
  // starts 8 units down and is 8 units high.
  const double unitsPerRow = double{box.size.y} / height;
  svg.insert(end, fmt::format(
                      R"( width="{}" height="{}" viewBox="{} {} {} {}" preserveAspectRatio="none")",
                      band.Width(), band.Height(), box.min.x, box.min.y + band.top * unitsPerRow,
                      box.size.x, band.Height() * unitsPerRow));
  return svg;
}

void PaintBand(const std::string& svg, Area band, Bitmap& bitmap) {
  // The stream reads the string's own memory, so `svg` must outlive the load, which leaves the
  // stream open for us to close.
  SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(IMG_LoadSVG_RW(stream),
                                                                         SDL_FreeSurface);
  SDL_RWclose(stream);
  if (surface == nullptr) return Brush(bitmap).Fill(band, Color::Rgb(0xFF00FF));

  // The loader's surface may differ from the size asked for; the loops stay within both.
  const Area area = Area{0, 0, band.Width(), band.Height()}.Within({0, 0, surface->w, surface->h});
  for (int y = 0; y < area.bottom; ++y) {
    const auto* rgba =
        static_cast<const Uint8*>(surface->pixels) + std::ptrdiff_t{y} * surface->pitch;
    Pixel* row = bitmap.Row(band.top + y);
    for (int x = 0; x < area.right; ++x, rgba += 4) {
      if (rgba[3] != 0) row[x] = Premultiplied({rgba[0], rgba[1], rgba[2], rgba[3]});
    }
  }
}

}  // namespace

Bitmap Rasterise(const Picture& picture, int width, int height) {
  return RasteriseSvg(picture.Svg(), picture.size, width, height);
}

Bitmap RasteriseSvg(const std::string& svg, Vec2 size, int width, int height) {
  Bitmap bitmap(width, height);
  // 2000 by 100 pixels make 200000 / 65536 = 3 bands, of rows 0 to 33, 33 to 66 and 66 to 100. The
  // height is a limit so that no band is without rows.
  const int bands = std::max(std::min({width * height / pixelsPerBand, mostBands, height}), 1);
  const auto paint = [&](int index) {
    const Area band{0, height * index / bands, width, height * (index + 1) / bands};
    PaintBand(Cropped(svg, size, band, height), band, bitmap);
  };
  // The threads use this function's locals by reference. Declared after them, the futures are
  // destroyed first, and their destructors wait, even when something throws.
  std::vector<std::future<void>> others;
  for (int index = 1; index < bands; ++index) {
    others.push_back(std::async(std::launch::async, paint, index));
  }
  paint(0);
  for (std::future<void>& other : others) other.get();
  return bitmap;
}

Bitmap StretchSliced(const Bitmap& tile, int border, int width, int height) {
  return StretchSliced(tile, border, border, width, height);
}

Bitmap StretchSliced(const Bitmap& tile, int tileBorder, int border, int width, int height) {
  // The middle keeps at least one pixel of the tile, or there would be nothing to stretch.
  const auto cuts = [tileBorder, border](int tileLength, int length) {
    // With a tile 33 long, `tileBorder` 8, `border` 12 and a length of 100, 12 pixels are kept,
    // taken from (12 * 8 + 6) / 12 = 8 of the tile: cuts at 0, 8, 25, 33 go to 0, 12, 88, 100. A
    // length of 10 keeps 5 on each side and has no middle.
    const int kept = std::min({border, (tileLength - 1) / 2, length / 2});
    const int keptInTile =
        std::min((kept * tileBorder + border / 2) / std::max(border, 1), (tileLength - 1) / 2);
    return std::pair{std::array{0, keptInTile, tileLength - keptInTile, tileLength},
                     std::array{0, kept, length - kept, length}};
  };
  const auto [fromX, toX] = cuts(tile.Width(), width);
  const auto [fromY, toY] = cuts(tile.Height(), height);
  Bitmap bitmap(width, height);
  Brush brush(bitmap);
  for (std::size_t y = 0; y < 3; ++y) {
    for (std::size_t x = 0; x < 3; ++x) {
      brush.Stretch(tile, {fromX[x], fromY[y], fromX[x + 1], fromY[y + 1]},
                    {toX[x], toY[y], toX[x + 1], toY[y + 1]}, palette::white);
    }
  }
  return bitmap;
}

}  // namespace craterwind::desktop
