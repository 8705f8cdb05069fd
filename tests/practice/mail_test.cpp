// The mailbox as the backend keeps it: what arrives, what a claim gives, and what it refuses.
#include "practice/social/mail.h"

#include <limits>

#include <gmock/gmock.h>

#include "practice/items/items.h"
#include "tests/practice/wire_player.h"
#include "tests/support/temp_folder.h"

namespace craterwind::practice {
namespace {

using items::Kind;
using net::Json;
using testing::ElementsAre;
using testing::IsEmpty;

class MailTest : public testing::TestWithParam<net::Transport> {
 protected:
  Mail& Post() { return rig.backend->Get<Mail>(); }
  Items& Stock() { return rig.backend->Get<Items>(); }
  Json Inbox(const Character& owner) { return rig.Ask("/mail/inbox", {{"cid", owner.Cid()}}); }
  void Claim(WirePlayer& player, const Json& data) {
    player.Emit("ClaimInbox", data);
    rig.Run();
  }
  static Json Claiming(const std::string& id, MailKind kind) {
    return Json::Object({{"IdList", id}, {"ActionType", kind}});
  }
  // Of every item of that kind and id in the bag, the worn pieces and the letters.
  int CountOf(Character& character, Kind kind, int id) {
    int count = 0;
    const auto add = [&](const items::Item& item) {
      if (item.Occupied() && item.TypeClass == kind && item.EquipmenId == id)
        count += item.Quantity;
    };
    const Bag& bag = Stock().BagOf(character);
    for (const items::Item& item : bag.slots) add(item);
    for (const items::Item& item : bag.waiting) add(item);
    for (const Letter& letter : Post().LettersOf(character)) add(letter.enclosure.item);
    return count;
  }

  WireRig rig{{.auditWorld = true}, GetParam()};
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
};

OVER_BOTH_TRANSPORTS(MailTest);

TEST_P(MailTest, ALetterShowsWhatItCarriesAndPaysOnce) {
  items::Item stones = Stock().Make(Kind::Material, 4, 7);
  stones.Bound = items::tradable;
  const std::string payment = Post().Send(ada.character, MailKind::AuctionPayment,
                                          {.currency = MailPrize::Coin, .amount = 900});
  const std::string parcel = Post().Send(ada.character, MailKind::AuctionBuy, {.item = stones});

  const Json inbox = Inbox(ada.character);
  ASSERT_EQ(inbox.Items().size(), 2U);
  const Json& newest = inbox.Items()[0];
  EXPECT_EQ(newest.Text("_id"), parcel);
  EXPECT_EQ(newest.Int("ActionType"), 2);
  EXPECT_EQ(newest.At("TypeClass").Verbatim(), "17");
  EXPECT_EQ(newest.At("Quantity").Verbatim(), "7");
  EXPECT_EQ(newest.At("Bound").Verbatim(), "1");
  EXPECT_EQ(newest.Int("Status"), 0);
  const Json& oldest = inbox.Items()[1];
  EXPECT_EQ(oldest.Int("Prize"), 900);
  EXPECT_EQ(oldest.Int("PrizeType"), 1);
  EXPECT_EQ(oldest.At("EquipmenId").Verbatim(), "0");
  EXPECT_THAT(Inbox(bo.character).Items(), IsEmpty());

  const int coins = ada.character.wallet.coin;
  const int stonesBefore = CountOf(ada.character, Kind::Material, 4);
  // The same claim twice in one frame, answered twice and paid once, then once more, its copy
  // answered as it was.
  ada.Emit("ClaimInbox", Claiming(payment, MailKind::AuctionPayment));
  ada.Emit("ClaimInbox", Claiming(payment, MailKind::AuctionPayment));
  Claim(ada, Claiming(parcel, MailKind::AuctionBuy));
  Claim(ada, Claiming(parcel, MailKind::AuctionBuy));
  EXPECT_THAT(ada.Heard(), ElementsAre("MailDeleted", "UpdateInfo", "MailDeleted", "MailDeleted",
                                       "MailDeleted"));
  EXPECT_EQ(ada.character.wallet.coin, coins + 900);
  EXPECT_EQ(CountOf(ada.character, Kind::Material, 4), stonesBefore);
  EXPECT_THAT(Inbox(ada.character).Items(), IsEmpty());
}

// A claim given up on and sent again once another letter was claimed: the first came late and was
// paid, and the one sent again hears so rather than "Not Valid". Only ids that the mailbox gave and
// no longer holds are claimed ones.
TEST_P(MailTest, AClaimSentAgainAfterAnotherIsAnsweredAndPaysOnce) {
  const std::string coins = Post().Send(ada.character, MailKind::AuctionPayment,
                                        {.currency = MailPrize::Coin, .amount = 900});
  const std::string gems =
      Post().Send(ada.character, MailKind::CaravanGems, {.currency = MailPrize::Gem, .amount = 50});
  const std::string bosClaimed =
      Post().Send(bo.character, MailKind::CaravanGems, {.currency = MailPrize::Gem, .amount = 50});
  Claim(bo, Claiming(bosClaimed, MailKind::CaravanGems));
  const Wallet wallet = ada.character.wallet;

  Claim(ada, Claiming(coins, MailKind::AuctionPayment));
  Claim(ada, Claiming(gems, MailKind::CaravanGems));
  Claim(ada, Claiming(coins, MailKind::AuctionPayment));
  EXPECT_THAT(ada.Heard(),
              ElementsAre("MailDeleted", "UpdateInfo", "MailDeleted", "UpdateInfo", "MailDeleted"));
  EXPECT_EQ(ada.character.wallet.coin, wallet.coin + 900);
  EXPECT_EQ(ada.character.wallet.gem, wallet.gem + 50);

  const std::string cid = ada.character.Cid();
  for (const std::string& id :
       {bosClaimed, cid + "-3", cid + "-0", cid + "-01", cid + "-+1", cid}) {
    Claim(ada, Claiming(id, MailKind::AuctionPayment));
    EXPECT_THAT(ada.Heard(), ElementsAre("NotValid")) << id;
  }
  // A letter of one's own, named as of another kind or of none, is not claimed.
  const std::string unclaimed =
      Post().Send(ada.character, MailKind::CaravanGems, {.currency = MailPrize::Gem, .amount = 50});
  for (const Json& kind : {Json(MailKind::AuctionPayment), Json(), Json("gems"), Json(1e9)}) {
    Claim(ada, Json::Object({{"IdList", unclaimed}, {"ActionType", kind}}));
    EXPECT_THAT(ada.Heard(), ElementsAre("NotValid")) << kind.Dump();
  }
  EXPECT_EQ(Post().LettersOf(ada.character).size(), 1U);
  EXPECT_EQ(Json(ada.character.wallet).Dump(),
            Json(wallet).Set("coin", wallet.coin + 900).Set("gem", wallet.gem + 50).Dump());
}

TEST_P(MailTest, RefusedClaimsChangeNothing) {
  const std::string ring = Post().Send(ada.character, MailKind::WeddingRing,
                                       {.item = Stock().Make(Kind::WeddingRing, 1)});
  const std::string gems =
      Post().Send(ada.character, MailKind::CaravanGems, {.currency = MailPrize::Gem, .amount = 50});
  const std::string bosOwn = Post().Send(bo.character, MailKind::Personal);
  // Coins with a piece: neither comes without the other.
  const std::string both = Post().Send(
      ada.character, MailKind::SystemGift,
      {.item = Stock().Make(Kind::Ring, 2), .currency = MailPrize::Coin, .amount = 300});
  const Json before = Json::Array({Inbox(ada.character), Inbox(bo.character)});
  const Wallet wallet = ada.character.wallet;

  const std::pair<Json, std::string_view> cases[] = {
      {Json::Object(), "NotValid"},
      {Claiming("", MailKind::Personal), "NotValid"},
      {Claiming(bosOwn, MailKind::Personal), "NotValid"},
      {Claiming(ring, MailKind::SystemGift), "NotValid"},
      {Json::Object({{"IdList", ring}, {"ActionType", "two"}}), "NotValid"},
      {Json::Object({{"IdList", ring}}), "NotValid"},
      {Json::Object({{"IdList", Json::Array({ring})}, {"ActionType", 5}}), "NotValid"},
  };
  for (const auto& [data, answer] : cases) {
    Claim(ada, data);
    EXPECT_THAT(ada.Heard(), ElementsAre(answer)) << data.Dump();
  }

  // No room for the ring, and no room in the wallet for the gems.
  Bag& bag = Stock().BagOf(ada.character);
  for (items::Item& slot : bag.slots) {
    if (!slot.Occupied()) slot = Stock().Make(Kind::Ring, 3);
  }
  Claim(ada, Claiming(ring, MailKind::WeddingRing));
  Claim(ada, Claiming(both, MailKind::SystemGift));
  ada.character.wallet.gem = 999'999'990;
  Claim(ada, Claiming(gems, MailKind::CaravanGems));
  EXPECT_THAT(ada.Heard(), ElementsAre("NoSLot", "NoSLot", "NotValid"));
  ada.character.wallet.gem = wallet.gem;

  EXPECT_EQ(Json::Array({Inbox(ada.character), Inbox(bo.character)}), before);
  EXPECT_EQ(Json(ada.character.wallet), Json(wallet));
}

// Trumpets and energy are counted in the wallet, where the chat and the top bar read them, and a
// letter of them waits while the wallet has no room.
TEST_P(MailTest, SuppliesArePaidIntoTheWallet) {
  const std::string trumpets =
      Post().Send(ada.character, MailKind::SystemGift, {.item = Stock().Make(Kind::Trumpet, 1, 3)});
  const std::string energy =
      Post().Send(ada.character, MailKind::SystemGift, {.item = Stock().Make(Kind::Trumpet, 2, 1)});
  const Wallet wallet = ada.character.wallet;
  const int bagged = CountOf(ada.character, Kind::Trumpet, 1) - 3;

  ada.character.wallet.Trumphet = std::numeric_limits<int>::max() - 1;
  Claim(ada, Claiming(trumpets, MailKind::SystemGift));
  EXPECT_THAT(ada.Heard(), ElementsAre("NotValid"));
  EXPECT_EQ(Inbox(ada.character).Items().size(), 2U);
  ada.character.wallet.Trumphet = wallet.Trumphet;

  Claim(ada, Claiming(trumpets, MailKind::SystemGift));
  Claim(ada, Claiming(energy, MailKind::SystemGift));
  EXPECT_THAT(ada.Heard(), ElementsAre("MailDeleted", "UpdateInfo", "MailDeleted", "UpdateInfo"));
  EXPECT_EQ(ada.character.wallet.Trumphet, wallet.Trumphet + 3);
  EXPECT_EQ(ada.character.wallet.Energy, wallet.Energy + 1);
  EXPECT_EQ(CountOf(ada.character, Kind::Trumpet, 1), bagged) << "none in the bag";
  EXPECT_THAT(Inbox(ada.character).Items(), IsEmpty());
}

TEST(Mailbox, OutlastsTheBackend) {
  const test::TempFolder folder;
  const std::string world = folder.Path("world.jsonl");
  std::string id;
  int cid = 0;
  {
    WireRig rig({.worldFile = world, .auditWorld = true});
    WirePlayer ada(rig, "Adaline");
    cid = ada.character.id;
    id = rig.backend->Get<Mail>().Send(ada.character, MailKind::CaravanBlueGems,
                                       {.currency = MailPrize::Polygon, .amount = 12});
    rig.Run(1.5f);
  }
  WireRig rig({.worldFile = world, .auditWorld = true});
  const Json inbox = rig.Ask("/mail/inbox", {{"cid", std::to_string(cid)}});
  ASSERT_EQ(inbox.Items().size(), 1U);
  EXPECT_EQ(inbox.Items()[0].Text("_id"), id);
  EXPECT_EQ(inbox.Items()[0].Int("Prize"), 12);
  EXPECT_EQ(inbox.Items()[0].Int("PrizeType"), 3);
}

// A mailbox fuller than one reply can carry: the inbox lists the newest letters, and the next come
// as those are claimed, so that none is out of reach.
TEST(Mailbox, AFullOneListsItsNewestAndTheRestInTurn) {
  WireRig rig;
  WirePlayer ada(rig, "Adaline");
  Mail& post = rig.backend->Get<Mail>();
  std::vector<std::string> sent;
  for (int n = 0; n < 8'000; ++n) {
    sent.push_back(post.Send(ada.character, MailKind::AuctionPayment,
                             {.currency = MailPrize::Coin, .amount = 1}));
  }
  const auto listed = [&] {
    std::vector<std::string> ids;
    const Json inbox = rig.Ask("/mail/inbox", {{"cid", ada.character.Cid()}});
    for (const Json& row : inbox.Items()) ids.push_back(row.Text("_id"));
    return ids;
  };
  const std::vector<std::string> first = listed();
  ASSERT_EQ(first.size(), static_cast<std::size_t>(Mail::mostListed));
  EXPECT_EQ(first.front(), sent.back());
  EXPECT_EQ(first.back(), sent[sent.size() - Mail::mostListed]);

  ada.Emit("ClaimInbox",
           Json::Object({{"IdList", first.front()}, {"ActionType", MailKind::AuctionPayment}}));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("MailDeleted", "UpdateInfo"));
  const std::vector<std::string> next = listed();
  ASSERT_EQ(next.size(), first.size());
  EXPECT_EQ(next.back(), sent[sent.size() - Mail::mostListed - 1]);
}

}  // namespace
}  // namespace craterwind::practice
