/*
 * Decides whether a fighter may use a skill or item, and what the use costs and changes in the
 * fighter's state. Each rule checks its conditions first and returns nothing on a refusal, with
 * the state untouched; on success it takes any price, sets its flags and returns a Use. That Use
 * tells the caller what to emit and show, for the rules send nothing themselves. Most rules split
 * on Free(BattleType): the free modes guard with StartFiring, the turn battle with lockPlayer as
 * well. The rest are lookups between weapons, skills, pictures and statuses, and small sums on
 * angles and waits.
 */
#include "socket_modes/fighter/fighter_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/error.h"

namespace craterwind::socket_modes {
namespace {

// A weapon's skill button, and whether modes 2 and 3 charge for it: DarkWand, Heal and PowerUp
// are free there.
struct WeaponSkillRow {
  int weaponId;
  int skillId;
  std::string_view button;
  bool paidWhenFree;
};

// Weapons 6, 9 and 10 have no row, so SkillOfWeapon gives nothing for them.
constexpr std::array<WeaponSkillRow, 9> weaponSkills{{
    {1, skill::PowerUp, "PowerUp", false},
    {2, skill::Heal, "Heal", false},
    {3, skill::dShield, "dShield", true},
    {4, skill::bShield, "bShield", false},
    {5, skill::Boomerang, "Boomerang", true},
    {7, skill::Hammer, "Hammer", true},
    {8, skill::WindStorm, "WindStorm", true},
    {11, skill::DarkWand, "DarkWand", false},
    {12, skill::Freeze, "Freeze", true},
}};

const WeaponSkillRow* RowOfSkill(int skillId) {
  const auto* row = std::ranges::find(weaponSkills, skillId, &WeaponSkillRow::skillId);
  return row == weaponSkills.end() ? nullptr : row;
}

// The order must be that of Status and of `statuses`, because SkillOf and StatusOfSkill pass from
// one to the other by position alone.
constexpr std::array<int, 6> statusSkills{skill::Freeze, skill::Boomerang, skill::WindStorm,
                                          skill::Hammer, skill::DarkWand,  skill::IceBombItem};

}  // namespace

// Under the default rounding mode a tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4,
// where std::round would give 3 and 4.
float RoundHalfEven(float value) { return std::nearbyint(value); }

// A step below zero takes the first wait and one past the end the last. The lower clamp comes
// before the cast, which would turn -1 into a huge index. There must be at least one wait.
float AimPace::WaitAfter(int step) const {
  return waits[std::min(static_cast<std::size_t>(std::max(step, 0)), waits.size() - 1)];
}

// Moves by one and stops at the limit; with whole angles and limits the result never passes either
// end.
float AimRange::Step(float angle, bool up) const {
  if (up) return angle < maxAngle ? angle + 1 : angle;
  return angle > minAngle ? angle - 1 : angle;
}

// Sets an overturned fighter back on a lean that suits its facing: a tilt of 180 becomes 45 facing
// left and 315 facing right. The ranges differ, so 110 is changed only facing right and 250 only
// facing left. Tilts are expected from 0 to 360; a negative one comes back unchanged.
float TiltRescue(float tilt, bool facingRight) {
  constexpr float leftLean = 45, rightLean = 315;
  if (tilt >= 120 && tilt <= 260 && !facingRight) tilt = leftLean;
  if (tilt > 100 && tilt <= 240 && facingRight) tilt = rightLean;
  return tilt;
}

std::optional<int> SkillOfWeapon(int weaponId) {
  const auto* row = std::ranges::find(weaponSkills, weaponId, &WeaponSkillRow::weaponId);
  if (row == weaponSkills.end()) return std::nullopt;
  return row->skillId;
}

std::string SkillPicture(int skillId) {
  switch (skillId) {
    case skill::Triden:
      return "fighter/skill/normal_1";
    case skill::Double:
      return "fighter/skill/normal_0";
    case skill::Bomb:
      return "fighter/skill/normal_2";
    case skill::Boost:
      return "ui/icons/bolt";
    case skill::Invisible:
      return "ui/icons/person";
    case skill::DragonFly:
      return "ui/icons/star";
    case skill::Energize:
      return "ui/icons/heart";
    case skill::IceBombItem:
      return "fighter/skill/item_1";
    case skill::InviItem:
      return "fighter/skill/item_3";
    case skill::HealItem:
      return "fighter/skill/item_2";
    default:
      break;
  }
  // A weapon's skill shows the picture of its button, which the pictures number from weapon 1 up.
  if (const WeaponSkillRow* row = RowOfSkill(skillId)) {
    // Hammer, for example, belongs to weapon 7 and shows weapon_6.
    return fmt::format("fighter/skill/weapon_{}", row->weaponId - 1);
  }
  return fmt::format("fighter/skill/weapon_{}", skillId);
}

std::string_view SkillButton(int skillId) {
  const WeaponSkillRow* row = RowOfSkill(skillId);
  return row != nullptr ? row->button : std::string_view{};
}

void StartOwnTurn(FighterState& state) {
  state.isShooting = state.StartFiring = false;
  // The whole shot goes back to its defaults except the bomb count, which is carried over from the
  // turn before.
  state.shot = {.NumberOfBomb = state.shot.NumberOfBomb};
  const float whole = state.sp.WholeSP;
  // A sleeper starts with half its SP, rounded to even: a whole of 25 gives 12.5 and so 12.
  state.sp.Refill(state.onSleep ? RoundHalfEven(whole * 0.5f) : whole);
}

std::optional<Use> SkillRules::WeaponSkill(int skillId) {
  const WeaponSkillRow* row = RowOfSkill(skillId);
  // An id outside the table is the caller's mistake and fails loudly, unlike a refusal, which
  // returns nothing.
  if (row == nullptr || skillId < skill::Freeze || skillId > skill::PowerUp) {
    Fail("{} is no weapon skill", skillId);
  }
  if (s.onPoison) return std::nullopt;
  // Heal alone may still be used by the dead or under an ice bomb, though poison stops it too.
  if (skillId != skill::Heal && (s.isDead || s.onIceBomb)) return std::nullopt;
  const bool splash = skillId != skill::Heal;
  const float price = s.prices.SpWeaponSkill;
  if (Free(s.BattleType)) {
    if (s.shot.SkillWeapon != 0 || s.StartFiring) return std::nullopt;
    // An unpaid skill skips the SP check altogether, so it works on an empty bar.
    if (row->paidWhenFree && !s.sp.Has(price)) return std::nullopt;
    s.shot.onChargez = true;
    if (row->paidWhenFree) s.sp.Minus(price);
    s.shot.SkillWeapon = skillId;
    return Use{.skill = skillId,
               .emit = Emit::SkillEmitRo2,
               .splash = splash,
               .icon = true,
               .skillPoses = 1};
  }
  // Here every weapon skill is paid for, DarkWand, Heal and PowerUp included.
  if (s.lockPlayer || !s.sp.Has(price) || s.shot.SkillWeapon != 0 || s.StartFiring) {
    return std::nullopt;
  }
  s.shot.onChargez = true;
  s.sp.Minus(price);
  s.shot.SkillWeapon = skillId;
  return Use{.skill = skillId,
             .emit = Emit::SkillEmit,
             .splash = splash,
             .display = true,
             .skillPoses = skillId == skill::Hammer ? 2 : 1};
}

// Costs no SP, but takes the shot's SkillWeapon, so no other weapon skill can join the same shot.
std::optional<Use> SkillRules::BShield() {
  if (!Free(s.BattleType) || s.onPoison || s.isDead || s.onIceBomb) return std::nullopt;
  if (s.shot.SkillWeapon != 0 || s.StartFiring) return std::nullopt;
  s.shot.SkillWeapon = skill::bShield;
  return Use{.skill = skill::bShield,
             .splash = true,
             .icon = true,
             .resetPower = true,
             .powerTop = s.BshieldPowerMax};
}

std::optional<Use> SkillRules::DShield() {
  const float price = s.prices.SpWeaponSkill;
  if (Free(s.BattleType)) {
    // SkillWeapon is neither read nor set in this branch, so the shield can be raised beside
    // another weapon skill. onShieldraw keeps a fighter whose shield is up from paying again.
    if (s.onPoison || s.isDead || s.onIceBomb || !s.sp.Has(price) || s.onShieldraw) {
      return std::nullopt;
    }
    s.sp.Minus(price);
    // The shield itself rises when the backend answers.
    return Use{.skill = skill::dShield, .emit = Emit::SkillEmitRo, .splash = true};
  }
  if (s.lockPlayer || !s.sp.Has(price) || s.shot.SkillWeapon != 0 || s.StartFiring) {
    return std::nullopt;
  }
  s.sp.Minus(price);
  s.shot.SkillWeapon = skill::dShield;
  return Use{.skill = skill::dShield, .emit = Emit::SkillEmit, .display = true};
}

std::optional<Use> SkillRules::Triden() {
  const float price = s.prices.reqSpTriden;
  if (s.onDarkest || !s.sp.Has(price) || s.shot.isTriden != 0) return std::nullopt;
  const bool free = Free(s.BattleType);
  // The free modes have no turns to wait for, so there only a shot already being fired blocks it.
  if (free ? s.StartFiring : s.lockPlayer) return std::nullopt;
  s.sp.Minus(price);
  s.shot.isTriden = 1;
  // In modes 2 and 3 the shot's `triden` tells the backend.
  return Use{.skill = skill::Triden, .emit = free ? Emit::None : Emit::SkillEmit, .icon = true};
}

std::optional<Use> SkillRules::Double() {
  const float price = s.prices.reqSpDouble;
  if (s.onDarkest || !s.sp.Has(price)) return std::nullopt;
  const bool free = Free(s.BattleType);
  if (free) {
    // One extra shot at most, and none after the trident.
    if (s.shot.NumberOfShot != 1 || s.shot.isTriden != 0 || s.StartFiring) return std::nullopt;
  } else if (s.lockPlayer) {
    return std::nullopt;
  }
  s.sp.Minus(price);
  // In a turn battle this may be repeated while the SP lasts: from 1, two uses make 3 shots.
  ++s.shot.NumberOfShot;
  return Use{.skill = skill::Double, .emit = free ? Emit::None : Emit::SkillEmit, .icon = true};
}

std::optional<Use> SkillRules::Bomb() {
  // Poison locks the button; the backend, which has none, reads the flag.
  if (Free(s.BattleType) || s.lockPlayer || s.onPoison || !s.sp.Has(s.prices.reqSpBomb)) {
    return std::nullopt;
  }
  s.sp.Minus(s.prices.reqSpBomb);
  ++s.shot.NumberOfBomb;
  return Use{.skill = skill::Bomb, .emit = Emit::SkillEmit, .icon = true};
}

std::optional<Use> SkillRules::JumpShot() {
  // Only the turn battle counts its turns down and clears it, so elsewhere it would stay armed.
  if (Free(s.BattleType) || s.lockPlayer || !s.sp.Has(s.prices.reqSpJump)) return std::nullopt;
  // The jump and the ice bomb exclude each other, and BattleItem makes the same check from its
  // side. StartOwnTurn clears FlyBomb with the rest of the shot but leaves JumpTimer, which goes
  // on refusing until it reaches 0.
  if (s.JumpTimer != 0 || s.shot.iceBomb != 0 || s.shot.FlyBomb != 0) return std::nullopt;
  s.sp.Minus(s.prices.reqSpJump);
  s.shot.FlyBomb = 1;
  s.JumpTimer = 3;
  return Use{.resetPower = true, .powerTop = s.jumpower};
}

std::optional<Use> SkillRules::BattleItem(int itemId) {
  if (itemId < 0 || itemId >= static_cast<int>(s.prices.BattleItemSP.size())) {
    Fail("{} is no battle item", itemId);
  }
  const float price = s.prices.BattleItemSP[static_cast<std::size_t>(itemId)];
  if (!s.sp.Has(price)) return std::nullopt;
  if (!Free(s.BattleType)) {
    if (s.lockPlayer) return std::nullopt;
    if (itemId == battle_item::iceBomb) {
      if (s.shot.iceBomb != 0 || s.shot.FlyBomb != 0) return std::nullopt;
      s.sp.Minus(price);
      s.shot.iceBomb = 1;
      return Use{.skill = skill::IceBombItem,
                 .emit = Emit::SkillEmit,
                 .splash = true,
                 .display = true,
                 .itemSound = true,
                 .emptySlot = true};
    }
    // Other items are turned away before the payment, so they cost nothing here.
    if (itemId != battle_item::heal && itemId != battle_item::invisibility) return std::nullopt;
    s.sp.Minus(price);
    return Use{.skill = itemId == battle_item::heal ? skill::HealItem : skill::InviItem,
               .emit = itemId == battle_item::heal ? Emit::SoloHealEmit : Emit::SoloInviEmit,
               .splash = true,
               .itemSound = true,
               .emptySlot = true};
  }
  if (s.StartFiring) return std::nullopt;
  if (itemId == battle_item::iceBomb) {
    // In these modes the ice bomb also fills SkillWeapon, so it and a weapon skill shut each other
    // out for the shot.
    if (s.shot.iceBomb != 0 || s.shot.SkillWeapon != 0) return std::nullopt;
    s.sp.Minus(price);
    s.shot.SkillWeapon = skill::IceBombItem;
    s.shot.iceBomb = 1;
    return Use{.skill = skill::IceBombItem,
               .emit = Emit::SkillEmitRo2,
               .splash = true,
               .icon = true,
               .emptySlot = true};
  }
  if (itemId == battle_item::heal) {
    s.sp.Minus(price);
    return Use{
        .skill = skill::HealItem, .emit = Emit::SkillEmitRo, .splash = true, .emptySlot = true};
  }
  if (itemId != battle_item::invisibility || s.onInvited) return std::nullopt;
  s.sp.Minus(price);
  return Use{
      .skill = skill::InviItem, .emit = Emit::SkillEmitRo, .splash = true, .emptySlot = true};
}

std::optional<Use> SkillRules::Boost() {
  const float price = s.prices.SpWeaponSkill;
  if (!Free(s.BattleType) || s.onBoosted || !s.sp.Has(price)) return std::nullopt;
  s.sp.Minus(price);
  // Raised at once, without waiting for an answer, so a second press is refused before it can pay.
  s.onBoosted = true;
  return Use{.skill = skill::Boost, .emit = Emit::SkillEmitRo2, .splash = true};
}

std::optional<Use> SkillRules::Fly() {
  if (s.BattleType != BattleType::City || s.onFlying) return std::nullopt;
  s.onFlying = true;
  return Use{.skill = skill::DragonFly, .emit = Emit::SkillEmitRo2};
}

std::optional<Use> SkillRules::Energize() {
  if (s.BattleType != BattleType::City || s.onEnergy) return std::nullopt;
  s.onEnergy = true;
  return Use{.skill = skill::Energize, .emit = Emit::SkillEmitRo2};
}

// Unlike Fly and Energize it changes no flag here, only asks Invisible() whether the fighter is
// hidden already.
std::optional<Use> SkillRules::Invisibility() {
  if (s.BattleType != BattleType::City || s.Invisible()) return std::nullopt;
  return Use{.skill = skill::Invisible, .emit = Emit::SkillEmitRo};
}

// Only answers the question: the SP for the jump must be there, but is not taken here.
bool SkillRules::MayJump() const {
  return Free(s.BattleType) && s.grounded && !s.onFreezer && !s.lockPlayer && !s.onJumpoRo &&
         !s.isfallen && s.sp.Has(s.prices.spJumpRequire) && !s.onIceBomb;
}

int SkillOf(Status status) { return statusSkills.at(static_cast<std::size_t>(status)); }

std::optional<Status> StatusOfSkill(int skillId) {
  const auto* found = std::ranges::find(statusSkills, skillId);
  if (found == statusSkills.end()) return std::nullopt;
  return statuses.at(static_cast<std::size_t>(found - statusSkills.begin()));
}

// Returns a reference, so one lookup serves both to read and to set the flag. The switch has no
// default, which lets a compiler warn when a status is added; Fail is left for values outside the
// enum.
bool& Flag(FighterState& state, Status status) {
  switch (status) {
    case Status::Freeze:
      return state.onFreezer;
    case Status::Poison:
      return state.onPoison;
    case Status::Sleep:
      return state.onSleep;
    case Status::Stun:
      return state.onStun;
    case Status::Dark:
      return state.onDarkest;
    case Status::IceBomb:
      return state.onIceBomb;
  }
  Fail("no such status");
}

float EffectStep(int skillId) {
  constexpr float halfSecond = 0.5f;
  switch (skillId) {
    case skill::Boost:
    case skill::DragonFly:
    case skill::Energize:
    case skill::Invisible:
      return halfSecond;
    default:
      return 1;
  }
}

}  // namespace craterwind::socket_modes
