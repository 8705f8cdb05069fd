/*
 * Keeps a tile's pixels and, apart from them, the runs of solid rows in each column, from which
 * the colliders are built. Init reads the runs from the texture once and must precede any
 * painting, since columns are indexed by x. After that Paint edits pixels and runs separately,
 * marks what changed and resumes frames; OnFrame hands the marks on and pauses again.
 */
#include "terrain/chunk.h"

#include <algorithm>

#include "engine/core/error.h"
#include "terrain/chunk_collider.h"
#include "terrain/texture_source.h"

namespace craterwind::terrain {
namespace {

auto& PixelOf(auto& texture, int x, int y) {
  return texture.pixels[static_cast<std::size_t>(y * texture.width + x)];
}

// Saturates each channel, alpha included: 200 + 100 gives 255 instead of wrapping to 44.
Color Added(Color a, Color b) {
  const auto add = [](int x, int y) { return static_cast<std::uint8_t>(std::min(x + y, 255)); };
  return {add(a.r, b.r), add(a.g, b.g), add(a.b, b.b), add(a.a, b.a)};
}

}  // namespace

// Every x gets a column, even an empty one, so the index equals x. A threshold of 0.01 makes 2.55,
// so alpha 3 is solid and 2 is not.
std::vector<Column> SolidColumns(const PixelBuffer& texture, float threshold) {
  const float leastAlpha = threshold * 255;
  std::vector<Column> columns;
  for (int x = 0; x < texture.width; ++x) {
    Column& column = columns.emplace_back(Column{x});
    for (int y = 0; y < texture.height; ++y) {
      const int first = y;
      while (y < texture.height && PixelOf(texture, x, y).a > leastAlpha) ++y;
      // With rows 2 to 4 solid, y stops at 5 and {2, 4} is added; the outer step then skips row 5,
      // already found not solid.
      if (y > first) column.AddRange({first, y - 1});
    }
  }
  return columns;
}

void PaintableChunk::Init() {
  auto& renderer = GetObject().Get<PixelSprite>();
  renderer.buffer = TextureSource->Texture();
  renderer.pixelsPerUnit = static_cast<float>(TextureSource->PPU);
  TextureSource->SetUpToRenderer(renderer);
  renderer.sorting = SortingLayerID;
  renderer.order = order;
}

bool PaintableChunk::Paint(PixelRect r, const PaintingParameters& pp) {
  PixelRect area;
  if (pp.PaintingMode == PaintingMode::NONE || !Intersects(r, Bounds(), area)) return false;
  const std::shared_ptr<PixelBuffer> texture = TextureSource->Texture();
  for (int y = area.y; y < area.Top(); ++y) {
    for (int x = area.x; x < area.Right(); ++x) {
      Color& pixel = PixelOf(*texture, x, y);
      pixel = pp.PaintingMode == PaintingMode::ADD_COLOR ? Added(pixel, pp.Color) : pp.Color;
    }
  }
  if (!std::exchange(painted, true)) {
    touched = area;
  } else {
    // Both far edges are taken before x and y move, as they depend on them. Joining x 10, width 4
    // with x 2, width 3 gives right 14 and width 12; read afterwards, right would be 6.
    const int right = std::max(touched.Right(), area.Right());
    const int top = std::max(touched.Top(), area.Top());
    touched.x = std::min(touched.x, area.x);
    touched.y = std::min(touched.y, area.y);
    touched.width = right - touched.x;
    touched.height = top - touched.y;
  }
  ResumeFrames();
  return true;
}

bool PaintableChunk::IsOccupied(Pixel at) const {
  return Bounds().Contains(at) && PixelOf(*TextureSource->Texture(), at.x, at.y).a != 0;
}

// A map has hundreds of chunks, of which a shot paints a few.
void PaintableChunk::OnFrame() {
  if (std::exchange(painted, false)) {
    TextureSource->Texture()->Wrote({touched.x, touched.y, touched.width, touched.height});
  }
  PauseFrames();
}

PixelRect PaintableChunk::Bounds() const {
  const std::shared_ptr<PixelBuffer> texture = TextureSource->Texture();
  return {0, 0, texture->width, texture->height};
}

void CollidableChunk::Init() {
  PaintableChunk::Init();
  chunkCollider = GetObject().Find<IChunkCollider>();
  PrepareColumns();
}

bool CollidableChunk::Paint(PixelRect r, const PaintingParameters& pp) {
  const bool written = PaintableChunk::Paint(r, pp);
  if (pp.DestructionMode == DestructionMode::DESTROY) DeleteFromColumns(r);
  if (pp.DestructionMode == DestructionMode::BUILD) AddToColumns(r);
  return written;
}

bool CollidableChunk::IsOccupiedAt(Pixel at) const {
  return InRange(columns, at.x) && At(columns, at.x).isWithin(at.y);
}

void CollidableChunk::PrepareColumns() {
  columns = SolidColumns(*TextureSource->Texture(), AlphaTreshold);
}

void CollidableChunk::DeleteFromColumns(PixelRect rect) {
  PixelRect area;
  if (!Intersects(rect, Bounds(), area)) return;
  for (int x = area.x; x < area.Right(); ++x) {
    // The range reaches one row past the area at each end, unlike in AddToColumns: y 4 and height
    // 3 give {3, 7} here, {4, 6} there. The |= still edits every column once the flag is set.
    colliderChanged |= At(columns, x).DelRange({area.y - 1, area.Top()});
  }
  if (colliderChanged) ResumeFrames();
}

void CollidableChunk::AddToColumns(PixelRect rect) {
  PixelRect area;
  if (!Intersects(rect, Bounds(), area)) return;
  for (int x = area.x; x < area.Right(); ++x) {
    colliderChanged |= At(columns, x).SumRange({area.y, area.Top() - 1});
  }
  if (colliderChanged) ResumeFrames();
}

void CollidableChunk::OnFrame() {
  PaintableChunk::OnFrame();
  // The flag starts true, so the first frame builds the colliders without any painting.
  if (std::exchange(colliderChanged, false) && chunkCollider != nullptr) {
    chunkCollider->UpdateColliders(columns, *TextureSource);
  }
}

// Empties the child list, so children must be added after Init.
void ComplexChunk::Init() {
  CollidableChunk::Init();
  ChildChunks.clear();
}

bool ComplexChunk::IsOccupiedAt(Pixel at) const {
  return CollidableChunk::IsOccupiedAt(at) ||
         std::ranges::any_of(ChildChunks,
                             [at](const auto& child) { return child && child->IsOccupied(at); });
}

}  // namespace craterwind::terrain
