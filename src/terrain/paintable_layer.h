// A large picture that can be painted on at run time. It is cut into chunks, so that a crater costs
// the upload and the colliders of a few of them only.
#pragma once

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
  PixelRect Bounds() const;
  PaintableChunk& SpawnChunk(PixelRect block);

  int chunkSizeX = 0;
  int chunkSizeY = 0;
};

// Makes its chunks when it starts.
// <BasicPaintableLayer ChunkCountX="28" ChunkCountY="6" PPU="32" chunkTemplate="" order="0"/>
class BasicPaintableLayer : public PaintableLayer {
 private:
  void OnStart() override;
};

}  // namespace craterwind::terrain
