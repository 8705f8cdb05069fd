// A slider, and with the element <Bar> a gauge that the player cannot move.
#pragma once

#include "engine/core/signal.h"
#include "engine/ui/button.h"

namespace craterwind::inline engine::ui {

class Slider : public Control {
 public:
  Signal<float> changed;
  Color barTint;

  // From 0 to 1; anything else is clamped, and NaN is 0.
  float Value() const { return value; }
  // Notifies, on a change.
  void Set(float newValue);
  void SetSilently(float newValue) { value = Clamp01(newValue); }

 private:
  void ReadLook(Attributes& xml) override;
  void DrawSelf(const Paint& paint) override;
  bool TakesPointer() const override { return knob != nullptr; }
  void OnPointer(PointerEvent::Kind kind, Vec2 at) override;
  Rect Track() const;

  float value = 0;
  const Picture* bar = nullptr;
  const Picture* knob = nullptr;
};

}  // namespace craterwind::inline engine::ui
