// Shows other pictures only where a chunk of ground is solid, so that a crater cuts them too.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "terrain/painting.h"
#include "terrain/texture_source.h"

namespace craterwind::terrain {

// Draws what lies below the hidden child with the id "masked", once for each upright strip of the
// sprite's solid pixels. <SpriteMask order="1"/>
class SpriteMask : public Drawable {
 public:
  Ref<PixelSprite> sprite;  // of the same object

  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;

 private:
  const std::vector<PixelRect>& Strips();

  Bound<Object> masked{this, "masked"};
  std::vector<PixelRect> strips;
  std::optional<std::uint64_t> stripsVersion;
};

// Hands the chunk's picture to the SpriteMask on its object.
class MaskSingleTextureSource : public SingleTextureSource {
 public:
  void SetUpToRenderer(PixelSprite& renderer) override {
    GetObject().Get<SpriteMask>().sprite = renderer;
  }
};

}  // namespace craterwind::terrain
