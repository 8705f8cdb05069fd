// Which animator parameters each presentation message sets.
#pragma once

#include <optional>

#include "battle_protocol/presentation_port.h"

namespace craterwind::fighter_presentation {

namespace message = battle_protocol::presentation;

// What the poses of a fighter depend on.
struct Bearing {
  int weaponType = 0;
  bool mounted = false;
  bool isEnemy = false;
};

// An empty code leaves its parameter as it is.
struct PoseCodes {
  std::optional<int> body;     // "State" of the mount or the beast
  std::optional<int> fighter;  // "State" of the figure
  std::optional<int> foot;     // "FState" of the figure; never set for a rider

  friend bool operator==(const PoseCodes&, const PoseCodes&) = default;
};

int IdleCode(int weaponType);
// The 1 to 5 of the states "Shoot1" and "Hurt1": types without poses of their own share the first.
int PoseSet(int weaponType);

PoseCodes PoseFor(const message::SetState& state, Bearing bearing);
PoseCodes PoseFor(const message::StartFire& fire, Bearing bearing);
PoseCodes PoseFor(const message::OStopShoot& stop, Bearing bearing);
PoseCodes PoseFor(const message::FreezeEffect& freeze, Bearing bearing);
PoseCodes PoseFor(const message::ShowItemBomb& bomb, Bearing bearing);
PoseCodes PoseFor(const message::HideItemBomb& bomb, Bearing bearing);

}  // namespace craterwind::fighter_presentation
