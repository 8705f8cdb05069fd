// The market's rules that need no screen: time left, the posting form's refusals, qualities and
// the store of posted items.
#include <cstdint>
#include <limits>
#include <string>

#include <gmock/gmock.h>

#include "practice/items/item_payloads.h"
#include "social/mail/mail_list.h"
#include "social/market/auction_sell.h"
#include "social/market/listing.h"
#include "social/market/qualities.h"

namespace craterwind::social {
namespace {

using items::Kind;

TEST(MarketRules, TimeLeftCountsDaysThenHoursAndMinutes) {
  constexpr int day = 86'400;
  constexpr int now = 1'767'225'600;
  for (const auto& [left, shown] : {std::pair{7 * day, "7 Days"},
                                    {6 * day + 1, "7 Days"},
                                    {6 * day, "6 Days"},
                                    {2 * day, "2 Days"},
                                    {day + 1, "2 Days"},
                                    {day, "24:00"},
                                    {3 * 3600 + 5 * 60 + 59, "03:05"},
                                    {59, "00:00"},
                                    {1, "00:00"},
                                    {0, "Expire Soon"},
                                    {-day, "Expire Soon"}}) {
    EXPECT_EQ(TimeLeft(now + left, now), shown) << left;
  }
  // A date from the backend that is no date at all.
  constexpr int most = std::numeric_limits<int>::max();
  EXPECT_EQ(TimeLeft(std::numeric_limits<int>::min(), now), "Expire Soon");
  EXPECT_EQ(TimeLeft(most, -most), "7 Days");
}

// Past January 2038 the seconds since 1970 no longer fit in 32 bits: a listing put up the week
// before still reads its days, from the row as the backend writes it.
TEST(MarketRules, AListingOfJanuary2038KeepsItsWeek) {
  constexpr std::int64_t posted = 2'147'000'000;
  constexpr std::int64_t expires = posted + 7 * 86'400;
  AssetList row;
  row.DateExp = std::to_string(expires);
  const Listing listing = ReadListing(row);
  EXPECT_EQ(listing.expires, expires);
  EXPECT_EQ(TimeLeft(listing.expires, posted + 86'400), "6 Days");
}

// Dyed hair and a dyed cape show in their colours in the market's and the mailbox's rows as in
// the bag; a row from a backend that sends no colour shows the style's own.
TEST(MarketRules, RowsKeepTheColourOfADyedPiece) {
  for (const Kind kind : {Kind::Cape, Kind::Hair}) {
    net::Json row = net::Json::Object();
    practice::WriteItemTexts(row, {.TypeClass = kind, .EquipmenId = 3, .Quantity = 1, .ItemId = 5});
    EXPECT_EQ(ReadListing(net::FromJson<AssetList>(row)).item.ItemId, 5) << items::Number(kind);
    EXPECT_EQ(RowItem(net::FromJson<MailList>(row)).ItemId, 5) << items::Number(kind);

    net::Json plain = net::Json::Object();
    for (const std::string& key : row.Keys()) {
      if (key != "ItemId") plain.Set(key, row.At(key));
    }
    EXPECT_EQ(RowItem(net::FromJson<AssetList>(plain)).ItemId, 0);
  }
}

TEST(MarketRules, APostingIsRefusedWithTheFirstReasonThatHolds) {
  const PostingForm fine{.price = 10, .quantity = 1, .owned = 3, .slot = 4, .bound = 1};
  const auto with = [&](auto change) {
    PostingForm form = fine;
    change(form);
    return RefusalOf(form);
  };
  EXPECT_EQ(RefusalOf(fine), "");
  EXPECT_EQ(with([](auto& form) { form.price = 9; }), "Enter amount (10 minimum) ");
  EXPECT_EQ(with([](auto& form) { form.price = 0, form.quantity = 5; }),
            "Enter amount (10 minimum) ");
  EXPECT_EQ(with([](auto& form) { form.quantity = 4; }), "Pls enter valid quantity number");
  // Whatever the wallet holds.
  for (const int coins : {0, 10'001}) {
    EXPECT_EQ(with([&](auto& form) { form.quantity = 0, form.coins = coins; }),
              "Pls enter valid quantity number");
  }
  EXPECT_EQ(with([](auto& form) { form.bound = 0; }), "Insufficient Coin");
  EXPECT_EQ(with([](auto& form) { form.slot = 0, form.coins = 10'001; }),
            "Unpredictble Error. restart the game");
}

TEST(MarketRules, QualitiesFollowTheMarketsMappingAndDefaultWithoutAnEntry) {
  session::SyncedConfig config;
  config.Quality["quality_2_9"] = "3";
  config.Quality["quality_5_4"] = "5";
  config.Quality["quality_1_2"] = "2";
  config.Quality["quality_4_45"] = "1";
  const auto quality = [&](Kind kind, int id) {
    return MarketQuality(config, {.TypeClass = kind, .EquipmenId = id});
  };
  EXPECT_EQ(quality(Kind::Armour, 9), 3);
  EXPECT_EQ(quality(Kind::Necklace, 4), 5);
  EXPECT_EQ(quality(Kind::Weapon, 2), 2);
  EXPECT_EQ(quality(Kind::LongWeapon, 2), 4);
  EXPECT_EQ(quality(Kind::Hair, 45), 4);
  EXPECT_EQ(quality(Kind::Weapon, 77), 0);
  EXPECT_EQ(quality(static_cast<Kind>(99), 1), 0);
}

// An "UpdatePosted" payload of that many listings, each field holding its row's number.
net::Json PostedPayload(int count) {
  net::Json payload = net::Json::Object({{"numPosted", count}});
  for (int row = 0; row < count; ++row) {
    for (const char* field : {"_Id",
                              "_Owner",
                              "_DatePost",
                              "_DateExp",
                              "_TypeClass",
                              "_EquipmenId",
                              "_Quantity",
                              "_Gender",
                              "_Quality",
                              "_Synthesis1",
                              "_SynthesisValue1",
                              "_Synthesis2",
                              "_SynthesisValue2",
                              "_Synthesis3",
                              "_SynthesisValue3",
                              "_Synthesis4",
                              "_SynthesisValue4",
                              "_Synthesis5",
                              "_SynthesisValue5",
                              "_SynthesisMax1",
                              "_SynthesisMax2",
                              "_SynthesisMax3",
                              "_SynthesisMax4",
                              "_SynthesisMax5",
                              "_level",
                              "_levelExp",
                              "_EnergyLvl",
                              "_EnergyExp",
                              "_EnergyMx",
                              "_Element",
                              "_ElementLevel",
                              "_Bound"}) {
      payload.Set(fmt::format("Slot{}{}", row, field), fmt::format("\"{}\"", row));
    }
  }
  return payload;
}

TEST(MarketRules, PostedItemsAreReadWholeOrNotAtAll) {
  const net::Json payload = PostedPayload(2);
  PostedItems posted;
  posted.Take(payload);
  ASSERT_EQ(posted.rows.size(), 2U);
  EXPECT_EQ(posted.rows[1].at("Slot1_Id"), "1");

  net::Json broken = payload;
  broken.Set("numPosted", 3);
  EXPECT_ANY_THROW(posted.Take(broken));
  EXPECT_EQ(posted.rows.size(), 2U);
  posted.Take(net::Json::Object({{"numPosted", 0}}));
  EXPECT_TRUE(posted.rows.empty());

  // A seller can put up a stack one piece at a time, so more listings than a bag has slots.
  posted.Take(PostedPayload(1'200));
  ASSERT_EQ(posted.rows.size(), 1'200U);
  EXPECT_EQ(posted.rows.back().at("Slot1199_Bound"), "1199");
  // A count far beyond what came fails on the first missing row and keeps what was there.
  net::Json inflated = PostedPayload(1);
  inflated.Set("numPosted", std::numeric_limits<int>::max());
  EXPECT_ANY_THROW(posted.Take(inflated));
  EXPECT_EQ(posted.rows.size(), 1'200U);
}

}  // namespace
}  // namespace craterwind::social
