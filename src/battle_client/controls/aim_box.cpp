/*
 * Shows in the aim box either the weapon or the item that an aim names, and prepares labels that
 * are not yet on view. The two methods that name ahead borrow the live widgets: they fill in the
 * other content, have it named, then put back what stood there. Each does this within one call,
 * with no wait between the change and the restoring.
 */
#include "battle_client/controls/aim_box.h"

#include "avatar/icons.h"
#include "battle_protocol/vocabulary.h"
#include "engine/ui/button.h"

namespace craterwind::battle_client {

namespace {

std::string_view RangeWords(bool primary) { return primary ? "PRIMARY" : "LONG RANGE"; }

}  // namespace

void AimBox::ShowAim(const battle_protocol::Aim& aim) {
  const bool weapon = aim.typeAngle == battle_protocol::AimKind::Weapon;
  WeaponLabel->Show(weapon);
  ItemLabel->Show(!weapon);
  if (weapon) {
    ShowWeapon(aim.weaponId, aim.weaponLevel);
    WeaponTxt->SetText(std::string(RangeWords(aim.isPrimary)));
  } else {
    ItemLabel->ItemId = aim.itemId;
    ItemLabel->LoadStart();
  }
}

void AimBox::NameItemsAhead(std::span<const int> items) {
  const int loaded = ItemLabel->ItemId;
  for (const int item : items) {
    // An empty slot has no label to prepare, so the slots {0, 5, 0} load item 5 alone.
    if (item <= battle_protocol::item::none) continue;
    ItemLabel->ItemId = item;
    ItemLabel->LoadStart();
    if (auto* label = ItemLabel->GetObject().Find<ui::Widget>()) label->NameAhead();
  }
  // Setting the id back is not enough: LoadStart has to run again, or the slot would keep the look
  // of the last item named.
  ItemLabel->ItemId = loaded;
  ItemLabel->LoadStart();
}

void AimBox::NameLongRangeAhead(int weaponId, int weaponLevel) {
  // Both are read before ShowWeapon and SetText overwrite them.
  const std::string icon = weapIconMan->PictureName();
  const std::string words = WeaponTxt->GetText();
  ShowWeapon(weaponId, weaponLevel);
  WeaponTxt->SetText(std::string(RangeWords(false)));
  // On the switch button, pressed and let go.
  const Object* holder = GetObject().Parent();
  if (auto* button = holder != nullptr ? holder->Find<ui::Button>() : nullptr) {
    button->RehearseLooks();
  } else if (auto* label = WeaponLabel->Find<ui::Widget>()) {
    label->NameAhead();
  }
  weapIconMan->SetPicture(icon);
  WeaponTxt->SetText(words);
}

void AimBox::ShowWeapon(int weaponId, int weaponLevel) {
  weapIconMan->SetPicture(avatar::WeaponIcon(GetRuntime().GetAssets(), weaponId, weaponLevel));
}

}  // namespace craterwind::battle_client
