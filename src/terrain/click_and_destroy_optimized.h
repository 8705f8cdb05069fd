// The digger of a map: it stamps craters into the map's layers.
#pragma once

#include "terrain/paintable_layer.h"

namespace craterwind::terrain {

// The layer pixel of the lower left corner of a stamp of that radius, centred `offset` world units
// from the layer's own corner.
Pixel StampCorner(Vec2 offset, int pixelsPerUnit, int radius);

// The layers are named by their ids, and may be left out. Their corner lies at (-Xgap, -Ygap).
// <ClickAndDestroyOptimized primaryLayer="collision" secondaryLayer="visible" thirdLayer="outline"
//                           Xgap="28" Ygap="10"/>
class ClickAndDestroyOptimized : public Behaviour {
 public:
  Ref<PaintableLayer> primaryLayer;    // collision
  Ref<PaintableLayer> secondaryLayer;  // visible
  Ref<PaintableLayer> thirdLayer;      // outline
  float Xgap = 0;
  float Ygap = 0;

  // The battle server's dig. Colliders follow on the next frame.
  void PinPoint(Vec2 at, int circleSize, const Shape& destroyCircle);
  // A client's dig. The smaller hole in the outline layer leaves the crater a rim.
  void PinPointLocal(Vec2 at, int circleSize, const Shape& destroyCircle,
                     const Shape& outlineCircle);

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;

  std::string primaryId, secondaryId, thirdId;
};

}  // namespace craterwind::terrain
