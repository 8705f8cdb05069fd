// What the practice backend makes of requests that the shop, mount and pet screens would never
// send: each is answered, and none changes the bag, the wallet, the mounts or the pets.
#include <gmock/gmock.h>

#include "avatar/icons.h"
#include "engine/scene/assets.h"
#include "items/model/item_texts.h"
#include "items/shop/shop_cache.h"
#include "items/widgets/price_tag.h"
#include "practice/battle/battle.h"
#include "practice/items/pet_corner.h"
#include "practice/items/shop.h"
#include "practice/items/stable.h"
#include "session/network_client.h"
#include "session/wallet.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

using items::Kind;
using net::Json;

// Only events on this list are recorded in heard. A reply sent under any other name goes
// unnoticed, so the first test would report that request as having no answer.
constexpr const char* replies[] = {"ShopError", "ShopSuccess",     "LoadShop",  "MountOpen",
                                   "PetOpen",   "FundsErrorMount", "ErrorData", "MountActivated"};

// Each test runs once for each transport that GetParam yields. Tests set up state directly on the
// backend objects, send raw events through Ada's network client, let time pass with Wait, then
// compare the backend's state and the events in heard. Nothing goes through a screen, so a request
// can carry values that no button would produce.
class ShopRules : public testing::TestWithParam<net::Transport> {
 protected:
  ShopRules() {
    auto& link = ada.Service<session::NetworkClient>();
    for (const char* event : replies) {
      // The event pointer is captured by value because the loop variable is gone once the
      // constructor ends. The string literals it points to last for the whole program.
      link.On(event, &link, [this, event] { heard.emplace_back(event); });
    }
  }

  // These accessors return references to the backend's live objects, so a write through them takes
  // effect without a request, and a later read sees what a request has done.
  practice::Items& Stock() { return game.Backend().Get<practice::Items>(); }
  practice::Bag& BagOf(Client& client) { return Stock().BagOf(client.Character()); }
  practice::PetCorner& Pets() { return game.Backend().Get<practice::PetCorner>(); }
  // Where a page of the shop sells it.
  static std::pair<int, int> RowOf(const practice::Shop& shop, Kind kind, int id) {
    // Returns the first match as a page counted from 0 and a row counted from 1, which is how
    // Purchase sends them. Code that looks the article up again in shop.Page must therefore use
    // row - 1.
    for (int page = 0; page < 15; ++page) {
      for (int row = 1; const auto& article : shop.Page(page)) {
        if (article.item.TypeClass == kind && article.item.EquipmenId == id) return {page, row};
        ++row;
      }
    }
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller carries on with
    // page 0 and row 0.
    ADD_FAILURE() << "nothing sells that";
    return {};
  }
  // Finds the first occupied slot that holds the kind. Slots count from 1, as in the requests,
  // which leaves 0 free to mean that the bag has none.
  int SlotOf(Kind kind) {
    const practice::Bag& bag = BagOf(ada);
    for (int slot = 1; slot <= bag.Size(); ++slot) {
      if (bag.slots[slot - 1].Occupied() && bag.slots[slot - 1].TypeClass == kind) return slot;
    }
    return 0;
  }
  // All that a request could change.
  std::string Everything() {
    // Flattens the state into one string, so a single comparison covers it and a failure prints
    // both versions. Only Ada's side is included: a change to Beatrix's pets would not show here.
    practice::Character& me = ada.Character();
    return Json::Object({{"bag", BagOf(ada)},
                         {"wallet", me.wallet},
                         {"look", me.look},
                         {"mounts", me.data.Get<practice::Stable::Mounts>()},
                         {"pets", Pets().PetsOf(me)}})
        .Dump();
  }
  void Send(std::string_view event, const Json& data) {
    ada.Service<session::NetworkClient>().Emit(event, data);
  }

  // Members are initialised in the order they are declared, so game must stay above ada and bea,
  // which are made from it. The constructor body then finds ada ready to use.
  Journey game{GetParam()};
  Client& ada = game.NewPlayer("Adaline");
  Client& bea = game.NewPlayer("Beatrix");
  std::vector<std::string> heard;
};

// The position is an index into the quantities on offer, not a quantity. From the tests below, 0
// buys one, 1 buys two, 5 buys ten and 8 buys a hundred.
Json Purchase(int page, int row, int position) {
  return Json::Object({{"InventoryType", page}, {"InventoryId", row}, {"QuantityItem", position}});
}

// One payload serves both feeding events. The first argument is a mount's id for FeedMount but the
// number of a pet's slot, counted from 1, for FeedPet. The slot argument is where the food lies in
// the bag.
Json Meal(int who, Kind food, int id, int slot, int quantity) {
  return Json::Object({{"PetID", who},
                       {"FTypeClass", Number(food)},
                       {"FID", id},
                       {"FSlot", slot},
                       {"FQty", quantity},
                       {"Loaded", 1}});
}

OVER_BOTH_TRANSPORTS(ShopRules);

TEST_P(ShopRules, HostileRequestsAreAnsweredAndChangeNothing) {
  const auto& shop = game.Backend().Get<practice::Shop>();
  const auto [weapons, sword] = RowOf(shop, Kind::Weapon, 3);
  const auto [gemFood, meat] = RowOf(shop, Kind::MountFood, 2);
  const auto [armour, dress] = RowOf(shop, Kind::Armour, 22);  // for the female figure
  // The dress is refused only because it does not fit this figure, so the test stops here if Ada
  // is not male.
  ASSERT_EQ(ada.Character().look.gender, practice::male);
  ada.Character().wallet.coin = 10'000;
  // The list is indexed by mount id, so seven entries cover ids 0 to 6. The write to raised[1]
  // near the end of this test needs the entry to exist.
  ada.Character().data.Get<practice::Stable::Mounts>().raised.resize(7);
  // Ada owns mount 1 alone and rides it. That makes selecting or feeding mount 2 a lie, and gives
  // a garbled MountSelected something it could wrongly take off.
  BagOf(ada).mounts = {1};
  BagOf(ada).worn.MountId = 1;
  // Looked up before the hay is added, so this is the slot of the food she already had, not of the
  // hay.
  const int fishSlot = SlotOf(Kind::MountFood);
  ASSERT_GT(fishSlot, 0);
  Pets().Adopt(ada.Character(), 4);
  // Adopt returns the slot that the pet went into. Adding one names the slot of Beatrix's second
  // pet, adopted on the next line: if the first went to slot 1, beasPet is 2, where Ada has
  // nothing.
  const int beasPet = Pets().Adopt(bea.Character(), 2) + 1;
  Pets().Adopt(bea.Character(), 3);
  // Puts Ada's pet in slot 1 to use, which is what makes the later request to dispose of it one to
  // refuse.
  Pets().PetsOf(ada.Character()).inUse = 1;
  // Five pieces, so that the FeedPet request for 6 asks for just one more than the stack holds.
  const int petFood = BagOf(ada).Add(Stock().Make(Kind::PetFood, 1, 5));
  ASSERT_GT(petFood, 0);
  // Food that is worth no experience, or too little to make a whole point.
  const int hay = BagOf(ada).Add(Stock().Make(Kind::MountFood, 2, 5));
  BagOf(ada).Slot(hay).FunctionPer = 0;
  const int crumbs = BagOf(ada).Add(Stock().Make(Kind::PetFood, 2, 5));
  // The request below feeds two of these: 2 * 0.4 = 0.8, short of one point. If it were accepted,
  // the food would be gone with nothing gained.
  BagOf(ada).Slot(crumbs).FunctionPer = 0.4f;
  constexpr int lastPetSlot = practice::PetCorner::slotCount;
  ASSERT_EQ(Pets().PetsOf(ada.Character()).slots.at(lastPetSlot - 1).species, 0);
  ASSERT_TRUE(std::ranges::count(BagOf(ada).mounts, 2) == 0);

  // Built after the setup because the entries use the rows and slots found above. Many are valid
  // but for one value, so that the refusal can be put down to that value. The meat, for instance,
  // is a real article, but 100 * 150 = 15,000 coins is more than the 10,000 in the wallet.
  const std::pair<const char*, Json> lies[] = {
      {"BuyEquipment", Purchase(weapons, sword, -1)},
      {"BuyEquipment", Purchase(weapons, sword, 2'147'483'647)},
      {"BuyEquipment", Purchase(weapons, sword, 9)},
      {"BuyEquipment", Purchase(weapons, sword, 5)},  // ten swords of a kind that does not stack
      {"BuyEquipment", Purchase(weapons, sword, 1)},  // two, which the wallet could pay for
      {"BuyEquipment", Purchase(gemFood, meat, 8)},   // 100 at 150 coins each
      {"BuyEquipment", Purchase(armour, dress, 0)},
      {"BuyEquipment", Purchase(weapons, 999, 0)},
      {"BuyEquipment", Purchase(weapons, 0, 0)},
      {"BuyEquipment", Purchase(14, 1, 0)},
      {"BuyEquipment", Purchase(-3, 1, 0)},
      {"BuyEquipment", Json::Object()},
      {"BuyEquipment", Purchase(weapons, sword, 0).Set("QuantityItem", "one")},
      {"BuyEquipment", Purchase(weapons, sword, 0).Set("InventoryId", 1.5)},
      {"BuyCoin", Json::Object({{"productId", 5}})},
      {"BuyCoin", Json::Object({{"productId", -1}})},
      {"LoadShop", Json::Object({{"DataType", 99}})},
      {"MountUnlock", Json::Object({{"MountId", 6}, {"Loaded", 0}})},  // has no price
      {"MountUnlock", Json::Object({{"MountId", 3}, {"Loaded", 0}})},  // hatches from an egg
      {"MountUnlock", Json::Object({{"MountId", 2'147'483'647}, {"Loaded", 0}})},
      {"MountUnlock", Json::Object({{"MountId", 2}, {"Loaded", 0}})},  // for gems, and none held
      {"MountSelected", Json::Object({{"MountId", 2}, {"Loaded", 1}})},
      {"MountSelected", Json::Object({{"MountId", -1}, {"Loaded", 1}})},
      // An id that is missing or garbled is no dismount, nor a pet sent home.
      {"MountSelected", Json::Object({{"MountId", "none"}, {"Loaded", 1}})},
      {"MountSelected", Json::Object({{"Loaded", 1}})},
      {"PetSelected", Json::Object({{"PetId", "none"}, {"SelectedId", 1}, {"Loaded", 1}})},
      {"PetSelected", Json::Object({{"SelectedId", 1}, {"Loaded", 1}})},
      {"FeedMount", Meal(2, Kind::MountFood, 1, fishSlot, 1)},  // locked
      {"FeedMount", Meal(1, Kind::MountFood, 1, fishSlot, 0)},
      {"FeedMount", Meal(1, Kind::MountFood, 1, fishSlot, -1)},
      {"FeedMount", Meal(1, Kind::MountFood, 1, fishSlot, 2'147'483'647)},
      {"FeedMount", Meal(1, Kind::MountFood, 1, fishSlot, 1).Set("FQty", "all")},
      {"FeedPet", Meal(1, Kind::PetFood, 1, petFood, 0)},
      {"FeedPet", Meal(1, Kind::PetFood, 1, petFood, -3)},
      {"FeedPet", Meal(1, Kind::PetFood, 1, petFood, 6)},
      {"FeedPet", Meal(1, Kind::PetFood, 1, petFood, 1).Set("FQty", "all")},
      {"FeedMount", Meal(1, Kind::PetFood, 1, fishSlot, 1)},
      {"FeedMount", Meal(1, Kind::MountFood, 2, fishSlot, 1)},
      {"FeedMount", Meal(1, Kind::MountFood, 1, 1, 1)},
      {"FeedPet", Meal(beasPet, Kind::PetFood, 1, fishSlot, 1)},  // Beatrix's
      {"FeedPet", Meal(1, Kind::MountFood, 1, fishSlot, 1)},
      {"FeedPet", Meal(lastPetSlot, Kind::PetFood, 1, petFood, 1)},  // an empty slot
      {"FeedMount", Meal(1, Kind::MountFood, 2, hay, 5)},
      {"FeedPet", Meal(1, Kind::PetFood, 2, crumbs, 2)},
      {"PetSelected", Json::Object({{"PetId", beasPet}, {"SelectedId", 0}, {"Loaded", 1}})},
      {"PetDispose", Json::Object({{"PetSlotID", 1}, {"PetId", 4}, {"Loaded", 1}})},  // in use
      {"PetDispose", Json::Object({{"PetSlotID", beasPet}, {"PetId", 3}, {"Loaded", 1}})},
      {"PetDispose", Json::Object({{"PetSlotID", 26}, {"PetId", 0}, {"Loaded", 1}})},
  };
  // Gives whatever the setup started time to finish before the snapshot, so that a late change is
  // not blamed on the first lie. The wallet is set after the wait for the same reason.
  ada.Wait(0.5f);
  ada.Character().wallet.coin = 10'000;
  // Without gems, neither mount 2 nor the coin pack tried after the loop can be paid for.
  ada.Character().wallet.gem = 0;
  // One snapshot serves the whole table, since no entry may change anything. If one does, the
  // entries after it fail as well, so the first failure reported is the one to look at.
  const std::string before = Everything();
  for (const auto& [event, data] : lies) {
    // Emptied for each request, so that an answer to the one before cannot pass for an answer to
    // this one. Which reply comes is left open here; only silence fails.
    heard.clear();
    Send(event, data);
    ada.Wait(0.1f);
    EXPECT_FALSE(heard.empty()) << event << " " << data.Dump() << " has no answer";
    EXPECT_EQ(Everything(), before) << event << " " << data.Dump();
  }
  heard.clear();
  Send("BuyCoin", Json::Object({{"productId", 0}}));
  ada.Wait(0.1f);
  // Unlike in the table, the exact reply matters here: one ShopError and nothing else.
  EXPECT_THAT(heard, testing::ElementsAre("ShopError"));
  EXPECT_EQ(Everything(), before);

  // A mount at the top level eats nothing more.
  ada.Character().data.Get<practice::Stable::Mounts>().raised[1].level = practice::Stable::topLevel;
  // The test itself has just changed the level, so the earlier snapshot no longer fits and a new
  // one is needed.
  const std::string grown = Everything();
  heard.clear();
  Send("FeedMount", Meal(1, Kind::MountFood, 1, fishSlot, 1));
  ada.Wait(0.1f);
  EXPECT_FALSE(heard.empty());
  EXPECT_EQ(Everything(), grown);
}

// The feeding dialog offers the whole stack: a mount or pet a little short of the top eats what it
// takes to get there, and the rest of the food and its price stay with the player.
TEST_P(ShopRules, AMealPastTheTopLevelEatsOnlyWhatItNeeds) {
  ada.Character().wallet.coin = 100'000;
  BagOf(ada).mounts = {1};
  // Mount food 2 brings 60 a piece; the mount is 100 short of the top, the pet 90.
  auto& raised = ada.Character().data.Get<practice::Stable::Mounts>().raised;
  raised.resize(7);
  // The top level is reached at (topLevel - 1) * 100 experience. One piece of 60 leaves the mount
  // 40 short, and a second takes it past.
  raised[1] = {.level = practice::Stable::topLevel - 1,
               .experience = (practice::Stable::topLevel - 1) * 100 - 100};
  const int petSlot = Pets().Adopt(ada.Character(), 4);
  // A reference into the backend's own list, so the checks at the end read the level that the meal
  // produced.
  practice::PetCorner::Kept& pet = Pets().PetsOf(ada.Character()).slots.at(petSlot - 1);
  pet.level = practice::PetCorner::topLevel - 1;
  // The sum of 1 to 99 is 4,950, and times 100 that gives 495,000 for the top level. The pet
  // starts at 494,910, so it too needs two pieces: 60 is less than 90, and 120 is enough.
  pet.experience = 99 * 100 / 2 * 100 - 90;
  const int meat = BagOf(ada).Add(Stock().Make(Kind::MountFood, 2, 500));
  const int bone = BagOf(ada).Add(Stock().Make(Kind::PetFood, 2, 500));

  Send("FeedMount", Meal(1, Kind::MountFood, 2, meat, 500));
  Send("FeedPet", Meal(petSlot, Kind::PetFood, 2, bone, 500));
  ada.Wait(0.2f);
  EXPECT_EQ(raised[1].level, practice::Stable::topLevel);
  EXPECT_EQ(pet.level, practice::PetCorner::topLevel);
  EXPECT_EQ(BagOf(ada).Slot(meat).Quantity, 498);
  EXPECT_EQ(BagOf(ada).Slot(bone).Quantity, 498);
  // Feeding costs coins as well as food, 60 for each piece eaten. Two pieces for each animal make
  // four, so 240 coins go and 99,760 stay, though 1,000 pieces were offered.
  EXPECT_EQ(ada.Character().wallet.coin, 100'000 - 4 * 60);
}

TEST_P(ShopRules, AFullBagBuysNothing) {
  const auto [food, fish] = RowOf(game.Backend().Get<practice::Shop>(), Kind::MountFood, 1);
  practice::Bag& bag = BagOf(ada);
  for (items::Item& slot : bag.slots) {
    if (!slot.Occupied()) slot = Stock().Make(Kind::Ring, 3);
    // Mount food already in the bag is replaced too, since the bought piece could otherwise join
    // that stack and need no free slot.
    if (slot.TypeClass == Kind::MountFood) slot = Stock().Make(Kind::Ring, 3);
  }
  const std::string before = Everything();
  Send("BuyEquipment", Purchase(food, fish, 0));
  ada.Wait(0.2f);
  // A full bag is answered with ErrorData, not with the ShopError that a lack of money brings.
  EXPECT_THAT(heard, testing::ElementsAre("ErrorData"));
  EXPECT_EQ(Everything(), before);
}

TEST_P(ShopRules, APurchaseSentTwiceInOneFrameIsPaidAndDeliveredOnce) {
  const auto [food, fish] = RowOf(game.Backend().Get<practice::Shop>(), Kind::MountFood, 1);
  const int coins = ada.Character().wallet.coin;
  // Adds up quantities over the whole bag, so the result does not depend on which slot or stack
  // the purchase lands in.
  const auto fishes = [&] {
    int count = 0;
    for (const items::Item& item : BagOf(ada).slots) {
      if (item.Occupied() && item.TypeClass == Kind::MountFood) count += item.Quantity;
    }
    return count;
  };
  const int before = fishes();
  Send("BuyEquipment", Purchase(food, fish, 1));
  // Sent with no Wait in between, so the first is still unanswered when its twin goes out.
  // Position 1 means two pieces: the count must rise by 2, not 4, and 100 coins must go, not 200.
  // The repeat is still answered with a success.
  Send("BuyEquipment", Purchase(food, fish, 1));
  ada.Wait(0.2f);
  EXPECT_EQ(fishes(), before + 2);
  EXPECT_EQ(ada.Character().wallet.coin, coins - 2 * 50);
  EXPECT_THAT(heard, testing::ElementsAre("ShopSuccess", "ShopSuccess"));

  // Once answered, the same request is a new purchase.
  Send("BuyEquipment", Purchase(food, fish, 1));
  ada.Wait(0.2f);
  EXPECT_EQ(fishes(), before + 4);

  // A meal sent twice at once is eaten once, and both are answered.
  BagOf(ada).mounts = {1};
  heard.clear();
  for (int sent = 0; sent < 2; ++sent) {
    Send("FeedMount", Meal(1, Kind::MountFood, 1, SlotOf(Kind::MountFood), 1));
  }
  ada.Wait(0.2f);
  // The two purchases brought the count to before + 4, and one piece eaten leaves before + 3.
  // Eating twice would leave before + 2.
  EXPECT_EQ(fishes(), before + 3);
  EXPECT_THAT(heard, testing::ElementsAre("MountOpen", "MountOpen"));
  // And one for a pet.
  const int pet = Pets().Adopt(ada.Character(), 4);
  const int petFood = BagOf(ada).Add(Stock().Make(Kind::PetFood, 1, 5));
  ASSERT_GT(pet, 0);
  heard.clear();
  for (int sent = 0; sent < 2; ++sent) Send("FeedPet", Meal(pet, Kind::PetFood, 1, petFood, 1));
  ada.Wait(0.2f);
  EXPECT_EQ(BagOf(ada).Slot(petFood).Quantity, 4);
  EXPECT_THAT(heard, testing::ElementsAre("PetOpen", "PetOpen"));

  // So is a pack of coins bought with gems.
  const session::SyncedConfig& config = Stock().Config();
  practice::Wallet& wallet = ada.Character().wallet;
  wallet.gem = 1'000;
  // A copy, not a reference: it keeps the amounts from before the purchase, while wallet follows
  // the live ones.
  const practice::Wallet paid = wallet;
  heard.clear();
  for (int sent = 0; sent < 2; ++sent) Send("BuyCoin", Json::Object({{"productId", 1}}));
  ada.Wait(0.2f);
  EXPECT_THAT(heard, testing::ElementsAre("ShopSuccess", "ShopSuccess"));
  EXPECT_EQ(wallet.gem, paid.gem - config.ShopCoinPrice[1]);
  EXPECT_EQ(wallet.coin, paid.coin + config.ShopCoinValue[1]);
}

TEST_P(ShopRules, HairAndADyedCapeComeInTheColoursThatTheDollTriedThemOn) {
  const auto& shop = game.Backend().Get<practice::Shop>();
  const auto [hairs, afro] = RowOf(shop, Kind::Hair, 1);
  const auto [capes, cape] = RowOf(shop, Kind::Cape, 1);
  // The page is dropped because the code below looks for this cape on the page of the first one.
  // Both capes must therefore be sold on the same page.
  const auto [_, finest] = RowOf(shop, Kind::Cape, 36);
  ASSERT_TRUE(items::TakesDye(shop.Page(capes)[cape - 1].item));
  ASSERT_FALSE(items::TakesDye(shop.Page(capes)[finest - 1].item));
  practice::Look& look = ada.Character().look;
  // Hair and cape get different numbers, so a purchase that took the wrong one of the two colours
  // would fail.
  look.hairColor = 3;
  look.capaColor = 5;
  for (const auto& [page, row] : {std::pair{hairs, afro}, {capes, cape}, {capes, finest}}) {
    Send("BuyEquipment", Purchase(page, row, 0));
    ada.Wait(0.2f);
  }
  const auto colourOf = [&](Kind kind, int id) {
    for (const items::Item& item : BagOf(ada).slots) {
      // The check on Bound passes over items of the same kind and id that are not tradable, so
      // that one of those is not taken for the purchase. The colour of a dyed item is kept in its
      // ItemId.
      if (item.TypeClass == kind && item.EquipmenId == id && item.Bound == items::tradable) {
        return item.ItemId;
      }
    }
    ADD_FAILURE() << "not bought";
    return -1;
  };
  EXPECT_EQ(colourOf(Kind::Hair, 1), 3);
  EXPECT_EQ(colourOf(Kind::Cape, 1), 5);
  EXPECT_EQ(colourOf(Kind::Cape, 36), 0);  // no dye takes on it
}

// The chat spends trumpets from the wallet, so that is where bought ones go, and energy with them.
TEST_P(ShopRules, TrumpetsAndEnergyAreBoughtIntoTheWallet) {
  const auto& shop = game.Backend().Get<practice::Shop>();
  practice::Wallet& wallet = ada.Character().wallet;
  wallet.coin = 100'000;
  wallet.gem = 100'000;
  const practice::Wallet before = wallet;
  // Converted to JSON at once, so it holds the bag as it was before the purchases and can be
  // compared at the end.
  const net::Json bag = BagOf(ada);
  const auto [trumpets, trumpet] = RowOf(shop, Kind::Trumpet, 1);
  const auto [supplies, energy] = RowOf(shop, Kind::Trumpet, 2);
  Send("BuyEquipment", Purchase(trumpets, trumpet, 5));  // ten
  ada.Wait(0.1f);
  Send("BuyEquipment", Purchase(supplies, energy, 0));
  ada.Wait(0.1f);
  EXPECT_THAT(heard, testing::ElementsAre("ShopSuccess", "ShopSuccess"));
  EXPECT_EQ(wallet.Trumphet, before.Trumphet + 10);
  EXPECT_EQ(wallet.Energy, before.Energy + 1);
  // The two articles are paid for in different currencies: ten trumpets in coins, one energy in
  // gems. Checking both balances also shows that neither purchase drew on the wrong one.
  EXPECT_EQ(wallet.coin, before.coin - 10 * shop.Page(trumpets).at(trumpet - 1).price);
  EXPECT_EQ(wallet.gem, before.gem - shop.Page(supplies).at(energy - 1).price);
  // The client keeps its own count of trumpets, which must have caught up with the backend's.
  EXPECT_EQ(ada.Service<session::Wallet>().Manager_Trumphet, wallet.Trumphet);
  EXPECT_EQ(net::Json(BagOf(ada)), bag);
}

// A counter that is full takes no more, and nothing is paid for what it cannot take.
TEST_P(ShopRules, NothingIsPaidForWhatTheWalletCannotHold) {
  const auto [trumpets, trumpet] = RowOf(game.Backend().Get<practice::Shop>(), Kind::Trumpet, 1);
  practice::Wallet& wallet = ada.Character().wallet;
  wallet.gem = 100'000;
  // Each entry pairs a wallet counter, given as a pointer to member, with a request that would add
  // to it. The first entry spells out std::tuple so that the type of the braced list can be
  // deduced.
  for (const auto& [counter, event, data] :
       {std::tuple{&practice::Wallet::Trumphet, "BuyEquipment", Purchase(trumpets, trumpet, 0)},
        {&practice::Wallet::coin, "BuyCoin", Json::Object({{"productId", 0}})}}) {
    wallet.*counter = practice::mostInWallet;
    // Taken after the counter is filled, so only what the request does can make a difference.
    const std::string before = Everything();
    heard.clear();
    Send(event, data);
    ada.Wait(0.1f);
    EXPECT_THAT(heard, testing::ElementsAre("ShopError")) << event;
    EXPECT_TRUE(Everything() == before) << event << " changed something";
  }
}

TEST_P(ShopRules, EveryArticleIsDrawnNamedAndPricedInACurrency) {
  const auto& shop = game.Backend().Get<practice::Shop>();
  Assets& assets = ada.GetRuntime().GetAssets();
  int articles = 0;
  for (int page = 0; page < items::shopPageCount; ++page) {
    for (const practice::Shop::Article& article : shop.Page(page)) {
      const items::Item& item = article.item;
      // The checks below do not say which article they looked at, so this adds its page, kind and
      // id to any failure.
      SCOPED_TRACE(
          fmt::format("page {}: kind {} id {}", page, Number(item.TypeClass), item.EquipmenId));
      EXPECT_FALSE(items::ItemName(item).empty());
      EXPECT_FALSE(avatar::ItemIcon(assets, {.kind = Number(item.TypeClass), .id = item.EquipmenId})
                       .empty());
      EXPECT_GT(article.price, 0);
      EXPECT_FALSE(items::CurrencyPicture(article.priceType).empty());
      ++articles;
    }
  }
  // With empty pages the loops would check nothing and still pass. This makes sure that there was
  // a real stock to look at.
  EXPECT_GT(articles, 90);
}

TEST_P(ShopRules, ACharacterWhoseLookHasAPetKeepsItInTheCorner) {
  practice::Character& veteran = game.Backend().AddCharacter({.accountId = 99, .name = "Veteran"});
  veteran.look.petId = 5;
  // Its outfit has the pet before its corner is first kept: a profile and a battle read it.
  EXPECT_EQ(std::pair(Stock().BagOf(veteran).worn.PetId, Stock().BagOf(veteran).worn.PetLevel),
            std::pair(5, 1));
  // The order matters: BagOf was read first, before this first call to PetsOf. The call must then
  // show pet 5 in the first slot and in use. inUse counts slots from 1, so it is 1 for
  // slots.at(0).
  const auto& pets = Pets().PetsOf(veteran);
  EXPECT_EQ(std::pair(pets.slots.at(0).species, pets.inUse), std::pair(5, 1));
  EXPECT_EQ(Stock().BagOf(veteran).worn.PetId, 5);
}

TEST_P(ShopRules, TheFirstVictoryInEachDungeonAndArenaBringsAPetHome) {
  using battle_protocol::GameMode;
  // No battle is fought. The lambda fills in a finished one with Ada on team 1 and team 1 as the
  // winner, and hands it straight to the pet corner.
  const auto win = [&](GameMode mode, int map, int battleType = 0) {
    practice::Battle battle;
    battle.order.mode = mode;
    battle.order.battleType = battleType;
    battle.order.map = map;
    battle.seats.push_back({.character = ada.Character(), .team = 1, .tag = 1});
    battle.whowin = 1;
    battle.whowinPlayer = 1;
    Pets().BringHomeFrom(battle);
  };
  win(GameMode::Adventure, 0);
  win(GameMode::Adventure, 0);
  win(GameMode::Adventure, 3);
  win(GameMode::Arena, 1);
  win(GameMode::Arena, 1, battle_protocol::royalArena);
  win(GameMode::LandWar, 2);
  std::vector<int> species;
  for (const auto& kept : Pets().PetsOf(ada.Character()).slots) {
    if (kept.species > 0) species.push_back(kept.species);
  }
  // Six victories bring four pets: 1 and 4 from the two adventure maps, 10 and 11 from the two
  // kinds of arena on the same map. The second win on map 0 and the land war bring none.
  EXPECT_THAT(species, testing::ElementsAre(1, 4, 10, 11));
  // Each pet that came home is told, and only those.
  ada.Wait(0.2f);
  // Counts one kind of event instead of matching the whole list, so other replies heard on the way
  // do not matter. A fifth would mean that a win without a pet was announced.
  EXPECT_EQ(std::ranges::count(heard, "ErrorData"), 4);
  EXPECT_TRUE(ada.Reads("Puddle followed you home! Meet it in your Pets"));
}

}  // namespace
}  // namespace craterwind::test
