// Which list shows an item, for each screen that looks into the bag.
#pragma once

#include "items/model/item.h"

namespace craterwind::items {

// The values of FunctionData and IdSmithy.
enum class View { Inventory, Forge, Synthesis, Energy, Fusion, Convert, Element, Market = 10 };
// The values of ClassShow.
enum class BagTab { All, Equipment, Materials, Fashion };
// The bag's own list, or one of the two of a smithy tab.
enum class Shelf { None, Bag, Equipment, Materials };

// The tab counts in the inventory only.
Shelf ShelfOf(const Item& item, View view, BagTab tab = BagTab::All);

}  // namespace craterwind::items
