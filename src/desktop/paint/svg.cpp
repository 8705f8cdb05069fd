#include "desktop/paint/svg.h"

#include <array>
#include <memory>

#include <SDL_image.h>
#include <fmt/core.h>

#include "desktop/paint/brush.h"
#include "engine/scene/assets.h"

namespace craterwind::desktop {
namespace {

// Of an attribute that is given twice the loader takes the later, so a default goes to the front of
// the root's tag and an override to its end.
std::string Resized(const Picture& picture, int width, int height) {
  constexpr std::string_view root = "<svg";
  std::string svg = picture.Svg();
  const auto start = svg.find(root);
  auto end = svg.find('>', start);
  if (end == std::string::npos) return svg;
  if (svg[end - 1] == '/') --end;
  svg.insert(end,
             fmt::format(R"( width="{}" height="{}" preserveAspectRatio="none")", width, height));
  svg.insert(start + root.size(),
             fmt::format(R"( viewBox="0 0 {} {}")", picture.size.x, picture.size.y));
  return svg;
}

}  // namespace

Bitmap Rasterise(const Picture& picture, int width, int height) {
  const std::string svg = Resized(picture, width, height);
  SDL_RWops* stream = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(IMG_LoadSVG_RW(stream),
                                                                         SDL_FreeSurface);
  SDL_RWclose(stream);

  Bitmap bitmap(width, height);
  if (surface == nullptr) {
    Brush(bitmap).Fill(bitmap.Whole(), Color::Rgb(0xFF00FF));
    return bitmap;
  }
  const Area area = bitmap.Whole().Within({0, 0, surface->w, surface->h});
  for (int y = 0; y < area.bottom; ++y) {
    const auto* rgba =
        static_cast<const Uint8*>(surface->pixels) + std::ptrdiff_t{y} * surface->pitch;
    Pixel* row = bitmap.Row(y);
    for (int x = 0; x < area.right; ++x, rgba += 4) {
      if (rgba[3] != 0) row[x] = Premultiplied({rgba[0], rgba[1], rgba[2], rgba[3]});
    }
  }
  return bitmap;
}

Bitmap StretchSliced(const Bitmap& tile, int border, int width, int height) {
  // The middle keeps at least one pixel of the tile, or there would be nothing to stretch.
  const auto cuts = [border](int tileLength, int length) {
    const int kept = std::min({border, (tileLength - 1) / 2, length / 2});
    return std::pair{std::array{0, kept, tileLength - kept, tileLength},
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
