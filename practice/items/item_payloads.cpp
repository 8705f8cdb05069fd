/*
 * Flattens items, bags and outfits into the flat keys of JSON payloads. WriteItem does the work
 * for whole items, and its prefix or suffix keeps several items apart within one object.
 * WriteItemTexts stands alone, with its own shorter list of fields. Slot numbers in keys and
 * arguments count from 1, while the bag's vector counts from 0.
 */
#include "practice/items/item_payloads.h"

#include "engine/core/error.h"

namespace craterwind::practice {

using items::Item;

void WriteItem(net::Json& payload, const Item& item, std::string_view prefix,
               std::string_view suffix) {
  const auto set = [&](std::string_view field, net::Json value) {
    payload.Set(fmt::format("{}{}{}", prefix, field, suffix), std::move(value));
  };
  // The keys come from the item's own JSON form, so a field added to that conversion is sent from
  // here as well.
  const net::Json fields = item;
  for (const std::string& field : fields.Keys()) {
    // The synthesis lines go out under numbered keys below instead.
    if (field != "Synthesis") set(field, fields.At(field));
  }
  // Lines that the item lacks are written too, so the set of keys is the same for each item.
  for (int n = 1; n <= items::synthesisLines; ++n) {
    const items::SynthesisLine line = AtOr(item.Synthesis, n - 1);
    set(fmt::format("Synthesis{}", n), std::to_string(line.code));
    set(fmt::format("SynthesisValue{}", n), line.value);
    set(fmt::format("SynthesisMax{}", n), line.max);
  }
}

void WriteItemTexts(net::Json& row, const Item& item) {
  // The fields are listed by hand here: one added to Item does not reach these rows by itself.
  const auto set = [&](std::string_view key, const net::Json& value) {
    row.Set(key, value.AsText());
  };
  set("TypeClass", item.TypeClass);
  set("EquipmenId", item.EquipmenId);
  set("Quantity", item.Quantity);
  set("level", item.level);
  set("levelExp", item.levelExp);
  set("EnergyLvl", item.EnergyLvl);
  set("EnergyExp", item.EnergyExp);
  for (int n = 1; n <= items::synthesisLines; ++n) {
    const items::SynthesisLine line = AtOr(item.Synthesis, n - 1);
    set(fmt::format("Synthesis{}", n), line.code);
    set(fmt::format("SynthesisValue{}", n), line.value);
  }
  set("Element", item.Element);
  set("ElementLevel", item.ElementLevel);
  set("Bound", item.Bound);
  // The colour of dyed hair or a dyed cape, under the bag's own key.
  set("ItemId", item.ItemId);
}

net::Json FullInventory(const Character& character, const Bag& bag, int view) {
  const Look& look = character.look;
  // The pet's id is read from the Look but its level from the outfit, so whoever changes the pet
  // has to set both, as PetCorner::TakeAlong does.
  net::Json payload = net::Json::Object({{"IdSmithy", view},
                                         {"BagSlot", bag.Size()},
                                         {"PlayerGender", look.gender},
                                         {"HideCup", look.HideCup},
                                         {"HideCape", look.HideCape},
                                         {"PlayerLevel", character.level},
                                         {"charname", character.name},
                                         {"GuildName", character.guildName},
                                         {"GuildPos", character.guildPos},
                                         {"PlayerMount", bag.worn.MountId},
                                         {"PlayerPetId", look.petId},
                                         {"PlayerPetLevel", bag.worn.PetLevel},
                                         {"MountLevel", bag.worn.MountLevel},
                                         {"isSuccesPost", false}});
  // The index is the class number itself, so entry 0 is not sent. Classes with nothing worn are
  // sent as well.
  for (int number = 1; number <= items::lastClass; ++number) {
    net::Json piece = net::Json::Object({{"Activated", 1}});
    WriteItem(piece, At(bag.worn.pieces, number), "", "");
    payload.Set(fmt::format("C_{}", number), std::move(piece));
  }
  for (int number = 1; const Item& item : bag.slots) {
    const std::string prefix = fmt::format("Slot{}_", number);
    WriteItem(payload, item, prefix, "");
    // The number moves on here, after the prefix was built from it: the first slot gets
    // "Slot1_Numb" 1.
    payload.Set(prefix + "Numb", number++).Set(prefix + "Empty", item.Occupied() ? 0 : 1);
  }
  return payload;
}

net::Json TwoSlots(Bag& bag, int first, int second) {
  net::Json payload = net::Json::Object({{"Slot1", first}, {"Slot2", second}});
  WriteItem(payload, bag.Slot(first), "", "Bag1");
  // Without a second slot the "Bag2" keys carry a default item. The first slot has no such case
  // and must be a real one.
  WriteItem(payload, second > 0 ? bag.Slot(second) : Item{}, "", "Bag2");
  return payload;
}

void WriteFood(net::Json& payload, const Bag& bag, items::Kind food) {
  int count = 0;
  for (int number = 1; const Item& item : bag.slots) {
    if (item.Occupied() && item.TypeClass == food) {
      // Food in slots 2 and 5 gives "FoodCount_id_1" 2, "FoodCount_id_2" 5 and a "FoodCount" of 2.
      payload.Set(fmt::format("FoodCount_id_{}", ++count), number);
      const std::string prefix = fmt::format("Slot{}_", number);
      WriteItem(payload, item, prefix, "");
      payload.Set(prefix + "Numb", number);
    }
    ++number;
  }
  payload.Set("FoodCount", count);
}

void WriteFedSlot(net::Json& payload, const Bag& bag, int slot, int loaded) {
  // Slot 0 means that no slot changed. PetCorner::State writes that first, and Feed and Dispose
  // write the same keys again for the slot they touched.
  payload.Set("NeedUpdate", slot > 0 ? 1 : 0).Set("SlotItem", slot).Set("Loaded", loaded);
  WriteItem(payload, slot > 0 ? At(bag.slots, slot - 1) : Item{}, "", "");
}

}  // namespace craterwind::practice
