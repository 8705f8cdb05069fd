// Random runs of trading, mailing, exchanging and giving by three players over the wire, some of
// them hostile and some sent twice at once: after every step each kind of thing, summed over
// wallets, bags, letters, listings and the guild's treasury, is what it was but for what the
// world's own rules take or make.
#include <random>
#include <span>

#include <gmock/gmock.h>

#include "items/model/rebate.h"
#include "practice/items/items.h"
#include "practice/items/shop.h"
#include "practice/social/mail.h"
#include "practice/social/market.h"
#include "practice/social/social_world.h"
#include "session/synced_config.h"
#include "tests/practice/wire_player.h"

namespace craterwind::practice {
namespace {

using items::Item;
using items::Kind;
using net::Json;

// These three rates are written out here, not read from the world, so a changed rate there fails
// the sums below until it is changed here too.
constexpr int postingFee = 50;
constexpr int saleFeePercent = 10;
constexpr int exchange = 10;  // wealth a gem

// A snapshot of what the world holds. Pieces are keyed by kind and id alone, so splitting a stack,
// merging it or moving it to another owner leaves the census equal. The sums are 64-bit because
// they add up many int amounts.
struct Census {
  std::int64_t coins = 0, gems = 0, polygons = 0, points = 0, wealth = 0, supplies = 0;
  std::map<std::pair<Kind, int>, std::int64_t> pieces;
  friend bool operator==(const Census&, const Census&) = default;
  // GoogleTest finds this by argument-dependent lookup and prints both censuses when they differ,
  // instead of their raw bytes.
  friend void PrintTo(const Census& census, std::ostream* out) {
    *out << census.coins << " coins, " << census.gems << " gems, " << census.polygons
         << " polygons, " << census.points << " points, " << census.wealth << " wealth, "
         << census.supplies << " trumpets and energy";
    for (const auto& [piece, count] : census.pieces) {
      *out << ", " << count << " of " << items::Number(piece.first) << "/" << piece.second;
    }
  }
};

class EconomyTest : public testing::TestWithParam<net::Transport> {
 protected:
  Items& Stock() { return rig.backend->Get<Items>(); }
  Bag& BagOf(WirePlayer& player) { return Stock().BagOf(player.character); }

  // Reads the server's own state, not what the clients were told. A thing must be found in exactly
  // one of the places walked here: one held in two at once shows as made, one held in none as
  // lost.
  Census Count() {
    Census census;
    const auto add = [&](const Item& item) {
      // An empty slot must add no entry, since a key with a count of zero would make the map
      // differ from one without that key.
      if (item.Occupied()) census.pieces[{item.TypeClass, item.EquipmenId}] += item.Quantity;
    };
    for (Character& character : rig.backend->world.characters) {
      if (character.accountId == 0) continue;
      census.coins += character.wallet.coin;
      census.gems += character.wallet.gem;
      census.polygons += character.wallet.Polygon;
      census.points += character.wallet.ContriPoints;
      // Trumpets and energy share one figure, so a change of one into the other would not show.
      census.supplies += character.wallet.Trumphet + character.wallet.Energy;
      const Bag& bag = Stock().BagOf(character);
      for (const Item& item : bag.slots) add(item);
      for (const Item& item : bag.worn.pieces) add(item);
      for (const Item& item : bag.waiting) add(item);
      // A letter may carry a piece, a currency or both. Counting them here means that claiming a
      // letter moves its contents into a bag or wallet without changing the sums.
      for (const Letter& letter : rig.backend->Get<Mail>().LettersOf(character)) {
        add(letter.enclosure.item);
        const int amount = letter.enclosure.amount;
        switch (letter.enclosure.currency) {
          case MailPrize::Coin:
            census.coins += amount;
            break;
          case MailPrize::Gem:
            census.gems += amount;
            break;
          case MailPrize::Polygon:
            census.polygons += amount;
            break;
          case MailPrize::None:
            break;
        }
      }
    }
    // A posted piece is counted here while it is on the market, whoever its owner is.
    for (const Listing& listing : rig.backend->Get<Market>().Listings()) add(listing.item);
    for (const Guild& guild : rig.backend->world.data.Get<GuildBook>().guilds) {
      census.wealth += guild.wealthpoints;
    }
    return census;
  }

  // Sent once, or twice in one frame; what the player heard.
  std::vector<std::string> Ask(WirePlayer& player, std::string_view event, const Json& data,
                               bool twice) {
    // Both copies are sent before the rig runs, so the second is already on its way when the first
    // is handled.
    player.Emit(event, data);
    if (twice) player.Emit(event, data);
    rig.Run();
    return player.Heard();
  }

  WireRig rig{{.auditWorld = true}, GetParam()};
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  WirePlayer cy{rig, "Cy"};
};

OVER_BOTH_TRANSPORTS(EconomyTest);

// Tells whether the event was heard, not how often. The steps below therefore book one success
// even for a request sent twice, and a second copy that also took effect would show as a wrong
// sum.
bool HeardAny(const std::vector<std::string>& heard, std::string_view event) {
  return std::ranges::count(heard, event) > 0;
}

// Keeps a running expectation: each step sends one random request, books on it what the rules take
// or make, and compares it with a fresh count. A refused request books nothing and so must change
// nothing.
TEST_P(EconomyTest, NothingIsMadeOrLostButByTheRules) {
  WirePlayer* players[] = {&ada, &bo, &cy};
  // Slots count from 1, so 0 and the size plus one lie just outside the bag at either end.
  std::vector<int> slots{0, 1, BagOf(ada).Size() + 1};
  // The guild is founded before the first count, so whatever founding costs stays out of the sums.
  ada.Emit("CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
  rig.Run();
  ASSERT_NE(rig.backend->world.data.Get<GuildBook>().Find(ada.character.guildId), nullptr);
  for (WirePlayer* player : players) {
    player->Listen("ShopSuccess");
    player->Listen("UpdateDelete");
    player->character.wallet.coin = 20'000;
    player->character.wallet.gem = 2'000;
    for (const auto& [kind, id, quantity] :
         {std::tuple{Kind::Material, 4, 9}, {Kind::Weapon, 5, 1}, {Kind::Chest, 3, 2}}) {
      Item item = Stock().Make(kind, id, quantity);
      item.Bound = items::tradable;
      const int slot = BagOf(*player).Add(item);
      ASSERT_NE(slot, 0);
      // Each player's slots of tradable pieces, which the others share: theirs are empty, or hold
      // something else.
      slots.push_back(slot);
    }
    player->Heard();
  }
  const session::SyncedConfig& config = Stock().Config();

  // A fixed seed for each transport makes a failing step repeatable. One more or one fewer draw
  // anywhere shifts all that follow, and another standard library may draw other numbers from the
  // same seed.
  std::mt19937 random(GetParam() == net::Transport::Memory ? 7 : 11);
  // The count must be at least 1: for 0 the subtraction wraps round to the largest size. Callers
  // with a list that may be empty test it first.
  const auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  // Mostly what a client would send, now and then what no honest one would.
  const auto either = [&](std::span<const Json> honest, std::span<const Json> hostile) {
    return pick(3) == 0 ? hostile[pick(hostile.size())] : honest[pick(honest.size())];
  };
  const Json prices[] = {Json(10), Json(700), Json(3'000)};
  // Not all of these are malformed: 25'000 is a plain number, but more than the 20'000 coins a
  // player starts with.
  const Json wildPrices[] = {
      Json(0),     Json(9),        Json(-5),    Json(999'999'999), Json(1'000'000'000),
      Json("1.5"), Json("plenty"), Json(25'000)};
  const Json quantities[] = {Json(1), Json(2)};
  // 9 and 10 stand on either side of the nine stones each player was given.
  const Json wildQuantities[] = {Json(0),    Json(-1), Json(9), Json(10), Json(2'147'483'647),
                                 Json("1.5")};

  Census expected = Count();
  int sales = 0;
  int shopped = 0;
  int returned = 0;
  for (int step = 0; step < 150; ++step) {
    WirePlayer& player = *players[pick(3)];
    const bool twice = pick(4) == 0;
    std::string what;
    // Nine numbers are drawn but 6 has no case of its own, so it falls to the gift at the end.
    // Buying a listing has two of the nine.
    switch (pick(9)) {
      case 0: {  // put up a slot, perhaps an empty or a worn one
        const int slot = slots[pick(slots.size())];
        const Json data = Json::Object({{"SlotId", slot},
                                        {"Qty", either(quantities, wildQuantities)},
                                        {"Price", either(prices, wildPrices)}});
        what = "PostAsset " + data.Dump();
        const auto before = rig.backend->Get<Market>().Listings().size();
        Ask(player, "PostAsset", data, twice);
        // One fee is booked however many listings appeared, so two postings out of one frame would
        // fail the count.
        if (rig.backend->Get<Market>().Listings().size() > before) expected.coins -= postingFee;
        break;
      }
      case 1:
      case 2: {  // buy any listing, one's own included
        const std::vector<Listing>& listings = rig.backend->Get<Market>().Listings();
        // The id is copied because the request may remove the listing from the vector referred to
        // here. With no listings the request still goes out, under a made-up id.
        const std::string id = listings.empty() ? "L0" : listings[pick(listings.size())].id;
        const auto listing = std::ranges::find(listings, id, &Listing::id);
        // Worked out before the request, while the iterator is still valid. A price of 700 gives
        // 700 * 10 / 100 = 70. Widened first, as 999'999'999 times 10 would not fit an int.
        const std::int64_t fee =
            listing == listings.end() ? 0 : std::int64_t{listing->price} * saleFeePercent / 100;
        what = "BuyAuction " + id;
        if (HeardAny(Ask(player, "BuyAuction", Json::Object({{"IdList", id}}), twice),
                     "AuctionBuySuccess")) {
          // The rest of the price passes between places that are counted, so the fee alone leaves
          // the world.
          expected.coins -= fee;
          ++sales;
        }
        break;
      }
      case 3: {  // withdraw any listing, another's included
        const std::vector<Listing>& listings = rig.backend->Get<Market>().Listings();
        const std::string id = listings.empty() ? "L0" : listings[pick(listings.size())].id;
        what = "CancelAuction " + id;
        // Nothing is booked: the piece moves from the listing to another counted place, and the
        // posting fee is not given back.
        Ask(player, "CancelAuction", Json::Object({{"IdList", id}}), twice);
        break;
      }
      case 4: {  // claim any letter of one's own, or of another's
        WirePlayer& owner = *players[pick(3)];
        const std::vector<Letter>& letters = rig.backend->Get<Mail>().LettersOf(owner.character);
        // Leaves the whole step, the passing of days and the count included, as nothing was sent.
        if (letters.empty()) continue;
        const Letter& letter = letters[pick(letters.size())];
        const Json data =
            Json::Object({{"IdList", letter.id}, {"ActionType", static_cast<int>(letter.kind)}});
        what = "ClaimInbox " + data.Dump();
        Ask(player, "ClaimInbox", data, twice);
        break;
      }
      case 5: {  // gems for coins, in a pack that may not be sold
        // Runs from -1 to 5. Should a pack outside the config's tables be reported as sold, the
        // lookups with at() below throw.
        const int pack = static_cast<int>(pick(7)) - 1;
        what = fmt::format("BuyCoin {}", pack);
        if (HeardAny(Ask(player, "BuyCoin", Json::Object({{"productId", pack}}), twice),
                     "ShopSuccess")) {
          expected.gems -= config.ShopCoinPrice.at(pack);
          expected.coins += config.ShopCoinValue.at(pack);
        }
        break;
      }
      case 7: {  // from the shop: weapons, stones, or chests and trumpets, in a heap or not
        const int page = std::array{0, 7, 9}[pick(3)];
        const std::vector<Shop::Article> articles = rig.backend->Get<Shop>().Page(page);
        // Rows count from 1, so 0 names no article and the last row is the size itself.
        const int row = static_cast<int>(pick(articles.size() + 1));
        const int position = static_cast<int>(pick(10)) - 1;
        const Json data = Json::Object(
            {{"InventoryType", page}, {"InventoryId", row}, {"QuantityItem", position}});
        what = "BuyEquipment " + data.Dump();
        if (!HeardAny(Ask(player, "BuyEquipment", data, twice), "ShopSuccess")) break;
        ++shopped;
        const Shop::Article& article = articles.at(row - 1);
        // The request carries a position in this list, not a quantity: position 5 means 10 pieces,
        // so an article priced 30 costs 300. Positions run from -1 to 8, and -1 must be refused.
        const int quantity = std::array{1, 2, 3, 4, 5, 10, 20, 50, 100}.at(position);
        const std::int64_t price = std::int64_t{article.price} * quantity;
        (article.currency == &Wallet::coin ? expected.coins : expected.gems) -= price;
        // Trumpets and energy are counted in the wallet.
        if (article.item.TypeClass == Kind::Trumpet) {
          expected.supplies += quantity;
        } else {
          expected.pieces[{article.item.TypeClass, article.item.EquipmenId}] += quantity;
        }
        break;
      }
      case 8: {  // back to the world, for its rebate
        const int slot = slots[pick(slots.size())];
        const Bag& bag = BagOf(player);
        // Copied before the request, which empties the slot. A slot outside the bag gives an empty
        // item, so the request is still sent.
        const Item piece = slot >= 1 && slot <= bag.Size() ? bag.slots[slot - 1] : Item{};
        const Json data = Json::Object({{"InventoryType", items::Number(piece.TypeClass)},
                                        {"InventoryId", piece.EquipmenId},
                                        {"SlotNumber", slot}});
        what = "DeleteItem " + data.Dump();
        if (!HeardAny(Ask(player, "DeleteItem", data, twice), "UpdateDelete")) break;
        ++returned;
        const items::Rebate rebate = items::RebateFor(config, piece);
        // The whole stack goes back, not one piece of it.
        expected.pieces[{piece.TypeClass, piece.EquipmenId}] -= piece.Quantity;
        expected.coins += rebate.gold;
        if (rebate.stones.Occupied()) {
          expected.pieces[{rebate.stones.TypeClass, rebate.stones.EquipmenId}] +=
              rebate.stones.Quantity;
        }
        break;
      }
      default: {  // a gift to the guild, which only Adaline is in
        const Json gems = either(quantities, wildQuantities);
        what = "Donate " + gems.Dump();
        const std::int64_t before = player.character.wallet.gem;
        Ask(player, "Donate", Json::Object({{"gems", gems}}), twice);
        // Measured from the wallet, so a refusal books 0 and a gift sent twice books what was
        // really taken. Two gems must then appear as 20 wealth and 20 points.
        const std::int64_t given = before - player.character.wallet.gem;
        expected.gems -= given;
        expected.wealth += given * exchange;
        expected.points += given * exchange;
        break;
      }
    }
    // Now and then a day goes by, and a week's listings come home.
    if (pick(10) == 0) {
      // Nothing is booked for the days that pass: what expires may change its place but not the
      // sums.
      rig.Skip(std::chrono::days(2));
      rig.Run();
    }
    // Drops what is left over, so that a late success is not taken for the answer to a later step.
    for (WirePlayer* other : players) other->Heard();
    // Returning the last piece of a kind leaves a zero here, where a fresh count has no entry at
    // all, and the maps would differ.
    std::erase_if(expected.pieces, [](const auto& count) { return count.second == 0; });
    // Stops at the first mismatch, since later steps build on this expectation and would fail for
    // the same cause.
    ASSERT_EQ(Count(), expected) << "after step " << step << ": " << what;
  }
  // The run did each, rather than meeting only refusals.
  EXPECT_GE(sales, 1);
  EXPECT_GE(shopped, 1);
  EXPECT_GE(returned, 1);
}

}  // namespace
}  // namespace craterwind::practice
