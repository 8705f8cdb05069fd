/*
 * Sorts an item onto one list of a screen by its class, its Function and, for fusion, its
 * CanCombine flag.
 */
#include "items/model/shelves.h"

namespace craterwind::items {
namespace {

using namespace serves;

bool OnTab(Kind kind, BagTab tab) {
  switch (tab) {
    case BagTab::All:
      return true;
    case BagTab::Equipment:
      return IsEquipment(kind);
    case BagTab::Materials:
      return kind >= Kind::Material && kind <= Kind::PetFood;
    case BagTab::Fashion:
      return IsFashion(kind);
  }
  return false;
}

// A piece wins when both flags hold, so an item never lands on two lists.
Shelf Sort(bool isPiece, bool isMaterial) {
  if (isPiece) return Shelf::Equipment;
  return isMaterial ? Shelf::Materials : Shelf::None;
}

}  // namespace

Shelf ShelfOf(const Item& item, View view, BagTab tab) {
  const bool isPiece = IsEquipment(item.TypeClass);
  switch (view) {
    case View::Inventory:
      return OnTab(item.TypeClass, tab) ? Shelf::Bag : Shelf::None;
    case View::Forge:
      return Sort(isPiece, item.Function == forge);
    case View::Synthesis:
      return Sort(isPiece, item.Function == synthesis);
    case View::Energy:
      return Sort(IsWeapon(item.TypeClass), item.Function == energy);
    case View::Fusion:
      // Fusion shows no equipment list, so the combinable items are split by Function instead:
      // energy ones under Bag, the others under Materials.
      if (item.CanCombine != 1) return Shelf::None;
      return item.Function == energy ? Shelf::Bag : Shelf::Materials;
    case View::Convert:
      return Sort(isPiece, false);
    case View::Element:
      return Sort(isPiece, item.Function == element || item.Function == elementChange);
    // Market lands here too, as does a number outside the enum.
    default:
      return Shelf::None;
  }
}

}  // namespace craterwind::items
