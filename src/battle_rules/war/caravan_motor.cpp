/*
 * Sets up a caravan from its record and keeps its stock within bounds. Unpack turns the record
 * back into a live unit, and each later change of stock goes through SetStock, which also sends
 * out the new amount. A cannon remembers the level of its own team's wall top while it stands in
 * that zone, and gives it as its shelter.
 */
#include "battle_rules/war/caravan_motor.h"

#include <algorithm>

#include "battle_rules/war/war_tags.h"
#include "engine/physics/body.h"
#include "engine/scene/element.h"

namespace craterwind::battle_rules {

void CaravanMotor::Read(Attributes& xml) { xml.Read("Bullet", Bullet); }

void CaravanMotor::Unpack(GameplayManager& battle, const CannonManager& record, bool facesRight) {
  Configure(battle, record.sheet);
  kind = record.CaravanId;
  CannonID = record.CannonID;
  const bool cannon = kind == Load::Cannon;
  MaxBullet = At(cannon ? Data().CannonMaxBullet : Data().CaravanMaxHealth, Level());
  reloadBullet = At(cannon ? Data().CannonReloadBullet : Data().CaravanReloadHealth, Level());
  // A recorded stock wins over the one read from the template, and both are capped: with a
  // template of 6 and a limit of 5, a new cannon starts with 5.
  Bullet = std::min(record.Bullet.value_or(Bullet), MaxBullet);

  facingRight = facesRight;
  GetObject().scale.x = facingRight ? 1 : -1;
  GetObject().layer = layer::OfTeam(Team());
  hitBox->tag = tag::Caravan(battle_protocol::OtherTeam(Team()));
}

void CaravanMotor::SetStock(int stock) {
  Bullet = std::max(std::min(stock, MaxBullet), 0);
  sUpdateBullet();
}

Muzzle CannonMotor::Attack() {
  UseBullet();
  port.Send(war_message::Attack{});
  return {ArrowPanel->WorldPosition(), ArrowPanel->WorldAngle(), facingRight};
}

void CannonMotor::OnTriggerEnter(Collider& other) {
  if (!zone::Is(other.Tag(), zone::wallTop, Team())) return;
  if (const auto* wall = other.GetObject().FindAbove<WarUnit>()) TowerLevel = wall->Level();
}

void CannonMotor::OnTriggerExit(Collider& other) {
  if (zone::Is(other.Tag(), zone::wallTop, Team())) TowerLevel.reset();
}

void HealthMotor::ReloadBulletIni() {
  SetStock(Stock() - ReloadBullet());
  if (Stock() == 0) GetObject().Destroy();
}

}  // namespace craterwind::battle_rules
