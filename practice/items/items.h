// The items of every character: how they are made and given, and what they add up to in a battle.
#pragma once

#include <array>

#include "practice/battle/fighter_build.h"
#include "practice/feature.h"
#include "practice/items/bag.h"
#include "session/synced_config.h"

namespace craterwind::practice {

// The currency of a price, by the number that a shop row and a mount give it on the wire.
inline constexpr std::array<Currency, 3> priceCurrencies{&Wallet::coin, &Wallet::gem,
                                                         &Wallet::Polygon};

// The wallet's counter of a supply that is kept there rather than in the bag (trumpets, which the
// chat spends, and energy, which the top bar shows); null for any other item.
Currency WalletCounterOf(const items::Item& item);

class Items : public Feature {
 public:
  explicit Items(Backend& backend);

  // A new, bound item; set what else it should have before giving it.
  items::Item Make(items::Kind kind, int id, int quantity = 1) const;
  // False when the bag is full: the item then waits, and comes in as soon as there is room. The
  // client is not told: it asks for its bag anew after every battle and every claim.
  [[nodiscard]] bool Give(Character& character, items::Item item) const;

  // A new one holds what the character's Look shows, and a starter kit.
  Bag& BagOf(Character& character) const;
  // Makes the Look show what is worn.
  void Dress(Character& character) const;
  // Dresses the character and shows everyone who sees its avatar the piece of that class that it
  // wears now ("UpdateFellow").
  void ShowWorn(Character& character, items::Kind kind) const;
  FighterBuild BuildFighter(Character& character) const;

  // The evolution experience that a weapon of that level needs for the next.
  int EvolutionNeeds(int energyLevel) const;

  // The tables as clients have them, so that both sides compute alike.
  const session::SyncedConfig& Config() const { return config; }

 private:
  items::Outfit OutfitOf(const Look& look) const;
  void AddKit(Bag& bag, std::string_view kit, int gender) const;

  session::SyncedConfig config;
};

}  // namespace craterwind::practice
