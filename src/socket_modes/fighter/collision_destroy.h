// A shot of the socket-driven modes: at its first contact that counts it reports where it landed,
// shows its impact and goes. It digs nothing and hurts no one; the backend decides.
#pragma once

#include "session/presence/network_identity.h"

namespace craterwind::socket_modes {

// <CollisionDestroy battletype="1" weaponId="5" SkillWeapon="0" BombTrigger="false"/>
class CollisionDestroy : public Behaviour {
 public:
  int weaponId = 0;
  bool facingRight = true;
  bool BombTrigger = false;
  int SkillWeapon = 0;
  int battletype = 0;
  // A turn battle's shot of a volley of bombs counts here: a service of the turn battle.
  std::function<void()> addAttackNumber;

 private:
  void Read(Attributes& xml) override;
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;
  bool Counts(const Collider& other) const;
  void StickWeapon(const Collider& other);

  Bound<session::NetworkIdentity> networkIdentity{this, "shot"};
  Bound<Object> expoPosition{this, "expoPosition"};
  bool reported = false;
};

}  // namespace craterwind::socket_modes
