/*
 * Carries out a fighter's commands for its weapon special, mount special, power shot and items,
 * and ends the timed ones. A command makes its checks first, so a refused one costs nothing; one
 * that passes takes effect, is paid for in SP or power, and is shown to the clients. Weapon
 * effects, power shots and bombs all load the armed shot kept by the fighter's arms, and the
 * checks on it keep them from overwriting each other. Tick then counts down shields, mount
 * special, invisibility and cool-downs, and sends the end of each.
 */
#include "battle_rules/fighter/specials.h"

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/referee/gameplay_manager.h"

namespace craterwind::battle_rules {
namespace {

constexpr float inviTime = 20;
constexpr int spareShotItem = 6;  // has no effect, but counts as a bomb

bool IsShield(int weaponId) {
  return weaponId == weapon::shieldAndSword || weaponId == weapon::bigShieldAndSword;
}

bool IsShotItem(int kind) {
  return kind == item::iceBomb || kind == item::fireBomb || kind == item::siegeBomb ||
         kind == spareShotItem;
}

}  // namespace

// Unlike the other costs, a weapon special short of its SP is refused without a word.
void Specials::sWeaponSpecial() {
  const WeaponSlot& inHand = fighter.arms.InHand();
  const float cost = At(fighter.Data().ItemSkillCost, inHand.skill);
  // pSkill skips the wait, but not the cost.
  if (!(weaponCoolDown.Ready() || pSkill) || fighter.spEnergy < cost) return;
  // Either branch can still refuse, for instance when a shield is already up, so the cool-down
  // starts only after one has succeeded. The branch pays for itself.
  if (!(IsShield(inHand.id) ? RaiseShield(cost) : ArmEffect(cost))) return;
  weaponCoolDown.Start(fighter.Data().SkillWeaponTime);
  fighter.Tell(motor::weaponSkillLock{});
}

bool Specials::RaiseShield(float cost) {
  if (!fighter.arms.Idle() || dShield || vShield) return false;
  PayForSpecial(cost);
  const WeaponSlot& inHand = fighter.arms.InHand();
  const float seconds = At(fighter.Data().DShieldDuration, inHand.level);
  if (inHand.id == weapon::shieldAndSword) {
    dShield.Start(seconds);
    fighter.playerMan->DshieldEffect(inHand.level + 1);
  } else {
    vShield.Start(seconds);
    fighter.playerMan->VshieldEffect();
  }
  return true;
}

bool Specials::ArmEffect(float cost) {
  ArmedShot& armed = fighter.arms.armed;
  if (!fighter.arms.CanArm() || armed.isPow || armed.HasPayload()) return false;
  PayForSpecial(cost);
  armed.isWeaponEffect = true;
  // The skill number is used directly as the effect, so the numbering of skills and the values of
  // EffectType have to stay in step.
  armed.effectType = static_cast<EffectType>(fighter.arms.InHand().skill);
  return true;
}

void Specials::PayForSpecial(float cost) {
  fighter.Spend(cost);
  fighter.playerMan->Send(presentation::OWeaponSkill{fighter.arms.InHand().skill});
}

void Specials::SmountSpecial() {
  const ServerData& data = fighter.Data();
  const float cost = data.CostOfMountSkill(fighter.mountId);
  // The cool-down is tested first, so a press during it does not also send a refusal for missing
  // SP.
  if (!mountCoolDown.Ready() || !fighter.CanAfford(cost)) return;
  if (fighter.LockPlayer || fighter.status.Immobile() || mountSpecial ||
      fighter.mountId == mount::none || fighter.legs.TakingOff()) {
    return;
  }
  mountSpecial.Start(At(data.MountDuration, fighter.mountId));
  fighter.playerMan->mountSpecial(fighter.Team());
  // The camouflage has no timer of its own. Tick makes the fighter reappear when the mount special
  // runs out.
  if (fighter.mountId == mount::emeraldDragon) Vanish();
  fighter.Spend(cost);
  mountCoolDown.Start(data.SkillMountTime);
  fighter.Tell(motor::mountSkillLock{});
}

void Specials::sPow() {
  ArmedShot& armed = fighter.arms.armed;
  if (!fighter.arms.CanArm() || armed.isPow || armed.HasPayload() || power < 1) return;
  armed.isPow = true;
  // Empties the gauge whatever it held: 1.3 drops to 0, and the surplus is not carried over.
  SetPower(0);
  fighter.playerMan->Send(presentation::PowUse{});
}

void Specials::sUseItem(int slot) {
  // The slot number comes from the client, so it is checked before it is used as an index.
  if (!InRange(itemData, slot)) return;
  const int kind = At(itemData, slot);
  const float cost = fighter.Data().CostOfItem(kind);
  if (!fighter.CanAfford(cost) || !MayUse(kind)) return;
  ApplyItem(kind);
  fighter.Spend(cost);
  fighter.playerMan->Send(presentation::OItemSkill{kind});
  if (fighter.arms.armed.IsUseItem()) fighter.arms.ShowAim();
  fighter.Tell(motor::ItemDelete{slot});
  // An emptied slot fails the test for kind > item::none in MayUse, so the same item cannot be
  // used twice.
  At(itemData, slot) = item::none;
  fighter.Battle().RegisterItemEmit(fighter.Cid(), slot);
}

// A bomb goes with a trident, but with nothing else.
bool Specials::MayUse(int kind) const {
  const ArmedShot& armed = fighter.arms.armed;
  // The limit works one way: a bomb is refused once a payload or an extra shot is loaded, while a
  // heal or invisibility may still be used beside them.
  if (IsShotItem(kind) && (armed.HasPayload() || armed.add50 > 0 || armed.add2 > 0)) return false;
  return kind > item::none && !armed.isPow && fighter.arms.CanArm();
}

void Specials::ApplyItem(int kind) {
  switch (kind) {
    case item::iceBomb:
      return TakeBomb(kind, BulletType::IceBomb, EffectType::None);
    case item::fireBomb:
      return TakeBomb(kind, BulletType::FireBomb, EffectType::Burn);
    case item::siegeBomb:
      return TakeBomb(kind, BulletType::SiegeBomb, EffectType::Stun);
    case item::heal:
      return fighter.Heal(healItemLife);
    case item::invisibility:
      Vanish();
      return invisibility.Start(inviTime);
    // Kinds without a case, spareShotItem among them, change nothing here, but sUseItem still
    // takes their SP and clears the slot.
    default:
      return;
  }
}

void Specials::TakeBomb(int kind, BulletType bomb, EffectType effect) {
  ArmedShot& armed = fighter.arms.armed;
  armed.IsUseItemId = kind;
  armed.bulletType = bomb;
  // A fire bomb carries Burn and sets the flag. An ice bomb passes None and clears it, leaving its
  // bullet type to tell what it does.
  armed.isWeaponEffect = effect != EffectType::None;
  armed.effectType = effect;
  fighter.playerMan->Send(
      presentation::ShowItemBomb{fighter.legs.IsWalking(), fighter.legs.OnJump(), bomb});
}

void Specials::Tick() {
  const float step = fighter.TimeMinus();
  // Advance is true on the tick in which a timer runs out, so each ending is sent once.
  if (mountSpecial.Advance(step)) {
    fighter.playerMan->UnmountSpecial();
    if (fighter.mountId == mount::emeraldDragon) Reappear();
  }
  if (invisibility.Advance(step)) Reappear();
  if (dShield.Advance(step)) fighter.playerMan->UnDshieldEffect();
  if (vShield.Advance(step)) fighter.playerMan->UnVshieldEffect();
  TickCoolDowns(step);
}

void Specials::TickCoolDowns(float step) {
  // The Beep argument serves only to name the message type; the message itself is built anew with
  // the time left and the whole time. Here Advance is true when a beep is due, and on the last one
  // the clearing message follows the beep.
  const auto count = [&]<class Beep>(CoolDown& coolDown, Beep, auto clear) {
    if (!coolDown.Advance(step)) return;
    fighter.Tell(Beep{coolDown.Left(), coolDown.Whole()});
    if (coolDown.Ready()) fighter.Tell(clear);
  };
  count(weaponCoolDown, motor::weaponSkillBeep{}, motor::weaponSkillClear{});
  count(mountCoolDown, motor::mountSkillBeep{}, motor::mountSkillClear{});
}

void Specials::EndInvisibility() {
  // Stop tells whether the timer was running, so a hit on a visible fighter sends nothing.
  if (invisibility.Stop()) Reappear();
}

void Specials::DropShields() {
  // Restarted with 0 instead of stopped, so that Tick still sees the shield run out and takes it
  // off the clients' screens. The check keeps a shield that is down from being started.
  if (dShield) dShield.Start(0);
  if (vShield) vShield.Start(0);
}

// Does not limit the value; powerRegen caps its own sum before it calls.
void Specials::SetPower(float gauge) {
  power = gauge;
  fighter.Tell(motor::PowRefresh{power});
}

float Specials::RunBoost() const {
  if (OnMount(mount::horse)) return fighter.Data().boostRun1;
  return OnMount(mount::warHorse) ? fighter.Data().boostRun2 : 0;
}

float Specials::JumpBoost() const {
  return OnMount(mount::fireDragon) ? fighter.Data().boostFly : 0;
}

float Specials::AirBoost() const {
  return OnMount(mount::fireDragon) ? fighter.Data().boostFlyAir : 0;
}

// True only while the mount's special runs, not for merely riding. A horse at rest therefore gives
// a RunBoost of 0.
bool Specials::OnMount(int mountId) const { return mountSpecial && fighter.mountId == mountId; }

// Changes only what clients see. What the server knows of it is the timer that the caller starts.
void Specials::Vanish() const {
  fighter.playerMan->Send(presentation::oAlphaPlayer{
      .myTeam = fighter.Team(), .isKing = fighter.Battle().IsRoyal(), .tag = fighter.TagNumber()});
}

void Specials::Reappear() const {
  fighter.playerMan->Send(presentation::oAlphaPlayer{.myTeam = fighter.Team(), .isDone = true});
}

}  // namespace craterwind::battle_rules
