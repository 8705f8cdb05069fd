/*
 * Reads items out of the backend's flat replies and keeps the player's bag and outfit in step with
 * them. ItemKeys spells the keys of one item, ReadBagItem and ReadWornPiece build the item from
 * them, and the Update methods store the results through WriteSlot and WriteClass or, for a full
 * reply, by replacing the whole inventory. Every Update method finishes reading before it changes
 * anything, and that order must be kept for a throw to leave the old state intact. Contents and
 * Dress only read that state.
 */
#include "items/model/inventory.h"

#include <cmath>

#include "avatar/look.h"
#include "engine/core/error.h"
#include "engine/core/text.h"
#include "session/item_names.h"

namespace craterwind::items {
namespace {

constexpr float mostWorth = 1e9f;

// Reads one item's fields, whatever its keys are wrapped in: with the prefix "Slot3_" the field
// "level" becomes "Slot3_level". It holds a reference and views, so it must not outlive the reply
// or the strings it was built from.
class ItemKeys {
 public:
  ItemKeys(const net::Json& data, std::string_view prefix, std::string_view suffix)
      : data(data), prefix(prefix), suffix(suffix) {}

  // A slot has all its keys, but those that mean nothing for what it holds may hold anything.
  int Int(std::string_view field) const { return data.At(Key(field)).AsInt().value_or(0); }
  // No item is worth a billion of anything: a number beyond means nothing too, since a count of
  // it, shown as a whole number, would be undefined.
  float Float(std::string_view field) const {
    // A NaN fails the comparison below too, and so becomes 0.
    const float value = data.At(Key(field)).AsFloat().value_or(0);
    return std::abs(value) <= mostWorth ? value : 0;
  }
  // A key that not every backend sends: 0 without it.
  int IntIfSent(std::string_view field) const {
    const net::Json* sent = data.Find(Key(field));
    return sent == nullptr ? 0 : sent->AsInt().value_or(0);
  }

  // The fields that bag slots and worn pieces share.
  Item Common() const {
    // The id alone is read strictly, without a fallback to 0, because it decides whether the slot
    // counts as occupied.
    Item item{.TypeClass = static_cast<Kind>(Int("TypeClass")),
              .EquipmenId = data.Int(Key("EquipmenId")),
              .Quantity = Int("Quantity"),
              .Quality = Int("Quality"),
              .Bound = Int("Bound"),
              .Gender = Int("Gender"),
              .level = Int("level"),
              .levelExp = Float("levelExp"),
              .EnergyLvl = Int("EnergyLvl"),
              .EnergyExp = Int("EnergyExp"),
              .EnergyMx = Int("EnergyMx"),
              .Element = Int("Element"),
              .ElementLevel = Int("ElementLevel")};
    // Pushes every line, empty ones too, so that line n is found at index n - 1.
    for (int line = 1; line <= synthesisLines; ++line) {
      item.Synthesis.push_back({.code = Int(fmt::format("Synthesis{}", line)),
                                .value = Int(fmt::format("SynthesisValue{}", line)),
                                .max = Int(fmt::format("SynthesisMax{}", line))});
    }
    return item;
  }

 private:
  std::string Key(std::string_view field) const {
    return fmt::format("{}{}{}", prefix, field, suffix);
  }

  const net::Json& data;
  std::string_view prefix, suffix;
};

Kind ClassOf(const net::Json& data) { return static_cast<Kind>(data.Int("TypeClass")); }

// An empty hand holds the knife, which is weapon 0.
int HoldOf(const Item& weapon) {
  // A type that came with the piece wins; the table by weapon id serves only when there is none.
  return weapon.Type > 0 ? weapon.Type : AtOr(session::WeaponAtype, weapon.EquipmenId);
}

}  // namespace

// Type, Equip and Numb keep their defaults here; the slot number is given by whoever stores the
// item.
Item ReadBagItem(const net::Json& data, std::string_view prefix, std::string_view suffix) {
  const ItemKeys keys(data, prefix, suffix);
  Item item = keys.Common();
  item.Function = keys.Int("Function");
  item.FunctionPer = keys.Float("FunctionPer");
  item.CanCombine = keys.Int("CanCombine");
  item.CombineLvl = keys.Int("CombineLvl");
  item.CombineLvlMax = keys.Int("CombineLvlMax");
  // The colour of dyed hair or a dyed cape, so that the bag draws it as it will be worn.
  item.ItemId = keys.IntIfSent("ItemId");
  return item;
}

Item ReadWornPiece(const net::Json& data, std::string_view suffix) {
  const ItemKeys keys(data, "", suffix);
  Item piece = keys.Common();
  piece.ItemId = keys.Int("ItemId");
  piece.Type = keys.Int("Type");
  piece.Equip = 1;
  return piece;
}

// Builds a second inventory and moves it in at the end. Its bag starts empty, so slots that the
// reply no longer covers disappear, while the outfit starts as a copy, so a class that is not
// activated keeps the piece it had.
void Inventory::UpdateInventory(const net::Json& data) {
  Inventory next{.BagSlot = std::max(data.Int("BagSlot"), 0),
                 .worn = worn,
                 .gender = data.Int("PlayerGender"),
                 .level = data.Int("PlayerLevel"),
                 .HideCup = data.Int("HideCup"),
                 .HideCape = data.Int("HideCape"),
                 .GuildPos = data.Int("GuildPos"),
                 .charname = data.Text("charname"),
                 .GuildName = data.Text("GuildName")};
  next.worn.MountId = data.Int("PlayerMount");
  next.worn.MountLevel = data.Int("MountLevel");
  next.worn.PetId = data.Int("PlayerPetId");
  // A backend that does not say the pet's level gives it none beyond the first.
  next.worn.PetLevel = next.worn.PetId > 0 ? 1 : 0;
  net::Fill(next.worn.PetLevel, data.Find("PlayerPetLevel"));
  for (int number = 1; number <= lastClass; ++number) {
    const net::Json& sent = data.At(fmt::format("C_{}", number));
    if (sent.Int("Activated") != 1) continue;
    // ReadWornPiece marks the piece as worn; the line below replaces that with what the reply
    // says.
    Item& piece = next.worn[static_cast<Kind>(number)] = ReadWornPiece(sent, "");
    piece.Equip = sent.Int("Equip");
  }
  for (int slot = 1; slot <= next.BagSlot; ++slot) {
    next.WriteSlot(slot, ReadBagItem(data, fmt::format("Slot{}_", slot), ""));
  }
  *this = std::move(next);
}

void Inventory::UpdateDelete(const net::Json& data) {
  // Both slots are read before either is written, since the second may still throw. A slot number
  // of 0 or less has nothing to write, and its item keys are not read.
  std::vector<std::pair<int, Item>> writes;
  for (const char* k : {"1", "2"}) {
    const int slot = data.Int(fmt::format("Slot{}", k));
    if (slot > 0) writes.emplace_back(slot, ReadBagItem(data, "", fmt::format("Bag{}", k)));
  }
  for (auto& [slot, item] : writes) WriteSlot(slot, std::move(item));
}

Item Inventory::UpdateChest(const net::Json& data) {
  const int chestSlot = data.Int("Slot1");
  const int rewardSlot = data.Int("Slot2");
  const Item stack = ReadBagItem(data, "", "Bag2");
  // The stack is what the reward's slot now holds in total, while "Qty" is what was won: winning 3
  // on top of 9 stores 12 and returns 3.
  const Item reward{.TypeClass = stack.TypeClass,
                    .EquipmenId = stack.EquipmenId,
                    .Quantity = data.Int("Qty"),
                    .Quality = stack.Quality,
                    .Bound = stack.Bound};
  // The last read that can throw happens in this argument, before WriteSlot runs.
  WriteSlot(chestSlot, ReadBagItem(data, "", "Bag1"));
  WriteSlot(rewardSlot, stack);
  return reward;
}

// One reply carries two items: the piece now worn under bare keys, and what its bag slot holds
// afterwards under keys ending in "Bag".
void Inventory::UpdateEquip(const net::Json& data) {
  const Kind kind = ClassOf(data);
  Item piece = ReadWornPiece(data, "");
  WriteSlot(data.Int("Slot"), ReadBagItem(data, "", "Bag"));
  WriteClass(kind, std::move(piece));
}

// Here the bare keys describe the bag slot, and their kind also names the class that is emptied.
void Inventory::UpdateUnEquip(const net::Json& data) {
  const Kind kind = ClassOf(data);
  WriteSlot(data.Int("Slot"), ReadBagItem(data, "", ""));
  WriteClass(kind, {});
}

// Replaces the slot's content and stamps the number, so that an item's Numb agrees with its key in
// the map.
void Inventory::WriteSlot(int number, Item item) {
  item.Numb = number;
  BagItemDic[number] = std::move(item);
}

void Inventory::WriteClass(Kind kind, Item piece) {
  // The kind is cast from the backend's number and may be anything, so it is checked before it
  // indexes the outfit.
  if (IsClass(kind)) worn[kind] = std::move(piece);
}

std::vector<Item> Inventory::Contents() const {
  std::vector<Item> contents;
  for (const auto& [number, item] : BagItemDic) {
    if (number < 1 || number > BagSlot || !item.Occupied()) continue;
    contents.push_back(item);
    // Eyes are listed with the player's own gender. Only the returned copy is changed, not the
    // stored slot.
    if (item.TypeClass == Kind::Eyes) contents.back().Gender = gender;
  }
  return contents;
}

// The long weapon also fills the second weapon's fields whatever `inHand` is, so passing
// LongWeapon puts it in both places.
void Inventory::Dress(avatar::Look& look, Kind inHand) const {
  look.GenderId = gender;
  look.EyeId = worn[Kind::Eyes].EquipmenId;
  look.HeadId = worn[Kind::Hair].EquipmenId;
  look.Hair_ItemId = worn[Kind::Hair].ItemId;
  look.CupId = worn[Kind::Helmet].EquipmenId;
  look.CharacterId = worn[Kind::Armour].EquipmenId;
  look.CapaId = worn[Kind::Cape].EquipmenId;
  look.Capa_ItemId = worn[Kind::Cape].ItemId;
  look.HideCup = HideCup;
  look.HideCape = HideCape;

  const Item& held = worn[inHand];
  look.GunId = held.EquipmenId;
  look.WeaponType = HoldOf(held);
  look.WeaponLevel = held.level;
  look.WeaponEnergyLevel = held.EnergyLvl;
  look.GunId2 = worn[Kind::LongWeapon].EquipmenId;
  look.WeaponType2 = HoldOf(worn[Kind::LongWeapon]);
}

}  // namespace craterwind::items
