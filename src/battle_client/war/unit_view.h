// What every war unit shows on a client: its plate, its level and colour, and the hits that it
// takes.
#pragma once

#include <string>
#include <string_view>

#include "battle_protocol/war_ports.h"
#include "engine/animation/animator.h"
#include "engine/draw/effects.h"
#include "net/multiplayer/network_behaviour.h"

namespace craterwind::battle_client {

namespace war = battle_protocol::war;

// It has the template war/parts/plate below it, and an animated object "art".
class UnitView : public net::NetworkBehaviour {
 protected:
  // The state's own name is not shown; `name` is.
  void ShowUnit(std::string name, const war::UnitState& unit);
  void ShowStock(war::Ammunition stock) const;
  // `debris` is a template under war/fx. The numbers of a volley's hits rise apart, as over a
  // fighter.
  void ShowHit(const war::sDamageHit& hit, std::string_view debris);
  // The mark on the ground shows only for the unit's own side.
  void MarkZoneFor(int viewerTeam) const;
  int ViewerTeam() const;
  // A blast, and the unit is gone.
  void Death(float seconds);
  void HidePlate() const { PanelName->Hide(); }

  Object& Effect(std::string_view name, Vec2 position, float angle = 0) const;
  Vec2 EffectPos() const { return centre->WorldPosition(); }
  // The parameters of a picture in this unit's level and colour.
  std::string Livery() const;

  Bound<Animator> anim{this, "art"};

 private:
  void ShowLife(battle_protocol::Gauge hp) const;

  RisingNumbers rising;
  int level = 0;
  int team = battle_protocol::redTeam;
  Bound<Object> PanelName{this, "PanelName"};
  Bound<Object> centre{this, "BasePositionDamage"};
};

}  // namespace craterwind::battle_client
