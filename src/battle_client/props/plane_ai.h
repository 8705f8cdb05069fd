// A plane that patrols around a point by itself, and turns back in half loops. Its engine is
// heard where it flies, as a mount's steps are: the town is wider than the window.
#pragma once

#include <string>

#include "engine/scene/behaviour.h"

namespace craterwind::battle_client {

// Beside a Body. Its picture faces left.
// <PlaneAI facingRightx="false" BabaPlane="3" speedX="5" guardxposition="0" UpAndDown="false"
//          Stif="a sound" SDive="a sound"/>
class PlaneAI final : public Behaviour {
 public:
  bool diev = false;  // its engine has stopped

  void WalkRight() { Head(true); }
  void WalkLeft() { Head(false); }
  void WalkUp(float degrees);
  void WalkDown(float degrees) { WalkUp(-degrees); }

 private:
  void Read(Attributes& xml) override;
  void OnStart() override { Start(Fly()); }
  void OnFrame() override;

  Routine Fly();
  Routine HalfLoop();
  Routine Dive();
  Routine KeepHeight(float cruise);
  // Holds one pitch for a second, and then takes the other.
  Routine Correct(float pitch, float level);
  void MovePlayer();
  void Head(bool right);
  bool HeadsAway() const;

  bool facingRightx = false;
  bool UpAndDown = false;   // it descends from its cruise height, and not from a height of 4
  bool OverTheTop = false;  // it flies on its back
  float BabaPlane = 0;      // the lowest cruise height
  float speedX = 5;
  float guardxposition = 0;
  std::string Stif, SDive;
};

}  // namespace craterwind::battle_client
