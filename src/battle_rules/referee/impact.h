// What one explosion does to the fighters in its blast and to the ground.
#pragma once

#include <string>

#include "battle_rules/rules/shot.h"
#include "engine/core/ref.h"

namespace craterwind::battle_rules {

class GameplayManager;
class MotorRB;

struct Impact {
  Shot shot;
  // The shooter may have left while the shot flew; its character id stays for the reports.
  Ref<MotorRB> shooter;
  std::string shooterCid;
  Vec2 position;
  // How the projectile lay; only passed on to the clients.
  float rotz = 0;
  bool reverse = false;
};

// Friend, foe and the shooter itself are hit alike.
void Settle(GameplayManager& referee, const Impact& impact);

}  // namespace craterwind::battle_rules
