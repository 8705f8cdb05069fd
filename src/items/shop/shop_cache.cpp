/*
 * Parses the shop's replies into rows, keeps them by page number, and answers from them whether a
 * piece fits a figure. ReadShopList builds a whole list before Keep stores it, so a reply that
 * throws halfway leaves the stored pages as they were. Page is the one bounds-checked way to read
 * a single page, and Has rests on it.
 */
#include "items/shop/shop_cache.h"

#include "engine/core/error.h"
#include "items/model/grades.h"
#include "items/model/item_texts.h"

namespace craterwind::items {

bool ShopRow::CanTry() const {
  // Jewels offer it too, as the shop's rows always have, though the doll does not wear them.
  return (IType >= Kind::Weapon && IType <= Kind::LongWeapon) || IType == Kind::Hair ||
         IType == Kind::Eyes;
}

Item ShopRow::AsItem() const {
  return {.TypeClass = IType,
          .EquipmenId = IId,
          .Quantity = 0,
          .Quality = IQuality,
          .Bound = tradable,
          .Gender = IType == Kind::Eyes ? 1 : IGender,
          .EnergyLvl = IsWeapon(IType) ? IEnergyLvl : 0,
          .EnergyExp = IsWeapon(IType) ? IEnergyExp : 0};
}

std::string ShopName(const ShopRow& row) {
  // ItemName gives a chest the name of its family, and none beyond the last.
  return std::string(ItemName(row.AsItem()));
}

ShopList ReadShopList(const net::Json& reply) {
  ShopList list{.DataType = reply.Int("DataType")};
  const int count = reply.Int("ListNumb");
  // Keys are numbered from 1: with ListNumb 2, the ids are read from "IId_1" and "IId_2".
  for (int i = 1; i <= count; ++i) {
    const auto field = [&](std::string_view name) {
      return reply.Int(fmt::format("{}_{}", name, i));
    };
    ShopRow row{.IGender = field("IGender"),
                .IType = static_cast<Kind>(field("IType")),
                .IId = field("IId"),
                .IQuality = field("IQuality"),
                .IPrice = field("IPrice"),
                .IPriceType = field("IPriceType"),
                .IWType = field("IWType")};
    // A missing key throws, so the energy keys are asked for only in a weapon's row; other rows
    // keep 0.
    if (IsWeapon(row.IType)) {
      row.IEnergyLvl = field("IEnergyLvl");
      row.IEnergyExp = field("IEnergyExp");
    }
    list.rows.push_back(row);
  }
  return list;
}

bool ShopCache::Has(int dataType) const { return Page(dataType) != nullptr; }

const std::vector<ShopRow>* ShopCache::Page(int dataType) const {
  if (dataType < 0 || dataType >= shopPageCount) return nullptr;
  const auto& page = At(pages, dataType);
  // A page that came with no rows still gives a pointer, so Has tells it from one not yet fetched.
  // A later Keep for the same page replaces the rows behind the pointer.
  return page ? &*page : nullptr;
}

void ShopCache::Keep(ShopList list) {
  if (list.DataType < 0 || list.DataType >= shopPageCount) return;
  At(pages, list.DataType) = std::move(list.rows);
}

std::optional<ShopPage> ShopCache::PageOfCut(Kind kind) {
  if (kind == Kind::Armour) return ShopPage::Armour;
  if (kind == Kind::Helmet) return ShopPage::Helmets;
  return std::nullopt;
}

std::optional<bool> ShopCache::CutForOtherFigure(const Item& piece, int gender) const {
  const std::optional<ShopPage> telling = PageOfCut(piece.TypeClass);
  // Settled without any page: other kinds, unmarked pieces and pieces marked with the wearer's own
  // figure.
  if (!telling || piece.Gender == 0 || piece.Gender == gender) return false;
  for (const auto& page : pages) {
    if (!page) continue;
    for (const ShopRow& row : *page) {
      // The shop's row outranks the piece's mark: a piece marked 1, for a wearer of 2, is not
      // refused if its row says 3.
      if (row.IType == piece.TypeClass && row.IId == piece.EquipmenId) return !row.Fits(gender);
    }
  }
  if (!Has(static_cast<int>(*telling))) return std::nullopt;
  return true;
}

}  // namespace craterwind::items
