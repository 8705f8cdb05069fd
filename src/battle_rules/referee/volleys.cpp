/*
 * Runs the volleys of a release as a coroutine on the server. ShotFire holds the shooter's arms
 * and paces the volleys; FireVolley takes a fresh aim each time, completes the shot with the
 * shooter's current weapon and stats, and spawns one or three projectiles. The attack value stays
 * as it was at the release, even if the weapon changes in between.
 */
#include "battle_rules/referee/volleys.h"

#include <cmath>

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/hazards/collision_destroyer.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "battle_rules/rules/bot_aim.h"
#include "net/multiplayer/server_manager.h"

namespace craterwind::battle_rules {
namespace {

constexpr float secondsBetweenVolleys = 0.75f;
constexpr float recoverySeconds = 0.25f;
constexpr float tridentSpread = 7.5f;  // degrees

Shot WithShooter(Shot shot, const MotorRB& shooter) {
  shot.TeamId = shooter.Team();
  shot.TagId = shooter.Side();
  shot.WeaponId = shooter.arms.InHand().id;
  shot.Weaponlevel = shooter.arms.InHand().level;
  shot.stats = shooter.stats;
  return shot;
}

void FireVolley(GameplayManager& referee, const Release& release) {
  MotorRB& shooter = *release.shooter;
  const Muzzle muzzle = release.aim();
  float angle = std::nearbyint(muzzle.angle);
  // Only the middle shot is clamped: at 60 degrees a trident still sends the other two at 67.5 and
  // 52.5.
  if (!shooter.IsPlayer()) angle = ClampMonsterAngle(angle, muzzle.facingRight);
  const Shot shot = WithShooter(release.shot, shooter);

  const auto launch = [&](float degrees) {
    Object& projectile =
        referee.Server().Instantiate("battle/projectile", referee.Here(muzzle.position, degrees));
    projectile.Get<CollisionDestroyer>().Launch(shooter, shot, muzzle.facingRight,
                                                release.powerForce * fullPowerSpeed);
    referee.Server().Spawn(projectile);
  };
  shooter.arms.SetShoot();
  launch(angle);
  if (!release.isTriden) return;
  launch(angle + tridentSpread);
  launch(angle - tridentSpread);
}

}  // namespace

Routine ShotFire(Ref<GameplayManager> referee, Release release) {
  const Ref<MotorRB>& shooter = release.shooter;
  shooter->arms.isClearShot = false;
  // The reference is tested before isDead, because the shooter may be gone after a wait.
  for (int volley = 1; volley <= release.NumberOfShot && shooter && !shooter->isDead; ++volley) {
    FireVolley(*referee, release);
    // Three volleys take two waits and the recovery: 2 * 0.75 + 0.25 = 1.75 seconds.
    if (volley < release.NumberOfShot) co_await Seconds(secondsBetweenVolleys);
  }
  co_await Seconds(recoverySeconds);
  if (!shooter) co_return;
  shooter->arms.StopShoot();
  shooter->arms.isClearShot = true;
}

}  // namespace craterwind::battle_rules
