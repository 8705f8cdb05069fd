// Two players racing for one thing, over the wire: both requests come in one frame, in either
// order. One of them gets it, the other hears why not, nothing is made or lost, and what was
// answered is still so after the backend is killed and started again on what it committed.
#include <algorithm>
#include <filesystem>
#include <memory>

#include <gmock/gmock.h>

#include "practice/items/items.h"
#include "practice/rooms/rooms.h"
#include "practice/social/guilds.h"
#include "practice/social/land_wars.h"
#include "practice/social/mail.h"
#include "practice/social/market.h"
#include "practice/social/social_world.h"
#include "tests/practice/wire_player.h"
#include "tests/support/temp_folder.h"

namespace craterwind::practice {
namespace {

using net::Json;
using testing::ElementsAre;

// A position in the guild passed to Enlist: one under the 10 that marks the leader in the
// hand-over test, and above the 3 that Enlist gives when told nothing.
constexpr int officer = 9;

// A request as one player sends it.
struct Shot {
  // An index into players in the order Begin signs them in: 0 Adaline, 1 Bohdan, 2 Cyrilla, 3
  // Dorota. The lower index is read first, so this number decides who comes first in a race.
  int player;
  std::string event;
  Json data;
};

// Each test runs its races twice, in order and swapped, with a new world from Begin each time. It
// sets the scene with Ask, Found and Enlist, sends the two requests through Race, then compares
// answers, a Census and the world's records. Anything fetched from the backend by reference dies
// at the next Begin or KillAndRestart.
class RaceTest : public testing::TestWithParam<net::Transport> {
 protected:
  // A new world for each order, so that both start alike.
  void Begin(bool swapped) {
    // The players were built on the rig, so they go before it does.
    players.clear();
    rig.reset();
    // Each order has its own file, world1.db or world2.db, so the swapped pass does not open the
    // world that the first pass left behind.
    file = folder.Path(fmt::format("world{}.db", swapped ? 2 : 1));
    rig = std::make_unique<WireRig>(BackendOptions{.worldFile = file, .auditWorld = true},
                                    GetParam());
    for (const char* name : {"Adaline", "Bohdan", "Cyrilla", "Dorota"}) {
      players.push_back(std::make_unique<WirePlayer>(*rig, name));
      // The tests compare against these round sums: 5'000 coins less a price of 300, or 1'000 gems
      // less a gift of 100.
      players.back()->character.wallet.coin = 5'000;
      players.back()->character.wallet.gem = 1'000;
    }
    rig->Run();
    // Reading empties what signing in brought, so the exact lists in the tests hold just the
    // answers to their own requests.
    for (const auto& player : players) player->Heard();
  }

  // As a kill leaves the world: what the running backend has committed, and no more. Started
  // again on it, with each player signed in anew.
  void KillAndRestart() {
    // The copy throws if its target exists, so each kill needs a name of its own. The counter is
    // not reset by Begin: the listing test kills twice in each order and uses killed1 to killed4.
    const std::string killed = folder.Path(fmt::format("killed{}.db", ++killings));
    // Committed changes may still sit in SQLite's write-ahead log and not yet in the main file, so
    // both are copied. The copy is made while the backend still runs; after the reset it would
    // also hold whatever an orderly shutdown writes.
    for (const char* suffix : {"", "-wal"}) {
      const std::string from = file + suffix;
      if (std::filesystem::exists(from)) std::filesystem::copy_file(from, killed + suffix);
    }
    // The date and the ids are taken by value here, because the backend they come from is gone a
    // few lines below.
    const auto date = rig->backend->Now();
    std::vector<std::string> ids;
    for (const auto& player : players) ids.push_back(player->character.Cid());
    players.clear();
    rig.reset();
    // The next kill must copy from the file that the restarted backend writes, not from the first
    // one.
    file = killed;
    BackendOptions options{.worldFile = killed, .auditWorld = true, .startTime = date};
    rig = std::make_unique<WireRig>(std::move(options), GetParam());
    for (const std::string& id : ids) {
      // Found by id in the reloaded world and in the old order, so that P(0) is still the same
      // character, and still the first read, even after a change of name.
      players.push_back(std::make_unique<WirePlayer>(*rig, *rig->backend->world.FindCharacter(id)));
    }
    rig->Run();
    for (const auto& player : players) player->Heard();
  }

  WirePlayer& P(int at) { return *players.at(static_cast<std::size_t>(at)); }
  // One request with no rival, run to its answer. What other players hear of it waits in their own
  // lists until those are read, which is why Enlist empties the member's at its end.
  std::vector<std::string> Ask(int at, std::string_view event, const Json& data = {}) {
    P(at).Emit(event, data);
    rig->Run();
    return P(at).Heard();
  }
  // Both in one frame: what each of the two heard. The backend reads its connections in their
  // order, so a test has the other order by swapping the players' parts.
  std::pair<std::vector<std::string>, std::vector<std::string>> Race(const Shot& a, const Shot& b) {
    // Neither Emit runs the rig, so both requests are waiting when the single Run starts. A Run
    // between them would settle the first before the second was sent, and there would be no race.
    // The pair returned follows the arguments, a then b, not the order of reading.
    P(a.player).Emit(a.event, a.data);
    P(b.player).Emit(b.event, b.data);
    rig->Run();
    return {P(a.player).Heard(), P(b.player).Heard()};
  }

  // Looked up at each call, since the backend behind it is replaced within a test.
  GuildBook& Book() { return rig->backend->world.data.Get<GuildBook>(); }
  Guild* GuildOf(int at) { return Book().Find(P(at).character.guildId); }
  Items& Stock() { return rig->backend->Get<Items>(); }
  items::Item Tradable(items::Kind kind, int id) {
    items::Item item = Stock().Make(kind, id);
    item.Bound = items::tradable;
    return item;
  }
  Mail& Letters() { return rig->backend->Get<Mail>(); }
  void Found(int leader, std::string_view name) {
    // An ASSERT needs a function returning void, and when it fails it leaves this helper alone:
    // the calling test goes on.
    ASSERT_THAT(Ask(leader, "CreateClan", Json::Object({{"NameGuild", name}})),
                ElementsAre("UpdateInfo", "CreateGuild"));
  }
  void Enlist(int leader, int member, int position = 3) {
    Ask(member, "ApplyGuild", Json::Object({{"GuildId", P(leader).character.guildId}}));
    ASSERT_THAT(Ask(leader, "ApplyAccept", Json::Object({{"cidg", P(member).character.Cid()}})),
                ElementsAre("GuildAcceptSuccess"));
    // The rank is written straight to the character, not asked for over the wire. This has to
    // follow the acceptance, which is what makes the player a member.
    P(member).character.guildPos = position;
    rig->Run();
    P(member).Heard();
  }

  // Every coin, gem and piece of the players and the guilds' wealth, wherever it is.
  struct Census {
    std::int64_t coins = 0, gems = 0, wealth = 0;
    // Keyed by kind and id and not by place, so a piece that moves from a bag to a listing or a
    // letter leaves the tally unchanged.
    std::map<std::pair<items::Kind, int>, int> pieces;
  };
  Census Count() {
    Census census;
    const auto add = [&](const items::Item& item) {
      // Empty slots and letters without a piece are passed over; a stack counts by its quantity.
      if (item.Occupied()) census.pieces[{item.TypeClass, item.EquipmenId}] += item.Quantity;
    };
    for (const auto& player : players) {
      Character& character = player->character;
      census.coins += character.wallet.coin;
      census.gems += character.wallet.gem;
      for (const items::Item& item : Stock().BagOf(character).slots) add(item);
      // What lies in the post counts as owned. Without this a price or a piece on its way by mail
      // would look lost.
      for (const Letter& letter : Letters().LettersOf(character)) {
        add(letter.enclosure.item);
        if (letter.enclosure.currency == MailPrize::Coin) census.coins += letter.enclosure.amount;
        if (letter.enclosure.currency == MailPrize::Gem) census.gems += letter.enclosure.amount;
      }
    }
    for (const Listing& listing : rig->backend->Get<Market>().Listings()) add(listing.item);
    for (const Guild& guild : Book().guilds) census.wealth += guild.wealthpoints;
    return census;
  }
  // Each record's sections in the order of their names, which need not be the order in which they
  // were first got.
  static Json Sorted(const Json& sections) {
    // Only the names at the top level are put in order. Holdings are compared as text, so the same
    // sections in another order would otherwise read as a difference.
    std::vector<std::string> keys = sections.Keys();
    std::ranges::sort(keys);
    Json sorted = Json::Object();
    for (const std::string& key : keys) sorted.Set(key, sections.At(key));
    return sorted;
  }
  // What a kill must leave as it was: the world's own records and each player's.
  Json Holdings() {
    Json all = Json::Array({Sorted(rig->backend->world.data.ToJson())});
    for (const auto& player : players) {
      const Character& character = player->character;
      // The result is dropped: the call makes sure that the bag has been asked for before the data
      // is written out, both before the kill and after it.
      Stock().BagOf(player->character);
      all.Push(Json::Object({{"wallet", Json(character.wallet)},
                             {"guild", character.guildId},
                             {"rank", character.guildPos},
                             {"partner", character.partnerCid},
                             {"data", Sorted(character.data.ToJson())}}));
    }
    return all;
  }
  void ExpectKeptThroughAKill() {
    // Taken by value before the restart, which destroys everything it was read from.
    const Json before = Holdings();
    KillAndRestart();
    const std::string was = before.Dump();
    const std::string is = Holdings().Dump();
    // The index of the first character that differs, or the length of the shorter text if it runs
    // out first. It is therefore never past the end of either, and neither substr below can throw.
    const auto apart = std::ranges::mismatch(was, is).in1 - was.begin();
    // Shows 120 characters before the difference and 120 from it on: a difference at 500 prints
    // 380 to 619, while one at 50 would start at -70 and is held at 0. Equal texts compare their
    // equal tails.
    const auto from = std::max<std::ptrdiff_t>(apart - 120, 0);
    EXPECT_EQ(is.substr(from, 240), was.substr(from, 240)) << "first unlike at " << apart;
  }

  // Members are destroyed in reverse order: the players, then the rig, then the folder in which
  // the rig's backend keeps its file. Keep them declared in this order.
  const test::TempFolder folder;
  std::unique_ptr<WireRig> rig;
  std::vector<std::unique_ptr<WirePlayer>> players;
  std::string file;
  int killings = 0;
};

OVER_BOTH_TRANSPORTS(RaceTest);

TEST_P(RaceTest, AListingGoesToOneBuyerOrBackToItsSeller) {
  constexpr int price = 300;
  // The part of a sale that leaves the world: of 300 coins paid, 30 go and 270 stay among the
  // players.
  constexpr int saleFee = price / 10;
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped ? "swapped" : "in order");
    Begin(swapped);
    // The seller is read before or after its buyer.
    const int seller = swapped ? 3 : 0;
    const int buyer = swapped ? 0 : 3;
    const auto post = [&] {
      // The piece is made from nothing here, so each census below is taken after post() and not
      // before it.
      const int slot = Stock().BagOf(P(seller).character).Add(Tradable(items::Kind::Weapon, 3));
      EXPECT_THAT(
          Ask(seller, "PostAsset", Json::Object({{"SlotId", slot}, {"Qty", 1}, {"Price", price}})),
          testing::Contains("UpdateInventory"));
      return rig->backend->Get<Market>().Listings().back().id;
    };
    const auto naming = [](const std::string& id) { return Json::Object({{"IdList", id}}); };

    // Two buyers: one pays and gets it, the other pays nothing and hears that it is gone.
    std::string listing = post();
    Census before = Count();
    const auto [bo, cy] =
        Race({1, "BuyAuction", naming(listing)}, {2, "BuyAuction", naming(listing)});
    // Either buyer may win. If neither had, this would be false and the second coin check below
    // would fail, as Cyrilla would still have all 5'000.
    const bool boBought = std::ranges::count(bo, "AuctionBuySuccess") == 1;
    EXPECT_THAT(boBought ? cy : bo, ElementsAre("AuctionNotAvailble"));
    EXPECT_EQ(P(boBought ? 2 : 1).character.wallet.coin, 5'000);
    EXPECT_EQ(P(boBought ? 1 : 2).character.wallet.coin, 5'000 - price);
    Census after = Count();
    EXPECT_EQ(after.pieces, before.pieces);
    EXPECT_EQ(after.coins, before.coins - saleFee);
    ExpectKeptThroughAKill();

    // A buyer and the seller withdrawing it: the piece goes one way, once.
    listing = post();
    before = Count();
    const auto [own, bought] =
        Race({seller, "CancelAuction", naming(listing)}, {buyer, "BuyAuction", naming(listing)});
    const bool withdrawn = std::ranges::count(own, "AuctionDeleted") == 1;
    if (withdrawn) {
      EXPECT_THAT(bought, ElementsAre("AuctionNotAvailble"));
      // The buyer took no part in the first race, so its coins are still those that Begin gave.
      EXPECT_EQ(P(buyer).character.wallet.coin, 5'000);
    } else {
      EXPECT_THAT(own, testing::Contains("AuctionNotAvailble"));
      EXPECT_THAT(bought, testing::Contains("AuctionBuySuccess"));
    }
    after = Count();
    EXPECT_EQ(after.pieces, before.pieces);
    // A withdrawn listing costs no fee; a sold one costs 30 again.
    EXPECT_EQ(after.coins, before.coins - (withdrawn ? 0 : saleFee));
    ExpectKeptThroughAKill();
  }
}

TEST_P(RaceTest, TwoOfficersAcceptingOneApplicantLetItInOnce) {
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped ? "swapped" : "in order");
    Begin(swapped);
    const int leader = swapped ? 1 : 0;
    // Turns 0 into 1 and 1 into 0. Player 0 is read first in both passes, once as leader and once
    // as officer, so either rank gets to be the one that accepts.
    const int second = 1 - leader;
    Found(leader, "Comet Owls");
    Enlist(leader, second, officer);
    const std::string gid = P(leader).character.guildId;
    Ask(2, "ApplyGuild", Json::Object({{"GuildId", gid}}));
    const Json cy = Json::Object({{"cidg", P(2).character.Cid()}});
    const auto [first, other] = Race({0, "ApplyAccept", cy}, {1, "ApplyAccept", cy});
    EXPECT_THAT(first, ElementsAre("GuildAcceptSuccess"));
    EXPECT_THAT(other, ElementsAre("GuildDeny"));
    EXPECT_EQ(P(2).character.guildId, gid);
    EXPECT_EQ(MembersOf(*rig->backend, gid).size(), 3U);
    // The refused acceptance must leave no second line in the guild's log.
    EXPECT_EQ(std::ranges::count(Book().Find(gid)->log, "Cyrilla joined the guild"), 1);
    ExpectKeptThroughAKill();
  }
}

TEST_P(RaceTest, AHandOverCrossingTheHeirsQuitLeavesOneLeader) {
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped ? "swapped" : "in order");
    Begin(swapped);
    // In order, the leader's hand-over is read first and the heir, now leader, may not quit.
    // Swapped, the heir has index 0 and is gone before the hand-over that names it is read.
    const int leader = swapped ? 1 : 0;
    const int heir = 1 - leader;
    Found(leader, "Comet Owls");
    Enlist(leader, heir);
    Enlist(leader, 2);
    const std::string gid = P(leader).character.guildId;
    const auto [handed, quit] =
        Race({leader, "NewLeadernClan",
              Json::Object({{"magicWord", "LEADERSHIP"}, {"cid", P(heir).character.Cid()}})},
             {heir, "QuitClan", Json::Object({{"magicWord", "QUIT"}})});
    const std::vector<const Character*> members = MembersOf(*rig->backend, gid);
    // Must be an ASSERT: the next line dereferences what it finds, which would be the end of the
    // list if nobody held position 10.
    ASSERT_EQ(std::ranges::count(members, 10, &Character::guildPos), 1);
    const Character* now = *std::ranges::find(members, 10, &Character::guildPos);
    // Leadership is recorded twice, as a position on the character and as an id on the guild, and
    // the two must agree.
    EXPECT_EQ(Book().Find(gid)->LeaderId, now->Cid());
    if (now == &P(heir).character) {
      EXPECT_THAT(handed, ElementsAre("ChangeLeader"));
      EXPECT_THAT(quit, ElementsAre("GuildError", "ErrorData"));
    } else {
      EXPECT_THAT(quit, ElementsAre("QuitGuildData"));
      EXPECT_THAT(handed, ElementsAre("UnAuthorized"));
    }
    ExpectKeptThroughAKill();
  }
}

TEST_P(RaceTest, OneLandAttackedByTwoGuildsAtOnceIsAttackedAndPaidForOnce) {
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped ? "swapped" : "in order");
    Begin(swapped);
    Found(0, "Comet Owls");
    Found(2, "Moon Hares");
    GuildOf(0)->wealthpoints = 1'000;
    GuildOf(2)->wealthpoints = 1'000;
    rig->Run();
    const Census before = Count();
    // Here the swap changes the land and not the players, so player 0's guild is the one read
    // first in both passes.
    const Json land = Json::Object({{"landId", swapped ? 2 : 1}});
    const auto [ada, cy] = Race({0, "AttackLand", land}, {2, "AttackLand", land});
    EXPECT_THAT(ada, ElementsAre("ConquestMilitary", "Conquest"));
    EXPECT_THAT(cy, ElementsAre("ConquestError"));
    const auto& attacks = rig->backend->world.data.Get<LandBook>().attacks;
    EXPECT_EQ(attacks.size(), 1U);
    EXPECT_EQ(GuildOf(2)->wealthpoints, 1'000);
    // One attack costs 200. Moon Hares still has its 1'000, so the whole sum came from Comet Owls.
    // The census takes in every guild in the world, hence a difference and not a fixed total.
    EXPECT_EQ(Count().wealth, before.wealth - 200);
    ExpectKeptThroughAKill();
  }
}

TEST_P(RaceTest, TheLastSeatOfARoomTakesOne) {
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped ? "swapped" : "in order");
    Begin(swapped);
    for (const auto& player : players) {
      // These events are listened for by name so that they show up in the exact lists below.
      for (const char* event : {"OpenCreateRoom", "FullRoom", "UpdateRoomIn"})
        player->Listen(event);
    }
    // A room of two seats, whose owner is read before or after the two who want its last.
    const int owner = swapped ? 3 : 0;
    Ask(owner, "createRoomArena", Json::Object({{"arenaModez", 1}, {"roomname", "duel"}}));
    ASSERT_NE(rig->backend->Get<Rooms>().RoomOf(P(owner).character), nullptr);
    // Held by reference, which is sound because this test does not restart the backend.
    Room& room = *rig->backend->Get<Rooms>().RoomOf(P(owner).character);
    const Json joining = Json::Object({{"roomid", room.id}});
    const auto [bo, cy] = Race({1, "joinRoom", joining}, {2, "joinRoom", joining});
    EXPECT_THAT(bo, ElementsAre("OpenCreateRoom", "UpdateRoomIn"));
    EXPECT_THAT(cy, ElementsAre("FullRoom"));
    EXPECT_EQ(room.Size(), 2);
    EXPECT_EQ(rig->backend->Get<Rooms>().RoomOf(P(2).character), nullptr);
  }
}

TEST_P(RaceTest, CrossingProposalsWedOnceAndFriendshipsAskedBothWaysAreBoth) {
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped ? "swapped" : "in order");
    Begin(swapped);
    const auto naming = [&](int at) { return Json::Object({{"charId", P(at).character.Cid()}}); };
    // Each names the other in the same frame, and neither request may be refused on account of the
    // other.
    const auto [ada, bo] = Race({0, "AddFriend", naming(1)}, {1, "AddFriend", naming(0)});
    EXPECT_THAT(ada, ElementsAre("SuccessAdd"));
    EXPECT_THAT(bo, ElementsAre("SuccessAdd"));

    // The proposal read first reaches the other's screen, and the other's is refused for it; a yes
    // there weds them once, and its proposer pays.
    const int proposer = swapped ? 1 : 0;
    // The pair is 0 and 1, who have just become friends, or 1 and 2, who have not added each
    // other. The proposer has the lower index in both, so its proposal is read first.
    const int answerer = swapped ? 2 : 1;
    const auto [first, crossed] = Race({proposer, "SendProposal", naming(answerer)},
                                       {answerer, "SendProposal", naming(proposer)});
    EXPECT_THAT(crossed, testing::Contains("ProposalReach"));
    EXPECT_EQ(P(answerer).Last("ErrorData").Text("Error"),
              "That player has proposed to you already");
    Ask(answerer, "AcceptProposal", naming(proposer));
    EXPECT_EQ(P(proposer).character.partnerCid, P(answerer).character.Cid());
    EXPECT_EQ(P(answerer).character.partnerCid, P(proposer).character.Cid());
    // The price is read from the table that the backend uses, so a change of price does not break
    // the test.
    EXPECT_EQ(P(proposer).character.wallet.gem,
              1'000 - rig->backend->Table("economy").Int("proposalPay"));
    EXPECT_EQ(P(answerer).character.wallet.gem, 1'000);
    ExpectKeptThroughAKill();
  }
}

TEST_P(RaceTest, AMemberSentAwayWhileGivingGivesToTheGuildOrKeepsItsGems) {
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped ? "swapped" : "in order");
    Begin(swapped);
    const int leader = swapped ? 1 : 0;
    const int member = 1 - leader;
    Found(leader, "Comet Owls");
    Enlist(leader, member);
    const std::string gid = P(leader).character.guildId;
    const Census before = Count();
    const auto [kicked, gave] =
        Race({leader, "KickMember", Json::Object({{"CharId", P(member).character.Cid()}})},
             {member, "Donate", Json::Object({{"gems", 100}})});
    EXPECT_THAT(kicked, ElementsAre("GuildKickSuccess"));
    EXPECT_EQ(P(member).character.guildId, "0");
    const Census after = Count();
    // 1'000 gems less the 100 offered. Each gem given is worth ten points of wealth to the guild,
    // so 100 gems must show as 1'000 there, or neither figure may move.
    const bool given = P(member).character.wallet.gem == 900;
    EXPECT_EQ(after.gems, before.gems - (given ? 100 : 0));
    EXPECT_EQ(after.wealth, before.wealth + (given ? 1'000 : 0));
    // The member has index 0 in the swapped pass, where its gift is read while it still belongs to
    // the guild.
    EXPECT_EQ(given, member == 0) << "read before the kick, or after it";
    ExpectKeptThroughAKill();
  }
}

TEST_P(RaceTest, OneNameGoesToOneOfTwoWhoTakeItAtOnce) {
  for (const bool swapped : {false, true}) {
    SCOPED_TRACE(swapped ? "swapped" : "in order");
    Begin(swapped);
    for (const auto& player : players) {
      for (const char* event : {"SuccessName", "ErrorName"}) player->Listen(event);
    }
    const auto [ada, bo] =
        Race({0, "ChangeName", Json::Object({{"cname", "Zephyrine"}})},
             {1, "ChangeName", Json::Object({{"cname", swapped ? "ZEPHYRINE" : "Zephyrine"}})});
    EXPECT_THAT(ada, ElementsAre("SuccessName"));
    EXPECT_THAT(bo, ElementsAre("ErrorName"));
    EXPECT_EQ(P(1).character.name, "Bohdan");
    // Holdings does not include names, so they are checked directly after the restart.
    KillAndRestart();
    EXPECT_EQ(P(0).character.name, "Zephyrine");
    EXPECT_EQ(P(1).character.name, "Bohdan");
  }
}

}  // namespace
}  // namespace craterwind::practice
