// Covers the solid pixels of a chunk with boxes.
#pragma once

#include <span>
#include <vector>

#include "engine/scene/behaviour.h"
#include "terrain/column.h"
#include "terrain/painting.h"

namespace craterwind::terrain {

class ITextureSource;

// The largest wholly solid cells of a quad-tree over `region`. Only a square whose side is a power
// of two is covered exactly: halving an odd side drops its last row or column.
std::vector<PixelRect> FindSolidCells(std::span<const Column> columns, PixelRect region);

class IChunkCollider {
 public:
  virtual ~IChunkCollider() = default;
  virtual void UpdateColliders(std::span<const Column> pixelData,
                               ITextureSource& textureSource) = 0;
};

class NoChunkCollider : public Behaviour, public IChunkCollider {
 public:
  void UpdateColliders(std::span<const Column>, ITextureSource&) override {}
};

// Fills the BoxSetCollider on its object, which keeps the boxes that have not changed.
class QuadTreeChunkCollider : public Behaviour, public IChunkCollider {
 public:
  void UpdateColliders(std::span<const Column> pixelData, ITextureSource& textureSource) override;

  std::vector<Rect> rects;  // of the last update, in the chunk's own world units
};

}  // namespace craterwind::terrain
