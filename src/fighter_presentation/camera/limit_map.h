// The bounds within which a camera may move, and the flag that suspends dragging it.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/element.h"

namespace craterwind::fighter_presentation {

// <LimitMap MaxMapX="20" MaxMapYUp="0" MaxMapYDown="0"/>, each a distance from the origin.
class LimitMap final : public Behaviour {
 public:
  float MaxMapX = 0;
  float MaxMapYUp = 0;
  float MaxMapYDown = 0;
  bool DragCancel = false;  // while a control is held

  void DragCancelTrue() { DragCancel = true; }
  void DragCancelFalse() { DragCancel = false; }

  // The bounds may cross, so this is no std::clamp: the upper one wins.
  Vec2 Clamp(Vec2 point, float extraWidth = 0) const {
    const float reach = MaxMapX + extraWidth;
    return {std::max(std::min(point.x, reach), -reach),
            std::min(std::max(point.y, -MaxMapYDown), MaxMapYUp)};
  }

 private:
  void Read(Attributes& xml) override {
    xml.Read("MaxMapX", MaxMapX);
    xml.Read("MaxMapYUp", MaxMapYUp);
    xml.Read("MaxMapYDown", MaxMapYDown);
  }
};

}  // namespace craterwind::fighter_presentation
