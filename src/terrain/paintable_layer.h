// A large picture that can be painted on at run time. It is cut into chunks, so that a crater costs
// the upload and the colliders of a few of them only.
#pragma once

#include <future>
#include <string>
#include <vector>

#include "terrain/chunk.h"

namespace craterwind::terrain {

// Its lower left corner is on its object.
class PaintableLayer : public Behaviour {
 public:
  int ChunkCountX = 1;
  int ChunkCountY = 1;
  // What it lacks of a chunk, a texture source and a PixelSprite is added; it may be left empty.
  std::string chunkTemplate;
  PixelBuffer OriginalTexture;
  int PPU = 32;
  SortingLayer SortingLayerID = SortingLayer::Ground;
  int order = 0;
  // Column by column, each from the bottom up.
  std::vector<Ref<PaintableChunk>> Chunks;

  // What is left over by dividing the picture belongs to no chunk.
  void SpawnChunks();
  void InitChunks();

  // For a picture that is painted on another thread while the frames go on. Until it comes the
  // layer has no chunks and is clear everywhere; on the first frame after, its chunks are made. A
  // paint that comes first waits for it, so that no crater is lost, and so does the layer's
  // destruction.
  void PaintLater(std::future<PixelBuffer> picture);
  bool Painting() const { return coming.valid(); }

  // For pixels inside the layer.
  int GetChunkIDByPosition(Pixel at) const;
  PaintableChunk& GetChunkByPosition(Pixel at) const;
  // False outside the layer, and where it is transparent.
  bool IsOccupied(Vec2 world) const;

  void Paint(const PaintingParameters& pp);
  // Paints r.Length() + 1 rows from (x, y) up.
  void PaintColumn(int x, int y, Range r, const PaintingParameters& pp);

 private:
  void Read(Attributes& xml) override;
  void OnFrame() override;
  PixelRect Bounds() const;
  PaintableChunk& SpawnChunk(PixelRect block);
  void TakePicture();

  int chunkSizeX = 0;
  int chunkSizeY = 0;
  std::future<PixelBuffer> coming;
};

// Makes its chunks when it starts, or when its picture comes.
// <BasicPaintableLayer ChunkCountX="28" ChunkCountY="6" PPU="32" chunkTemplate="" order="0"/>
class BasicPaintableLayer : public PaintableLayer {
 private:
  void OnStart() override;
};

}  // namespace craterwind::terrain
