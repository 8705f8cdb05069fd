// How a fighter comes by its stats, weapons and commands.
#include <algorithm>
#include <utility>

#include "battle_rules/fighter/bot_brain.h"
#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "battle_server/client_instance.h"
#include "battle_server/player_settings.h"
#include "engine/physics/body.h"
#include "fighter_presentation/enemy_profile.h"

namespace craterwind::battle_rules {
namespace {

using battle_server::MonsterKind;

constexpr int botWeaponLevel = 5;
constexpr Vec2 mountedHitBox{1.5f, 2.7f};
// Its corners are still well within the smallest blast from its middle.
constexpr Vec2 largestHitBox{2, 3.1f};

// A shot bursts on the box and weakens with its distance from the point, so the point must stay in
// the middle: from lower down, a hit on a tall fighter's head would do nothing.
void Resize(Object& hitBox, Object& damagePoint, Vec2 size) {
  // A figure of 2.4 by 4 is cut to 2 by 3.1, which puts the point at a height of 1.55. Box and
  // point are set together so that they keep the same middle.
  size = {std::min(size.x, largestHitBox.x), std::min(size.y, largestHitBox.y)};
  damagePoint.position = {0, size.y / 2};
  hitBox.Get<BoxCollider>().SetBox(size, damagePoint.position);
}

// The weapon's id also serves as its skill. It picks the angle and the range here, and later the
// cost and the effect of the weapon special.
WeaponSlot PlayerWeapon(const ServerData& data, const battle_server::Weapon& weapon) {
  return {.id = weapon.gunId,
          .level = weapon.weaponlevel,
          .skill = weapon.gunId,
          .angle = At(data.WeaponMaxAngle, weapon.gunId),
          .range = At(data.WeaponShotPow, weapon.gunId),
          .stats = PlayerStats(weapon.stats)};
}

// A monster's weapon decides its blast, and whether its special is a shield.
WeaponSlot EnemyWeapon(const EnemySheet& sheet, const MonsterKind& type, int map) {
  // The index is the arena's id: arena 6 gives weapon 4, and an id past the end of the table falls
  // back to the fire bow. A bot ignores the table and carries the weapon named by its own skill
  // number, which is how it can come to hold a shield.
  constexpr std::array byMap{1, 1, 2, 2, 3, 3, 4, 5, 5, 5, 5};
  const bool bot = sheet.kind == FighterKind::Bot;
  return {.id = bot ? type.sskill : AtOr(byMap, map, weapon::fireBow),
          .level = bot ? botWeaponLevel : 1,
          .skill = type.sskill,
          .angle = static_cast<float>(type.angle),
          .range = 1,
          .stats = sheet.stats};
}

}  // namespace

// A player leaves here with full life but still locked and without its SP. BeginRound fills the SP
// and Unlock lets it act, whereas SetUpEnemy does both at once.
void MotorRB::SetUpPlayer(GameplayManager& battle, battle_server::ClientInstance& client,
                          int tagNumber) {
  const battle_server::Loadout& loadout = client.Settings().GetLoadout();
  player = client;
  mountId = loadout.mount;
  TakePlace(battle, {tagNumber, client.Settings().GetBid(), loadout.team}, mountId);
  arms.Equip(PlayerWeapon(Data(), loadout.weapons[0]), PlayerWeapon(Data(), loadout.weapons[1]));
  // Read after Equip, which is handed the weapons' stats; before it there would be no full life to
  // copy.
  Life = stats.HpStat;
  legs.landSpeed = At(Data().MountSpeed, mountId);
  legs.airSpeed = At(Data().MountAirSpeed, mountId);
  legs.RoJump = At(Data().MountJump, mountId);
  specials.itemData = loadout.items;
  TakeCommands();
}

void MotorRB::SetUpEnemy(GameplayManager& battle, const EnemySheet& sheet) {
  // Set before TakePlace, because IsFriend reads it to choose the team.
  kind = sheet.kind;
  MonsterType = sheet.MonsterType;
  const MonsterKind& type = KindOf(sheet);
  // The mount goes only into the figure and its box. mountId stays at none, so an enemy has no
  // mount special.
  TakePlace(battle, {sheet.tagNumber, "", IsFriend() ? redTeam : blueTeam}, type.mid);
  // Comes after TakePlace, so that the body's own bulk replaces the box of a mounted figure.
  if (!type.HumanLike()) {
    Resize(*hitBox, *damagePoint, fighter_presentation::Embody(GetObject(), MonsterType)->bulk);
  }
  arms.Equip(EnemyWeapon(sheet, type, battle.ArenaId()), {});
  Life = stats.HpStat;
  spEnergy = stats.SpStat;
  // The table holds hundredths: 250 becomes a speed of 2.5.
  legs.landSpeed = static_cast<float>(type.lspeed) / 100;
  if (type.Floats()) legs.Float();
  specials.pSkill = type.pskill == 1;
  // Built once stats, weapon and legs are in place, since the brain is handed the fighter itself.
  // From here on OnTick runs it.
  brain = std::make_unique<BotBrain>(*this, type);
  Unlock();
}

// Only for a fighter from SetUpEnemy: a player has no brain, and the pointer is not checked.
void MotorRB::FaceClosestEnemy() const { brain->FaceClosestEnemy(); }

void MotorRB::TakePlace(GameplayManager& battle, motor::Port::Values identity, int figureMount) {
  // The battle and the identity come first. Side asks the battle whether it is royal and then
  // reads the tag number or the team from the port, so tags set any earlier would be wrong.
  gameplayManager = battle;
  port.Edit() = std::move(identity);
  GetObject().tag = hitBox->tag = tag::Player(Side());
  GetObject().layer = layer::OfTeam(Team());
  GetObject().Get<TagWarPresence>().Join(battle, Team());
  playerMan->AssignBarrel(figureMount);
  playerMan->ShieldTag(Side());
  if (figureMount != mount::none) Resize(*hitBox, *damagePoint, mountedHitBox);
}

// Only players get these handlers; an enemy is driven by its brain. A new command has to be
// registered here to have an effect.
void MotorRB::TakeCommands() {
  port.On<motor::WalkLeft>([this] { legs.sWalkLeft(); });
  port.On<motor::WalkRight>([this] { legs.sWalkRight(); });
  port.On<motor::WalkStopL>([this] { legs.WalkStop(); });
  port.On<motor::WalkStopR>([this] { legs.WalkStop(); });
  port.On<motor::onJump>([this] { legs.SonJump(); });
  port.On<motor::SwitchWeapon>([this] { arms.sSwitchWeapon(); });
  port.On<motor::AddShell>([this] { arms.sAddShell(); });
  // One command serves both weapons: the primary one answers with a double shot, the other with a
  // trident.
  port.On<motor::WeaponMove>(
      [this] { arms.IsPrimary() ? arms.sDoubleSHot() : arms.sTridenSHot(); });
  port.On<motor::StartFire>([this] { arms.sStartFire(); });
  port.On<motor::EndFire>([this](const motor::EndFire& end) { arms.sEndFire(end.power); });
  port.On<motor::WeaponSpecial>([this] { specials.sWeaponSpecial(); });
  port.On<motor::mountSpecial>([this] { specials.SmountSpecial(); });
  port.On<motor::Pow>([this] { specials.sPow(); });
  port.On<motor::useItem>([this](const motor::useItem& use) { specials.sUseItem(use.slot); });
  port.On<motor::ImReady>([this] { ImReadyPlayer(); });
}

// In a war each report would unlock the fighter and refill its SP, so only the first counts.
void MotorRB::ImReadyPlayer() {
  if (!std::exchange(reportedReady, true)) Battle().opening.ImReady(*this);
}

// Bots are looked up among the monsters. Friends have a table of their own, so the same number
// means another creature there.
const MonsterKind& KindOf(const EnemySheet& sheet) {
  return sheet.kind == FighterKind::Friend ? battle_server::Friend(sheet.MonsterType)
                                           : battle_server::Monster(sheet.MonsterType);
}

}  // namespace craterwind::battle_rules
