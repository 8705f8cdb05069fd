// What the referee of a battle tells its clients. Clients ask nothing of it.
#pragma once

#include <string>

#include "battle_protocol/records.h"
#include "battle_protocol/vocabulary.h"
#include "net/multiplayer/port.h"

namespace craterwind::battle_protocol::referee {

// Loading.
struct localgamemanagerTarget {};
struct localgamemanager {};
struct BeamDeactivate {};
struct BlackOn {};
struct BlackOff {};
struct BlackOffTarget {};
struct StartCam {};
struct StartCam2 {};
struct StartCamSelf {};
struct ObserversTeleport {
  Ref<net::NetworkObject> ident{};
  Point position{};
};
struct BulletTeleport {
  Ref<net::NetworkObject> ident{};
  Point position{};
};
struct LandName {
  std::string OwnerName{};
  std::string EnemyName{};
  std::string landName{};
};

// Play.
struct GameCountDown {
  float timeLeft = 0;
};
struct GameStart {};
struct ShowRoundTimer {};
struct TimerStart {
  int Round = 0;
  float gameCountDown = 0;
};
struct TimerBeep {
  float gameCountDown = 0;
};
struct AssignWind {
  float windForce = 0;
  int windDirect = 0;  // 1-5 blows to the right, 6-9 to the left
};
// A crater, for the clients to dig as the battle server did.
struct ExplosionCallObs {
  float posx = 0;
  float posy = 0;
  int WeaponId = 0;
  float rotz = 0;
  int reverse = 0;  // 1 for a shot fired to the left
  int wlevel = 0;
  int itemId = 0;
  bool isWeaponEffect = false;
};
// For a player who comes while the battle is under way, set without the show that the others saw:
// each crater dug before it came, and the round as it stands.
struct CraterTarget {
  float posx = 0;
  float posy = 0;
  int WeaponId = 0;
  int wlevel = 0;
  int itemId = 0;
  bool isWeaponEffect = false;
};
struct RoundTarget {
  int Round = 0;
  float gameCountDown = 0;
  float windForce = 0;
  int windDirect = 0;
};
struct ShowTutorial {
  int tutorial = 0;
};

// Departures and the end.
struct DestroyPlayerLocal {
  std::string cid{};
};
struct PlayerQuit {
  int tag = 0;
};
struct LeavingWar {};
struct ObsWarOver {
  WarOverCode code{};
};
struct GameOver {};

// clang-format off
struct Port : net::Port<
    net::Target<localgamemanagerTarget>,  // 0
    net::Observers<localgamemanager>,     // 1
    net::Observers<DestroyPlayerLocal>,   // 2
    net::Observers<BeamDeactivate>,       // 3
    net::Observers<ObsWarOver>,           // 4
    net::Target<ShowTutorial>,            // 5
    net::Target<LeavingWar>,              // 6
    net::Observers<PlayerQuit>,           // 7
    net::Observers<BulletTeleport>,       // 8
    net::Observers<ObserversTeleport>,    // 9
    net::Observers<ExplosionCallObs>,     // 10
    net::Observers<AssignWind>,           // 11
    net::Observers<BlackOn>,              // 12
    net::Observers<BlackOff>,             // 13
    net::Observers<StartCam2>,            // 14
    net::Target<LandName>,                // 15
    net::Target<BlackOffTarget>,          // 16
    net::Target<StartCamSelf>,            // 17
    net::Observers<StartCam>,             // 18
    net::Observers<GameCountDown>,        // 19
    net::Observers<GameStart>,            // 20
    net::Observers<ShowRoundTimer>,       // 21
    net::Observers<TimerStart>,           // 22
    net::Observers<TimerBeep>,            // 23
    net::Observers<GameOver>,             // 24
    net::Target<CraterTarget>,            // 25
    net::Target<RoundTarget>              // 26
> {};
// clang-format on

}  // namespace craterwind::battle_protocol::referee
