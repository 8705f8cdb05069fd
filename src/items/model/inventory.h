// The client's copy of the player's items. Only the backend's replies write it.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "items/model/outfit.h"

namespace craterwind::avatar {
struct Look;
}

namespace craterwind::items {

// The payloads of requests.
struct Smithyj {
  int IdSmithy = 0;  // the View that the inventory is wanted for
  CRATERWIND_KEYS(IdSmithy);
};

struct ItemInfo {
  Kind TypeClassx = Kind::None;
  int EID = 0;
  int SlotId = 0;  // 0 for a worn piece
  CRATERWIND_KEYS(TypeClassx, EID, SlotId);
};

struct ItemColorInfo {
  int EColorId = 0;
  int EIDx = 0;
  int EEquip = 0;
  int ESlot = 0;
  Kind ETypeClass = Kind::None;
  CRATERWIND_KEYS(EColorId, EIDx, EEquip, ESlot, ETypeClass);
};

struct DeleteDataItem {
  Kind InventoryType = Kind::None;
  int InventoryId = 0;
  int SlotNumber = 0;
  CRATERWIND_KEYS(InventoryType, InventoryId, SlotNumber);
};

// A reply spells an item's keys as a prefix, the field's name and a suffix. Both throw on a key
// that is missing or ill-formed.
Item ReadBagItem(const net::Json& data, std::string_view prefix, std::string_view suffix);
Item ReadWornPiece(const net::Json& data, std::string_view suffix);

struct Inventory {
  // By slot number. Slots beyond BagSlot, and slot 0, are kept but never listed.
  std::map<int, Item> BagItemDic;
  int BagSlot = 0;
  Outfit worn;

  int gender = 0;
  int level = 0;
  int HideCup = 0;
  int HideCape = 0;
  int GuildPos = 0;
  std::string charname;
  std::string GuildName;

  // Each takes the event of its name. A reply that cannot be read throws and changes nothing.
  void UpdateInventory(const net::Json& data);
  void UpdateDelete(const net::Json& data);
  // The reward, with the quantity that was won.
  Item UpdateChest(const net::Json& data);
  void UpdateEquip(const net::Json& data);
  void UpdateUnEquip(const net::Json& data);

  void WriteSlot(int number, Item item);
  // Nothing for a number that is no class.
  void WriteClass(Kind kind, Item piece);

  // The occupied slots, in their order.
  std::vector<Item> Contents() const;
  // Puts on all that is worn, with the weapon of the class `inHand` as the primary one.
  void Dress(avatar::Look& look, Kind inHand = Kind::Weapon) const;
};

}  // namespace craterwind::items
