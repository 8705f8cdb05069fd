// Two behaviours for trying ground out by hand. No battle uses them.
#pragma once

#include <string>

#include "terrain/paintable_layer.h"

namespace craterwind::terrain {

// Digs and builds at the pointer, for whoever calls its handlers. The layers are named by their
// ids. <ClickAndDestroy primaryLayer="collision" secondaryLayer="outline"/>
class ClickAndDestroy : public Behaviour {
 public:
  int circleSize = 16;
  int outlineSize = 4;
  Ref<PaintableLayer> primaryLayer;
  Ref<PaintableLayer> secondaryLayer;

  void OnLeftMouseButtonClick();
  void OnRightMouseButtonClick();
  // Digs at a fixed point.
  void PinPoint();

 private:
  void Read(Attributes& xml) override;
  void OnStart() override;
  Vec2 PointerOnLayer() const;
  void Dig(Vec2 offset);

  std::string primaryId, secondaryId;
  Shape destroyCircle;
  Shape outlineCircle;
};

// Drops a template at the pointer when B is pressed. <MouseBallSpawn ball="template"/>
class MouseBallSpawn : public Behaviour {
 private:
  void Read(Attributes& xml) override;
  void OnFrame() override;

  std::string ball;
};

}  // namespace craterwind::terrain
