// The buttons that every battle has, and what the battle server shows on them.
#pragma once

#include <array>

#include "battle_client/controls/control_part.h"
#include "battle_client/controls/skill_light.h"
#include "fighter_presentation/battle_items.h"

namespace craterwind::battle_client {

using fighter_presentation::BattleItems;

class BattleControls final : public ControlPart {
 public:
  Bound<SkillLight> weaponSkill{this, "WeaponBtn"};
  Bound<SkillLight> mountSkill{this, "MountBtn"};

  void ShowWeaponSkill(int weaponId);
  void ShowMountSkill(int mountId);
  void SwitchWeaponEmit(int weaponId, bool isPrimary);
  // Names ahead (Foreshow) what switching to that second weapon shows: its special's picture and
  // the trident button, hidden until then.
  void NameSwitchAhead(int weaponId);
  void PowRefresh(float powerAngry);
  void ItemDistibution(const std::array<int, battle_protocol::itemSlotCount>& itemData);
  void ItemDelete(int slotId);
  void StunEffect() { JumpDisable->Show(); }
  void UnStunEffect() { JumpDisable->Hide(); }
  // Greys the fire button for a moment, for a fighter that no battle server paces.
  void DisableShoot();
  void MyTurretSound() const { Play(sound::TurretClip); }

 private:
  void OnCreate() override;
  void WireWalk();
  template <class Command>
  void Walk(bool toTheRight, Command command);
  void onBattleItem(int slot);
  Routine ShootTime();
  void EnableShoot();

  std::array<Ref<BattleItems>, battle_protocol::itemSlotCount> battleitem;
  Bound<ui::Button> fireBtn{this, "fireBtn"};
  Bound<ui::Button> doubleGun{this, "doubleGun"};
  Bound<ui::Button> triden{this, "triden"};
  Bound<Object> PowFire{this, "PowFire"};
  Bound<ui::Image> PowFireSilder{this, "PowFireSilder"};
  Bound<Object> JumpDisable{this, "JumpDisable"};
  Bound<ui::Image> ShotFill{this, "ShotFill"};
  RoutineHandle ShotIE;
  bool walkingRight = false;  // the way of the last walk asked for
};

}  // namespace craterwind::battle_client
