// The rules of a socket fighter, without a scene: its SP, its aim's pace, what it has armed for the
// next shot, and which presses of skills, items and effects it takes and at what price.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/sp_pool.h"
#include "engine/core/geometry.h"

namespace craterwind::socket_modes {

// Which mode a fighter plays in, and so which manager it answers to.
enum class BattleType { Turn = 1, RealTime = 2, City = 3 };

// Metres from the middle, in x or y, within which every table and the city have all their ground:
// the widest, the city, is 84 across, and the fallen lie 25 below. Further out a follower's sums
// overflow, and a camera that follows loses its place for good.
inline constexpr float fieldReach = 1000;
constexpr bool WithinReach(Vec2 at) {
  return std::abs(at.x) <= fieldReach && std::abs(at.y) <= fieldReach;
}

// Modes 2 and 3, whose fighters regenerate, walk for free and jump.
constexpr bool Free(BattleType type) { return type != BattleType::Turn; }

// Skill ids: the SkillWeapon of a shot, the SkillId of the skill events and the index of the icons.
namespace skill {
inline constexpr int bShield = 1, Freeze = 2, Boomerang = 3, WindStorm = 4, Hammer = 5;
inline constexpr int DarkWand = 6, Heal = 7, PowerUp = 8, Triden = 9, Double = 10, dShield = 11;
inline constexpr int Boost = 12, Invisible = 13, DragonFly = 14, Energize = 15, Bomb = 20;
inline constexpr int IceBombItem = 21, InviItem = 22, HealItem = 23;
inline constexpr int iconCount = 24;  // 0 and 16 to 19 have none
}  // namespace skill

// Battle-item ids in a slot.
namespace battle_item {
inline constexpr int empty = 0, iceBomb = 1, heal = 2, invisibility = 3;
inline constexpr int slotCount = 3;
}  // namespace battle_item

// The halves of a whole number go to the even neighbour: 57.5 is 58, 62.5 is 62.
float RoundHalfEven(float value);

// How an aim button turns the barrel: a degree a step, faster as it is held.
struct AimPace {
  std::span<const float> waits;  // after step 0, 1, ...; the last holds from then on
  float WaitAfter(int step) const;
};
inline constexpr std::array<float, 6> fighterAimWaits{0.2f, 0.2f, 0.1f, 0.05f, 0.03f, 0.02f};
inline constexpr std::array<float, 9> simpleAimWaits{0.2f, 0.2f,  0.15f, 0.15f, 0.1f,
                                                     0.1f, 0.05f, 0.05f, 0.025f};

struct AimRange {
  float minAngle = 40;
  float maxAngle = 75;
  float Middle() const { return RoundHalfEven(minAngle + (maxAngle - minAngle) * 0.5f); }
  // One degree toward the limit, unless it is there.
  float Step(float angle, bool up) const;
};

// A fighter that lies on its back is set on its wheels again, leaning the way it faces. The second
// test reads the angle that the first may have changed. Angles are local, in [0, 360).
float TiltRescue(float tilt, bool facingRight);

// What the next shot carries.
struct ShotModifiers {
  int SkillWeapon = 0;  // the armed skill, 0 for none
  int isTriden = 0;
  int NumberOfShot = 1;
  int NumberOfBomb = 1;
  int iceBomb = 0;
  int FlyBomb = 0;  // the jump shot
  bool onChargez = false;
  int addEnum = 0;  // 1 while a bow holds the ice potion
};

// The prices of a fighter's template.
struct FighterPrices {
  float SpWeaponSkill = 100;
  float reqSpTriden = 100, reqSpDouble = 100, reqSpBomb = 70, reqSpJump = 150;
  float spJumpRequire = 40;
  float reqSpWalk = 5;
  std::array<float, 10> BattleItemSP{};  // by item id
};

// The events that a press asks for.
enum class Emit { None, SkillEmit, SkillEmitRo, SkillEmitRo2, SoloHealEmit, SoloInviEmit };

// What a press that was taken does beyond its price and the modifiers, for the fighter to show.
struct Use {
  int skill = 0;
  Emit emit = Emit::None;
  bool splash = false;      // on the pressed button
  bool icon = false;        // the skill's icon over the fighter
  bool display = false;     // the turn battle's fuller display, icon included
  int skillPoses = 0;       // how many times the skill pose plays
  bool itemSound = false;   // the battle-item clip instead of the skill clip
  bool emptySlot = false;   // the battle item is used up
  bool resetPower = false;  // the bar starts from 0 with a new top
  float powerTop = 0;
};

// Everything that the presses read.
struct FighterState {
  socket_modes::BattleType BattleType = socket_modes::BattleType::Turn;
  int weaponId = 0;
  int WeaponType = 1;
  common::SpPool sp;
  ShotModifiers shot;
  FighterPrices prices;
  float jumpower = 0.5f;
  float BshieldPowerMax = 0.5f;
  int JumpTimer = 0;  // turns before the jump shot may be used again

  bool lockPlayer = false, isDead = false, StartFiring = false, isShooting = false;
  bool onFreezer = false, onIceBomb = false, onStun = false, onSleep = false;
  bool onPoison = false, onDarkest = false;
  bool onShieldraw = false, onInvited = false;
  int InviStatus = 0;
  bool onBoosted = false, onFlying = false, onEnergy = false;
  bool grounded = false, onJumpoRo = true, isfallen = false;

  bool Invisible() const { return onInvited || InviStatus != 0; }
};

// The turn battle's own turn begins: full SP, or half while asleep, and nothing armed but the
// bombs, which only a shot spends. The fighter and the backend both keep their fighter so.
void StartOwnTurn(FighterState& state);

// Each returns the use when the press is taken, having paid and armed; otherwise it changes
// nothing.
class SkillRules {
 public:
  explicit SkillRules(FighterState& state) : s(state) {}

  // Freeze, Boomerang, WindStorm, Hammer, DarkWand, Heal and PowerUp.
  std::optional<Use> WeaponSkill(int skillId);
  std::optional<Use> BShield();
  std::optional<Use> DShield();
  std::optional<Use> Triden();
  std::optional<Use> Double();
  std::optional<Use> Bomb();
  // The jump shot, which only the turn battle has.
  std::optional<Use> JumpShot();
  std::optional<Use> BattleItem(int itemId);
  std::optional<Use> Boost();
  std::optional<Use> Fly();
  std::optional<Use> Energize();
  // The request for invisibility, which only the city mode makes.
  std::optional<Use> Invisibility();
  // The physical jump of modes 2 and 3.
  bool MayJump() const;

 private:
  FighterState& s;
};

// The picture of a skill's icon.
std::string SkillPicture(int skillId);
// The weapon skill button of a weapon id, or none.
std::optional<int> SkillOfWeapon(int weaponId);
// The HUD object of each skill's button, where it has one of its own.
std::string_view SkillButton(int skillId);

// The six status effects, which a hit puts on and the backend's echo takes off.
enum class Status { Freeze, Poison, Sleep, Stun, Dark, IceBomb };
inline constexpr std::array statuses{Status::Freeze, Status::Poison, Status::Sleep,
                                     Status::Stun,   Status::Dark,   Status::IceBomb};
int SkillOf(Status status);
std::optional<Status> StatusOfSkill(int skillId);
bool& Flag(FighterState& state, Status status);

// Every timed effect of a socket fighter has one shape: before each wait of `step` it checks that
// the time is above what has passed, so an effect of 2 s with steps of 0.5 s waits four times.
struct EffectClock {
  float time = 0;
  float step = 1;
  float elapsed = 0;
  bool Running() const { return time > elapsed; }
};
// Seconds a step, by skill id: of the shield, invisibility, Boost, DragonFly and Energize, and of
// the statuses.
float EffectStep(int skillId);

}  // namespace craterwind::socket_modes
