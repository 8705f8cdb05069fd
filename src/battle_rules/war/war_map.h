// The units of a war map: it sets them up for the two guilds, brings caravans in, shows them all
// to each player who joins, and passes every explosion on to them.
#pragma once

#include <array>
#include <vector>

#include "battle_rules/war/buildings.h"
#include "battle_rules/war/caravan_motor.h"
#include "battle_rules/war/siege_motor.h"

namespace craterwind::battle_rules {

struct CaravanOrder;

// <WarMap/>, beside the MapConnector. It finds the buildings and siege engines below it by their
// kind, the red ore first. A caravan starts at each object with an id like "cannon0" or "medic5":
// the number is its slot.
class WarMap final : public net::NetworkBehaviour {
 public:
  // Puts a caravan on the map, in the slot that its record names.
  void SpawnCaravan(const CannonManager& record, Vec2 position, bool facingRight);

  // Those that are gone leave their places empty.
  static constexpr int slotCount = 10;
  using Slots = std::array<Ref<CaravanMotor>, slotCount>;
  Slots cannonMotor;
  Slots healthMotor;
  std::vector<Ref<OriMotor>> oriMotor;
  std::vector<Ref<TowerMotor>> towerMotor;
  std::vector<Ref<SiegeMotor>> siegeMotor;
  Ref<WallMotor> wallMotor;

  // The fighters whose presence makes those around them stronger.
  std::vector<Ref<MotorRB>> generals;

 private:
  void OnStartServer() override;
  void ConfigureFixedUnits();
  void PlaceCaravans(Load kind);
  void AddCaravan(const CaravanOrder& order);
  // Until the war's outcome has been reported.
  Routine KeepTime();

  // With the level of the guild's buildings.
  Banner BuildersOf(int team) const;
  Slots& SlotsOf(Load kind) { return kind == Load::Cannon ? cannonMotor : healthMotor; }
  // In the order in which an explosion reaches them.
  std::vector<Ref<WarUnit>> Units() const;

  Ref<GameplayManager> referee;
  // By team: the backend's orders so far, of either kind.
  std::array<int, 2> cannonRecall{};
};

}  // namespace craterwind::battle_rules
