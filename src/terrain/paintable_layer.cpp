/*
 * Cuts one large picture into a grid of equally large chunks, each a child object with its own
 * texture, and routes painting and occupancy tests from layer pixels to them. The picture is
 * either there at the start or comes from another thread through PaintLater, in which case OnFrame
 * polls for it. SpawnChunks sets the chunk sizes that every lookup divides by, and InitChunks
 * follows it.
 */
#include "terrain/paintable_layer.h"

#include <algorithm>
#include <chrono>

#include "engine/core/error.h"
#include "engine/scene/element.h"
#include "terrain/texture_source.h"

namespace craterwind::terrain {
namespace {

// The block must lie inside the picture, as nothing here checks it.
PixelBuffer CopyBlock(const PixelBuffer& picture, PixelRect block) {
  PixelBuffer copy{block.width, block.height};
  copy.pixels.reserve(static_cast<std::size_t>(block.width * block.height));
  for (int y = block.y; y < block.Top(); ++y) {
    const auto row = picture.pixels.begin() + (y * picture.width + block.x);
    copy.pixels.insert(copy.pixels.end(), row, row + block.width);
  }
  return copy;
}

// What a chunk template already carries is kept; Default is added only where no T is found.
template <class T, class Default = T>
T& FindOrAdd(Object& object) {
  T* found = object.Find<T>();
  return found != nullptr ? *found : object.Add<Default>();
}

}  // namespace

void PaintableLayer::Read(Attributes& xml) {
  for (const auto& [name, count] :
       {std::pair{"ChunkCountX", &ChunkCountX}, {"ChunkCountY", &ChunkCountY}, {"PPU", &PPU}}) {
    // A count or PPU of 0 would end in a division by zero.
    if (xml.Read(name, *count) && *count < 1) xml.RejectValue(name);
  }
  xml.Read("chunkTemplate", chunkTemplate);
  xml.Read("order", order);
}

void PaintableLayer::SpawnChunks() {
  Chunks.clear();
  // Whole pixels only: a width of 100 in 3 chunks gives 33 each, and the last pixel column belongs
  // to none.
  chunkSizeX = OriginalTexture.width / ChunkCountX;
  chunkSizeY = OriginalTexture.height / ChunkCountY;
  // Column by column, from the bottom up; GetChunkIDByPosition relies on this order.
  for (int i = 0; i < ChunkCountX; ++i) {
    for (int j = 0; j < ChunkCountY; ++j) {
      Chunks.emplace_back(SpawnChunk({i * chunkSizeX, j * chunkSizeY, chunkSizeX, chunkSizeY}));
    }
  }
}

PaintableChunk& PaintableLayer::SpawnChunk(PixelRect block) {
  Object& object =
      chunkTemplate.empty() ? GetObject().AddChild("") : GetObject().Instantiate(chunkTemplate);
  // The chunk is not in the list yet, so the number equals its index.
  object.name = fmt::format("Chunk{}", Chunks.size());
  object.position = block.InUnits(static_cast<float>(PPU)).min;

  auto& chunk = FindOrAdd<PaintableChunk>(object);
  chunk.TextureSource = &FindOrAdd<ITextureSource, SingleTextureSource>(object);
  chunk.TextureSource->SetTexture(CopyBlock(OriginalTexture, block));
  chunk.TextureSource->PPU = PPU;
  FindOrAdd<PixelSprite>(object);
  return chunk;
}

void PaintableLayer::InitChunks() {
  for (const Ref<PaintableChunk>& chunk : Chunks) {
    chunk->SortingLayerID = SortingLayerID;
    chunk->order = order;
    chunk->Init();
  }
}

void PaintableLayer::PaintLater(std::future<PixelBuffer> picture) {
  coming = std::move(picture);
  // OnFrame pauses itself when nothing is awaited, so it has to be woken to poll.
  ResumeFrames();
}

void PaintableLayer::OnFrame() {
  // A wait of zero only asks, so a frame does not stall on the painter.
  if (Painting() && coming.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    TakePicture();
  }
  if (!Painting()) PauseFrames();
}

void PaintableLayer::TakePicture() {
  // Blocks until the picture is done if it is called early, as PaintColumn may do.
  OriginalTexture = coming.get();
  SpawnChunks();
  InitChunks();
}

int PaintableLayer::GetChunkIDByPosition(Pixel at) const {
  if (!Bounds().Contains(at)) Fail("the pixel ({}, {}) is outside the layer", at.x, at.y);
  // With 4 chunks of 64 by 64 in a column, the pixel (130, 70) gives 2 * 4 + 1 = 9.
  return at.x / chunkSizeX * ChunkCountY + at.y / chunkSizeY;
}

PaintableChunk& PaintableLayer::GetChunkByPosition(Pixel at) const {
  return *At(Chunks, GetChunkIDByPosition(at));
}

bool PaintableLayer::IsOccupied(Vec2 world) const {
  const Vec2 scaled = (world - GetObject().WorldPosition()) * static_cast<float>(PPU);
  // Floored before truncating, so that -0.5 becomes -1 and falls outside instead of landing on
  // pixel 0.
  const Pixel at{TruncateToInt(std::floor(scaled.x)), TruncateToInt(std::floor(scaled.y))};
  return Bounds().Contains(at) &&
         GetChunkByPosition(at).IsOccupied({at.x % chunkSizeX, at.y % chunkSizeY});
}

void PaintableLayer::Paint(const PaintingParameters& pp) {
  int x = pp.Position.x;
  // Each range of the shape is one column, from left to right, with its rows counted from
  // Position.y.
  for (const Range run : pp.Shape.Ranges) PaintColumn(x++, pp.Position.y + run.Min, run, pp);
}

void PaintableLayer::PaintColumn(int x, int y, Range r, const PaintingParameters& pp) {
  // A dig that comes before the picture waits for it, since there are no chunks to cut until then.
  if (Painting()) TakePicture();
  const int height = r.Length() + 1;
  PixelRect inside;
  if (!Intersects({x, y, 1, height}, Bounds(), inside)) return;
  for (int bottom = inside.y / chunkSizeY * chunkSizeY; bottom < inside.Top();
       bottom += chunkSizeY) {
    // The column is handed over unclipped, relative to each chunk: rows 50 to 79 over chunks of 64
    // start at 50 in the first and at -14 in the second.
    GetChunkByPosition({x, bottom}).Paint({x % chunkSizeX, y - bottom, 1, height}, pp);
  }
}

PixelRect PaintableLayer::Bounds() const {
  // Measured in whole chunks and not by the picture, so that every pixel inside has a chunk.
  return {0, 0, ChunkCountX * chunkSizeX, ChunkCountY * chunkSizeY};
}

void BasicPaintableLayer::OnStart() {
  // A picture still being painted gets its chunks from TakePicture instead.
  if (!Painting()) {
    SpawnChunks();
    InitChunks();
  }
}

}  // namespace craterwind::terrain
