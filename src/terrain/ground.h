// The behaviours that put a landscape into a scene. Its coordinates are those of the map's root.
#pragma once

#include <memory>
#include <vector>

#include "engine/draw/drawable.h"
#include "terrain/ground_painter.h"

namespace craterwind::terrain {

// Gives the PaintableLayer on its object its picture: `size` world units of the landscape, from the
// object's place. `face` is collision, surface or scorch; the last two need a soil.
// <GroundTexture ground="arena_1" size="56 12" face="surface" soil="meadow"/>
class GroundTexture : public Behaviour {
 private:
  enum class Face { Collision, Surface, Scorch };

  void Read(Attributes& xml) override;
  void OnCreate() override;

  const Landscape* landscape = nullptr;
  const Soil* soil = nullptr;
  Face face = Face::Collision;
  Vec2 size;
};

// Fills the BoxSetCollider on its object, for ground that is never dug and so needs no pixels.
// <SolidGround ground="adventure_2"/>
class SolidGround : public Behaviour {
 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;

  const Landscape* landscape = nullptr;
};

// Shows ground that is never dug. Such maps are up to 290 units long, so each strip is painted
// only when a camera comes near it. <GroundPicture ground="adventure_2" soil="forest"/>
class GroundPicture : public Drawable {
 public:
  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;
  void DrawInSight(DrawList& list, const Affine& toWindow, float alpha,
                   const Sight& sight) override;

 private:
  void Read(Attributes& xml) override;
  void DrawBetween(float left, float right, DrawList& list, const Affine& toWindow, float alpha);
  std::shared_ptr<const PixelBuffer> PaintStrip(float left) const;

  const Landscape* landscape = nullptr;
  const Soil* soil = nullptr;
  std::vector<std::shared_ptr<const PixelBuffer>> strips;
};

// The landscape that the attribute "ground" names.
const Landscape& ReadLandscape(Runtime& runtime, Attributes& xml);

}  // namespace craterwind::terrain
