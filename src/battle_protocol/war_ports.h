// What clients are told of the units on a war map. Several units share a message, each under the
// id of its own table.
#pragma once

#include <string>

#include "battle_protocol/records.h"
#include "net/multiplayer/port.h"

namespace craterwind::battle_protocol::war {

// What cannons, medics, siege engines and walls all load with.
struct UnitState {
  std::string gname{};
  int level = 0;
  Gauge hp{};
  int team = 0;
  bool isDead = false;
};
// A cannon's balls or a medic's charges.
struct Ammunition {
  int Bullet = 0;
  int MaxBullet = 0;
};

struct sDamageHit {
  float damage = 0;
  bool isDead = false;
  Gauge hp{};
};
struct HideZone {
  bool show = false;
};

// Cannons and medics.
struct CaravanLoadStart {
  UnitState unit{};
  bool Facing = true;
  int myteam = 0;  // of the receiver
  Ammunition ammunition{};
};
struct CaravanForAllLoadStart {
  UnitState unit{};
  bool Facing = true;
  Ammunition ammunition{};
};
struct sUpdateBullet {
  Ammunition ammunition{};
};
struct Attack {};

// clang-format off
struct CannonPort : net::Port<
    net::Observers<Attack>,                  // 0
    net::Target<CaravanLoadStart>,           // 1
    net::Observers<sUpdateBullet>,           // 2
    net::Observers<HideZone>,                // 3
    net::Observers<CaravanForAllLoadStart>,  // 4
    net::Observers<sDamageHit>               // 5
> {};
// clang-format on

// clang-format off
struct MedicPort : net::Port<
    net::Target<CaravanLoadStart>,           // 0
    net::Observers<sUpdateBullet>,           // 1
    net::Observers<HideZone>,                // 2
    net::Observers<CaravanForAllLoadStart>,  // 3
    net::Observers<sDamageHit>               // 4
> {};
// clang-format on

// Siege engines.
struct SiegeLoadStart {
  UnitState unit{};
  bool Facing = true;
  int myteam = 0;
};
struct SiegeForAllLoadStart {
  UnitState unit{};
  bool Facing = true;
};
struct RunAnim {
  int state = 0;  // 1 while it rolls
};
struct sDeath {
  float time = 0;  // seconds until it blows up
};

// clang-format off
struct SiegePort : net::Port<
    net::Observers<RunAnim>,               // 0
    net::Target<SiegeLoadStart>,           // 1
    net::Observers<HideZone>,              // 2
    net::Observers<SiegeForAllLoadStart>,  // 3
    net::Observers<sDamageHit>,            // 4
    net::Observers<sDeath>                 // 5
> {};
// clang-format on

// Walls.
struct WallLoadStart {
  UnitState unit{};
  int myteam = 0;
  bool isGateOpen = false;
};
struct UpdateSwitchGate {
  bool isGateOpen = false;
};

// clang-format off
struct WallPort : net::Port<
    net::Target<WallLoadStart>,        // 0
    net::Observers<UpdateSwitchGate>,  // 1
    net::Observers<sDamageHit>         // 2
> {};
// clang-format on

// Towers.
struct TowerLoadStart {
  int level = 0;
  Gauge hp{};
  std::string gname{};
  int team = 0;
  bool isDead = false;
};

// clang-format off
struct TowerPort : net::Port<
    net::Target<TowerLoadStart>,  // 0
    net::Observers<sDamageHit>    // 1
> {};
// clang-format on

// Ores.
struct OreLoadStart {
  std::string guildname{};
  int level = 0;
  int team = 0;
  Gauge hp{};
};

// clang-format off
struct OrePort : net::Port<
    net::Target<OreLoadStart>,   // 0
    net::Observers<sDamageHit>   // 1
> {};
// clang-format on

// A ship moves by its network transform.
struct ShipPort : net::Port<> {
  struct Values {
    int State = 0;  // of its animator
  };
};

}  // namespace craterwind::battle_protocol::war
