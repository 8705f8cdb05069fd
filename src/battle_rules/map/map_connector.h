// The root of a battle map on the battle server: how the referee reaches the things on it.
#pragma once

#include "engine/scene/behaviour.h"

namespace craterwind::terrain {
class ClickAndDestroyOptimized;
}

namespace craterwind::battle_rules {

// It finds them by their ids. What a map lacks is empty.
class MapConnector final : public Behaviour {
 public:
  // The occasion for ships that set out with the first round; any other is the number of a wave.
  static constexpr int withPlay = 0;

  void SetSails() const;
  void LaunchShips(int occasion) const;
  // On an escort map: the place past which the friend sets that wave off.
  Ref<Object> WavePortal(int wave) const;

  Ref<Object> BeamMiddle;
  Ref<Object> TagCollider;
  Ref<Object> WinPortal;
  Ref<terrain::ClickAndDestroyOptimized> destroyer;

 private:
  void OnCreate() override;
};

}  // namespace craterwind::battle_rules
