// The 52 messages by which the battle server shows one fighter on its clients. None is kept for
// a client that arrives later.
#pragma once

#include <string>

#include "battle_protocol/records.h"
#include "battle_protocol/vocabulary.h"
#include "net/multiplayer/port.h"

namespace craterwind::battle_protocol::presentation {

// War markers.
struct ShowGeneralIcon {
  bool showing = false;
};
// ObUnSpawnCaravan does not repeat the load, so a client has to clear whichever one it is showing.
struct ObSpawnCaravan {
  Load caravan{};
};
struct ObUnSpawnCaravan {};
struct SetProcess {};
struct UnProcess {};
struct GetScroll {};
struct OffScroll {};

// Poses, charging and skills.
struct SetState {
  // The stance and the three flags are independent, so a fighter can, for instance, stand and
  // charge a shot in one message.
  Stance states = Stance::Stand;
  bool isStartFire = false;
  bool isOnJump = false;
  bool isUseItem = false;
};
struct StartFire {
  // The pose flags travel with the shot, so a client that came too late for the last SetState can
  // still pick the pose.
  bool inWalk = false;
  bool isWeaponEffect = false;
  bool isOnJump = false;
  bool isUseItem = false;
  EffectType effectype{};
  bool isPow = false;
  // True by default here and in ClearChargeFx, Switch and Aim, so a sender must clear it for the
  // other weapon.
  bool isPrimary = true;
};
struct PowUse {};
struct UnPowUse {};
struct ClearChargeFx {
  bool isPrimary = true;
};
struct OSetShoot {};
struct OStopShoot {
  bool inWalk = false;
};
struct ONormalSkill {
  NormalSkillId SkillId{};
};
// Item ids and weapon ids are separate ranges: the same number means one thing here and another in
// OWeaponSkill, so choose the type together with the id.
struct OItemSkill {
  int SkillId = 0;  // an item id
};
struct OWeaponSkill {
  int SkillId = 0;  // a weapon id
};
// Names neither the skill nor its kind, so it cannot tell which of the three messages above it
// ends.
struct OClearSkill {};
// BattleView::SwitchWeaponEmit takes isPrimary before weaponLevel. Passing these in field order
// would still compile: weapon 3, level 2, primary would arrive as level 1, since int and bool
// convert silently.
struct Switch {
  int weaponId = 0;
  int weaponLevel = 0;
  std::string cid{};
  bool isPrimary = true;
};
// The one message of this port that goes to a single client; the rest go to the observers.
struct OAngleAction {
  Aim aim{};
};

// Hit points and SP, each as it is after the change.
struct DamageHit {
  // For showing only: hp already has it taken off. A hit of 30 on a full 100 sends damage 30 and
  // hp {70, 100}, so subtracting again would show 40.
  float damage = 0;
  // Read death from this flag rather than from hp being 0: the gauge is not clamped and may be
  // negative.
  bool isDied = false;
  Gauge hp{};
  int tag = 0;
  bool isWalk = false;
  bool isStartFire = false;
  bool isCritical = false;
  std::string cid{};
  bool isBot = false;
};
struct DamageCurseHit {
  float damage = 0;
  bool isDied = false;
  Gauge hp{};
  int tag = 0;
  bool isWalk = false;
  bool isStartFire = false;
  Curse typeCurse{};
  std::string cid{};
  bool isBot = false;
};
// With 90 of 100 HP, a heal of 30 sends heal 10 and hp {100, 100}.
struct OHpHeal {
  float heal = 0;  // the part that fitted
  Gauge hp{};
  int tag = 0;
  std::string cid{};
};
// Sets both gauges together; the later messages each carry only the one that changed.
struct PlayerStartStat {
  int tag = 0;
  Gauge hp{};
  Gauge sp{};
  std::string cid{};
};
// Despite its name, damage here takes nothing from the HP, and no HP gauge is sent.
struct WindEffect {
  float damage = 0;  // the SP lost
  Gauge sp{};
  int tag = 0;
  std::string cid{};
};
struct SpUsed {
  Gauge sp{};
  int tag = 0;
  std::string cid{};
  bool isBot = false;
};

// The start or the end of an invisibility.
struct oAlphaPlayer {
  // Team mates are the viewers whose team equals this one, unless isKing is set: then a matching
  // team must not count.
  int myTeam = 0;
  bool isDone = false;
  bool isKing = false;  // it has no team mates to be seen by
  int tag = 1;
};

// Status effects.
struct IceBombActivated {
  IceStage IceState = IceStage::Encased;
};
struct FreezeEffect {
  bool isStartFire = false;
};
struct UnFreezeEffect {};
// A client that arrives between a start and its end hears only the end, so ending an effect that
// was never shown must do no harm. The same holds for the pairs below.
struct StunEffect {};
struct UnStunEffect {};
struct PoisonEffect {};
struct UnPoisonEffect {};
struct SleepEffect {};
struct UnSleepEffect {};
struct DarkEffect {};
struct UnDarkEffect {};
struct BurnEffect {};
struct UnBurnEffect {};
struct TargetEffect {};
struct UnTargetEffect {};
struct ConfuseEffect {};
struct UnConfuseEffect {};

// Items, mount specials and shields.
struct ShowItemBomb {
  bool isWalk = false;
  bool isOnJump = false;
  BulletType bulletType{};
};
struct HideItemBomb {
  bool isWalk = false;
  bool isOnJump = false;
  BulletType bulletType{};
};
struct oMountSpecial {};
struct oUnmountSpecial {};
// Mind the order: the V shield's end stands before its start, the D shield's after it. Port lists
// them the same way, from 48 to 51.
struct OUnVshieldEffect {};
struct OVshieldEffect {};
struct ODshieldEffect {};
struct OUnDshieldEffect {};

// clang-format off
struct Port : net::Port<
    net::Observers<ShowGeneralIcon>,   // 0
    net::Observers<ObSpawnCaravan>,    // 1
    net::Observers<ObUnSpawnCaravan>,  // 2
    net::Observers<SetProcess>,        // 3
    net::Observers<UnProcess>,         // 4
    net::Observers<GetScroll>,         // 5
    net::Observers<OffScroll>,         // 6
    net::Observers<SetState>,          // 7
    net::Observers<StartFire>,         // 8
    net::Observers<PowUse>,            // 9
    net::Observers<UnPowUse>,          // 10
    net::Observers<ClearChargeFx>,     // 11
    net::Observers<OSetShoot>,         // 12
    net::Observers<OStopShoot>,        // 13
    net::Observers<ONormalSkill>,      // 14
    net::Observers<OItemSkill>,        // 15
    net::Observers<OWeaponSkill>,      // 16
    net::Observers<OClearSkill>,       // 17
    net::Observers<Switch>,            // 18
    net::Observers<DamageHit>,         // 19
    net::Observers<DamageCurseHit>,    // 20
    net::Observers<OHpHeal>,           // 21
    net::Target<OAngleAction>,         // 22
    net::Observers<PlayerStartStat>,   // 23
    net::Observers<oAlphaPlayer>,      // 24
    net::Observers<IceBombActivated>,  // 25
    net::Observers<FreezeEffect>,      // 26
    net::Observers<UnFreezeEffect>,    // 27
    net::Observers<StunEffect>,        // 28
    net::Observers<UnStunEffect>,      // 29
    net::Observers<PoisonEffect>,      // 30
    net::Observers<UnPoisonEffect>,    // 31
    net::Observers<WindEffect>,        // 32
    net::Observers<SpUsed>,            // 33
    net::Observers<SleepEffect>,       // 34
    net::Observers<UnSleepEffect>,     // 35
    net::Observers<DarkEffect>,        // 36
    net::Observers<UnDarkEffect>,      // 37
    net::Observers<BurnEffect>,        // 38
    net::Observers<UnBurnEffect>,      // 39
    net::Observers<TargetEffect>,      // 40
    net::Observers<UnTargetEffect>,    // 41
    net::Observers<ConfuseEffect>,     // 42
    net::Observers<UnConfuseEffect>,   // 43
    net::Observers<ShowItemBomb>,      // 44
    net::Observers<HideItemBomb>,      // 45
    net::Observers<oMountSpecial>,     // 46
    net::Observers<oUnmountSpecial>,   // 47
    net::Observers<OUnVshieldEffect>,  // 48
    net::Observers<OVshieldEffect>,    // 49
    net::Observers<ODshieldEffect>,    // 50
    net::Observers<OUnDshieldEffect>   // 51
> {};
// clang-format on

}  // namespace craterwind::battle_protocol::presentation
