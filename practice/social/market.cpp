#include "practice/social/market.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/error.h"
#include "engine/scene/runtime.h"
#include "practice/features/town.h"
#include "practice/items/item_payloads.h"
#include "practice/items/items.h"
#include "practice/social/mail.h"

namespace craterwind::practice {
namespace {

using items::Item;
using net::Json;

constexpr std::string_view bought = "AuctionBuySuccess";
constexpr std::string_view gone = "AuctionNotAvailble";
constexpr std::string_view withdrawn = "AuctionDeleted";
constexpr std::string_view shortOfCoins = "CoinError";
// For a posting that names a piece, a quantity or a price that the market does not take. The
// market screen refuses these itself, so only a client that does not play by the rules meets it.
constexpr std::string_view refusedPosting = "FundsError";

// The view of "UpdateInventory" that leads back to the market's own tab.
constexpr int marketView = 10;
constexpr int secondsADay = 86'400;
constexpr int listed = 0;  // the Status of every listing that can be bought

std::string Text(const Json& value) { return value.AsText(); }

}  // namespace

Market::Market(Backend& backend) : Feature(backend) {
  On("PostAsset", &Market::Post);
  On("BuyAuction", &Market::Buy);
  On("CancelAuction", &Market::Cancel);
  backend.RefuseUnsaved("PostAsset", [](net::SocketPeer& peer) { peer.Emit(refusedPosting); });
  for (const char* event : {"BuyAuction", "CancelAuction"}) {
    backend.RefuseUnsaved(event, [](net::SocketPeer& peer) { peer.Emit(gone); });
  }
  Route("/market/category", &Market::Category);
  Route("/market/post", &Market::OwnListings);
  // Once the menu is there to hear it.
  backend.Get<Town>().arrived.Connect(this,
                                      [this](Player& player) { TellPosted(player.character); });
  backend.runtime.Every(Phase::Tick, this, [this] { ReturnExpired(); });
}

std::vector<Listing>& Market::Stock() const {
  return backend.world.data.Get<MarketStock>().listings;
}

const std::vector<Listing>& Market::Listings() const { return Stock(); }

Character& Market::SellerOf(const Listing& listing) const {
  Character* seller = backend.world.FindCharacter(std::to_string(listing.owner));
  // Characters are never removed, so a listing always has its seller.
  if (seller == nullptr) Fail("listing {} has no seller {}", listing.id, listing.owner);
  return *seller;
}

std::int64_t Market::Today() const { return backend.Now().time_since_epoch().count(); }

void Market::ReturnExpired() {
  const std::int64_t now = Today();
  const auto expired = [now](const Listing& listing) { return listing.expires <= now; };
  // Looked at every frame and request, but got only when a listing is due: the save after a get
  // compares every listing, which holds up a frame for long in a large market.
  if (std::ranges::none_of(backend.world.data.Look<MarketStock>().listings, expired)) return;
  std::vector<Listing>& listings = Stock();

  std::vector<Character*> sellers;
  for (const Listing& listing : listings) {
    if (!expired(listing)) continue;
    Character& seller = SellerOf(listing);
    backend.Get<Mail>().Send(seller, MailKind::AuctionExpired, {.item = listing.item});
    sellers.push_back(&seller);
  }
  std::erase_if(listings, expired);
  for (const Character* seller : sellers) TellPosted(*seller);
}

void Market::Post(Player& player, const Json& data) {
  ReturnExpired();
  Character& seller = player.character;
  Bag& bag = backend.Get<Items>().BagOf(seller);
  const auto answer = [&] {
    player.Emit("UpdateInventory",
                FullInventory(seller, bag, marketView).Set("isSuccesPost", true));
  };
  // Part of a stack may be posted twice over, as a player may mean: only a copy sent at once, or
  // one that finds no more to post, is taken for the listing just posted.
  if (posted.Again(player, "PostAsset", data)) return answer();
  const int slot = NumberIn(data, "SlotId");
  const int quantity = NumberIn(data, "Qty");
  const int price = NumberIn(data, "Price");

  const ValueTable& table = backend.Table("market");
  if (slot < 1 || slot > bag.Size() || price < leastPrice || price > mostInWallet) {
    return player.Emit(refusedPosting);
  }
  Item& piece = bag.Slot(slot);
  if (!piece.Occupied() || piece.Worn() || piece.Bound != items::tradable ||
      !MarketCategoryOf(piece.TypeClass) || quantity < 1 || quantity > piece.Quantity) {
    // The copy of the listing just posted, in this read or a later one, finds the piece gone from
    // its slot: it is answered again.
    if (posted.Copy(player, "PostAsset", data)) return answer();
    return player.Emit(refusedPosting);
  }
  // The seller hears all its listings at once, so their count is held to what one message carries.
  if (std::ranges::count(backend.world.data.Look<MarketStock>().listings, seller.id,
                         &Listing::owner) >= mostPosted) {
    return player.Refuse("Your stall is full");
  }
  if (!seller.Pay(&Wallet::coin, table.Int("PostingFee"))) return player.Emit(shortOfCoins);

  MarketStock& market = backend.world.data.Get<MarketStock>();
  Listing& listing = market.listings.emplace_back(Listing{
      .id = fmt::format("L{}", ++market.listingsMade),
      .owner = seller.id,
      .posted = Today(),
      .expires = Today() + table.Int("ListingDays") * secondsADay,
      .price = price,
      .item = piece,
  });
  listing.item.Quantity = quantity;
  listing.item.Numb = 0;
  if ((piece.Quantity -= quantity) == 0) piece = {};
  posted.Done(player, "PostAsset", data);

  player.SendWallet();
  player.Emit("UpdateInventory", FullInventory(seller, bag, marketView).Set("isSuccesPost", true));
  TellPosted(seller);
}

void Market::Buy(Player& player, const Json& data) {
  ReturnExpired();
  std::vector<Listing>& listings = Stock();
  const auto listing = std::ranges::find(listings, TextIn(data, "IdList"), &Listing::id);
  Character& buyer = player.character;
  // One's own listing is not for sale to oneself: it is withdrawn instead.
  if (listing == listings.end() || listing->owner == buyer.id) {
    // The copy of the purchase just made, in this read or a later one, finds the listing gone: it
    // is answered again. A listing's id is never given twice, so no later purchase is meant by it.
    if (posted.Copy(player, "BuyAuction", data)) return player.Emit(bought);
    return player.Emit(gone);
  }
  Character& seller = SellerOf(*listing);
  if (!buyer.Pay(&Wallet::coin, listing->price)) return player.Emit(shortOfCoins);

  const int fee = static_cast<int>(std::int64_t{listing->price} *
                                   backend.Table("market").Int("SaleFeePercent") / 100);
  Mail& mail = backend.Get<Mail>();
  mail.Send(buyer, MailKind::AuctionBuy, {.item = listing->item});
  mail.Send(seller, MailKind::AuctionPayment,
            {.currency = MailPrize::Coin, .amount = listing->price - fee});
  listings.erase(listing);
  posted.Done(player, "BuyAuction", data);

  player.Emit(bought);
  player.SendWallet();
  TellPosted(seller);
}

void Market::Cancel(Player& player, const Json& data) {
  ReturnExpired();
  std::vector<Listing>& listings = Stock();
  const auto listing = std::ranges::find(listings, TextIn(data, "IdList"), &Listing::id);
  if (listing == listings.end() || listing->owner != player.character.id) {
    // The copy of the withdrawal just done, however late, finds the listing gone, as its first did.
    if (posted.Copy(player, "CancelAuction", data)) return player.Emit(withdrawn);
    return player.Emit(gone);
  }
  backend.Get<Mail>().Send(player.character, MailKind::AuctionCancel, {.item = listing->item});
  listings.erase(listing);
  posted.Done(player, "CancelAuction", data);
  player.Emit(withdrawn);
  TellPosted(player.character);
}

// Like the inbox, any client with the shared password may read these: they show only what the
// market shows to everyone.
Json Market::Category(const net::HttpRequest& request) {
  ReturnExpired();
  Json rows = Json::Array();
  int category = 0;
  int page = 0;
  const Json categoryField(request.Field("category"));
  const Json pageField(request.Field("rPage"));
  net::Fill(category, &categoryField);
  net::Fill(page, &pageField);
  if (page < 1) return rows;

  // The newest first. A request may name any page, so the rows before it are counted wide. Only
  // looked at: a page changes nothing, and a market got by each page would be compared whole.
  const std::vector<Listing>& listings = backend.world.data.Look<MarketStock>().listings;
  std::int64_t skip = std::int64_t{page - 1} * pageRows;
  for (auto listing = listings.rbegin(); listing != listings.rend(); ++listing) {
    if (MarketCategoryOf(listing->item.TypeClass) != category) continue;
    if (skip > 0) {
      --skip;
      continue;
    }
    rows.Push(Row(*listing));
    if (std::ssize(rows.Items()) == pageRows) break;
  }
  return rows;
}

Json Market::OwnListings(const net::HttpRequest& request) {
  ReturnExpired();
  Json rows = Json::Array();
  const std::string cid = request.Field("cid");
  const std::vector<Listing>& listings = backend.world.data.Look<MarketStock>().listings;
  for (auto listing = listings.rbegin(); listing != listings.rend(); ++listing) {
    if (std::to_string(listing->owner) == cid) rows.Push(Row(*listing));
  }
  return rows;
}

Json Market::Row(const Listing& listing) const {
  const Character* seller = backend.world.FindCharacter(std::to_string(listing.owner));
  Json row = Json::Object({{"_id", listing.id},
                           {"Owner", std::to_string(listing.owner)},
                           {"DatePost", Text(listing.posted)},
                           {"DateExp", Text(listing.expires)},
                           {"Price", Text(listing.price)},
                           {"Status", Text(listed)},
                           {"CharName", seller != nullptr ? seller->name : ""}});
  WriteItemTexts(row, listing.item);
  return row;
}

void Market::TellPosted(const Character& seller) {
  Player* player = backend.FindPlayer(seller);
  if (player == nullptr) return;
  Json posted = Json::Object();
  int count = 0;
  for (const Listing& listing : backend.world.data.Look<MarketStock>().listings) {
    if (listing.owner != seller.id) continue;
    // These rows count from 0, unlike the bag's.
    const std::string prefix = fmt::format("Slot{}_", count++);
    Json fields = Json::Object({{"Id", listing.id},
                                {"Owner", std::to_string(listing.owner)},
                                {"DatePost", listing.posted},
                                {"DateExp", listing.expires}});
    WriteItem(fields, listing.item, "", "");
    for (const std::string& key : fields.Keys()) posted.Set(prefix + key, fields.At(key));
  }
  player->Emit("UpdatePosted", posted.Set("numPosted", count));
}

}  // namespace craterwind::practice
