// A projectile on the battle server: it flies under physics and explodes once.
#pragma once

#include "battle_protocol/shot_ports.h"
#include "battle_rules/referee/impact.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::inline engine {
class Body;
}

namespace craterwind::battle_rules {

class CollisionDestroyer final : public net::NetworkBehaviour {
 public:
  // Before the spawn. It leaves along its object's angle, mirrored when it faces left.
  void Launch(MotorRB& shooter, const Shot& shot, bool facingRight, float impulse);

 private:
  void OnTick() override;
  void OnTriggerEnter(Collider& other) override;
  Routine DelayImpact();

  net::Endpoint<battle_protocol::ProjectilePort> port{this};
  Ref<GameplayManager> gameplayManager;
  Ref<Body> body;
  Impact impact;
  bool alreadyBomb = false;
};

}  // namespace craterwind::battle_rules
