// The battle screen as others find it: who the player is, and the parts that do the work.
#pragma once

#include <string>

#include "battle_protocol/battle_view.h"
#include "battle_protocol/fighter_commands.h"

namespace craterwind::terrain {
class CollisionDestroyManager;
}

namespace craterwind::battle_client {

class AimBox;
class BattleControls;
class BattleExits;
class BattleJoin;
class Cameraman;
class FighterStatus;
class LoadingCover;
class Notices;
class PowerMeter;
class RoundClock;
class Tutorial;
class WarButtons;
class WindControllBorder;

// <GameManagerRT/>, on the object tagged tag::battleScreen.
class GameManagerRT final : public Behaviour, public battle_protocol::BattleView {
 public:
  // The backend's word on this battle. The mode is 0 until it has come.
  std::string MyCid;
  int TeamId = battle_protocol::redTeam;
  battle_protocol::GameMode GameMode{};
  int BattleType = 0;

  // Of the player's own fighter, from its start.
  int myTagNumber = 0;
  Ref<battle_protocol::FighterCommands> myMotorRb;

  // The scene has one of each.
  Ref<BattleJoin> join;
  Ref<BattleExits> exits;
  Ref<LoadingCover> cover;
  Ref<Cameraman> cameraman;
  Ref<BattleControls> controls;
  Ref<PowerMeter> power;
  Ref<AimBox> aimBox;
  Ref<WarButtons> warButtons;
  Ref<FighterStatus> status;
  Ref<RoundClock> clock;
  Ref<Notices> notices;
  Ref<Tutorial> tutorial;
  Ref<WindControllBorder> WindController;
  Ref<terrain::CollisionDestroyManager> CollsMan;

  std::string MyTag() const;
  // Dropped while the player has no fighter.
  template <class Command>
  void Send(const Command& command) const {
    if (myMotorRb && myMotorRb->Spawned()) myMotorRb->Send(command);
  }

  battle_protocol::FighterId Viewer() const override { return {myTagNumber, MyCid}; }
  int ViewerTeam() const override { return TeamId; }
  void PlayerStartStat(const battle_protocol::FighterId& fighter, battle_protocol::Gauge hp,
                       battle_protocol::Gauge sp) override;
  void DamageHit(const battle_protocol::FighterId& fighter, battle_protocol::Gauge hp,
                 bool isDied) override;
  void HpHeal(const battle_protocol::FighterId& fighter, battle_protocol::Gauge hp) override;
  void SpUsed(const battle_protocol::FighterId& fighter, battle_protocol::Gauge sp) override;
  void DeadCall(Object& fighter, Ref<Object> figure, int deathType) override;
  void SwitchWeaponEmit(int weaponId, bool isPrimary, int weaponLevel) override;
  void ChangeRange(const battle_protocol::Aim& aim) override;
  void ShowAngle(const std::string& text) override;
  // Names ahead (Foreshow), during the countdown, what the screen shows only at a moment of the
  // fight: its clock, a notice, the last shot's mark, the shot hint and the player's fall.
  void NameAhead();
  // What the controls show once the player switches to the second weapon.
  void NameSwitchAhead(int weaponId, int weaponLevel);

 private:
  void OnCreate() override;
};

// Empty while no battle screen is loaded.
Ref<GameManagerRT> FindBattleScreen(const Runtime& runtime);

}  // namespace craterwind::battle_client
