// Pictures and pixel buffers in the world.
#pragma once

#include <memory>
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

  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;
};

// A pixel buffer with its lower left corner on the object.
class PixelSprite : public Drawable {
 public:
  std::shared_ptr<const PixelBuffer> buffer;
  float pixelsPerUnit = 32;

  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;
};

// Shows all below its object only inside a picture's shape: a portrait. It sorts as a group.
// <Mask picture="ui/disc" size="1.2 1.2" offset="0 0"/>
class Mask : public SortingGroup {};

}  // namespace craterwind::inline engine
