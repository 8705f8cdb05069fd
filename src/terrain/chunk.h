// One tile of a layer of ground. Paint changes its pixels at once; the upload and the new
// colliders wait for its next frame, however many stamps have hit it by then.
#pragma once

#include <vector>

#include "engine/draw/drawable.h"
#include "terrain/column.h"
#include "terrain/painting.h"

namespace craterwind::terrain {

class IChunkCollider;
class ITextureSource;

// The runs of pixels whose alpha, from 0 to 1, is above `threshold`.
std::vector<Column> SolidColumns(const PixelBuffer& texture, float threshold);

class PaintableChunk : public Behaviour {
 public:
  // Set by the layer before Init. The source is a behaviour of the same object.
  ITextureSource* TextureSource = nullptr;
  SortingLayer SortingLayerID = SortingLayer::Ground;
  int order = 0;

  virtual void Init();
  // Paints what lies inside the chunk of `r`; false when no pixel was written.
  virtual bool Paint(PixelRect r, const PaintingParameters& pp);
  // Whether the pixel is inside the chunk and not transparent.
  bool IsOccupied(Pixel at) const;

 protected:
  void OnFrame() override;
  PixelRect Bounds() const;

 private:
  bool painted = false;
  PixelRect touched;  // since the last frame, when painted
};

class CollidableChunk : public PaintableChunk {
 public:
  float AlphaTreshold = 0.01f;  // a pixel above it is solid

  void Init() override;
  // The runs follow the destruction mode even when no pixel is painted.
  bool Paint(PixelRect r, const PaintingParameters& pp) override;
  virtual bool IsOccupiedAt(Pixel at) const;

  void PrepareColumns();
  void DeleteFromColumns(PixelRect rect);
  void AddToColumns(PixelRect rect);

 private:
  void OnFrame() override;

  std::vector<Column> columns;
  IChunkCollider* chunkCollider = nullptr;  // a behaviour of the same object
  bool colliderChanged = true;
};

// Also counts as occupied where one of its child chunks is.
class ComplexChunk : public CollidableChunk {
 public:
  std::vector<Ref<PaintableChunk>> ChildChunks;

  void Init() override;
  bool IsOccupiedAt(Pixel at) const override;
};

}  // namespace craterwind::terrain
