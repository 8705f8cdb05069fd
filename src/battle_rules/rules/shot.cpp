/*
 * Turns what a fighter has armed into an attack value, and decides from the tag of a touched
 * object whether a projectile flies on, bursts or explodes. The results depend on the arguments
 * alone.
 */
#include "battle_rules/rules/shot.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace craterwind::battle_rules {
namespace {

// The 3 of "Shield3".
std::optional<int> OwnerOf(std::string_view tag, std::string_view kind) {
  // The length check allows exactly one character after the kind, so neither "Shield" nor
  // "Shield12" has an owner.
  if (tag.size() != kind.size() + 1 || !tag.starts_with(kind)) return std::nullopt;
  const int owner = tag.back() - '0';
  if (owner < 1 || owner > battle_protocol::maxTagNumber) return std::nullopt;
  return owner;
}

bool IsObstacle(const Shot& shot, std::string_view touched) {
  // The Ore and Map tags name the team whose shots they stop, not the owner: OriMotor and
  // TowerMotor use the other team's number.
  const int team = shot.TeamId;
  return touched == tag::map || touched == tag::ship || touched == tag::anyPlayer ||
         touched == tag::Ore(team) || touched == tag::Caravan(team) || touched == tag::Map(team) ||
         (shot.BreaksWalls() && touched == tag::CannonTower(team)) ||
         ((shot.cannon || shot.IsBomb()) && touched == tag::AntiCannon(team));
}

}  // namespace

AttackValue ComputeAttack(const ServerData& data, const Stats& stats, const ArmedShot& armed,
                          bool isGeneralBoost) {
  if (armed.bulletType == BulletType::IceBomb) return {.isDamage = false};

  const bool magic = armed.isWeaponEffect || armed.isPow;
  const float attack = (magic ? stats.MattackStat : stats.AttackStat) + stats.DmgStat;
  const float reduction =
      (armed.isTriden ? data.TridenDeduct : 0) + data.AddDouble * static_cast<float>(armed.add2);
  const float add = data.AddBomb * static_cast<float>(armed.add50);
  const float bonus = add * attack + (isGeneralBoost ? attack * data.GeneralBoost : 0);
  // Both shares are taken from the same attack, not from each other's result: 200 with 0.2 added
  // and 0.3 taken away gives 200 - 60 + 40 = 180.
  return {.AttackHit = std::nearbyint(attack - reduction * attack + bonus),
          .damageAdd = add,
          .damageReduction = reduction};
}

float ClampPower(float power, float range) {
  // NaN would pass through min and max unchanged, so it is caught first; infinity becomes 0 too,
  // not the full range.
  return std::isfinite(power) ? std::max(std::min(power, range), 0.0f) : 0;
}

Contact ContactWith(const Shot& shot, std::string_view touchedTag) {
  if (const auto owner = OwnerOf(touchedTag, "Player")) {
    return owner == shot.TagId ? Contact::FliesOn : Contact::Explodes;
  }
  if (const auto owner = OwnerOf(touchedTag, "Shield")) {
    if (owner == shot.TagId) return Contact::FliesOn;
    // isPow makes no difference here: a power shot without a special or a bomb is absorbed as
    // well.
    const bool plain = shot.bulletType == BulletType::Plain && !shot.isWeaponEffect;
    return plain ? Contact::Absorbed : Contact::Explodes;
  }
  return IsObstacle(shot, touchedTag) ? Contact::Explodes : Contact::FliesOn;
}

}  // namespace craterwind::battle_rules
