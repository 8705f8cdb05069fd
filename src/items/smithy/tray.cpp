/*
 * Works out what a smithy tab shows for the items on its anvil, and whether the player may strike.
 * Describe hands the tray and purse to one function per craft, each of which fills a fresh
 * Readout; where one returns early, the fields not yet set keep their defaults. HolderFor picks
 * where a new stone goes and is the one function here that changes the tray. OnShelf lists what
 * can still be added, using Tray::UnitsFrom to take off the stones that already lie on the anvil.
 */
#include "items/smithy/tray.h"

#include <algorithm>
#include <cstdint>

#include "avatar/look.h"
#include "engine/core/error.h"
#include "engine/core/text.h"
#include "session/names.h"
#include "session/synced_config.h"

namespace craterwind::items {
namespace {

std::string Percent(float rate) { return Fixed(rate, 2) + "%"; }

// Grouped as every other price in the game: "1,500".
std::string Price(std::optional<int> price) { return Grouped(price.value_or(0)); }

// No price means no strike, however much gold there is, although Price writes it as 0. Exactly
// enough is enough: 1,500 gold pays a price of 1,500.
bool Affords(std::optional<int> price, int gold) { return price && gold >= *price; }

int HoldersOf(Craft craft) {
  return craft == Craft::Forge || craft == Craft::Fusion ? trayHolders : 1;
}

Readout Forge(const session::SyncedConfig& config, const Tray& tray, Purse purse) {
  Readout shown;
  const std::optional<Item>& piece = tray.pieces[0];
  std::array<int, trayHolders> levels{};
  // An empty holder leaves its level at 0, so each level keeps the position of its holder.
  for (std::size_t holder = 0; holder < levels.size(); ++holder) {
    if (tray.stones.at(holder)) levels.at(holder) = tray.stones.at(holder)->CombineLvl;
  }
  const float rate = ForgeRate(piece.has_value(), piece ? piece->level : 0, levels);
  const float experience = ForgeExperience(piece ? piece->levelExp : 0, rate);
  if (!tray.Empty()) shown.rate = experience >= certain ? "100%" : Percent(rate);
  shown.progress = experience / certain;
  shown.progressText = Fixed(experience, 3) + "%";
  if (!piece) return shown;

  const std::optional<int> price = ForgeCost(config, piece->level);
  shown.cost = Price(price);
  shown.fromLevel = fmt::format("+{}", piece->level);
  // Widened: the level is the backend's, and may be the last an int holds.
  shown.toLevel = fmt::format("+{}", std::int64_t{piece->level} + 1);
  // A stone of level 0 does not count as a stone here, so a tray holding only such stones cannot
  // strike.
  shown.canStrike = Affords(price, purse.gold) &&
                    std::ranges::any_of(levels, [](int level) { return level > 0; });
  return shown;
}

Readout Synthesis(const session::SyncedConfig& config, const Tray& tray, Purse purse) {
  Readout shown;
  const std::optional<Item>& piece = tray.pieces[0];
  const std::optional<Item>& stone = tray.stones[0];
  // With no stone to preview, the tab falls back to the last roll's line, and needs the piece
  // still in place to read it from.
  if (!stone) {
    if (piece && tray.rolledLine) {
      shown.line = SynthesisText(*piece, *tray.rolledLine);
      shown.lineColor = SynthesisColor(*tray.rolledLine);
    }
    return shown;
  }
  shown.rate = Percent(stone->FunctionPer);
  const std::optional<int> price = SynthesisCost(config, stone->CombineLvl);
  shown.cost = Price(price);
  if (!piece) return shown;
  shown.line = SynthesisText(*piece, stone->CombineLvl);
  shown.lineColor = SynthesisColor(stone->CombineLvl);
  shown.canStrike = purse.imReady && Affords(price, purse.gold) && stone->CombineLvl > 0;
  return shown;
}

Readout Evolution(const session::SyncedConfig& config, const Tray& tray, Purse purse) {
  Readout shown;
  const std::optional<Item>& weapon = tray.pieces[0];
  const std::optional<Item>& stones = tray.stones[0];
  const int count = stones ? stones->Quantity : 0;
  const std::optional<int> price =
      stones ? EvolutionCost(config, stones->CombineLvl, count) : std::nullopt;
  // Stones alone are enough for a cost; everything below also needs the weapon.
  if (stones) shown.cost = Price(price);
  if (!weapon) return shown;

  shown.fromLevel = std::string(EvolutionNumeral(weapon->EnergyLvl));
  // The last level has no next one to look up, so its text is fixed. A level outside the known
  // range leaves toLevel empty.
  if (weapon->EnergyLvl == avatar::lastEvolution) {
    shown.toLevel = "VII";
  } else if (weapon->EnergyLvl >= 0 && weapon->EnergyLvl < avatar::lastEvolution) {
    shown.toLevel = std::string(EvolutionNumeral(weapon->EnergyLvl + 1));
  }
  // Counts the stones as if already spent. With 30 experience and 4 stones worth 5 each this is
  // 50, a quarter of the bar when EnergyMx is 200. Only the bar is capped at full; the text keeps
  // the whole sum.
  const float experience =
      static_cast<float>(weapon->EnergyExp) + (stones ? stones->FunctionPer * count : 0.0f);
  shown.progressText = fmt::format("{}/{}", Shortest(experience), weapon->EnergyMx);
  // A piece that has left the tray needs nothing, and its bar is empty.
  shown.progress = weapon->EnergyMx > 0 ? std::min(experience / weapon->EnergyMx, 1.0f) : 0;
  shown.canStrike = purse.imReady && stones && stones->CombineLvl > 0 && Affords(price, purse.gold);
  return shown;
}

Readout Fusion(const session::SyncedConfig& config, const Tray& tray, Purse purse) {
  Readout shown;
  if (!tray.Empty()) shown.rate = "0.00%";
  if (!purse.imReady) return shown;
  std::vector<Item> stones;
  for (const auto& stone : tray.stones) {
    // One empty holder ends it, so past this loop every holder has a stone and front() has
    // something to return.
    if (!stone) return shown;
    stones.push_back(*stone);
  }
  const Item& first = stones.front();
  const bool alike = first.CombineLvl != 0 && std::ranges::all_of(stones, [&](const Item& stone) {
                       return stone.TypeClass == first.TypeClass &&
                              stone.EquipmenId == first.EquipmenId &&
                              stone.CombineLvl == first.CombineLvl;
                     });
  if (!alike) return shown;
  const std::optional<int> price = FusionCost(config, first.CombineLvl);
  shown.cost = Price(price);
  // The cost is already set, so a player short of gold sees the price beside a rate of 0.00%.
  if (Affords(price, purse.gold) && FusionMatches(stones)) {
    shown.rate = Percent(fusionRate);
    shown.canStrike = true;
  }
  return shown;
}

Readout Convert(const session::SyncedConfig& config, const Tray& tray, Purse purse) {
  Readout shown;
  const auto& [first, second] = tray.pieces;
  if (first || second) shown.cost = Grouped(config.ConvertCost);
  // Both pieces are tested before they are read. SamePiece stops one item from filling both
  // places.
  shown.canStrike = purse.imReady && purse.gold >= config.ConvertCost && first && second &&
                    first->TypeClass == second->TypeClass && !SamePiece(*first, *second);
  return shown;
}

Readout Element(const session::SyncedConfig& config, const Tray& tray, Purse purse) {
  Readout shown;
  const std::optional<Item>& piece = tray.pieces[0];
  const std::optional<Item>& gem = tray.stones[0];
  if (!tray.Empty()) shown.rate = Percent(0);
  if (!piece || !gem || gem->TypeClass != Kind::Material || !IsEquipment(piece->TypeClass)) {
    return shown;
  }
  const float rate = ElementRate(gem->EquipmenId, piece->Element, piece->ElementLevel);
  shown.rate = Percent(rate);
  // A gem that gives this piece no chance shows no cost either.
  if (rate <= 0) return shown;
  shown.cost = Grouped(config.ElementCost);
  shown.canStrike = purse.imReady && purse.gold >= config.ElementCost;
  return shown;
}

}  // namespace

bool Tray::Empty() const {
  return std::ranges::none_of(pieces, [](const auto& piece) { return piece.has_value(); }) &&
         std::ranges::none_of(stones, [](const auto& stone) { return stone.has_value(); });
}

// Several holders may draw on one slot, so their units add up: two holders with one stone each
// from slot 7 give 2, and OnShelf then offers a stack of 5 as 3.
int Tray::UnitsFrom(int slot) const {
  if (burning) return 0;
  int units = 0;
  for (const auto& stone : stones) {
    if (stone && stone->Numb == slot) units += stone->Quantity;
  }
  return units;
}

bool Tray::Holds(const Item& piece) const {
  return std::ranges::any_of(pieces,
                             [&](const auto& held) { return held && SamePiece(*held, piece); });
}

bool SamePiece(const Item& a, const Item& b) {
  // Worn pieces are told apart by class and not by Numb, so a worn piece never equals one in the
  // bag, even if their numbers agree.
  if (a.Worn() || b.Worn()) return a.Worn() && b.Worn() && a.TypeClass == b.TypeClass;
  return a.Numb == b.Numb;
}

std::vector<Item> OnShelf(const Inventory& inventory, Craft craft, Shelf shelf, const Tray& tray) {
  std::vector<Item> items;
  const bool takesPieces = craft != Craft::Fusion && shelf == Shelf::Equipment;
  // Worn pieces come first, in the order of their Kind numbers. This relies on the worn classes
  // lying between these two values.
  for (int number = Number(Kind::Weapon); takesPieces && number <= Number(Kind::WeddingRing);
       ++number) {
    const Item& worn = inventory.worn[static_cast<Kind>(number)];
    if (!worn.Occupied() || !worn.Worn()) continue;
    if (craft == Craft::Energy && !IsWeapon(worn.TypeClass)) continue;
    items.push_back(worn);
  }
  // Each item is a copy, so lowering its Quantity leaves the bag itself unchanged.
  for (Item item : inventory.Contents()) {
    // The cast needs Craft and View to number the same tabs alike.
    if (ShelfOf(item, static_cast<View>(craft)) != shelf) continue;
    if (shelf == Shelf::Materials) {
      item.Quantity -= tray.UnitsFrom(item.Numb);
      // A slot draws no count for 1 or less, so a stack that lies whole on the anvil would look
      // like one stone still to be had.
      if (item.Quantity < 1) continue;
    }
    items.push_back(std::move(item));
  }
  return items;
}

int HolderFor(Craft craft, Tray& tray) {
  const int holders = HoldersOf(craft);
  // The turn moves on at every call, even when an empty holder is then found. It runs from 1 to
  // the number of holders: with four full and cycle at 4, it wraps to 1 and holder 0 is returned,
  // then holder 1 on the next call. Wrapping on >= also brings a count left by a tab with more
  // holders back into range.
  tray.cycle = tray.cycle >= holders ? 1 : tray.cycle + 1;
  for (int holder = 0; holder < holders; ++holder) {
    if (!tray.stones.at(holder)) return holder;
  }
  return tray.cycle - 1;
}

Readout Describe(const session::SyncedConfig& config, Craft craft, const Tray& tray, Purse purse) {
  switch (craft) {
    case Craft::Forge:
      return Forge(config, tray, purse);
    case Craft::Synthesis:
      return Synthesis(config, tray, purse);
    case Craft::Energy:
      return Evolution(config, tray, purse);
    case Craft::Fusion:
      return Fusion(config, tray, purse);
    case Craft::Convert:
      return Convert(config, tray, purse);
    case Craft::Element:
      return Element(config, tray, purse);
  }
  return {};
}

std::string SynthesisText(const Item& piece, int line) {
  const int shownLine = line >= 1 && line <= synthesisLines ? line : 1;
  const SynthesisLine shown = AtOr(piece.Synthesis, shownLine - 1);
  return fmt::format("{}: {}/{}", AtOr(session::SythesisValue, shown.code), shown.value, shown.max);
}

Color SynthesisColor(int line) {
  switch (line) {
    case 2:
      return {50, 255, 0};
    case 3:
      return {0, 155, 255};
    case 4:
      return {200, 0, 255};
    case 5:
      return {255, 200, 0};
    default:
      return {255, 255, 255};
  }
}

bool AsksFirst(Craft craft, const Tray& tray) {
  // A missing or worn piece counts as already bound.
  const auto boundOf = [](const std::optional<Item>& item) {
    return item && !item->Worn() ? item->Bound : boundToOwner;
  };
  if (craft == Craft::Fusion) return false;
  if (craft == Craft::Convert) return BindsEither(boundOf(tray.pieces[0]), boundOf(tray.pieces[1]));
  // For the remaining crafts only a piece from the bag can raise the question, weighed against the
  // binding of each stone laid with it.
  if (!tray.pieces[0] || tray.pieces[0]->Worn()) return false;
  std::vector<int> stones;
  for (const auto& stone : tray.stones) {
    if (stone) stones.push_back(stone->Bound);
  }
  return BindsPiece(tray.pieces[0]->Bound, stones);
}

}  // namespace craterwind::items
