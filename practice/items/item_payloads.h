// Items under the keys by which clients read them.
#pragma once

#include <string_view>

#include "practice/character.h"
#include "practice/items/bag.h"

namespace craterwind::practice {

// Each key is the prefix, a field's name and the suffix.
void WriteItem(net::Json& payload, const items::Item& item, std::string_view prefix,
               std::string_view suffix);

// The fields of an item that a row of the market or of the mailbox carries, all as text, after
// what the row has already.
void WriteItemTexts(net::Json& row, const items::Item& item);

// The view of an "UpdateInventory" that answers no request, as the whole bag after a reply that
// names only some of its slots: the client keeps and draws it, and waits on for what it asked.
inline constexpr int quietInventory = 12;
// The payload of "UpdateInventory", for that view.
net::Json FullInventory(const Character& character, const Bag& bag, int view);
// The two slots of "UpdateDelete" and "UpdateChest"; the second may be 0.
net::Json TwoSlots(Bag& bag, int first, int second);
// The food slots of "MountOpen" and "PetOpen": "FoodCount", the slot numbers "FoodCount_id_" + k,
// and each slot under "Slot" + number + "_" + field.
void WriteFood(net::Json& payload, const Bag& bag, items::Kind food);
// A slot that a feed changed, under the keys without suffix, for a client that holds the bag.
void WriteFedSlot(net::Json& payload, const Bag& bag, int slot, int loaded);

}  // namespace craterwind::practice
