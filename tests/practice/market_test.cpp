// The market's rules over the wire: what a posting, a purchase and a withdrawal move, and that no
// request, however it lies, makes or loses a piece or a coin.
#include "practice/social/market.h"

#include <limits>

#include <gmock/gmock.h>

#include "practice/items/items.h"
#include "practice/social/mail.h"
#include "tests/practice/wire_player.h"
#include "tests/support/temp_folder.h"

namespace craterwind::practice {
namespace {

using items::Item;
using items::Kind;
using net::Json;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Taken from the seller's purse when a listing goes up. The sale fee is separate and comes off the
// price when the piece is sold: a tenth, as in 100 of 1,000 and 400 of 4,000.
constexpr int postingFee = 50;

// Every coin and every piece in the world, wherever it is.
struct Census {
  // Sums every purse and every coin letter, so it is wider than the int that a single amount fits
  // in.
  std::int64_t coins = 0;
  // Keyed by kind and id alone. A piece that moves from bag to listing to letter counts the same
  // throughout, while a change to its binding does not show here.
  std::map<std::pair<Kind, int>, int> pieces;
  friend bool operator==(const Census&, const Census&) = default;
  // GoogleTest finds this by its name and calls it when two censuses differ, so a failure shows
  // the totals instead of raw bytes.
  friend void PrintTo(const Census& census, std::ostream* out) {
    *out << census.coins << " coins";
    for (const auto& [piece, count] : census.pieces) {
      *out << ", " << count << " of " << items::Number(piece.first) << "/" << piece.second;
    }
  }
};

class MarketTest : public testing::TestWithParam<net::Transport> {
 protected:
  // Equal purses that the tests reckon from, as in 5'000 - postingFee. The players are members, so
  // they are already built when this body runs.
  MarketTest() {
    for (WirePlayer* player : {&ada, &bo, &cy}) player->character.wallet.coin = 5'000;
  }

  Items& Stock() { return rig.backend->Get<Items>(); }
  Bag& BagOf(WirePlayer& player) { return Stock().BagOf(player.character); }
  const std::vector<Listing>& Listings() { return rig.backend->Get<Market>().Listings(); }
  // Into the bag, and the slot that it went to.
  int Give(WirePlayer& player, Kind kind, int id, int quantity = 1, int bound = items::tradable) {
    // A nonfatal failure lets the test go on with slot 0, which is no real slot: the slots of a
    // bag count from 1.
    Item item = Stock().Make(kind, id, quantity);
    item.Bound = bound;
    const int slot = BagOf(player).Add(item);
    if (slot == 0) ADD_FAILURE() << "no room";
    return slot;
  }
  // Looks at the bag's slots alone. Pieces worn, waiting, in a letter or on the market are not
  // counted, so a piece sent by mail shows up here only after ClaimAll.
  int Holding(WirePlayer& player, Kind kind, int id) {
    int count = 0;
    for (const Item& item : BagOf(player).slots) {
      if (item.Occupied() && item.TypeClass == kind && item.EquipmenId == id)
        count += item.Quantity;
    }
    return count;
  }
  // Sends one request, lets the backend work it off and hands back the events heard since the last
  // Heard. Heard empties that list, but Last still finds the contents of an event afterwards,
  // which is why tests call it after Ask.
  std::vector<std::string> Ask(WirePlayer& player, std::string_view event, const Json& data) {
    player.Emit(event, data);
    rig.Run();
    return player.Heard();
  }
  std::vector<std::string> Post(WirePlayer& player, int slot, int quantity, int price) {
    return Ask(player, "PostAsset",
               Json::Object({{"SlotId", slot}, {"Qty", quantity}, {"Price", price}}));
  }
  static Json Naming(const std::string& id) { return Json::Object({{"IdList", id}}); }
  // Pages count from 1; page 0 comes back empty.
  Json Category(int category, int page = 1) {
    return rig.Ask("/market/category",
                   {{"category", std::to_string(category)}, {"rPage", std::to_string(page)}});
  }
  // Claims everything in the player's mailbox.
  void ClaimAll(WirePlayer& player) {
    // Each letter has to be claimed with its own id and ActionType, so both are read from the
    // inbox first. The claims all go out before the single run, and their answers are dropped so
    // that they do not turn up in a later check of what the player heard.
    const Json inbox = rig.Ask("/mail/inbox", {{"cid", player.character.Cid()}});
    for (const Json& row : inbox.Items()) {
      player.Emit("ClaimInbox", Json::Object({{"IdList", row.Text("_id")},
                                              {"ActionType", row.Int("ActionType")}}));
    }
    rig.Run();
    player.Heard();
  }
  // Walks each place where a player's coin or piece can be: purse, bag, worn set, waiting list,
  // letters and listings. A new place to keep either has to be added here, or moving something
  // there will look like a loss.
  Census Count() {
    Census census;
    const auto add = [&](const Item& item) {
      if (item.Occupied()) census.pieces[{item.TypeClass, item.EquipmenId}] += item.Quantity;
    };
    // The townsfolk trade nothing, and looking at their bags would make them.
    for (Character& character : rig.backend->world.characters) {
      if (character.accountId == 0) continue;
      census.coins += character.wallet.coin;
      const Bag& bag = Stock().BagOf(character);
      for (const Item& item : bag.slots) add(item);
      for (const Item& item : bag.worn.pieces) add(item);
      for (const Item& item : bag.waiting) add(item);
      // Proceeds and returned pieces stay in letters until they are claimed, so without these a
      // sale would seem to destroy both.
      for (const Letter& letter : rig.backend->Get<Mail>().LettersOf(character)) {
        add(letter.enclosure.item);
        // The amount is in the letter's own currency, so only coin letters add to the coins.
        if (letter.enclosure.currency == MailPrize::Coin) census.coins += letter.enclosure.amount;
      }
    }
    // A listed piece has left its owner's bag and is counted here alone. The price is not counted,
    // since those coins are still in some buyer's purse.
    for (const Listing& listing : Listings()) add(listing.item);
    return census;
  }

  // Has to stay above the players: members are built in order and destroyed in reverse, and each
  // player is built on the rig.
  WireRig rig{{.auditWorld = true}, GetParam()};
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  WirePlayer cy{rig, "Cy"};
};

OVER_BOTH_TRANSPORTS(MarketTest);

TEST_P(MarketTest, APieceGoesFromSellerToBuyerAndTheCoinsBackLessTheFees) {
  const int slot = Give(ada, Kind::Material, 4, 5);
  // Taken after the stack is given and before it is posted, so the stack belongs to the baseline
  // and only the trade can change the totals.
  const Census before = Count();

  EXPECT_THAT(Post(ada, slot, 3, 1'000),
              ElementsAre("UpdateInfo", "UpdateInventory", "UpdatePosted"));
  EXPECT_TRUE(ada.Last("UpdateInventory").Bool("isSuccesPost"));
  EXPECT_EQ(ada.Last("UpdateInventory").Int("IdSmithy"), 10);
  EXPECT_EQ(ada.Last("UpdatePosted").Int("numPosted"), 1);
  EXPECT_EQ(ada.Last("UpdatePosted").Int("Slot0_Quantity"), 3);
  // Three of the five went up. The rest of the stack stays in its slot.
  EXPECT_EQ(BagOf(ada).Slot(slot).Quantity, 2);
  EXPECT_EQ(ada.character.wallet.coin, 5'000 - postingFee);

  // Stones are found under their kind, jewels of kinds 5 to 7 under 5.
  const Json page = Category(17);
  // Stops the test here if the page is empty, since the next line takes its first row.
  ASSERT_EQ(page.Items().size(), 1U);
  const Json& row = page.Items()[0];
  EXPECT_EQ(row.Text("CharName"), "Adaline");
  EXPECT_EQ(row.At("Price").Verbatim(), "1000");
  EXPECT_EQ(row.At("Quantity").Verbatim(), "3");
  EXPECT_EQ(row.At("Owner").Verbatim(), ada.character.Cid());
  EXPECT_EQ(Category(5), Json::Array());
  // The seller's own page and the page of the kind describe a listing with the same row, field for
  // field.
  EXPECT_EQ(rig.Ask("/market/post", {{"cid", ada.character.Cid()}}), page);

  EXPECT_THAT(Ask(bo, "BuyAuction", Naming(row.Text("_id"))),
              ElementsAre("AuctionBuySuccess", "UpdateInfo"));
  // The price is for the whole listing, not for each piece: three stones at 1'000 cost 1'000. It
  // leaves the purse at once, while the stones and the seller's share go by mail.
  EXPECT_EQ(bo.character.wallet.coin, 4'000);
  EXPECT_EQ(Category(17), Json::Array());
  EXPECT_EQ(ada.Last("UpdatePosted").Int("numPosted"), 0);
  ClaimAll(ada);
  ClaimAll(bo);
  EXPECT_EQ(ada.character.wallet.coin, 5'000 - postingFee + 900);
  EXPECT_EQ(Holding(bo, Kind::Material, 4), 3);

  Census after = Count();
  // Put the two fees back, 50 for posting and a tenth of 1'000 for the sale, and nothing else may
  // differ.
  after.coins += postingFee + 100;
  EXPECT_EQ(after, before);
}

TEST_P(MarketTest, AWithdrawnOrExpiredListingComesBackByMail) {
  const int ring = Give(ada, Kind::Earring, 2);
  const int sword = Give(ada, Kind::Weapon, 5);
  // Counted rather than taken to be one, so the check at the end holds whatever else the bag has
  // of the same piece.
  const int rings = Holding(ada, Kind::Earring, 2);
  const int swords = Holding(ada, Kind::Weapon, 5);
  Post(ada, ring, 1, 300);
  Post(ada, sword, 1, 800);
  ASSERT_EQ(Listings().size(), 2U);
  EXPECT_EQ(Category(5).Items().size(), 1U);  // an earring among the jewels

  // Copied as a string, since the withdrawal takes this listing out of the vector. The earring was
  // posted first and so stands at 0.
  const std::string withdrawn = Listings()[0].id;
  EXPECT_THAT(Ask(bo, "CancelAuction", Naming(withdrawn)), ElementsAre("AuctionNotAvailble"));
  EXPECT_THAT(Ask(ada, "CancelAuction", Naming(withdrawn)),
              ElementsAre("AuctionDeleted", "UpdatePosted"));
  // Its copy, come after the answer, is answered as it was, and sends no second piece.
  EXPECT_THAT(Ask(ada, "CancelAuction", Naming(withdrawn)), ElementsAre("AuctionDeleted"));

  // A day short of the week it stays; after the week it is back.
  rig.Skip(std::chrono::days(6));
  rig.Run();
  EXPECT_EQ(Listings().size(), 1U);
  rig.Skip(std::chrono::days(1));
  rig.Run();
  EXPECT_THAT(Listings(), IsEmpty());
  // The one event heard over both skips: nothing on the sixth day, and the new count, unasked,
  // when the week is over.
  EXPECT_THAT(ada.Heard(), ElementsAre("UpdatePosted"));

  std::vector<int> kinds;
  const Json inbox = rig.Ask("/mail/inbox", {{"cid", ada.character.Cid()}});
  for (const Json& row : inbox.Items()) {
    kinds.push_back(row.Int("ActionType"));
  }
  // One letter for the withdrawal and one for the expiry, each with its own ActionType. A third
  // would mean that the repeated withdrawal had sent the ring twice.
  EXPECT_THAT(kinds, UnorderedElementsAre(3, 4));
  ClaimAll(ada);
  EXPECT_EQ(Holding(ada, Kind::Earring, 2), rings);
  EXPECT_EQ(Holding(ada, Kind::Weapon, 5), swords);
}

// A purchase or a withdrawal sent twice in one frame is done once, and both copies hear that it
// was; the own listings page shows only the own.
TEST_P(MarketTest, TwiceAtOnceIsDoneOnceAndTheOwnListingsAreOnlyTheOwn) {
  Post(ada, Give(ada, Kind::Weapon, 5), 1, 500);
  Post(ada, Give(ada, Kind::Weapon, 6), 1, 600);
  Post(cy, Give(cy, Kind::Weapon, 7), 1, 700);
  const Json adas = rig.Ask("/market/post", {{"cid", ada.character.Cid()}});
  ASSERT_EQ(adas.Items().size(), 2U);
  for (const Json& row : adas.Items()) EXPECT_EQ(row.Text("CharName"), "Adaline");
  // Listings stand in the order they were posted: Adaline's at 500 and 600, then Cy's at 700,
  // which nobody touches and which is the one left at the end.
  const std::string sold = Listings()[0].id;
  const std::string withdrawn = Listings()[1].id;
  // Drops the answers to the postings, so that the counts below start from nothing.
  ada.Heard();

  bo.Emit("BuyAuction", Naming(sold));
  bo.Emit("BuyAuction", Naming(sold));
  ada.Emit("CancelAuction", Naming(withdrawn));
  ada.Emit("CancelAuction", Naming(withdrawn));
  rig.Run();
  // The second copy hears success but no UpdateInfo, for no more coins moved.
  EXPECT_THAT(bo.Heard(), ElementsAre("AuctionBuySuccess", "UpdateInfo", "AuctionBuySuccess"));
  EXPECT_EQ(bo.character.wallet.coin, 5'000 - 500);
  const std::vector<std::string> heard = ada.Heard();
  // Counted rather than listed in order, because Adaline also hears of Bo's purchase in the same
  // frame.
  EXPECT_EQ(std::ranges::count(heard, "AuctionDeleted"), 2);
  EXPECT_EQ(std::ranges::count(heard, "AuctionNotAvailble"), 0);
  // One letter pays for the sale and one returns the withdrawn piece. A request done twice would
  // add a third.
  EXPECT_EQ(rig.backend->Get<Mail>().LettersOf(ada.character).size(), 2U);
  EXPECT_EQ(Listings().size(), 1U);
}

// Each get of the market has the next save compare every listing, so the clock only looks.
TEST_P(MarketTest, TheClockGetsTheMarketOnlyWhenAListingIsUp) {
  Post(ada, Give(ada, Kind::Weapon, 5), 1, 500);
  FeatureData& data = rig.backend->world.data;
  // Counts how often the market's section was got since the last call, for TakeGot hands over the
  // record and starts a new one.
  const auto gotMarket = [&data] {
    return std::ranges::count(data.TakeGot(), MarketStock::section,
                              [](const auto& section) { return section.first; });
  };
  std::ptrdiff_t got = 0;
  for (int frame = 0; frame < 30; ++frame) {
    // Throws away what was got before the frame, such as by the posting, so the call after the run
    // counts this frame alone.
    gotMarket();
    rig.Run(rig.runtime.FrameSeconds());
    got += gotMarket();
  }
  EXPECT_EQ(got, 0);
  // The other half of the rule: a clock that did nothing at all would pass the loop above, but
  // would leave this listing up.
  rig.Skip(std::chrono::days(7));
  rig.Run(rig.runtime.FrameSeconds());
  EXPECT_THAT(Listings(), IsEmpty());
}

TEST_P(MarketTest, PagesHoldTwentyFourListingsTheNewestFirst) {
  // Prices run from 11 to 35 and so tell the order of posting, while the ids go round within 1 to
  // 12. All 25 are up at once for one seller, so Market::mostPosted may not fall below 25.
  for (int n = 1; n <= 25; ++n) Post(ada, Give(ada, Kind::Chest, 1 + n % 12), 1, 10 + n);
  const Json first = Category(20);
  ASSERT_EQ(first.Items().size(), 24U);
  EXPECT_EQ(first.Items()[0].At("Price").Verbatim(), "35");
  const Json second = Category(20, 2);
  ASSERT_EQ(second.Items().size(), 1U);
  EXPECT_EQ(second.Items()[0].At("Price").Verbatim(), "11");
  // A page past the end, pages below the first, one so high that its first row would overflow an
  // int if reckoned as 24 times the page, and two categories with nothing in them. Each answers
  // with an empty array, not an error.
  for (const auto& [category, page] : {std::pair{20, 3},
                                       {20, 0},
                                       {20, -1},
                                       {20, std::numeric_limits<int>::max()},
                                       {6, 1},
                                       {99, 1}}) {
    EXPECT_EQ(Category(category, page), Json::Array()) << category << " " << page;
  }
}

// A seller has at most so many listings up, and hears why when it posts one more; withdrawing one
// makes room.
TEST_P(MarketTest, AFullStallRefusesOneMoreListingAndSaysWhy) {
  // Written straight into the stock, which costs no fee and takes nothing from the bag. The far
  // expiry keeps the clock from taking any down during the test.
  std::vector<Listing>& listings = rig.backend->world.data.Get<MarketStock>().listings;
  for (int n = 0; n < Market::mostPosted; ++n) {
    listings.push_back(Listing{.id = fmt::format("F{}", n),
                               .owner = ada.character.id,
                               .expires = std::numeric_limits<int>::max(),
                               .price = 10,
                               .item = Stock().Make(Kind::Weapon, 5)});
  }
  const int stack = Give(ada, Kind::Material, 7, 3);
  // The whole bag as Json, so that a refused posting that touched any slot would show, not just
  // the posted one.
  const Json bag = BagOf(ada);
  const int coins = ada.character.wallet.coin;
  EXPECT_THAT(Post(ada, stack, 1, 100), ElementsAre("ErrorData"));
  EXPECT_EQ(ada.Last("ErrorData").Text("Error"), "Your stall is full");
  EXPECT_EQ(Json(BagOf(ada)), bag);
  EXPECT_EQ(ada.character.wallet.coin, coins);
  EXPECT_EQ(std::ssize(Listings()), Market::mostPosted);

  // The same stack at the same price is posted again below, so the freed place is the only thing
  // that can turn the refusal into a success.
  EXPECT_THAT(Ask(ada, "CancelAuction", Naming("F0")),
              ElementsAre("AuctionDeleted", "UpdatePosted"));
  EXPECT_THAT(Post(ada, stack, 1, 100),
              ElementsAre("UpdateInfo", "UpdateInventory", "UpdatePosted"));
}

TEST_P(MarketTest, HostileRequestsNeitherMakeNorLoseAnything) {
  // One piece for each ground of refusal: bound to its owner, worn, and of a kind that cannot be
  // posted. The stack of 3 is sound, so its cases fail for their quantity or price alone.
  const int bound = Give(ada, Kind::Weapon, 6, 1, items::boundToOwner);
  const int stack = Give(ada, Kind::Material, 7, 3);
  const int worn = Give(ada, Kind::Helmet, 4);
  // Marks the helmet as worn while it still lies in its bag slot.
  BagOf(ada).Slot(worn).Equip = 1;
  const int frame = Give(ada, Kind::Frame, 2);
  int empty = 1;
  while (BagOf(ada).Slot(empty).Occupied()) ++empty;
  // Into the first empty slot, which it leaves empty again: what is up is in no bag.
  Post(ada, Give(ada, Kind::Weapon, 9), 1, 4'000);
  Post(ada, Give(ada, Kind::Cape, 3), 1, 20);
  const std::string dear = Listings()[0].id;
  const std::string cheap = Listings()[1].id;
  // A real letter, but Bo's: Adaline tries to claim it below. Its 70 coins are part of the census
  // that follows.
  const std::string bosLetter = rig.backend->Get<Mail>().Send(
      bo.character, MailKind::AuctionPayment, {.currency = MailPrize::Coin, .amount = 70});
  ada.Heard();

  // Everything that the cases may not change is recorded after the last of the setup, or the setup
  // itself would look like a gain or a loss.
  const Census before = Count();
  const Json bagBefore = BagOf(ada);
  // Takes Json for each field, so that a case can send text where a number belongs.
  const auto posting = [](Json slot, Json quantity, Json price) {
    return Json::Object(
        {{"SlotId", std::move(slot)}, {"Qty", std::move(quantity)}, {"Price", std::move(price)}});
  };
  struct Case {
    WirePlayer* player;
    std::string_view event;
    Json data;
    std::string_view answer;
  };
  // The quantities and prices sit at or past an edge: 4 of a stack of 3, a slot one past the bag's
  // last, a price of 9 when 11 is taken elsewhere, the largest int, and a number too long for 64
  // bits.
  const Case cases[] = {
      {&ada, "BuyAuction", Naming(cheap), "AuctionNotAvailble"},
      {&ada, "BuyAuction", Naming("L999"), "AuctionNotAvailble"},
      {&ada, "BuyAuction", Json::Object(), "AuctionNotAvailble"},
      {&ada, "BuyAuction", Json::Object({{"IdList", Json::Array({cheap})}}), "AuctionNotAvailble"},
      {&cy, "CancelAuction", Naming(cheap), "AuctionNotAvailble"},
      {&cy, "CancelAuction", Json::Object(), "AuctionNotAvailble"},
      // The actor is the connection's, whatever the request says of the owner.
      {&cy, "CancelAuction", Json::Object({{"IdList", cheap}, {"Owner", ada.character.Cid()}}),
       "AuctionNotAvailble"},
      {&ada, "BuyAuction", Json::Object({{"IdList", cheap}, {"Owner", bo.character.Cid()}}),
       "AuctionNotAvailble"},
      {&ada, "PostAsset", posting(bound, 1, 100), "FundsError"},
      {&ada, "PostAsset", posting(worn, 1, 100), "FundsError"},
      {&ada, "PostAsset", posting(frame, 1, 100), "FundsError"},
      {&ada, "PostAsset", posting(empty, 1, 100), "FundsError"},
      {&ada, "PostAsset", posting(0, 1, 100), "FundsError"},
      {&ada, "PostAsset", posting(BagOf(ada).Size() + 1, 1, 100), "FundsError"},
      {&ada, "PostAsset", posting(stack, 0, 100), "FundsError"},
      {&ada, "PostAsset", posting(stack, -1, 100), "FundsError"},
      {&ada, "PostAsset", posting(stack, 4, 100), "FundsError"},
      {&ada, "PostAsset", posting(stack, 2'147'483'647, 100), "FundsError"},
      {&ada, "PostAsset", posting(stack, 1, -100), "FundsError"},
      {&ada, "PostAsset", posting("first", 1, 100), "FundsError"},
      {&ada, "PostAsset", posting(stack, 1, "cheap"), "FundsError"},
      {&ada, "PostAsset", posting(stack, 1, 9), "FundsError"},
      {&ada, "PostAsset", posting(stack, 1, 1'000'000'000), "FundsError"},
      {&ada, "PostAsset", posting(stack, 1, "99999999999999999999"), "FundsError"},
      {&ada, "PostAsset", posting(stack, "1.5", 100), "FundsError"},
      {&ada, "PostAsset", Json::Object(), "FundsError"},
      {&ada, "ClaimInbox", Json::Object({{"IdList", bosLetter}, {"ActionType", 1}}), "NotValid"},
  };
  for (const Case& hostile : cases) {
    // Exactly one event, so a refusal that also sent a new purse or bag would fail here even if
    // the totals still agreed.
    EXPECT_THAT(Ask(*hostile.player, hostile.event, hostile.data), ElementsAre(hostile.answer))
        << hostile.event << " " << hostile.data.Dump();
  }
  // One coin short of the posting fee, with the old purse kept aside. A sound request from a
  // player who cannot pay hears CoinError rather than FundsError.
  const int adasCoins = std::exchange(ada.character.wallet.coin, postingFee - 1);
  EXPECT_THAT(Post(ada, stack, 1, 100), ElementsAre("CoinError"));
  // One coin short of the dear listing's 4'000. Both purses are put back before the census, which
  // would otherwise see the coins set here as lost.
  bo.character.wallet.coin = 3'999;
  EXPECT_THAT(Ask(bo, "BuyAuction", Naming(dear)), ElementsAre("CoinError"));
  ada.character.wallet.coin = adasCoins;
  bo.character.wallet.coin = 5'000;
  EXPECT_EQ(Json(BagOf(ada)), bagBefore);
  EXPECT_EQ(Listings().size(), 2U);
  EXPECT_EQ(Count(), before);

  // A posting sent twice in one frame is answered twice and done once.
  const Json twice = posting(stack, 1, 100);
  ada.Emit("PostAsset", twice);
  ada.Emit("PostAsset", twice);
  rig.Run();
  EXPECT_THAT(ada.Heard(),
              ElementsAre("UpdateInfo", "UpdateInventory", "UpdatePosted", "UpdateInventory"));
  EXPECT_TRUE(ada.Last("UpdateInventory").Bool("isSuccesPost"));
  EXPECT_EQ(Listings().size(), 3U);
  // Two and not one: the stack still had enough for a second posting, so it was not a lack of
  // pieces that stopped the copy.
  EXPECT_EQ(BagOf(ada).Slot(stack).Quantity, 2);
  Census posted = Count();
  posted.coins += postingFee;
  EXPECT_EQ(posted, before);
  // Gives the fee back to the purse itself, so that the last census has only the sale fee to
  // account for.
  ada.character.wallet.coin += postingFee;

  // Two buyers in one frame: one gets it.
  bo.Emit("BuyAuction", Naming(dear));
  cy.Emit("BuyAuction", Naming(dear));
  rig.Run();
  std::vector<std::string> answers = bo.Heard();
  // Put together because either buyer may win; the test asks only that one did and that the other
  // was told.
  for (const std::string& answer : cy.Heard()) answers.push_back(answer);
  EXPECT_THAT(answers,
              UnorderedElementsAre("AuctionBuySuccess", "UpdateInfo", "AuctionNotAvailble"));
  Census after = Count();
  // A tenth of 4'000. The other 3'600 are in Adaline's letter and the sword is in the winner's,
  // and the census counts both there.
  after.coins += 400;  // the sale fee
  EXPECT_EQ(after, before);
}

// Each get of the market has the next save compare every listing, so a page of a kind or of one's
// own listings, and the count that a seller hears on arriving, only look: a change that no request
// made is then not saved by them.
TEST(Market, PagesAndTheSellersCountOnlyLookAtTheListings) {
  const test::TempFolder folder;
  const std::string world = folder.Path("world.db");
  {
    // The inner scope ends this backend before the second one opens the same file. The folder is
    // declared outside it and outlasts both.
    WireRig rig({.worldFile = world});
    WirePlayer ada(rig, "Adaline");
    // This get is what has the next save write the listing at 500. The reference is kept so that
    // the price can be changed later without a second get.
    std::vector<Listing>& listings = rig.backend->world.data.Get<MarketStock>().listings;
    listings.push_back(Listing{.id = "L1",
                               .owner = ada.character.id,
                               .expires = std::numeric_limits<int>::max(),
                               .price = 500,
                               .item = rig.backend->Get<Items>().Make(Kind::Weapon, 5)});
    // Saved within the second, and then changed unseen.
    rig.Run(1.5f);
    // Goes through the old reference, so nothing marks the market as got. Should one of the
    // requests below get it, the next save would find the difference and write 900.
    listings[0].price = 900;
    // Each request has to find the listing, which shows that it really read the market and did not
    // pass by leaving it alone.
    ASSERT_EQ(rig.Ask("/market/category", {{"category", "1"}, {"rPage", "1"}}).Items().size(), 1U);
    ASSERT_EQ(rig.Ask("/market/post", {{"cid", ada.character.Cid()}}).Items().size(), 1U);
    ada.Emit("joinCountry");
    rig.Run();
    ASSERT_EQ(ada.Last("UpdatePosted").Int("numPosted"), 1);
  }
  WireRig rig({.worldFile = world});
  // 500 means that no save after the change compared the listings. Had the listing itself not been
  // saved, at(0) would throw.
  EXPECT_EQ(rig.backend->Get<Market>().Listings().at(0).price, 500);
}

TEST(Market, AListingOutlastsTheBackend) {
  const test::TempFolder folder;
  const std::string world = folder.Path("world.jsonl");
  Json listed;
  {
    WireRig rig({.worldFile = world, .auditWorld = true});
    WirePlayer ada(rig, "Adaline");
    Item sword = rig.backend->Get<Items>().Make(Kind::Weapon, 5);
    sword.Bound = items::tradable;
    const int slot = rig.backend->Get<Items>().BagOf(ada.character).Add(sword);
    ada.Emit("PostAsset", Json::Object({{"SlotId", slot}, {"Qty", 1}, {"Price", 500}}));
    // Longer than the second within which the world is saved, so the listing is in the file before
    // the backend goes.
    rig.Run(1.5f);
    listed = rig.Ask("/market/category", {{"category", "1"}, {"rPage", "1"}});
    // An empty page would equal another empty page after the restart and prove nothing.
    ASSERT_EQ(listed.Items().size(), 1U);
  }
  WireRig rig({.worldFile = world, .auditWorld = true});
  // The whole page is compared, so the id, owner, price and date must all come back as they were.
  EXPECT_EQ(rig.Ask("/market/category", {{"category", "1"}, {"rPage", "1"}}), listed);
}

// Seconds since 1970 pass what 32 bits hold in January 2038: a listing put up the week before
// stays its week, and is shown with its true date, also after a restart.
TEST(Market, AListingPutUpBefore2038StaysItsWeek) {
  using namespace std::chrono;
  const test::TempFolder folder;
  const std::string world = folder.Path("world.db");
  // Four days before the limit, so the posting falls within 32 bits and the expiry beyond them:
  // 2'147'126'400 plus the 604'800 seconds of a week is 2'147'731'200, while the largest int is
  // 2'147'483'647.
  const sys_seconds posted = sys_days(year(2038) / 1 / 15);
  const auto expires = (posted + days(7)).time_since_epoch().count();
  {
    WireRig rig({.worldFile = world, .auditWorld = true, .startTime = posted});
    WirePlayer ada(rig, "Adaline");
    Item sword = rig.backend->Get<Items>().Make(Kind::Weapon, 5);
    sword.Bound = items::tradable;
    const int slot = rig.backend->Get<Items>().BagOf(ada.character).Add(sword);
    ada.Emit("PostAsset", Json::Object({{"SlotId", slot}, {"Qty", 1}, {"Price", 500}}));
    rig.Run();
    rig.Skip(days(6));
    rig.Run(1.5f);
    // Six days on, the clock itself has passed the limit. An expiry that had wrapped to a negative
    // number would long be over, and the listing gone.
    ASSERT_EQ(rig.backend->Get<Market>().Listings().size(), 1U);
    EXPECT_EQ(ada.Last("UpdatePosted").At("Slot0_DateExp").Verbatim(), std::to_string(expires));
  }
  // Starts where the first backend's clock stood, already past the limit, so the expiry read back
  // from the file is tried against a late clock as well.
  WireRig rig({.worldFile = world, .auditWorld = true, .startTime = posted + days(6)});
  const Json listed = rig.Ask("/market/category", {{"category", "1"}, {"rPage", "1"}});
  ASSERT_EQ(listed.Items().size(), 1U);
  EXPECT_EQ(listed.Items()[0].Text("DateExp"), std::to_string(expires));
  // The seventh day. The listing must still end, and not stay up for good because its date is
  // large.
  rig.Skip(days(1));
  rig.Run(1.5f);
  EXPECT_THAT(rig.backend->Get<Market>().Listings(), IsEmpty());
}

}  // namespace
}  // namespace craterwind::practice
