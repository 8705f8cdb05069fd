/*
 * Shows a slot's item by its id; emptying it also instantiates a splash on the slot's object.
 */
#include "fighter_presentation/battle_items.h"

#include "battle_protocol/vocabulary.h"

namespace craterwind::fighter_presentation {

void BattleItems::LoadStart() {
  namespace item = battle_protocol::item;
  // An id outside the range is logged and gets the empty picture name, as an empty slot does.
  const bool known = ItemId > item::none && ItemId <= item::siegeBomb;
  if (!known && ItemId != item::none) Log().Warn("There is no battle item {}", ItemId);
  IconTrans->SetPicture(known ? fmt::format("fighter/skill/item_{}", ItemId) : "");
}

void BattleItems::EmptyItem() {
  ItemId = battle_protocol::item::none;
  LoadStart();
  SplashStart();
}

void BattleItems::SplashStart() { GetObject().Instantiate("battle_client/splash"); }

}  // namespace craterwind::fighter_presentation
