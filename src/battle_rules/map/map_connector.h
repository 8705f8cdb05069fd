// The root of a battle map on the battle server: how the referee reaches the things on it.
#pragma once

#include <string_view>

#include "engine/scene/behaviour.h"

namespace craterwind::terrain {
class ClickAndDestroyOptimized;
}

namespace craterwind::battle_rules {

// It finds them by their ids. What a map lacks is empty.
class MapConnector final : public Behaviour {
 public:
  void SetSails() const;
  // Send off the ships that set out with the first round, and those that bring that wave.
  void ShipGo() const;
  void ShipGoNavy(int wave) const;
  // On an escort map: the place past which the friend sets that wave off.
  Ref<Object> WavePortal(int wave) const;

  Ref<Object> BeamMiddle;
  Ref<Object> TagCollider;
  Ref<Object> WinPortal;
  Ref<terrain::ClickAndDestroyOptimized> destroyer;

 private:
  void OnCreate() override;
  void LaunchShips(int wave, float seconds, std::string_view notice) const;
};

}  // namespace craterwind::battle_rules
