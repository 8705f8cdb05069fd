/*
 * Ends a shot at its first contact that counts: it reports the landing, shows the impact and
 * destroys the shot, in that order. The mode chooses the report. A turn battle sends the landing
 * point together with the places of the fighters tagged P1 to P6; the real-time and city modes
 * send the landing point alone and may leave a blade behind. In another mode nothing is sent, but
 * the impact still shows and the shot still goes.
 */
#include "socket_modes/fighter/collision_destroy.h"

#include "common/method_extensions.h"
#include "engine/animation/animator.h"
#include "engine/physics/body.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "socket_modes/fighter/fighter_rules.h"
#include "socket_modes/fighter/records.h"

namespace craterwind::socket_modes {
namespace {

constexpr float impactRise = 0.5f;
constexpr int slotCount = 6;

// The length is checked first, so an empty tag is never indexed and "P10" does not pass as "P1".
bool IsFighterTag(std::string_view tag) {
  return tag.size() == 2 && tag[0] == 'P' && tag[1] >= '1' && tag[1] <= '6';
}

}  // namespace

void CollisionDestroy::Read(Attributes& xml) {
  xml.Read("weaponId", weaponId);
  xml.Read("facingRight", facingRight);
  xml.Read("BombTrigger", BombTrigger);
  xml.Read("SkillWeapon", SkillWeapon);
  xml.Read("battletype", battletype);
}

void CollisionDestroy::OnStart() {
  GetRuntime().GetWorld().Instantiate("socket_modes/shot_launch",
                                      {.position = GetObject().WorldPosition()});
  // The animator is optional, and skills other than these two leave its state as it was.
  if (auto* spin = GetObject().Find<Animator>()) {
    if (SkillWeapon == skill::Boomerang) spin->SetInteger("State", 1);
    if (SkillWeapon == skill::Hammer) spin->SetInteger("State", 2);
  }
}

// A bShield shot passes through the big shield.
bool CollisionDestroy::Counts(const Collider& other) const {
  const std::string& tag = other.Tag();
  if (tag == "DeathZone" || tag == "Map" || tag == "Shield") return true;
  if (tag == "BigShield") return SkillWeapon != skill::bShield;
  return IsFighterTag(tag);
}

// Two things touched in one step make one report: the first ends the shot.
void CollisionDestroy::OnTriggerEnter(Collider& other) {
  if (reported || !Counts(other)) return;
  reported = true;
  using common::MethodExtensions::TwoDecimals;
  const Vec2 at = GetObject().WorldPosition();
  const float turn = GetObject().angle;
  const int reverse = GetObject().scale.x < 0 ? 1 : 0;
  if (reverse == 1) Log().Info("Reversbullet");
  auto& socket = networkIdentity->GetSocket();
  if (battletype == static_cast<int>(BattleType::Turn)) {
    IDDataTurn report{.id = networkIdentity->GetID(), .x = at.x, .y = at.y, .z = turn};
    // The fields are listed as x, y pairs so that a slot finds its own by position: P3 is slot 2
    // and fills entries 4 and 5, P3posx and P3posy.
    std::array<float*, 2 * slotCount> slots{&report.P1posx, &report.P1posy, &report.P2posx,
                                            &report.P2posy, &report.P3posx, &report.P3posy,
                                            &report.P4posx, &report.P4posy, &report.P5posx,
                                            &report.P5posy, &report.P6posx, &report.P6posy};
    for (int slot = 0; slot < slotCount; ++slot) {
      const Ref<Object> fighter = GetRuntime().GetWorld().FindByTag(fmt::format("P{}", slot + 1));
      // A tag without a fighter leaves its pair as the record was built, so the other fighters
      // keep their own fields.
      if (!fighter) continue;
      const Vec2 place = fighter->WorldPosition();
      *slots.at(static_cast<std::size_t>(2 * slot)) = TwoDecimals(place.x);
      *slots.at(static_cast<std::size_t>(2 * slot + 1)) = TwoDecimals(place.y);
    }
    report.reverse = reverse;
    socket.Emit("collisionDestroy", report);
    if (BombTrigger && addAttackNumber) addAttackNumber();
  } else if (battletype == static_cast<int>(BattleType::RealTime) ||
             battletype == static_cast<int>(BattleType::City)) {
    // This has to come before the shot is destroyed, since the blade takes over its position and
    // angle.
    StickWeapon(other);
    socket.Emit(
        "collisionDestroyRO",
        IDData{
            .id = networkIdentity->GetID(), .x = at.x, .y = at.y, .z = turn, .reverse = reverse});
  }
  GetRuntime().GetWorld().Instantiate(
      "socket_modes/shot_impact",
      {.position = expoPosition->WorldPosition() + Vec2{0, impactRise}});
  GetObject().Destroy();
}

// Weapons 1 and 12 leave their blade where they struck ground or a shield.
void CollisionDestroy::StickWeapon(const Collider& other) {
  constexpr int sword = 1, spear = 12;
  const std::string& tag = other.Tag();
  const bool shield = tag == "Shield" || tag == "BigShield";
  // The ice bomb item replaces the weapon's own shot, so even weapon 1 or 12 leaves no blade with
  // it.
  if (SkillWeapon == skill::IceBombItem || (weaponId != sword && weaponId != spear)) return;
  if (tag != "Map" && !shield) return;
  Object& stuck = GetRuntime().GetWorld().Instantiate(
      "socket_modes/stuck_weapon",
      {.position = GetObject().WorldPosition(), .angle = GetObject().WorldAngle()});
  if (!facingRight) stuck.scale.x = -stuck.scale.x;
  // On a shield the blade becomes its child and goes where the shield goes; on the map it stands
  // free.
  if (shield) {
    Log().Info("NI >>>>>>SetParenSHield : ");
    stuck.SetParent(&other.GetObject(), Keep::World);
  }
}

}  // namespace craterwind::socket_modes
