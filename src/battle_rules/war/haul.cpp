/*
 * Moves a load onto a fighter's cart and off again. Whichever way it changes, SetLoad keeps the
 * load's id, the flag and the walking speed in step before the cart is spawned or removed. Only
 * PickUp fills cannonManager, which is how Drop tells a caravan to put down from goods that
 * vanish.
 */
#include "battle_rules/war/haul.h"

#include <utility>

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/map/map_connector.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "battle_rules/war/war_map.h"

namespace craterwind::battle_rules {
namespace {

constexpr float caravanspeed = 0.25f;  // what a load takes off the walking speed
// Where the cart is, and a little above, so that a caravan never starts inside a slope.
constexpr Vec2 CannonPos{-2.7f, 0.4f};

}  // namespace

Load Haul::CaravanId() const { return fighter.playerMan->CaravanId; }

bool Haul::CanTake() const { return fighter.mountId != mount::none && !fighter.war.igotCaravan; }

void Haul::Take(Load load) {
  SetLoad(load);
  fighter.playerMan->SpawnCaravan();
}

void Haul::PickUp(CaravanMotor& caravan) {
  cannonManager = caravan.Pack();
  Take(caravan.Kind());
  caravan.GetObject().Destroy();
}

void Haul::Drop() {
  if (!fighter.war.igotCaravan) return;
  SetLoad(Load::None);
  fighter.playerMan->UnSpawnCaravan();
  // The exchange empties the record, so dropping a later load of treasure cannot put the same
  // cannon down again.
  if (const auto record = std::exchange(cannonManager, std::nullopt)) {
    fighter.Battle().Map().GetObject().Get<WarMap>().SpawnCaravan(
        *record, fighter.GetObject().WorldTransform() * CannonPos, !fighter.legs.FacingRight());
  }
}

void Haul::SetLoad(Load load) {
  const bool loaded = load != Load::None;
  fighter.playerMan->CaravanId = load;
  fighter.war.igotCaravan = loaded;
  // Worked out from the mount's speed each time, so repeated loads do not add up: 3 becomes 2.75
  // loaded, and 3 again after.
  fighter.legs.landSpeed =
      At(fighter.Data().MountSpeed, fighter.mountId) - (loaded ? caravanspeed : 0);
  fighter.Tell(motor::ShowOffload{loaded});
}

}  // namespace craterwind::battle_rules
