// What passes between a fighter's authority on the battle server and its clients: the owner's 27
// commands, what the owner's battle screen is told, and who the fighter is.
#pragma once

#include <array>
#include <string>

#include "battle_protocol/vocabulary.h"
#include "net/multiplayer/port.h"

namespace craterwind::battle_protocol::motor {

// Commands.
struct WalkLeft {};
// The walking commands have no fields: the side is in the type alone, so sending the wrong one
// compiles and asks for the other side.
struct WalkRight {};
struct WalkStopL {};
struct WalkStopR {};
struct onJump {};
struct SwitchWeapon {};
struct WeaponMove {};  // a double shot with the primary weapon, a trident with the other
struct AddShell {};
struct WeaponSpecial {};
struct mountSpecial {};
struct Pow {};
// Goes up from the owner empty. presentation::StartFire shares the name but is another type, which
// takes seven fields to the observers, so qualify the name where both namespaces are in use.
struct StartFire {};
// Must stay an aggregate: callers write EndFire{.power = 0.6f}, and a constructor of its own would
// break that form.
struct EndFire {
  float power = 0;
};
// Names a slot, not an item. The owner learns what its slots hold from ItemDistibution and
// ItemDelete.
struct useItem {
  int slot = 0;
};
struct ImReady {
  std::string myTag{};
};

// Commands of the war maps.
struct GotoSiege {};
struct GoLockgate {};
struct GoToTower {};
struct DownToTower {};
struct EquipCannon {};
struct EquipHealth {};
struct PushSiege {};
struct HealCaravan {};
struct ReloadCaravan {};
struct OffLoadCaravan {};
struct StartCannon {};
// Has the same payload as EndFire but needs its own type, because a message is told apart by its
// type: this one is entry 44 of Port, EndFire entry 36.
struct EndCannon {
  float power = 0;
};

// To everyone.
struct localFlipPlayer {
  // The facing itself rather than an order to turn round, so hearing the same value twice changes
  // nothing.
  bool isFacingRight = true;
};
// Neither walk sound says whose steps they are; that follows from the fighter whose port brings
// the message.
struct EchoManWalkSound {};
struct EchoStopWalkSound {};

// To the owner: its bars, cool-downs and item slots.
struct PowRefresh {
  float PowS = 0;  // the power shot is ready from 1
};
struct StartFireCLient {};
struct EndFireCLient {};
struct ForceChange {
  float force = 0;  // the power that a stunned fighter really fired with
};
struct weaponSkillLock {};
struct weaponSkillClear {};
// Both numbers start at 0, so code that divides by wholeBeep has to deal with 0 first, as
// Gauge::Fraction does.
struct weaponSkillBeep {
  float secondsBeep = 0;
  float wholeBeep = 0;
};
// These three mirror the weapon skill's messages field for field. Being separate types, they let
// one cool-down be reported without touching the other.
struct mountSkillLock {};
struct mountSkillClear {};
struct mountSkillBeep {
  float secondsBeep = 0;
  float wholeBeep = 0;
};
// Carries all the slots at once, and a slot that the sender leaves out arrives as 0. ItemDelete
// carries a single slot.
struct ItemDistibution {
  std::array<int, itemSlotCount> itemData{};
};
struct ItemDelete {
  int slotId = 0;
};
// Only the owner hears of a stun this way; the other clients learn of it from
// presentation::StunEffect and UnStunEffect.
struct StunTarget {};
struct UnStunTarget {};
struct LackEnergy {
  ErrorCode errorCode{};
};

// To the owner: notices and buttons of the war maps.
struct SafeExit {};
struct SNotice {
  NoticeType type{};
};
// One type both shows and hides, unlike the pairs above such as StunTarget and UnStunTarget. A
// default-made message hides.
struct ShowLockGate {
  bool show = false;
};
struct ShowOffload {
  bool show = false;
};
struct ShowEtower {
  bool show = false;
};
struct ShowEexittower {
  bool show = false;
};
struct ShowEReload {
  bool show = false;
};
// Siege, cannon and health carry gotCaravan beside show; the other Show messages have show alone.
struct ShowEsiege {
  bool show = false;
  bool gotCaravan = false;
};
struct ShowECannon {
  bool show = false;
  bool gotCaravan = false;
};
struct ShowEHealth {
  bool show = false;
  bool gotCaravan = false;
};

// clang-format off
struct Port : net::Port<
    net::Target<PowRefresh>,            // 0
    net::Target<ShowLockGate>,          // 1
    net::Target<ShowOffload>,           // 2
    net::Target<weaponSkillLock>,       // 3
    net::Target<weaponSkillClear>,      // 4
    net::Target<weaponSkillBeep>,       // 5
    net::Target<mountSkillLock>,        // 6
    net::Target<mountSkillClear>,       // 7
    net::Target<mountSkillBeep>,        // 8
    net::Target<ItemDistibution>,       // 9
    net::Observers<localFlipPlayer>,    // 10
    net::Observers<EchoStopWalkSound>,  // 11
    net::Observers<EchoManWalkSound>,   // 12
    net::Request<SwitchWeapon>,         // 13
    net::Request<GotoSiege>,            // 14
    net::Request<GoLockgate>,           // 15
    net::Request<GoToTower>,            // 16
    net::Request<DownToTower>,          // 17
    net::Request<EquipCannon>,          // 18
    net::Request<EquipHealth>,          // 19
    net::Request<PushSiege>,            // 20
    net::Request<HealCaravan>,          // 21
    net::Request<ReloadCaravan>,        // 22
    net::Request<OffLoadCaravan>,       // 23
    net::Request<WalkLeft>,             // 24
    net::Target<SafeExit>,              // 25
    net::Target<SNotice>,               // 26
    net::Target<LackEnergy>,            // 27
    net::Request<WalkRight>,            // 28
    net::Request<WalkStopL>,            // 29
    net::Request<WalkStopR>,            // 30
    net::Target<StartFireCLient>,       // 31
    net::Request<StartFire>,            // 32
    net::Request<WeaponMove>,           // 33
    net::Request<AddShell>,             // 34
    net::Target<EndFireCLient>,         // 35
    net::Request<EndFire>,              // 36
    net::Target<ForceChange>,           // 37
    net::Target<StunTarget>,            // 38
    net::Target<UnStunTarget>,          // 39
    net::Request<WeaponSpecial>,        // 40
    net::Request<mountSpecial>,         // 41
    net::Request<onJump>,               // 42
    net::Request<StartCannon>,          // 43
    net::Request<EndCannon>,            // 44
    net::Request<useItem>,              // 45
    net::Request<Pow>,                  // 46
    net::Target<ItemDelete>,            // 47
    net::Target<ShowEexittower>,        // 48
    net::Target<ShowEtower>,            // 49
    net::Target<ShowEsiege>,            // 50
    net::Target<ShowECannon>,           // 51
    net::Target<ShowEHealth>,           // 52
    net::Target<ShowEReload>,           // 53
    net::Request<ImReady>               // 54
> {
  struct Values {
    int myTagNumber = 0;
    // The battle screen's own bars follow this id rather than the tag number, which stays 0 until
    // the fighter has started.
    std::string myCid{};
    // Teams count from 1, so 0 is no team. layer::OfTeam takes team 2 to layer 21, but would take
    // 0 to 19, which is no team's layer.
    int myTeam = 0;
  };
};
// clang-format on

}  // namespace craterwind::battle_protocol::motor
