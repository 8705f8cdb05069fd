// A player's fighter as a war sees it. It hands contacts, ticks and the fighter's end to its parts.
#pragma once

#include <optional>

#include "battle_rules/war/errands.h"
#include "battle_rules/war/war_actions.h"

namespace craterwind::battle_rules {

class WarMap;

// <WarFighter/>, beside the MotorRB. In the other modes it only refuses the war's commands.
class WarFighter final : public net::NetworkBehaviour {
 private:
  struct Parts {
    explicit Parts(MotorRB& fighter)
        : haul(fighter),
          stations(fighter),
          errands(fighter, haul),
          actions(fighter, stations, haul) {}

    Haul haul;
    Stations stations;
    Errands errands;
    WarActions actions;
  };

  void OnStartServer() override;
  void OnTick() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // By death or by leaving.
  void Retire();
  void FollowGeneral();
  bool IsInAuraOf(const Ref<MotorRB>& other) const;

  Ref<MotorRB> fighter;
  Ref<WarMap> map;
  std::optional<Parts> parts;
};

}  // namespace craterwind::battle_rules
