// What a city fighter tells the city's manager of the areas it walks through: the portals, the
// attack gate and the defence zone. The areas are told apart by their tags.
#pragma once

#include "session/presence/network_identity.h"

namespace craterwind::socket_modes {

class GameManagerRO;

// <PortalID PlaceID="0"/> on a portal's area: where the backend sends whoever enters it.
class PortalID : public Behaviour {
 public:
  int PlaceID = 0;

 private:
  void Read(Attributes& xml) override;
};

// <Portal teamMember="1" BattleType="3"/> on every city fighter: 1 or 3 a defender of the city,
// 2 an intruder. The spawner sets the side for the city it enters.
class Portal : public Behaviour {
 public:
  std::string idplayer;
  int teamMember = 1;
  int Portalz = 0;
  int BattleType = 3;
  bool AlreadyEnter = false;  // it counts in the defence zone

  // A fighter that falls in the zone no longer holds the shield, nor keeps it down, as on the
  // backend; stood up again where it fell, it counts once more.
  void Fallen(bool fallen);

 private:
  void Read(Attributes& xml) override;
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnDestroy() override;
  bool Defender() const { return teamMember == 1 || teamMember == 3; }
  void Count(bool in);

  bool inZone = false;  // it stands in the defence zone, fallen or not
  bool fallen = false;

  Ref<GameManagerRO> gamemanagerRo;
  Bound<session::NetworkIdentity> networkIdentity{this, "fighter"};
};

}  // namespace craterwind::socket_modes
