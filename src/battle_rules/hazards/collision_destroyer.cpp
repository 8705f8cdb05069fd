/*
 * Carries one shot from launch to explosion. Launch must run first: it records the shot and
 * shooter in the impact, fills the port's state and stores the body and referee that the later
 * steps use. OnTick then turns the object along its flight and drops it below the abyss. The first
 * contact that stops the shot freezes it, tells the clients and, unless the shot was absorbed,
 * passes the impact to the referee.
 */
#include "battle_rules/hazards/collision_destroyer.h"

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "engine/physics/body.h"

namespace craterwind::battle_rules {
namespace {

// Far below every map. A shot that has missed everything comes down to here, wherever it flew.
constexpr float abyss = -30;
constexpr float secondsUntilRemoval = 0.1f;

}  // namespace

void CollisionDestroyer::Launch(MotorRB& shooter, const Shot& shot, bool facingRight,
                                float impulse) {
  gameplayManager = shooter.Battle();
  impact = {.shot = shot, .shooter = shooter, .shooterCid = shooter.Cid(), .reverse = !facingRight};
  port.Edit() = {.cannon = shot.cannon,
                 .gameMode = gameplayManager->Mode(),
                 .AdventureMId = shooter.MonsterType,
                 .isEnemy = !shooter.IsPlayer(),
                 .WeaponId = shot.WeaponId,
                 .Weaponlevel = shot.Weaponlevel,
                 .bulletType = shot.bulletType,
                 .facingRight = facingRight,
                 .effectType = shot.effectType,
                 .isPow = shot.isPow};

  Object& object = GetObject();
  // Mirroring leaves the angle alone, so the impulse has to change sign too: facing left at 30
  // degrees, it pushes towards 210.
  if (!facingRight) object.scale.x = -object.scale.x;
  body = object.Get<Body>();
  body->AddImpulse(Vec2{facingRight ? impulse : -impulse, 0}.Rotated(object.angle));
}

void CollisionDestroyer::OnTick() {
  if (alreadyBomb) return;
  Object& object = GetObject();
  if (object.position.y < abyss) return object.Destroy();
  // It points where it flies.
  const Vec2 velocity = body->Velocity();
  // A zero vector has no direction, so the last angle is kept.
  if (velocity == Vec2{}) return;
  // A mirrored object points along its negative x, hence the negated velocity: flying straight
  // left gives an angle of 0, not 180.
  object.angle = NormalAngle((impact.reverse ? -velocity : velocity).Angle());
}

void CollisionDestroyer::OnTriggerEnter(Collider& other) {
  const Contact contact = ContactWith(impact.shot, other.Tag());
  // One shot can enter several triggers. The flag keeps the later ones from settling the same
  // explosion again.
  if (alreadyBomb || contact == Contact::FliesOn) return;
  alreadyBomb = true;
  body->SetVelocity({});
  // Forces no longer move a kinematic body, so it stays at the point of impact until it is
  // removed.
  body->SetType(BodyType::Kinematic);

  const Object& object = GetObject();
  impact.position = object.position;
  impact.rotz = object.angle + 90;
  port.Send(battle_protocol::ExplosionFx{.position = {impact.position.x, impact.position.y},
                                         .tagName = other.Tag(),
                                         .rotationM = object.angle});
  Start(DelayImpact());
  // An absorbed shot still shows its explosion and is removed, but the referee never settles it.
  if (contact == Contact::Absorbed) return Log().Info("absorbDmg");
  gameplayManager->BulletCollision(impact);
}

// Clients need the object to be there still when they hear of its explosion.
Routine CollisionDestroyer::DelayImpact() {
  co_await Seconds(secondsUntilRemoval);
  GetObject().Destroy();
}

}  // namespace craterwind::battle_rules
