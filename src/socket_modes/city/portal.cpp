/*
 * Turns the trigger contacts of a city fighter into calls on the city's manager, which is looked
 * up once at start; outside the city mode that reference stays empty and contacts are ignored.
 * Portals and the attack gate matter only for the fighter controlled here, while the defence zone
 * counts for every fighter, by its side.
 */
#include "socket_modes/city/portal.h"

#include "engine/physics/body.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "socket_modes/city/game_manager_ro.h"

namespace craterwind::socket_modes {

void PortalID::Read(Attributes& xml) { xml.Read("PlaceID", PlaceID); }

void Portal::Read(Attributes& xml) {
  xml.Read("teamMember", teamMember);
  xml.Read("BattleType", BattleType);
}

void Portal::OnStart() {
  if (BattleType != GameManagerRO::cityMode) return;
  if (const Ref<Object> manager = GetRuntime().GetWorld().FindByName("GameManagerRO")) {
    gamemanagerRo = manager->Find<GameManagerRO>();
  }
}

void Portal::OnTriggerEnter(Collider& other) {
  if (!gamemanagerRo) return;
  const std::string& tag = other.Tag();
  if (networkIdentity->IsControlling()) {
    if (tag == "GoBackToCity" || tag == "PortalEnemy1") {
      Portalz = 2;
      const PortalID* place = other.GetObject().Find<PortalID>();
      gamemanagerRo->StartPortal(place != nullptr ? place->PlaceID : 0);
    } else if (tag == "AttackGuild") {
      gamemanagerRo->ShowAttackButton();
    }
  }
  if (tag == "ShieldZone1") {
    inZone = true;
    // One that enters already fallen is only remembered in inZone, and Fallen(false) counts it in
    // later.
    if (!fallen) Count(true);
  }
}

void Portal::OnTriggerExit(Collider& other) {
  if (!gamemanagerRo) return;
  const std::string& tag = other.Tag();
  if (networkIdentity->IsControlling()) {
    if (tag == "AttackGuild") gamemanagerRo->HideAttackButton();
    if (tag == "GoBackToCity" || tag == "PortalEnemy1") gamemanagerRo->LeftPortal();
  }
  if (tag == "ShieldZone1") {
    inZone = false;
    Count(false);
  }
}

void Portal::Fallen(bool now) {
  fallen = now;
  if (inZone) Count(!fallen);
}

// Counts the fighter in or out of the zone, once each way.
void Portal::Count(bool in) {
  // A fighter that falls in the zone, leaves it and is then destroyed asks for Count(false) three
  // times, but the manager hears one call. The side is read anew each time, so teamMember must
  // stay the same while the fighter is counted.
  if (!gamemanagerRo || AlreadyEnter == in) return;
  AlreadyEnter = in;
  if (in) {
    Defender() ? gamemanagerRo->ShieldUp() : gamemanagerRo->IntruderUp();
  } else {
    Defender() ? gamemanagerRo->ShieldDown() : gamemanagerRo->IntruderDown();
  }
}

// A fighter that leaves the city, or falls, while in the zone no longer counts there.
void Portal::OnDestroy() { Count(false); }

}  // namespace craterwind::socket_modes
