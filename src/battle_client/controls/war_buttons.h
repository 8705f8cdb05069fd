// The buttons of a war map. The battle server offers each while the fighter stands where it helps.
#pragma once

#include "battle_client/controls/control_part.h"

namespace craterwind::battle_client {

class WarButtons final : public ControlPart {
 public:
  // A fighter who hauls something can still use a unit, but not take it along.
  void ShowECannon(bool show, bool gotCaravan) {
    Offer("CannonBtn", "ECannonObj", show, gotCaravan);
  }
  void ShowEHealth(bool show, bool gotCaravan) { Offer("HealBtn", "EHealthObj", show, gotCaravan); }
  void ShowEsiege(bool show, bool gotCaravan) { Offer("PushBtn", "ESiegehObj", show, gotCaravan); }
  void ShowEReload(bool show) { Offer("EReloadObj", show); }
  void ShowEtower(bool show) { Offer("ETowerObj", show); }
  void ShowEexittower(bool show) { Offer("ExitTowerObj", show); }
  void ShowLockGate(bool show) { Offer("LockGateObj", show); }
  void ShowOffload(bool show) { Offer("OffLoadObj", show); }

 private:
  void OnCreate() override;
  void Offer(std::string_view button, bool show);
  void Offer(std::string_view use, std::string_view take, bool show, bool gotCaravan);
};

}  // namespace craterwind::battle_client
