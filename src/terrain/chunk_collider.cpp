#include "terrain/chunk_collider.h"

#include <algorithm>

#include "engine/physics/body.h"
#include "terrain/texture_source.h"

namespace craterwind::terrain {
namespace {

void Scan(std::span<const Column> columns, PixelRect region, std::vector<PixelRect>& cells) {
  if (region.width <= 0 || region.height <= 0) return;
  const Range rows{region.y, region.Top() - 1};
  const auto inside =
      columns.subspan(static_cast<std::size_t>(region.x), static_cast<std::size_t>(region.width));
  if (std::ranges::all_of(inside, [rows](const Column& one) { return one.HoldsAll(rows); })) {
    return cells.push_back(region);
  }
  if (std::ranges::none_of(inside, [rows](const Column& one) { return one.HoldsAny(rows); })) {
    return;
  }

  const int width = region.width / 2;
  const int height = region.height / 2;
  for (const int y : {region.y, region.y + height}) {
    for (const int x : {region.x, region.x + width}) Scan(columns, {x, y, width, height}, cells);
  }
}

// Joins the cells of equal height that lie side by side, and mirrors all of them across the
// diagonal: twice over, that joins in both directions.
std::vector<PixelRect> JoinAndTranspose(std::vector<PixelRect> cells) {
  std::ranges::sort(cells, {}, [](PixelRect cell) { return std::pair(cell.y, cell.x); });
  std::vector<PixelRect> joined;
  for (const PixelRect cell : cells) {
    PixelRect* last = joined.empty() ? nullptr : &joined.back();
    if (last && last->x == cell.y && last->width == cell.height && last->Top() == cell.x) {
      last->height += cell.width;
    } else {
      joined.push_back({cell.y, cell.x, cell.height, cell.width});
    }
  }
  return joined;
}

}  // namespace

std::vector<PixelRect> FindSolidCells(std::span<const Column> columns, PixelRect region) {
  std::vector<PixelRect> cells;
  Scan(columns, region, cells);
  return cells;
}

void QuadTreeChunkCollider::UpdateColliders(std::span<const Column> pixelData,
                                            ITextureSource& textureSource) {
  const PixelRect whole{0, 0, static_cast<int>(pixelData.size()), textureSource.Texture()->height};
  rects.clear();
  // One box a cell would cover the same area. Box2D pairs each new box with all its neighbours, so
  // joining neighbouring cells into larger boxes makes a crater much cheaper.
  for (const PixelRect cell :
       JoinAndTranspose(JoinAndTranspose(FindSolidCells(pixelData, whole)))) {
    rects.push_back(cell.InUnits(static_cast<float>(textureSource.PPU)));
  }
  GetObject().Get<BoxSetCollider>().SetBoxes(rects);
}

}  // namespace craterwind::terrain
