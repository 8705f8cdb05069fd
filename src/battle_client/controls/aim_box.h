// Shows what the fighter is about to fire, and at which angle.
#pragma once

#include <span>
#include <string>

#include "battle_protocol/records.h"
#include "engine/ui/text.h"
#include "fighter_presentation/battle_items.h"

namespace craterwind::battle_client {

using fighter_presentation::BattleItems;

class AimBox final : public Behaviour {
 public:
  void ShowAim(const battle_protocol::Aim& aim);
  void ShowWeapon(int weaponId, int weaponLevel);
  // Names ahead (Foreshow) the label of that long-range weapon, hidden until the fighter switches
  // to it.
  void NameLongRangeAhead(int weaponId, int weaponLevel);
  void ShowAngle(const std::string& text) { AngleTxt->SetText(text); }
  // The label of each of those items, hidden until the item is loaded (Foreshow).
  void NameItemsAhead(std::span<const int> items);

 private:
  Bound<Object> WeaponLabel{this, "WeaponLabel"};
  Bound<ui::Image> weapIconMan{this, "weapIconMan"};
  Bound<ui::Text> WeaponTxt{this, "WeaponTxt"};
  Bound<BattleItems> ItemLabel{this, "ItemLabel"};
  Bound<ui::Text> AngleTxt{this, "AngleTxt"};
};

}  // namespace craterwind::battle_client
