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
  if (std::ranges::none_of(inside, [rows](const Column& one) { return one.HoldsAny(rows); }))
    return;

  const int width = region.width / 2;
  const int height = region.height / 2;
  for (const int y : {region.y, region.y + height}) {
    for (const int x : {region.x, region.x + width}) Scan(columns, {x, y, width, height}, cells);
  }
}

}  // namespace

std::vector<PixelRect> FindSolidCells(std::span<const Column> columns, PixelRect region) {
  std::vector<PixelRect> cells;
  Scan(columns, region, cells);
  return cells;
}

void QuadTreeChunkCollider::UpdateColliders(std::span<const Column> pixelData,
                                            ITextureSource& textureSource) {
  const auto inUnits = [ppu = static_cast<float>(textureSource.PPU)](int x, int y) {
    return Vec2{static_cast<float>(x), static_cast<float>(y)} / ppu;
  };
  const PixelRect whole{0, 0, static_cast<int>(pixelData.size()), textureSource.Texture()->height};
  rects.clear();
  for (const PixelRect cell : FindSolidCells(pixelData, whole)) {
    rects.push_back({inUnits(cell.x, cell.y), inUnits(cell.width, cell.height)});
  }
  GetObject().Get<BoxSetCollider>().SetBoxes(rects);
}

}  // namespace craterwind::terrain
