// Widgets in the world: name plates and bars over a fighter. They take no input.
#pragma once

#include "engine/draw/drawable.h"

namespace craterwind::inline engine::ui {

// Each widget directly below its object is laid out at its own size around the object's origin
// (anchor="bottom" stands it on the origin). <Canvas unit="100" upright="true" sorting="labels"/>
class Canvas : public Drawable {
 public:
  float unit = 100;      // screen units to the world unit
  bool upright = false;  // ignores the tilt and the mirroring of its object
  // Whether its widgets name ahead what they may show next (Paint::foresees), as a fighter's
  // angle, whose every digit would otherwise first go to the card as it changes.
  bool foresees = false;

  void Draw(DrawList& list, const Affine& toWindow, float alpha) override;

 private:
  void Read(Attributes& xml) override;
};

}  // namespace craterwind::inline engine::ui
