/*
 * Serves the shop's screen: the buyer's look, the rows of a page, and purchases of goods or coins.
 * Page builds its rows afresh from the "shop" table, and both the listing and BuyEquipment read
 * them, so a purchase is priced by the table and the request only points at a row. Purchases first
 * ask `paid` whether they are a repeat, then check, take payment, record themselves there, and
 * only then send the wallet and "ShopSuccess".
 */
#include "practice/items/shop.h"

#include <array>
#include <limits>

#include "engine/scene/runtime.h"
#include "practice/features/tutorial.h"
#include "session/item_names.h"

namespace craterwind::practice {
namespace {

using items::Item;
using items::Kind;
using net::Json;

// By the position of the quantity drop-down, which is what the client sends.
constexpr std::array quantities{1, 2, 3, 4, 5, 10, 20, 50, 100};

// In an article this means that no figure is refused; the item itself carries 0 instead until
// someone buys it.
constexpr int bothGenders = 3;

bool CarriesEvolution(Kind kind) { return items::IsWeapon(kind); }

// Only these come in heaps; a piece of equipment is bought one at a time.
bool Stacks(Kind kind) { return kind >= Kind::Material; }

}  // namespace

// Both purchase events also register an answer of their own for work that could not be saved,
// "ShopError" with Unknown, a value that the handlers below do not send.
Shop::Shop(Backend& backend) : Feature(backend), stock(backend.Get<Items>()) {
  On("GetMyData", &Shop::GetMyData);
  On("LoadShop", &Shop::LoadShop);
  On("BuyEquipment", &Shop::BuyEquipment);
  On("BuyCoin", &Shop::BuyCoin);
  for (const char* event : {"BuyEquipment", "BuyCoin"}) {
    backend.RefuseUnsaved(event, [](net::SocketPeer& peer) {
      peer.Emit("ShopError", Json::Object({{"Error", Unknown}}));
    });
  }
  backend.Get<Tutorial>().Teach(Tutorial::Shop);
}

// Keys run like "page2_0kind", "page2_1kind". The first row without a kind ends the page, so rows
// must be numbered from 0 without a gap: anything after a gap is never listed.
std::vector<Shop::Article> Shop::Page(int dataType) const {
  const ValueTable& table = backend.Table("shop");
  std::vector<Article> page;
  const std::string key = fmt::format("page{}_", dataType);
  for (int row = 0; table.Has(fmt::format("{}{}kind", key, row)); ++row) {
    const auto field = [&](std::string_view name) {
      return table.Int(fmt::format("{}{}{}", key, row, name));
    };
    // The table holds an index into priceCurrencies. The article keeps both forms: the wallet
    // member to pay from and the number that goes out as "IPriceType".
    const int priceType = field("currency");
    Article article{.gender = field("gender"),
                    .item = stock.Make(static_cast<Kind>(field("kind")), field("id")),
                    .price = field("price"),
                    .currency = At(priceCurrencies, priceType),
                    .priceType = priceType};
    if (CarriesEvolution(article.item.TypeClass)) {
      article.item.EnergyLvl = field("energy");
      // The experience that this level needs, towards which the smithy's bar fills: Make knows
      // only level 0.
      article.item.EnergyMx = stock.EvolutionNeeds(article.item.EnergyLvl);
    }
    // A piece for both figures is made for whoever buys it.
    article.item.Gender = article.gender == bothGenders ? 0 : article.gender;
    page.push_back(std::move(article));
  }
  return page;
}

void Shop::GetMyData(Player& player) {
  const Look& look = player.character.look;
  player.Emit("OpenShoper", Json::Object({{"gender", look.gender},
                                          {"eyeId", look.eyeId},
                                          {"headId", look.headId},
                                          {"dressId", look.dressId},
                                          {"gunId", look.gunId},
                                          {"cupId", look.cupId},
                                          {"capaId", look.capaId},
                                          {"weaponType", look.weaponType},
                                          {"hairColor", look.hairColor},
                                          {"capaColor", look.capaColor},
                                          {"HideCup", look.HideCup},
                                          {"energylevel", look.energylevel}}));
}

void Shop::LoadShop(Player& player, const Json& data) {
  const int dataType = NumberIn(data, "DataType", -1);
  // A page that is not sold is an empty one, so that the screen stops waiting.
  const std::vector<Article> page = Page(dataType);
  Json reply = Json::Object({{"DataType", dataType}, {"ListNumb", std::ssize(page)}});
  // Fields are suffixed from 1, so the page's first article goes out as "IGender_1", and
  // BuyEquipment takes the same number back as "InventoryId".
  for (int row = 1; const Article& article : page) {
    const Item& item = article.item;
    const auto set = [&](std::string_view field, int value) {
      reply.Set(fmt::format("{}_{}", field, row), value);
    };
    set("IGender", article.gender);
    set("IType", Number(item.TypeClass));
    set("IId", item.EquipmenId);
    set("IQuality", item.Quality);
    set("IPrice", article.price);
    set("IPriceType", article.priceType);
    set("IWType", AtOr(session::WeaponAtype, item.EquipmenId));
    if (CarriesEvolution(item.TypeClass)) {
      set("IEnergyLvl", item.EnergyLvl);
      set("IEnergyExp", item.EnergyExp);
    }
    ++row;
  }
  player.Emit("LoadShop", reply);
}

void Shop::BuyEquipment(Player& player, const Json& data) {
  // Asked before any check, since the first copy may have emptied the wallet or filled the bag,
  // and its repeat would then be refused. Refused purchases never reach Done.
  if (paid.Again(player, "BuyEquipment", data)) return player.Emit("ShopSuccess");
  const auto refuse = [&](Refusal why) {
    player.Emit("ShopError", Json::Object({{"Error", why}}));
  };

  const std::vector<Article> page = Page(NumberIn(data, "InventoryType", -1));
  const int row = NumberIn(data, "InventoryId", -1);
  const int position = NumberIn(data, "QuantityItem", -1);
  // The row counts from 1 and the drop-down position from 0: row 1 with position 5 is the first
  // article, ten times. A missing field reads as -1 and is refused here too.
  if (row < 1 || row > std::ssize(page) || position < 0 || position >= std::ssize(quantities)) {
    return refuse(Data);
  }
  // This refers into the local `page`, which must stay alive and unchanged until the purchase
  // ends.
  const Article& article = At(page, row - 1);
  Character& character = player.character;
  if (article.gender != bothGenders && article.gender != character.look.gender) {
    return refuse(Gender);
  }
  const int quantity = At(quantities, position);
  if (quantity > 1 && !Stacks(article.item.TypeClass)) return refuse(Data);
  // Multiplied in 64 bits: 100 pieces at 30,000,000 come to 3,000,000,000, more than an int holds.
  // The limit below makes the later casts to int exact.
  const std::int64_t price = std::int64_t{article.price} * quantity;
  if (price > std::numeric_limits<int>::max() || price > character.wallet.*article.currency) {
    return refuse(Funds);
  }

  // Goods that are a counter of the wallet are credited there and take no bag slot. Room in the
  // counter is checked before paying, so nobody pays for units that could not be credited.
  if (const Currency counter = WalletCounterOf(article.item); counter != nullptr) {
    if (!character.CanEarn(counter, quantity)) return refuse(Data);
    if (!character.Pay(article.currency, static_cast<int>(price))) return refuse(Funds);
    character.Earn(counter, quantity);
    return Sold(player, data);
  }

  // What the shop sells is not bound until it is worn, as its rows show.
  Item bought = article.item;
  bought.Bound = items::tradable;
  bought.Quantity = quantity;
  // Page left 0 on pieces for both figures; the copy in the bag takes the buyer's gender.
  bought.Gender = bought.Gender == 0 ? character.look.gender : bought.Gender;
  // Hair and a cape that take dye come in the figure's own colour, as the shop's doll tries them
  // on.
  if (items::TakesDye(bought)) {
    bought.ItemId =
        bought.TypeClass == Kind::Hair ? character.look.hairColor : character.look.capaColor;
  }
  Bag& bag = stock.BagOf(character);
  // The piece goes in before payment, so a full bag costs nothing. `bag` is a reference to the
  // character's own, so assigning the copy back undoes the addition when payment fails.
  const Bag before = bag;
  if (bag.Add(std::move(bought)) == 0) return player.Refuse("Your bag is full");
  if (!character.Pay(article.currency, static_cast<int>(price))) {
    bag = before;
    return refuse(Funds);
  }
  Sold(player, data);
}

// Call it only once payment and delivery are both done. The event name and data must match those
// given to Again, or a repeat would not be recognised.
void Shop::Sold(Player& player, const Json& data) {
  paid.Done(player, "BuyEquipment", data);
  player.SendWallet();
  player.Emit("ShopSuccess");
  backend.Get<Tutorial>().Complete(player.character, Tutorial::Shop);
}

void Shop::BuyCoin(Player& player, const Json& data) {
  if (paid.Again(player, "BuyCoin", data)) return player.Emit("ShopSuccess");
  const session::SyncedConfig& config = stock.Config();
  const int pack = NumberIn(data, "productId", -1);
  // "productId" counts from 0 and picks the same position in the lists of values and prices. A
  // pack worth no coins counts as not sold.
  if (pack < 0 || pack >= std::ssize(config.ShopCoinValue) || At(config.ShopCoinValue, pack) <= 0) {
    return player.Emit("ShopError", Json::Object({{"Error", Data}}));
  }
  // Coins beyond what a wallet holds would be paid for and lost.
  if (!player.character.CanEarn(&Wallet::coin, At(config.ShopCoinValue, pack))) {
    return player.Emit("ShopError", Json::Object({{"Error", Data}}));
  }
  // Pay's result is the only check of the gems here, so the coins must be credited after it.
  if (!player.character.Pay(&Wallet::gem, At(config.ShopCoinPrice, pack))) {
    return player.Emit("ShopError", Json::Object({{"Error", Funds}}));
  }
  player.character.Earn(&Wallet::coin, At(config.ShopCoinValue, pack));
  paid.Done(player, "BuyCoin", data);
  player.SendWallet();
  player.Emit("ShopSuccess");
}

}  // namespace craterwind::practice
