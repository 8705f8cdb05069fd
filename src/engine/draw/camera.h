// A view of the world, centred on its object.
#pragma once

#include "engine/core/color.h"
#include "engine/draw/draw_list.h"
#include "engine/physics/physics.h"
#include "engine/scene/behaviour.h"

namespace craterwind::inline engine {

// <Camera size="9" background="night" hideLayers="16" onlyLayers="20 21"/>
// Fills the window, unless a ui::Viewport shows it (inset="true"). For a camera an object on
// layer 0 is on the layer of its parent.
class Camera : public Behaviour {
 public:
  float size = 5;  // half the height that it sees, in world units
  LayerMask layers = allLayers;
  Color background = palette::night;

  // The awake camera that fills the window, if there is one; of several, the last to wake.
  static Ref<Camera> Main(Runtime& runtime);

  // The part of the world that it sees at the window's present shape.
  Rect View() const;
  Vec2 WindowToWorld(Vec2 pixel) const;
  Vec2 WorldToWindow(Vec2 world) const;
  // World units in a pixel of the whole window; none before there is a window. A camera that
  // eases towards a goal lands on it once it is a fraction of this away, or it would creep on by
  // ever smaller fractions of a pixel and have the whole view painted anew in every frame.
  float UnitsAPixel() const;
  // Draws what it sees into that part of the window.
  void Draw(DrawList& list, Rect window) const;

 private:
  void Read(Attributes& xml) override;
  void OnWake() override;
  Affine ToWindow(Rect window) const;
  Rect WholeWindow() const;

  bool inset = false;
};

}  // namespace craterwind::inline engine
