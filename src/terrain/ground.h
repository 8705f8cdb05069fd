// The behaviours that put a landscape into a scene. Its coordinates are those of the map's root.
#pragma once

#include <future>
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
// only when a camera comes near it: at once, or where the device allows, on other threads from a
// strip before it comes into sight, the nearest first. Until a strip comes it is left out, which
// the loading cover hides. <GroundPicture ground="adventure_2" soil="forest"/>
class GroundPicture : public Drawable {
 public:
  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;
  void DrawInSight(DrawList& list, const Affine& toWindow, float alpha,
                   const Sight& sight) override;

 private:
  struct Strip {
    float left = 0;  // world units
    std::shared_ptr<const PixelBuffer> pixels;
    // While it is painted on another thread; its destruction waits for that.
    std::future<PixelBuffer> coming;
  };

  void Read(Attributes& xml) override;
  void DrawBetween(float left, float right, DrawList& list, const Affine& toWindow, float alpha);
  void TakePainted();
  void OrderNear(float left, float right);

  const Landscape* landscape = nullptr;
  const Soil* soil = nullptr;
  bool offFrame = false;
  std::vector<Strip> strips;
};

// The landscape that the attribute "ground" names.
const Landscape& ReadLandscape(Runtime& runtime, Attributes& xml);

}  // namespace craterwind::terrain
