// What a fighter gets done on a war map by staying in a zone: the process bar.
#pragma once

#include <string_view>

#include "battle_rules/rules/timers.h"
#include "engine/core/ref.h"

namespace craterwind::inline engine {
class Collider;
}

namespace craterwind::battle_rules {

class Haul;
class MotorRB;
class WallMotor;

class Errands {
 public:
  Errands(MotorRB& fighter, Haul& haul) : fighter(fighter), haul(haul) {}

  void Enter(const Collider& zone);
  void Leave(const Collider& zone);
  void Tick();

 private:
  enum class Process { TakeIntel, TakeTreasure, Report, Deliver, Exit, TakeAmmunition, Climb };

  // The attackers' business: intel, the treasury and their depot.
  void Raid(std::string_view zone);
  void Begin(Process type);
  void Complete();
  void Deliver();
  void Climb();

  MotorRB& fighter;
  Haul& haul;
  Timer onProcess;
  Process onProcessType{};
  Ref<WallMotor> wallMotor;  // whose ladder it stands at
  bool igotIntel = false;
};

}  // namespace craterwind::battle_rules
