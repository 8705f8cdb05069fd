/*
 * Turns a smithy reply into a list of deferred writes and then runs them on the inventory. Both
 * reply functions check the craft number first, pass their slots to Piece, and end in Apply, which
 * returns the result. A throw while reading therefore leaves the inventory as it was.
 */
#include "items/model/smithy_replies.h"

#include <functional>

#include "engine/core/error.h"

namespace craterwind::items {
namespace {

Craft CraftOf(const net::Json& data) {
  const int forger = data.Int("Forger");
  if (forger < 1 || forger > craftCount) Fail("no smithy function {}", forger);
  return static_cast<Craft>(forger);
}

// The writes of one reply, gathered while it is read.
struct Writes {
  // The steps hold copies of their items, because what Piece reads is gone by the time Apply runs.
  std::vector<std::function<void(Inventory&)>> steps;
  CraftResult result;

  // `kind` and `slot` as a reply gives them: a slot above 0 in the bag, 0 for a worn class.
  void Piece(const net::Json& data, int number, Kind kind, std::string_view suffix,
             bool takeAgain) {
    if (number >= 1) {
      Item item = ReadBagItem(data, "", suffix);
      // Set before the item is copied into the result and the step, so both carry the slot they
      // belong to.
      item.Numb = number;
      if (takeAgain) result.pieces.push_back(item);
      steps.emplace_back([number, item](Inventory& to) { to.WriteSlot(number, item); });
    } else if (number == 0 && IsClass(kind)) {
      Item piece = ReadWornPiece(data, suffix);
      if (takeAgain && IsEquipment(kind)) result.pieces.push_back(piece);
      steps.emplace_back([kind, piece](Inventory& to) { to.WriteClass(kind, piece); });
    }
  }

  CraftResult Apply(Inventory& inventory) {
    for (const auto& step : steps) step(inventory);
    return result;
  }
};

}  // namespace

CraftResult ForgeUpdate(Inventory& inventory, const net::Json& data) {
  Writes writes{.result = {.Forger = CraftOf(data), .YSuccess = data.Int("YSuccess")}};
  const auto kind = static_cast<Kind>(data.Int("ETC"));
  const int slot = data.Int("ESlot");
  const bool fused = writes.result.Forger == Craft::Fusion;
  if (slot >= 1 || kind != Kind::None) {
    writes.Piece(data, slot, kind, "", fused || IsEquipment(kind));
  }
  for (int holder = 1; holder <= trayHolders; ++holder) {
    const int stone = data.Int(fmt::format("FSlot{}", holder));
    // The holder number picks the suffix and its value the bag slot: FSlot2 at 7 reads the Item2
    // fields into slot 7.
    if (stone > 0) writes.Piece(data, stone, Kind::Material, fmt::format("Item{}", holder), false);
  }
  return writes.Apply(inventory);
}

CraftResult SmithyUpdate(Inventory& inventory, const net::Json& data) {
  Writes writes{.result = {.Forger = CraftOf(data), .YSuccess = data.Int("YSuccess")}};
  for (const char* n : {"1", "2"}) {
    const auto kind = static_cast<Kind>(data.Int(fmt::format("ETC{}", n)));
    const int slot = data.Int(fmt::format("ESlot{}", n));
    // 0 has to pass here, since it marks a worn class; a negative slot names nothing.
    if (slot >= 0) writes.Piece(data, slot, kind, fmt::format("Item{}", n), IsEquipment(kind));
  }
  return writes.Apply(inventory);
}

}  // namespace craterwind::items
