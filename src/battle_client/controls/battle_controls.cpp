#include "battle_client/controls/battle_controls.h"

#include "battle_client/controls/aim_box.h"
#include "battle_client/shots/shot_foresight.h"

namespace craterwind::battle_client {

namespace motor = battle_protocol::motor;

void BattleControls::OnCreate() {
  constexpr std::string_view silent;
  WireWalk();
  Wire(Button("JumpBtn").pressed, motor::onJump{});

  Wire(Button("AddBtn").released, motor::AddShell{});
  Wire(doubleGun->released, motor::WeaponMove{}, silent);
  Wire(triden->released, motor::WeaponMove{});
  WireTrigger<motor::StartFire, motor::EndFire>(*fireBtn);

  Wire(Button("WeaponBtn").pressed, motor::WeaponSpecial{});
  Wire(Button("MountBtn").pressed, motor::mountSpecial{});
  Wire(Button("powBtn").pressed, motor::Pow{});
  Wire(Button("switchBtn").clicked, motor::SwitchWeapon{});

  for (int slot = 0; slot < battle_protocol::itemSlotCount; ++slot) {
    ui::Button& button = Button(fmt::format("item{}", slot));
    At(battleitem, slot) = button.GetObject().Get<BattleItems>();
    button.clicked.Connect(this, [this, slot] { onBattleItem(slot); });
  }
}

// A player turning about presses the new way before letting go of the old. The battle server
// stops whatever walk is under way at either stop, so the stop of the way let go is sent only when
// no other way is held; otherwise the fighter goes on the way still held.
void BattleControls::WireWalk() {
  ui::Button& left = Button("WalkLeft");
  ui::Button& right = Button("WalkRight");
  left.pressed.Connect(this, [this] { Walk(false, motor::WalkLeft{}); });
  right.pressed.Connect(this, [this] { Walk(true, motor::WalkRight{}); });
  left.released.Connect(this, [this] {
    if (!Button("WalkRight").Held()) return screen->Send(motor::WalkStopL{});
    if (!walkingRight) Walk(true, motor::WalkRight{});
  });
  right.released.Connect(this, [this] {
    if (!Button("WalkLeft").Held()) return screen->Send(motor::WalkStopR{});
    if (walkingRight) Walk(false, motor::WalkLeft{});
  });
}

template <class Command>
void BattleControls::Walk(bool toTheRight, Command command) {
  walkingRight = toTheRight;
  screen->Send(command);
  Play(sound::step);
}

void BattleControls::onBattleItem(int slot) {
  if (At(battleitem, slot)->ItemId <= battle_protocol::item::none) return;
  screen->Send(motor::useItem{slot});
  Play(sound::command);
}

namespace {

std::string WeaponSkillPicture(int weaponId) {
  return fmt::format("fighter/skill/weapon_{}", weaponId);
}

}  // namespace

void BattleControls::ShowWeaponSkill(int weaponId) {
  if (weaponId < 0 || weaponId >= battle_protocol::weaponCount) {
    return Log().Warn("There is no weapon {}", weaponId);
  }
  weaponSkill->SetPicture(WeaponSkillPicture(weaponId));
}

void BattleControls::NameSwitchAhead(int weaponId) {
  if (weaponId < 0 || weaponId >= battle_protocol::weaponCount) return;
  weaponSkill->NamePictureAhead(WeaponSkillPicture(weaponId));
  // Hidden, it is laid out where it will show.
  triden->NameAhead();
  triden->RehearseLooks();
}

void BattleControls::ShowMountSkill(int mountId) {
  if (mountId < 0 || mountId >= battle_protocol::mountCount) {
    return Log().Warn("There is no mount {}", mountId);
  }
  mountSkill->SetPicture(mountId == battle_protocol::mount::none
                             ? "battle_client/no_mount"
                             : fmt::format("fighter/skill/mount_{}", mountId));
}

void BattleControls::SwitchWeaponEmit(int weaponId, bool isPrimary) {
  ShowWeaponSkill(weaponId);
  doubleGun->Show(isPrimary);
  triden->Show(!isPrimary);
  Play(sound::release);
}

void BattleControls::PowRefresh(float powerAngry) {
  PowFireSilder->SetFill(powerAngry);
  PowFire->Show(powerAngry >= 1);
}

void BattleControls::ItemDistibution(
    const std::array<int, battle_protocol::itemSlotCount>& itemData) {
  for (std::size_t slot = 0; slot < itemData.size(); ++slot) {
    battleitem[slot]->ItemId = itemData[slot];
    battleitem[slot]->LoadStart();
    // A bomb's flight and blast are made ready before the first time it is thrown.
    ForeseeItem(GetRuntime(), itemData[slot]);
  }
  screen->aimBox->NameItemsAhead(itemData);
}

void BattleControls::ItemDelete(int slotId) {
  if (!InRange(battleitem, slotId)) return Log().Warn("There is no item slot {}", slotId);
  At(battleitem, slotId)->EmptyItem();
}

void BattleControls::DisableShoot() {
  ShotIE.Stop();
  ShotIE = Start(ShootTime());
}

// No wait is shorter than a frame, so this takes 134 frames rather than a second.
Routine BattleControls::ShootTime() {
  constexpr float step = 0.0075f;
  fireBtn->SetInteractable(false);
  ShotFill->Show();
  for (float waited = 0; waited < 1;) {
    co_await Seconds(step);
    ShotFill->SetFill(waited += step);
  }
  EnableShoot();
}

void BattleControls::EnableShoot() {
  ShotFill->Hide();
  fireBtn->SetInteractable(true);
}

}  // namespace craterwind::battle_client
