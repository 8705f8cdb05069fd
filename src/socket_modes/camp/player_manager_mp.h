// Walks an avatar of the town or a camp: the own one by the buttons, the others by their reports.
#pragma once

#include <string_view>

#include "avatar/char_manager.h"
#include "session/presence/network_identity.h"

namespace craterwind::socket_modes {

class GameManagerMP;

// It takes its mount, weapon type and animators from the CharManager on its object.
class PlayerManagerMP : public Behaviour {
 public:
  static constexpr float speedX = 3;  // units a second

  bool facingRight = true;
  bool lockPlayer = false;
  bool isShooting = false;

  // A code of common/pose_code.h, without the weapon's offset.
  void AnimPlayer(int stado);
  void FlipPlayer(bool Facing);
  void PlayByAnim(std::string_view anima) const { Rig().anim->Play(anima); }

  // Replaces the walk in progress, and ends facing that way.
  void StarWalkingAuto(Vec2 goalPosition, bool facing);
  // A walk that takes two seconds, however far it is.
  Routine PositionSmoothing2(Vec2 goalPosition, bool facing, int enumState);
  void StopMovingLerp();

  void WalkLeft() { Walk(-1); }
  void WalkRight() { Walk(1); }
  void StopMoving();

  // Its name plate, which may hang below its own place in a crowd (NamePlateRows).
  const Ref<Object>& Plate() const { return plate; }
  float PlateRest() const { return plateRest; }
  float PlateDrop() const { return plateDrop; }
  void DropPlate(float drop);
  bool IsOwn() const { return networkIdentity->IsControlling(); }

  float GetLastRotation() const { return lastRotation; }
  void SetRotation(float Value) const { barrelPivot->angle = Value; }

 private:
  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void Walk(int direction);
  void LetGo();
  void Halt();
  Routine WalkTo(Vec2 goal, bool facing);
  const avatar::FighterRig& Rig() const { return charManager->Rig(); }

  Bound<avatar::CharManager> charManager{this, "walker"};
  Bound<session::NetworkIdentity> networkIdentity{this, "walker"};
  Bound<Object> SelectPanel{this, "SelectPanel"};
  Bound<Object> barrelPivot{this, "aimPivot"};
  Ref<GameManagerMP> gameMan;
  RoutineHandle WalkIE;
  Ref<Object> plate;
  float plateRest = 0;
  float plateDrop = 0;
  int Movement = 0;  // -1 left, 1 right
  int EnumState = 0;
  float lastRotation = 0;
};

}  // namespace craterwind::socket_modes
