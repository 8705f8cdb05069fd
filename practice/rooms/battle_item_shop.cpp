#include "practice/rooms/battle_item_shop.h"

#include <algorithm>

#include "practice/battle/battles.h"
#include "practice/features/town.h"
#include "practice/socket_modes/turn_battles.h"

namespace craterwind::practice {
namespace {

namespace item = battle_protocol::item;

struct Belt {
  static constexpr std::string_view section = "battleItems";
  std::vector<int> slots;
  CRATERWIND_KEYS(slots);
};

}  // namespace

std::vector<int>& BattleItemShop::SlotsOf(Character& character) {
  std::vector<int>& slots = character.data.Get<Belt>().slots;
  slots.resize(battle_protocol::itemSlotCount);
  return slots;
}

BattleItemShop::BattleItemShop(Backend& backend) : Feature(backend) {
  On("BuyBattleItem", &BattleItemShop::Buy);
  backend.Get<Town>().describing.Connect(this, [](Player& player, net::Json& spawn) {
    for (int slot = 1; const int held : SlotsOf(player.character)) {
      spawn.Set(fmt::format("Equipment{}", slot++), held);
    }
  });

  auto& battles = backend.Get<Battles>();
  battles.battleItems = [](Character& character) {
    BattleItems items{};
    std::ranges::copy(SlotsOf(character), items.begin());
    return items;
  };
  // Through the world, as the report may come after its player has left, and the store must see
  // the change.
  battles.itemUsed.Connect(this, [this](Battle&, Seat& seat, int slot) {
    Character& character = *this->backend.world.FindCharacter(seat.character.Cid());
    At(SlotsOf(character), slot) = item::none;
  });
}

void BattleItemShop::Buy(Player& player, const net::Json& data) {
  const int id = NumberIn(data, "id");
  const int slot = NumberIn(data, "slot");
  std::vector<int>& slots = SlotsOf(player.character);
  if (id < item::iceBomb || id > item::siegeBomb || slot < 1 || slot > std::ssize(slots)) {
    return player.Refuse("That is not for sale");
  }
  // The items of a battle under way were handed over at its start, as a turn table's are when it
  // opens, and one that is used there empties its slot, whatever has been bought into it since.
  if (backend.Get<Battles>().Find(player.character) != nullptr ||
      backend.Get<TurnBattles>().Seated(player.character)) {
    return player.Refuse("Battle items are chosen before the battle");
  }
  int& held = At(slots, slot - 1);
  if (held != id) {
    // The item that the slot held was paid for and never used: it goes back for its price, so a
    // change of mind costs the difference. Whole or not at all, as the wallet's top may not take
    // it.
    const ValueTable& prices = backend.Table("economy");
    const int price = prices.Int("ItemPrice", id);
    const int refund =
        held >= item::iceBomb && held <= item::siegeBomb ? prices.Int("ItemPrice", held) : 0;
    Character& character = player.character;
    if (price >= refund && !character.Pay(&Wallet::coin, price - refund)) {
      return player.Refuse(tooFewCoins);
    }
    if (price < refund) {
      if (!character.CanEarn(&Wallet::coin, refund - price)) {
        return player.Refuse("Your wallet is full");
      }
      character.Earn(&Wallet::coin, refund - price);
    }
    held = id;
    player.SendWallet();
  }
  player.Emit("BItemChange", net::Json::Object({{"Slot", slot}, {"NewItem", id}}));
}

}  // namespace craterwind::practice
