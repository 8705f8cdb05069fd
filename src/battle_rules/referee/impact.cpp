/*
 * Settles an explosion in a fixed order: the fighters in the blast, then the listeners of
 * `exploded`, then wall and fire, and last the ground. HitFighters has to come first because its
 * loop also finds out whether a fighter close by forbids digging. For each fighter reached, Reach
 * picks between damage through Strike and plain ice, and Strike hands on to ApplyEffect. The
 * shooter may be gone by now, so damage, fires and hit counts are credited by `shooterCid`, while
 * the `shooter` reference is tested before use.
 */
#include "battle_rules/referee/impact.h"

#include <algorithm>
#include <cmath>

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/hazards/fire_burn.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "battle_rules/rules/damage.h"
#include "net/multiplayer/server_manager.h"
#include "terrain/collision_destroy_manager.h"

namespace craterwind::battle_rules {
namespace {

constexpr float guardedGroundRadius = 2;  // around a fighter whose mount forbids digging
constexpr Vec2 fireLift{0, 0.8f};

// Runs after the damage has been taken off. The weapon's level picks the entry in the per-level
// tables; `factor`, the share left by distance, weakens only the wind here, and `damage` matters
// only to the bat. With 30 damage and a BatLife of 0.25, the shooter heals floor(7.5) = 7.
void ApplyEffect(const Impact& impact, MotorRB& fighter, float factor, float damage) {
  const ServerData& data = fighter.Data();
  const Shot& shot = impact.shot;
  const int level = shot.Weaponlevel;
  StatusEffects& status = fighter.status;
  switch (shot.effectType) {
    case EffectType::Burn: {
      const Burn burn = BurnOf(data, shot);
      return status.BurnEffect(burn.amount, burn.duration, impact.shooterCid);
    }
    case EffectType::Poison:
      return status.PoisonEffect(PoisonOf(data, shot), At(data.PoisonDuration, level),
                                 impact.shooterCid);
    case EffectType::Stun:
      return status.StunEffect(At(data.StunDuration, level));
    case EffectType::Wind:
      return fighter.WindEffect(At(data.SpDamage, level), factor);
    case EffectType::Freeze:
      return status.FreezeEffect(At(data.FreezeDuration, level));
    case EffectType::Bat:
      if (impact.shooter) impact.shooter->BatHeal(std::floor(damage * At(data.BatLife, level)));
      return;
    default:
      return;
  }
}

void Strike(GameplayManager& referee, const Impact& impact, MotorRB& fighter, float factor) {
  const Shot& shot = impact.shot;
  // Rolled anew for each fighter, so two fighters in the same blast can fare differently.
  const int roll = referee.GetRuntime().Rng().Int(0, criticalRolls);
  Hit hit = FighterDamage(referee.Data(), shot, fighter.AsVictim(), factor, roll);
  // Capped at the life that is left, so Life cannot fall below zero: a hit of 35 on a fighter with
  // 20 counts as 20. The bat's heal and DamageHit work from the capped number too.
  hit.damage = std::min(hit.damage, fighter.Life);
  fighter.Life -= hit.damage;
  // The bat's heal goes to the shooter; every other effect would mark the corpse of a felled one.
  const bool felled = fighter.Life <= 0 && shot.effectType != EffectType::Bat;
  if (shot.isWeaponEffect && !felled) ApplyEffect(impact, fighter, factor, hit.damage);
  // Tests Life again instead of `felled`, which stays false when a bat shot kills.
  if (fighter.Life <= 0) fighter.Died(impact.shooterCid);
  fighter.DamageHit(hit, shot.Has(EffectType::Freeze));
}

// A player's shot that reaches a fighter of another side; friends and the shooter do not count.
bool StrikesFoe(const Impact& impact, const MotorRB& fighter) {
  const MotorRB* shooter = impact.shooter.Get();
  return shooter != nullptr && shooter->IsPlayer() && &fighter != shooter &&
         fighter.Side() != shooter->Side();
}

// What the shot does to one fighter in its blast; false when it leaves the fighter untouched.
bool Reach(GameplayManager& referee, const Impact& impact, MotorRB& fighter, float factor) {
  if (impact.shot.attack.isDamage) {
    Strike(referee, impact, fighter, factor);
    return true;
  }
  // Only an ice bomb without damage gets this far; one that deals damage has gone through Strike
  // and does not set SolidIce.
  if (impact.shot.bulletType != BulletType::IceBomb) return false;
  fighter.status.SolidIce(referee.Data().IceDuration);
  return true;
}

// Returns whether the ground may be dug.
bool HitFighters(GameplayManager& referee, const Impact& impact) {
  const Shot& shot = impact.shot;
  const float radius = BlastRadius(referee.Data(), shot);
  bool needDig = true;
  bool hitFoe = false;
  // A copy: a death that clears a wave refills the list.
  for (const auto present = referee.roster.heroObj; const Ref<MotorRB>& fighter : present) {
    // Checked at each turn and not once up front: an earlier hit in this same loop may have killed
    // a fighter or emptied its entry in the copy.
    if (!fighter || fighter->isDead) continue;
    if (fighter->war.isInsideTower && !ReachesIntoTowers(shot)) continue;
    const float distance = Distance(impact.position, fighter->BasePositionDamage());
    // A fighter exactly at the radius is out of the blast, so DistanceFactor is only asked about
    // distances below it.
    if (distance >= radius) continue;

    // Comes before Reach, so the ground is kept even when the shot leaves this fighter untouched.
    // The fighter must also be inside the blast: with a radius of 1.5, a guard at 1.8 has already
    // been skipped and the crater is dug.
    if (distance <= guardedGroundRadius && fighter->specials.GuardsGround()) needDig = false;
    // Decided before the hit, so nothing that Reach sets off can change the answer.
    const bool foe = StrikesFoe(impact, *fighter);
    if (Reach(referee, impact, *fighter, DistanceFactor(distance, radius)) && foe) hitFoe = true;
  }
  // Counts shots, not victims: a blast that reaches three foes adds one.
  if (hitFoe) ++referee.shotsHit[impact.shooterCid];
  return needDig;
}

// Shared by fires and walls. The burn is worked out once from the shot and handed to the spawned
// object along with the shooter's id. The object is returned so that SpawnWall can still change
// its layer.
Object& Kindle(GameplayManager& referee, const Impact& impact, std::string_view templateName,
               bool isBigFire) {
  const Burn burn = BurnOf(referee.Data(), impact.shot);
  Object& fire = referee.Server().Spawn(templateName, referee.Here(impact.position + fireLift));
  fire.Get<FireBurn>().Ignite(burn.fireSeconds, {.cid = impact.shooterCid,
                                                 .burnDmg = burn.amount,
                                                 .isBigFire = isBigFire,
                                                 .burnDuration = burn.duration});
  return fire;
}

void SpawnFire(GameplayManager& referee, const Impact& impact) {
  const bool big = impact.shot.bulletType != BulletType::Plain;
  Kindle(referee, impact, big ? "battle/hazard/bomb_fire" : "battle/hazard/arrow_fire", big);
}

void SpawnWall(GameplayManager& referee, const Impact& impact) {
  Object& wall = Kindle(referee, impact, "battle/hazard/shield_wall", false);
  const int team = impact.shot.TeamId;
  // With any other team number the wall keeps the layer it was spawned with.
  if (team == redTeam || team == blueTeam) wall.layer = layer::OfBurningWall(team);
}

// Only an arena on land has ground to dig. The same crater goes to three places: the referee's own
// terrain, the `craters` list that Opening::Arrived replays to latecomers, and the clients now
// present. The three must carry the same weapon, level and item, or the ground would differ
// between them.
void ExplosionCall(GameplayManager& referee, const Impact& impact) {
  if (referee.Mode() != GameMode::Arena || referee.IsSeaArena()) return;
  const Shot& shot = impact.shot;
  referee.CollsMan->DamageRAW(impact.position,
                              {.weaponId = shot.WeaponId,
                               .weaponLevel = shot.Weaponlevel,
                               .itemId = shot.ItemId,
                               .isWeaponEffect = shot.isWeaponEffect},
                              true);
  referee.craters.push_back({impact.position.x, impact.position.y, shot.WeaponId, shot.Weaponlevel,
                             shot.ItemId, shot.isWeaponEffect});
  referee.port.Send(referee_message::ExplosionCallObs{
      impact.position.x, impact.position.y, shot.WeaponId, impact.rotz, impact.reverse ? 1 : 0,
      shot.Weaponlevel, shot.ItemId, shot.isWeaponEffect});
}

}  // namespace

void Settle(GameplayManager& referee, const Impact& impact) {
  const bool needDig = HitFighters(referee, impact);
  referee.exploded.Emit(impact);
  if (impact.shot.Has(EffectType::Shield)) SpawnWall(referee, impact);
  if (impact.shot.Has(EffectType::Burn)) SpawnFire(referee, impact);
  if (needDig) ExplosionCall(referee, impact);
}

}  // namespace craterwind::battle_rules
