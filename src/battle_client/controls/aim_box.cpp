#include "battle_client/controls/aim_box.h"

#include "avatar/icons.h"

namespace craterwind::battle_client {

void AimBox::ShowAim(const battle_protocol::Aim& aim) {
  const bool weapon = aim.typeAngle == battle_protocol::AimKind::Weapon;
  WeaponLabel->Show(weapon);
  ItemLabel->Show(!weapon);
  if (weapon) {
    ShowWeapon(aim.weaponId, aim.weaponLevel);
    WeaponTxt->SetText(aim.isPrimary ? "PRIMARY" : "LONG RANGE");
  } else {
    ItemLabel->ItemId = aim.itemId;
    ItemLabel->LoadStart();
  }
}

void AimBox::ShowWeapon(int weaponId, int weaponLevel) {
  weapIconMan->SetPicture(avatar::WeaponIcon(GetRuntime().GetAssets(), weaponId, weaponLevel));
}

}  // namespace craterwind::battle_client
