/*
 * Carries out what the immobile war units do beyond WarUnit: the wall switches its gate and limits
 * what harms it, towers and ores choose by tag whose shots they stop, and the fall of an ore ends
 * the war. Each kind reports through a port of its own.
 */
#include "battle_rules/war/buildings.h"

#include "battle_rules/referee/gameplay_manager.h"

namespace craterwind::battle_rules {

using battle_protocol::OtherTeam;

void WallMotor::SwitchGate() {
  isGateOpen = !isGateOpen;
  Log().Info("isGateOpen in{}", isGateOpen);
  GatePass->Show(!isGateOpen);
  port.Send(war_message::UpdateSwitchGate{isGateOpen});
}

void WallMotor::sLoadStart(const Ref<net::Connection>& client, int myteam) const {
  port.SendTo(client, war_message::WallLoadStart{State(), myteam, isGateOpen});
}

std::optional<float> WallMotor::DamageFrom(const Shot& shot, float /*distanceFactor*/) const {
  // The wall takes hits from the red team alone, at a value set by EnemyLevel rather than by the
  // shot's attack.
  if (shot.TeamId != redTeam || !shot.BreaksWalls()) return std::nullopt;
  return At(Data().CannonWall, Battle().Room().EnemyLevel);
}

void TowerMotor::sLoadStart(const Ref<net::Connection>& client, int /*myteam*/) const {
  port.SendTo(client, war_message::TowerLoadStart{Level(), Hp(), Sheet().gname, Team(), IsDead()});
}

void TowerMotor::SetCount(int fighters) {
  current = fighters;
  // ContactWith explodes a shot on the Map tag of its own team, so the other team's number makes a
  // manned tower stop that team's shots.
  mapColider->tag = current > 0 ? tag::Map(OtherTeam(Team())) : std::string(tag::mapDummy);
}

void OriMotor::OnConfigured() { hitBox->tag = tag::Ore(OtherTeam(Team())); }

void OriMotor::sLoadStart(const Ref<net::Connection>& client, int /*myteam*/) const {
  port.SendTo(client, war_message::OreLoadStart{Sheet().gname, Level(), Team(), Hp()});
}

void OriMotor::DamageHit(const war_message::sDamageHit& hit) {
  if (hit.isDead) Battle().ending.warOver(Team() - redTeam);
  port.Send(hit);
}

}  // namespace craterwind::battle_rules
