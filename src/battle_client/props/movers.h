// Small behaviours that move an object.
#pragma once

#include <deque>

#include "engine/physics/body.h"
#include "engine/scene/behaviour.h"

namespace craterwind::battle_client {

// Flies straight, ten units a second for each unit of `Speed`.
class Projectile final : public Behaviour {
 public:
  Vec2 Direction;
  float Speed = 0;

 private:
  void OnFrame() override;
};

// Travels from `startMarker` to `endMarker`, wherever they move. <Lerptest speed="1"/>
class Lerptest final : public Behaviour {
 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;
  void OnFrame() override;

  Bound<Object> startMarker{this, "startMarker"};
  Bound<Object> endMarker{this, "endMarker"};
  float speed = 1;
  double startTime = 0;
  float journeyLength = 0;
};

// Spins the wheels `wrb1` and `wrb2` while Space is held, and locks them when it is let go.
class CarControl final : public Behaviour {
 private:
  void OnFrame() override;

  Bound<Body> wrb1{this, "wrb1"};
  Bound<Body> wrb2{this, "wrb2"};
};

// Moves with the arrow keys, and zooms the main camera with the wheel. <CameraMovement Speed="5"/>
class CameraMovement final : public Behaviour {
 private:
  void Read(Attributes& xml) override;
  void OnFrame() override;

  float Speed = 0;
};

// An endless backdrop of its children, left to right, that may lag behind the main camera.
// <ScrollBackground Parallax="true" paralaxSpeed="0.5" Scrolling="true" backgroundsize="20"
//                   viewZone="15"/>
class ScrollBackground final : public Behaviour {
 private:
  void Read(Attributes& xml) override;
  void OnStart() override;
  void OnFrame() override;
  float CameraX() const;

  bool Parallax = false;
  bool Scrolling = false;
  float backgroundsize = 0;  // the width of one child
  float paralaxSpeed = 0;
  float viewZone = 15;
  float lastCameraX = 0;
  std::deque<Ref<Object>> layers;
};

}  // namespace craterwind::battle_client
