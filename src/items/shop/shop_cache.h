// The shop's goods as the backend lists them, page by page, kept for the whole run of the client
// so that each page is fetched once.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "items/model/item.h"

namespace craterwind::items {

// The values of DataType: which page of the shop a list fills. Pages up to 14 may come.
enum class ShopPage {
  Weapons,
  Armour,
  Helmets,
  Jewels,
  Capes,
  Hair,
  Eyes,
  Stones,
  Food,
  Supplies,
};
inline constexpr int shopPageCount = 15;

// The quantities that a buyer can choose; the backend is sent the position.
inline constexpr std::array QtyCode{1, 2, 3, 4, 5, 10, 20, 50, 100};

inline constexpr int forBothGenders = 3;

struct ShopRow {
  int IGender = forBothGenders;
  Kind IType = Kind::None;
  int IId = 0;
  int IQuality = 0;
  int IPrice = 0;
  int IPriceType = 0;
  int IWType = 0;
  int IEnergyLvl = 0;  // weapons only
  int IEnergyExp = 0;

  bool Fits(int gender) const { return IGender == forBothGenders || IGender == gender; }
  // The doll can wear it.
  bool CanTry() const;
  // More than one can be bought at once.
  bool Stacks() const { return IType > Kind::Eyes; }
  // As the item slot and the card show it.
  Item AsItem() const;
};

// A chest is named by its family; an id beyond them has no name.
std::string ShopName(const ShopRow& row);

struct ShopList {
  int DataType = 0;
  std::vector<ShopRow> rows;
};
// "LoadShop"; throws on a missing key, and then nothing is kept.
ShopList ReadShopList(const net::Json& reply);

// A service of the client, which outlives menu scenes.
struct ShopCache {
  std::array<std::optional<std::vector<ShopRow>>, shopPageCount> pages;

  bool Has(int dataType) const;
  // Null for a page that has not come, or is none.
  const std::vector<ShopRow>* Page(int dataType) const;
  // A list for a page that is none is dropped.
  void Keep(ShopList list);

  // Whether the backend would refuse a piece to a wearer of this figure: only helmets and armour
  // are cut for one figure, and of those the shop tells which. What it sells to both fits either,
  // whoever bought it; what it does not sell fits the figure it is marked with. Empty while the
  // page that would tell has not come.
  std::optional<bool> CutForOtherFigure(const Item& piece, int gender) const;
  // The page that tells whether a piece of this kind is cut for one figure; none for other kinds.
  static std::optional<ShopPage> PageOfCut(Kind kind);
};

}  // namespace craterwind::items
