// What lies on the anvil of one smithy tab, and what the tab shows for it: the rate, the cost and
// whether the player may strike. Stones are known by their bag slot, so that nothing here points
// into a list that a reply redraws.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/core/color.h"
#include "items/model/inventory.h"
#include "items/model/shelves.h"
#include "items/model/smithy_rules.h"

namespace craterwind::items {

struct Tray {
  // The equipment; Convert fills both.
  std::array<std::optional<Item>, 2> pieces;
  // Forge and Fusion use all four; the other tabs the first. A stone's Quantity is the units
  // that it takes from its bag slot, Numb.
  std::array<std::optional<Item>, trayHolders> stones;
  // What a fusion made.
  std::optional<Item> made;
  // Where the next stone goes once every holder is full; it only moves on.
  int cycle = 0;
  // The synthesis line that the last roll was for, shown once it has come back.
  std::optional<int> rolledLine;
  // While the result plays, the stones are already spent and no longer taken from the bag.
  bool burning = false;

  bool Empty() const;
  // Units of that bag slot that lie here.
  int UnitsFrom(int slot) const;
  bool Holds(const Item& piece) const;
};

// A piece is the same one when it lies in the same place: a bag slot, or worn in its class.
bool SamePiece(const Item& a, const Item& b);

// Which of the tab's holders a new stone takes. The first empty one, else the next in turn.
int HolderFor(Craft craft, Tray& tray);

// What a tab's list offers from the bag, and from what is worn: its pieces, or its stones less
// those on the anvil, leaving out a stack that lies there whole.
std::vector<Item> OnShelf(const Inventory& inventory, Craft craft, Shelf shelf, const Tray& tray);

struct Readout {
  std::string rate = "0%";
  std::string cost = "0";
  bool canStrike = false;
  // Forge: the levels; Evolution: the evolution levels, as numerals.
  std::string fromLevel, toLevel;
  // Forge and Evolution: the bar and its text.
  float progress = 0;
  std::string progressText;
  // Synthesis: the line that the stone rolls.
  std::string line;
  Color lineColor{255, 255, 255};
};

struct Purse {
  int gold = 0;
  bool imReady = true;
};

Readout Describe(const session::SyncedConfig& config, Craft craft, const Tray& tray, Purse purse);

// Synthesis line n of a piece as "N.ATK: 12/40", and its colour.
std::string SynthesisText(const Item& piece, int line);
Color SynthesisColor(int line);

// Whether the player must confirm, because a tradable piece would be bound.
bool AsksFirst(Craft craft, const Tray& tray);

}  // namespace craterwind::items
