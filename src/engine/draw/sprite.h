// Pictures and pixel buffers in the world.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/draw/drawable.h"

namespace craterwind::inline engine {

// A picture with its pivot on the object, 100 picture units to the world unit.
// <Sprite picture="town/well" offset="0 0" size="2 3" mask="helmetMask" maskInside="false"/>
class Sprite : public Drawable {
 public:
  Vec2 offset;
  Vec2 size;  // world units; zero for the picture's own size
  // While this (usually disabled) sprite has a picture and an active object, only what is inside,
  // or outside, its shape is drawn.
  Ref<Sprite> mask;
  bool maskInside = true;

  // An empty name draws nothing; a missing picture throws. The battle server only keeps the name.
  void SetPicture(std::string_view name);
  const std::string& PictureName() const;

  // In window pixels: a sprite of this area or less moves by fractions of a pixel, and a larger one
  // snaps to whole ones. Half a pixel of jitter shows on a limb, and not on a house.
  static constexpr float largestGlidingArea = 180 * 180;
  static bool Glides(float width, float height) { return width * height <= largestGlidingArea; }

  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;
  void DrawInSight(DrawList& list, const Affine& toWindow, float alpha,
                   const Sight& sight) override;

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;
  draw::Image Placed(const Affine& toWindow) const;
  draw::Image Steadied(draw::Image image);
  void Append(DrawList& list, draw::Image image, const Affine& toWindow, float alpha) const;

  std::string pictureName;
  std::string maskId;
  const Picture* picture = nullptr;
  // Where a picture that is sampled between pixels was last put in the list.
  std::optional<Affine> steadyTransform;
};

// A pixel buffer with its lower left corner on the object.
class PixelSprite : public Drawable {
 public:
  std::shared_ptr<const PixelBuffer> buffer;
  float pixelsPerUnit = 32;

  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;
  void DrawInSight(DrawList& list, const Affine& toWindow, float alpha,
                   const Sight& sight) override;

 private:
  void Read(Attributes& xml) override;
  Vec2 Extent() const;
};

// Shows all below its object only inside a picture's shape: a portrait. It sorts as a group.
// <Mask picture="ui/disc" size="1.2 1.2" offset="0 0"/>
class Mask : public SortingGroup {
 public:
  std::optional<draw::Image> Stencil(const Affine& toWindow) const override;

 private:
  void Read(Attributes& xml) override;

  const Picture* picture = nullptr;
  Vec2 offset;
  Vec2 size;
};

}  // namespace craterwind::inline engine
