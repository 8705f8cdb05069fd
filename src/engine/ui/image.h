// Pictures on a screen: flat ones, figures from the world, and a camera's view.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/draw/camera.h"
#include "engine/ui/widget.h"

namespace craterwind::inline engine::ui {

class Image : public Widget {
 public:
  // An empty name draws nothing; a missing picture throws.
  void SetPicture(std::string_view name) { picture = PictureNamed(name); }
  std::string PictureName() const;
  // How much of it is drawn, from the side named by `fillFrom`; clamped to 0..1.
  void SetFill(float amount) { fillAmount = Clamp01(amount); }
  float Fill() const { return fillAmount; }
  SizeInputs Sizing() const override { return {std::bit_cast<std::uintptr_t>(picture), 0}; }

 private:
  enum class Fit { Contain, Cover, Stretch };
  enum class Side { Left, Right, Top, Bottom };

  void ReadLook(Attributes& xml) override;
  Vec2 MeasureInside(Vec2 room) override;
  void DrawSelf(const Paint& paint) override;
  // An empty one, as the power bar before a shot, shows its picture whole as it fills: it is named
  // ahead (Foreshow) where it would be drawn, once for each place, so that its first fill finds it
  // made.
  void NameAhead(Rect where, const Affine& toWindow);

  const Picture* picture = nullptr;
  Rect named;  // in the window's pixels
  Fit fit = Fit::Contain;
  Side fillFrom = Side::Left;
  float fillAmount = 1;
};

// Draws the world objects below it (sprites, particles, a whole figure) inside a screen.
class Stage : public Widget {
 public:
  float unit = 100;      // screen units to the world unit
  Vec2 origin{0.5f, 1};  // where (0, 0) lies, as a fraction of its box from the top left

 private:
  void ReadLook(Attributes& xml) override;
  void DrawSelf(const Paint& paint) override;

  bool clip = false;
};

// Shows what an inset camera sees: the minimap.
class Viewport : public Widget {
 public:
  Ref<Camera> camera;

 private:
  void DrawSelf(const Paint& paint) override;
};

}  // namespace craterwind::inline engine::ui
