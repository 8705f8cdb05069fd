// The player market: pieces that players put up for coins, found by kind, bought by others, and
// returned by mail when withdrawn or left unsold.
//
// A piece is in one place at a time: in a bag, in a listing here, or in a letter. Every move
// between them happens within one request, so no save can catch it in two places or in none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "practice/feature.h"
#include "practice/items/bag.h"
#include "practice/repeats.h"
#include "session/market_kinds.h"

namespace craterwind::practice {

struct Listing {
  std::string id;
  int owner = 0;  // the seller's character id
  // Seconds since 1970, by Backend::Now: more than 32 bits hold from 2038 on.
  std::int64_t posted = 0;
  std::int64_t expires = 0;
  int price = 0;  // in coins, for the whole quantity
  items::Item item;
  CRATERWIND_KEYS(id, owner, posted, expires, price, item);
};

// In world.data, because a listing belongs to the market as long as it is up.
struct MarketStock {
  static constexpr std::string_view section = "market";
  std::vector<Listing> listings;  // oldest first
  int listingsMade = 0;           // numbers the ids
  CRATERWIND_KEYS(listings, listingsMade);
};

using session::MarketCategoryOf;

class Market : public Feature {
 public:
  static constexpr int pageRows = 24;
  static constexpr int leastPrice = 10;
  static constexpr int mostPosted = 100;  // listings of one seller up at once

  explicit Market(Backend& backend);

  const std::vector<Listing>& Listings() const;
  // Sends back by mail every listing whose time is up.
  void ReturnExpired();

 private:
  void Post(Player& player, const net::Json& data);
  void Buy(Player& player, const net::Json& data);
  void Cancel(Player& player, const net::Json& data);
  net::Json Category(const net::HttpRequest& request);
  net::Json OwnListings(const net::HttpRequest& request);

  std::vector<Listing>& Stock() const;
  Character& SellerOf(const Listing& listing) const;
  // Tells the seller, when online, what it has up ("UpdatePosted").
  void TellPosted(const Character& seller);
  net::Json Row(const Listing& listing) const;
  std::int64_t Today() const;

  // A posting, purchase or withdrawal sent twice at once is answered again, but done once.
  Repeats posted{backend, "market.posted"};
};

}  // namespace craterwind::practice
