/*
 * Carries the life of a war unit from its sheet to its fall. Configure must come first, since
 * damage reads both the battle and the sheet. Suffer then filters each explosion by side and
 * distance, takes the damage off the life and passes the result to the derived unit's DamageHit.
 */
#include "battle_rules/war/war_unit.h"

#include <algorithm>
#include <utility>

#include "battle_rules/referee/gameplay_manager.h"
#include "battle_rules/rules/damage.h"

namespace craterwind::battle_rules {

void WarUnit::Configure(GameplayManager& battle, UnitSheet values) {
  gameplayManager = battle;
  sheet = std::move(values);
  if (auto* presence = GetObject().Find<TagWarPresence>()) presence->Join(battle, Team());
  OnConfigured();
}

void WarUnit::Suffer(const Impact& impact) {
  // A caravan that was picked up in this frame is still here.
  if (isDead || GetObject().Doomed() || impact.shot.TeamId == Team()) return;
  const float radius = BlastRadius(Data(), impact.shot);
  const float distance = Distance(impact.position, BasePositionDamage());
  // A unit exactly on the edge of the blast is spared.
  if (distance >= radius) return;
  const std::optional<float> damage = DamageFrom(impact.shot, DistanceFactor(distance, radius));
  if (!damage) return;

  // Damage is capped at what is left: 50 against a life of 30 takes 30. Fall runs before
  // DamageHit, so the hit already reports the unit as dead.
  const float taken = std::min(*damage, sheet.life);
  sheet.life -= taken;
  if (sheet.life <= 0) Fall();
  DamageHit({taken, isDead, Hp()});
}

std::optional<float> WarUnit::DamageFrom(const Shot& shot, float distanceFactor) const {
  return UnitDamage(Data(), shot, {BasePositionDamage(), sheet.DmrStat + sheet.DefStat, Shelter()},
                    distanceFactor);
}

void WarUnit::Fall() {
  Log().Info("{} of {} has fallen", GetObject().name, sheet.gname);
  sheet.life = 0;
  isDead = true;
  standing->Hide();
}

void WarUnit::RemoveAfter(float seconds) {
  After(seconds, [this] { GetObject().Destroy(); });
}

const ServerData& WarUnit::Data() const { return Battle().Data(); }

}  // namespace craterwind::battle_rules
