// The posed character between its worn pieces, and beside it the stats or the battle items.
#pragma once

#include <optional>
#include <tuple>

#include "avatar/look.h"
#include "items/model/inventory.h"
#include "items/widgets/equipment_slot.h"

namespace craterwind::items {

class CharacterProfile : public Behaviour {
 public:
  Signal<const Item&> clicked;
  Signal<const Item&> doubleClicked;

  // Draws all of it anew: the totals depend only on what is worn now.
  void Load(const Inventory& newInventory);
  // Before the first bag comes: the name and level that the session knows already, so that the
  // plate is not blank while the list waits.
  void ShowKnown(const std::string& name, int level);
  void OpenStat() { ShowSide(true); }
  void OpenBattleItem() { ShowSide(false); }

 private:
  void OnCreate() override;
  void SwitchStat();
  void LoadHolders();
  void LoadCharacter();
  void totalStat();
  void ShowSide(bool stats);
  void ShowBattleItem(int slot, int id);

  Bound<ui::Stage> CharacterEquip{this, "CharacterEquip"};
  Bound<EquipmentSlot> MountPos{this, "MountPos"};
  Bound<ui::Text> nameTxt{this, "nameTxt"};
  Bound<ui::Text> guildTxt{this, "guildTxt"};
  Bound<ui::Text> levelTxt{this, "levelTxt"};
  Bound<ui::Image> levelShield{this, "levelShield"};
  Bound<ui::Toggle> statTab{this, "statTab"};
  Bound<ui::Toggle> battleTab{this, "battleTab"};
  Bound<Object> StatPanel{this, "StatPanel"};
  Bound<Object> BattlePanel{this, "BattlePanel"};
  Bound<ui::Widget> totalRows{this, "totalRows"};
  Bound<ui::Button> switchBtn{this, "switchBtn"};

  // Found before there is a figure, whose bones have some of the same ids.
  std::vector<std::pair<Kind, Ref<EquipmentSlot>>> holders;
  Inventory inventory;
  Kind WeaponSwitch = Kind::Weapon;
  std::optional<std::tuple<avatar::Look, int, int>> posed;  // with its mount and pet
};

}  // namespace craterwind::items
