// Friends, proposals, profiles and boards as the backend answers them over the wire, hostile
// requests included.
#include <ranges>
#include <tuple>

#include <gmock/gmock.h>

#include "battle_protocol/turn_events.h"
#include "net/socket_client.h"
#include "practice/battle/battles.h"
#include "practice/features/town.h"
#include "practice/items/bag.h"
#include "practice/items/items.h"
#include "practice/social/boards.h"
#include "practice/social/mail.h"
#include "practice/social/social_world.h"
#include "practice/socket_modes/turn_battles.h"
#include "tests/practice/wire_player.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

namespace craterwind::practice {
namespace {

using net::Json;
using testing::ElementsAre;
using testing::IsEmpty;

Json Naming(const Character& character) { return Json::Object({{"charId", character.Cid()}}); }

class SocialTest : public testing::TestWithParam<net::Transport> {
 protected:
  // Sends it and lets the backend answer.
  std::vector<std::string> Ask(WirePlayer& player, std::string_view event, const Json& data = {}) {
    player.Emit(event, data);
    rig.Run();
    return player.Heard();
  }
  std::vector<int>& FriendsOf(WirePlayer& player) {
    return player.character.data.Get<FriendList>().ids;
  }
  int Letters(WirePlayer& player) {
    return static_cast<int>(rig.backend->Get<Mail>().LettersOf(player.character).size());
  }

  WireRig rig{{}, GetParam()};
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  WirePlayer cy{rig, "Cyrus"};
};

OVER_BOTH_TRANSPORTS(SocialTest);

TEST_P(SocialTest, FriendsAreAddedAndRemovedOnceAndOnlyByTheirOwner) {
  EXPECT_THAT(Ask(ada, "AddFriend", Naming(bo.character)), ElementsAre("SuccessAdd"));
  // Sent again after its answer, as a resend would be, it is answered as the first was.
  EXPECT_THAT(Ask(ada, "AddFriend", Naming(bo.character)), ElementsAre("SuccessAdd"));
  struct Case {
    std::string_view event;
    Json data;
    std::string_view refusal;
  };
  const Case cases[] = {
      {"AddFriend", Naming(ada.character), "You cannot befriend yourself"},
      {"AddFriend", Json::Object({{"charId", "99999"}}), "There is no such player"},
      {"AddFriend", Json::Object(), "There is no such player"},
      {"AddFriend", Json::Object({{"charId", Json::Array({cy.character.Cid()})}}),
       "There is no such player"},
      {"DellFriend", Naming(cy.character), "That player is not your friend"},
      {"DellFriendList", Naming(cy.character), "That player is not your friend"},
      {"DellFriendList", Json::Object({{"charId", "x"}}), "That player is not your friend"},
      {"DellFriend", Json::Object(), "That player is not your friend"},
  };
  for (const auto& [event, data, refusal] : cases) {
    SCOPED_TRACE(testing::Message() << event << " " << data.Dump());
    EXPECT_THAT(Ask(ada, event, data), ElementsAre("ErrorData"));
    EXPECT_EQ(ada.Last("ErrorData").Text("Error"), refusal);
    EXPECT_EQ(FriendsOf(ada), std::vector{bo.character.id});
  }
  // Bo cannot remove himself from Ada's list.
  EXPECT_THAT(Ask(bo, "DellFriend", Naming(ada.character)), ElementsAre("ErrorData"));
  EXPECT_EQ(FriendsOf(ada), std::vector{bo.character.id});

  EXPECT_THAT(Ask(ada, "DellFriendList", Naming(bo.character)), ElementsAre("SuccessDellR"));
  EXPECT_THAT(Ask(ada, "DellFriendList", Naming(bo.character)), ElementsAre("SuccessDellR"));
  EXPECT_THAT(FriendsOf(ada), IsEmpty());
  // Tapped again once another friend was removed since, the removal is the one done still; one
  // befriended again is removed anew.
  Ask(ada, "AddFriend", Naming(cy.character));
  EXPECT_THAT(Ask(ada, "DellFriend", Naming(cy.character)), ElementsAre("SuccessDell"));
  EXPECT_THAT(Ask(ada, "DellFriendList", Naming(bo.character)), ElementsAre("SuccessDellR"));
  EXPECT_THAT(Ask(ada, "DellFriend", Naming(bo.character)), ElementsAre("SuccessDell"));
  EXPECT_THAT(FriendsOf(ada), IsEmpty());
  Ask(ada, "AddFriend", Naming(bo.character));
  EXPECT_EQ(FriendsOf(ada), std::vector{bo.character.id});
  EXPECT_THAT(Ask(ada, "DellFriend", Naming(bo.character)), ElementsAre("SuccessDell"));
  EXPECT_THAT(FriendsOf(ada), IsEmpty());
  // A friend whom the last request did not add is one already.
  ada.character.data.Get<FriendList>().ids = {bo.character.id};
  rig.Run();
  EXPECT_THAT(Ask(ada, "AddFriend", Naming(bo.character)), ElementsAre("ErrorData"));
  EXPECT_EQ(ada.Last("ErrorData").Text("Error"), "Already your friend");
  ada.character.data.Get<FriendList>().ids.clear();

  // A full list takes nobody more; these ids are nobody's.
  std::vector<int>& ids = ada.character.data.Get<FriendList>().ids;
  for (int n = 0; n < FriendList::most; ++n) ids.push_back(900'000 + n);
  rig.Run();
  EXPECT_THAT(Ask(ada, "AddFriend", Naming(bo.character)), ElementsAre("ErrorData"));
  EXPECT_EQ(ada.Last("ErrorData").Text("Error"), "Your friend list is full");
  EXPECT_EQ(std::ssize(FriendsOf(ada)), FriendList::most);
}

TEST_P(SocialTest, TheListsShowFriendsOnlineFirstGuildMatesAndFoundNames) {
  // A champion of the boards, whom nobody plays and who never walks the town.
  Ask(ada, "AddFriend", Naming(*rig.backend->world.FindCharacterNamed("Aster Vane")));
  Ask(ada, "AddFriend", Naming(bo.character));
  const Json mine = rig.Ask("/player/mylist", {{"cid", ada.character.Cid()}});
  ASSERT_EQ(mine.Items().size(), 2U);
  EXPECT_EQ(mine.Items()[0].Text("charName"), "Bo");
  EXPECT_EQ(mine.Items()[0].Int("Online"), 1);
  EXPECT_EQ(mine.Items()[1].Int("Online"), 0);

  const Json foxes = rig.Ask("/player/clan", {{"gid", "1"}});
  EXPECT_EQ(foxes.Items().size(), 4U);
  EXPECT_THAT(rig.Ask("/player/clan", {{"gid", ""}}).Items(), IsEmpty());
  EXPECT_THAT(rig.Ask("/player/clan", {{"gid", "0"}}).Items(), IsEmpty()) << "the guildless";

  const Json found = rig.Ask("/player/search", {{"rSearch", "  bo "}});
  ASSERT_EQ(found.Items().size(), 1U);
  EXPECT_EQ(found.Items()[0].Text("_id"), bo.character.Cid());
  EXPECT_THAT(rig.Ask("/player/search", {{"rSearch", "   "}}).Items(), IsEmpty());
  // In any letter case of any script.
  const WirePlayer yolka(rig, "Ёлка Жукова");
  const Json foundAgain = rig.Ask("/player/search", {{"rSearch", "ЖУК"}});
  ASSERT_EQ(foundAgain.Items().size(), 1U);
  EXPECT_EQ(foundAgain.Items()[0].Text("_id"), yolka.character.Cid());
  EXPECT_EQ(rig.Ask("/player/partner", {{"pid", ada.character.Cid()}}), Json::Object());
}

TEST_P(SocialTest, AProposalNeedsTwoWhoAreFreeAndAWeddingSendsBothARing) {
  const int pay = rig.backend->Table("economy").Int("proposalPay");
  const int gems = ada.character.wallet.gem;
  WirePlayer dee{rig, "Deirdre"};
  EXPECT_THAT(Ask(ada, "SendProposal", Naming(bo.character)), ElementsAre("ErrorData"));
  EXPECT_EQ(ada.Last("ErrorData").Int("Color"), 1) << "on its way";
  const Json reach = bo.Last("ProposalReach");
  EXPECT_EQ(reach.Text("cid"), ada.character.Cid());
  EXPECT_EQ(reach.Text("charName"), "Adaline");
  EXPECT_EQ(reach.Int("level"), ada.character.level);
  bo.Heard();
  // Its copy, come after the answer as a resend of a client that gave up on it would, is on its
  // way as the first is, and reaches nobody again.
  EXPECT_THAT(Ask(ada, "SendProposal", Naming(bo.character)), ElementsAre("ErrorData"));
  EXPECT_EQ(ada.Last("ErrorData").Int("Color"), 1) << "on its way";
  EXPECT_THAT(bo.Heard(), IsEmpty());

  struct Case {
    WirePlayer* actor;
    std::string_view event;
    Json data;
    std::string_view refusal;
  };
  const Case cases[] = {
      {&ada, "SendProposal", Naming(cy.character), "You are waiting for an answer already"},
      {&cy, "SendProposal", Naming(bo.character), "That player is answering another proposal"},
      {&cy, "SendProposal", Naming(cy.character), "You cannot propose to yourself"},
      {&cy, "SendProposal", Naming(*rig.backend->world.FindCharacterNamed("Juniper")),
       "That player cannot answer proposals"},
      {&cy, "SendProposal", Naming(*rig.backend->world.FindCharacterNamed("Aster Vane")),
       "That player is offline"},
      {&cy, "AcceptProposal", Naming(ada.character), "That proposal is no longer open"},
      {&cy, "RejectProposal", Naming(ada.character), "That proposal is no longer open"},
      {&bo, "AcceptProposal", Naming(cy.character), "That proposal is no longer open"},
      {&bo, "AcceptProposal", Json::Object(), "That proposal is no longer open"},
      {&cy, "SendDivorce", Json::Object(), "You are not married"},
      // One gem short of what the wedding will cost.
      {&cy, "SendProposal", Naming(dee.character), "Insufficient Gems"},
  };
  const int cysGems = cy.character.wallet.gem;
  cy.character.wallet.gem = pay - 1;
  for (const auto& [actor, event, data, refusal] : cases) {
    SCOPED_TRACE(testing::Message() << actor->character.name << " " << event);
    EXPECT_THAT(Ask(*actor, event, data), ElementsAre("ErrorData"));
    EXPECT_EQ(actor->Last("ErrorData").Text("Error"), refusal);
  }
  EXPECT_THAT(bo.Heard(), IsEmpty()) << "nobody else proposed to Bo";
  EXPECT_THAT(dee.Heard(), IsEmpty()) << "nor to Deirdre";
  cy.character.wallet.gem = cysGems;

  EXPECT_THAT(Ask(bo, "AcceptProposal", Naming(ada.character)), ElementsAre("ErrorData"));
  EXPECT_EQ(ada.character.partnerCid, bo.character.Cid());
  EXPECT_EQ(bo.character.partnerCid, ada.character.Cid());
  EXPECT_EQ(ada.character.wallet.gem, gems - pay);
  EXPECT_EQ(Letters(ada), 1);
  EXPECT_EQ(Letters(bo), 1);
  EXPECT_EQ(rig.backend->Get<Mail>().LettersOf(bo.character)[0].kind, MailKind::WeddingRing);
  EXPECT_EQ(rig.Ask("/player/partner", {{"pid", bo.character.Cid()}}).Text("charName"), "Adaline");

  // The accepted proposal is spent, and the married propose to nobody, nor are proposed to.
  EXPECT_THAT(Ask(bo, "AcceptProposal", Naming(ada.character)), ElementsAre("ErrorData"));
  ada.Heard();
  for (const auto& [from, to, refusal] : {std::tuple{&cy, &ada, "That player is already married"},
                                          {&ada, &cy, "You are already married"}}) {
    EXPECT_EQ(Ask(*from, "SendProposal", Naming(to->character)),
              std::vector<std::string>{"ErrorData"});
    EXPECT_EQ(from->Last("ErrorData").Text("Error"), refusal);
  }
  EXPECT_THAT(cy.Heard(), IsEmpty());
  EXPECT_EQ(Letters(ada), 1);

  // A divorce is paid for, or it is not had.
  const int boGems = bo.character.wallet.gem;
  bo.character.wallet.gem = rig.backend->Table("economy").Int("divorcePay") - 1;
  EXPECT_THAT(Ask(bo, "SendDivorce"), ElementsAre("ErrorData"));
  EXPECT_EQ(bo.character.partnerCid, ada.character.Cid());
  EXPECT_EQ(bo.character.wallet.gem, rig.backend->Table("economy").Int("divorcePay") - 1);
  bo.character.wallet.gem = boGems;
  EXPECT_THAT(Ask(bo, "SendDivorce"), ElementsAre("UpdateInfo", "ErrorData"));
  EXPECT_THAT(ada.character.partnerCid, IsEmpty());
  EXPECT_THAT(bo.character.partnerCid, IsEmpty());
  EXPECT_EQ(bo.character.wallet.gem, boGems - rig.backend->Table("economy").Int("divorcePay"));
}

// A client takes a notice for the answer of the oldest request that it has out, unless the notice
// says that it is none: what one hears of the other's doing is so marked, and each one's own
// answer is not.
TEST_P(SocialTest, WhatTheOtherOneHearsOfAProposalIsMarkedUnasked) {
  struct Step {
    WirePlayer* actor;
    std::string_view event;
    std::string_view answer;
    WirePlayer* other;
    std::string_view told;  // empty where the other hears no notice
  };
  const Step steps[] = {
      {&ada, "SendProposal", "Your proposal is on its way", &bo, ""},
      {&bo, "RejectProposal", "You declined the proposal", &ada, "Bo declined your proposal"},
      {&ada, "SendProposal", "Your proposal is on its way", &bo, ""},
      {&bo, "AcceptProposal", "You are now married to Adaline", &ada, "Bo said yes!"},
      {&bo, "SendDivorce", "You are divorced", &ada, "Bo has divorced you"},
  };
  const auto unasked = [](const WirePlayer& player) {
    const Json* mark = player.Last("ErrorData").Find("Unasked");
    return mark != nullptr && mark->AsInt() == 1;
  };
  for (const auto& [actor, event, answer, other, told] : steps) {
    SCOPED_TRACE(event);
    other->Heard();
    Ask(*actor, event, Naming(other->character));
    EXPECT_EQ(actor->Last("ErrorData").Text("Error"), answer);
    EXPECT_FALSE(unasked(*actor));
    if (told.empty()) continue;
    EXPECT_THAT(other->Heard(), testing::Contains("ErrorData"));
    EXPECT_EQ(other->Last("ErrorData").Text("Error"), told);
    EXPECT_TRUE(unasked(*other));
  }
}

// A proposal is paid for when it is accepted: a proposer who has spent the gems since weds nobody.
// Proposals are made and answered on the town's screens: one whom a battle has taken away is told
// so by the backend as by the screen, and neither proposes nor weds from there.
TEST_P(SocialTest, AProposalIsNeitherMadeNorTakenFromABattle) {
  Ask(cy, "SendProposal", Naming(ada.character));
  ada.Heard();
  const int gems = cy.character.wallet.gem;
  rig.backend->Get<Battles>().Order({.map = 5, .teams = {{{&ada.character}}}, .bots = {1}});
  rig.Run();
  ada.Heard();
  for (const auto& [event, other] : {std::pair{"SendProposal", &bo}, {"AcceptProposal", &cy}}) {
    SCOPED_TRACE(event);
    EXPECT_THAT(Ask(ada, event, Naming(other->character)), ElementsAre("ErrorData"));
    EXPECT_EQ(ada.Last("ErrorData").Text("Error"), "You Must Be in Main Lobby");
  }
  EXPECT_THAT(bo.Heard(), IsEmpty());
  EXPECT_EQ(ada.character.partnerCid, "");
  EXPECT_EQ(cy.character.wallet.gem, gems);
}

// A wedding is had in the town, by both. A yes said from a battle, or to a proposer whom a battle
// or a turn table has taken since proposing, weds nobody; the answer panel has closed on it, so the
// proposal is spent all the same, and the proposer hears why rather than waiting on an answer that
// cannot come. One held away from the town is not proposed to.
TEST_P(SocialTest, AWeddingNeedsBothInTheTown) {
  struct Case {
    std::string_view what;
    bool proposerAway = false;
    bool atTurnTable = false;
    std::string_view answerer = "Dora", proposer = "Evander";
  };
  for (const Case& test : {Case{"the one saying yes is in a battle"},
                           Case{"the proposer is in a battle", true, false, "Flora", "Gideon"},
                           Case{"the proposer is at a turn table", true, true, "Hazel", "Ivo"}}) {
    SCOPED_TRACE(test.what);
    WirePlayer dora{rig, test.answerer};
    WirePlayer evander{rig, test.proposer};
    const int gems = evander.character.wallet.gem;
    Ask(evander, "SendProposal", Naming(dora.character));
    ASSERT_THAT(dora.Heard(), ElementsAre("ProposalReach"));
    WirePlayer& away = test.proposerAway ? evander : dora;
    WirePlayer& inTown = test.proposerAway ? dora : evander;
    if (test.atTurnTable) {
      away.Emit(battle_protocol::turn_event::join);
      rig.Run(12);
      ASSERT_TRUE(rig.backend->Get<TurnBattles>().Seated(away.character));
    } else {
      rig.backend->Get<Battles>().Order({.map = 5, .teams = {{{&away.character}}}, .bots = {1}});
      rig.Run();
    }
    evander.Heard();
    dora.Heard();

    EXPECT_THAT(Ask(dora, "AcceptProposal", Naming(evander.character)), ElementsAre("ErrorData"));
    EXPECT_EQ(dora.Last("ErrorData").Text("Error"),
              test.proposerAway
                  ? fmt::format("{} must be in the main lobby to wed", evander.character.name)
                  : "You Must Be in Main Lobby");
    EXPECT_THAT(evander.Heard(), testing::Contains("ErrorData"));
    EXPECT_EQ(evander.Last("ErrorData").Text("Error"),
              test.proposerAway
                  ? "You left the main lobby, and your proposal has lapsed"
                  : fmt::format("{} must be in the main lobby to answer", dora.character.name));
    EXPECT_THAT(dora.character.partnerCid, IsEmpty());
    EXPECT_THAT(evander.character.partnerCid, IsEmpty());
    EXPECT_EQ(evander.character.wallet.gem, gems);
    EXPECT_EQ(Letters(dora), 0);

    // The proposal is spent, and the one held away is proposed to by nobody meanwhile.
    EXPECT_THAT(Ask(dora, "AcceptProposal", Naming(evander.character)), ElementsAre("ErrorData"));
    EXPECT_EQ(dora.Last("ErrorData").Text("Error"), "That proposal is no longer open");
    EXPECT_THAT(Ask(inTown, "SendProposal", Naming(away.character)), ElementsAre("ErrorData"));
    EXPECT_EQ(inTown.Last("ErrorData").Text("Error"),
              fmt::format("{} must be in the main lobby to answer", away.character.name));
    EXPECT_THAT(away.Heard(), testing::Not(testing::Contains("ProposalReach")));
  }
}

TEST_P(SocialTest, AProposalThatCanNoLongerBePaidForWedsNobody) {
  Ask(ada, "SendProposal", Naming(bo.character));
  bo.Heard();
  ada.character.wallet.gem = 0;
  EXPECT_THAT(Ask(bo, "AcceptProposal", Naming(ada.character)), ElementsAre("ErrorData"));
  EXPECT_EQ(bo.Last("ErrorData").Text("Error"), "The proposal could not be paid for");
  EXPECT_THAT(ada.character.partnerCid, IsEmpty());
  EXPECT_THAT(bo.character.partnerCid, IsEmpty());
  EXPECT_EQ(Letters(bo), 0);
}

TEST_P(SocialTest, AProposalSentTwiceAtOnceReachesOnceAndIsRefusedNeitherTime) {
  for (int sent = 0; sent < 2; ++sent) ada.Emit("SendProposal", Naming(bo.character));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData", "ErrorData"));
  for (const auto& [event, data] : ada.transcript) {
    if (event == "ErrorData") {
      EXPECT_EQ(data.Int("Color"), 1) << data.Dump();
    }
  }
  EXPECT_THAT(bo.Heard(), ElementsAre("ProposalReach"));
}

TEST_P(SocialTest, AProposalDeclinedTwiceAtOnceIsDeclinedOnceAndRefusedNeitherTime) {
  Ask(ada, "SendProposal", Naming(bo.character));
  ada.Heard();
  bo.Heard();
  for (int sent = 0; sent < 2; ++sent) bo.Emit("RejectProposal", Naming(ada.character));
  rig.Run();
  EXPECT_THAT(bo.Heard(), ElementsAre("ErrorData", "ErrorData"));
  for (const auto& [event, data] : bo.transcript) {
    if (event == "ErrorData") {
      EXPECT_EQ(data.Text("Error"), "You declined the proposal");
    }
  }
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData")) << "told once";
  EXPECT_EQ(ada.Last("ErrorData").Text("Error"), "Bo declined your proposal");
}

TEST_P(SocialTest, AProposalLapsesWhenItsAnswerCannotCome) {
  Ask(ada, "SendProposal", Naming(bo.character));
  // Bo is in a battle: his client answers by itself.
  Ask(bo, "RequiredLobby", Naming(ada.character));
  EXPECT_EQ(ada.Last("ErrorData").Text("Error"), "Bo must be in the main lobby to answer");
  EXPECT_THAT(Ask(bo, "AcceptProposal", Naming(ada.character)), ElementsAre("ErrorData"));
  EXPECT_THAT(bo.character.partnerCid, IsEmpty());

  ada.character.wallet.gem = 0;
  ada.Heard();
  EXPECT_THAT(Ask(ada, "SendProposal", Naming(bo.character)), ElementsAre("ErrorData"));
  EXPECT_EQ(ada.Last("ErrorData").Text("Error"), "Insufficient Gems");
  EXPECT_THAT(bo.Heard(), IsEmpty());

  // The one proposed to leaves the game: the proposer hears that no answer will come.
  std::optional<WirePlayer> dee{std::in_place, rig, "Dee"};
  Ask(cy, "SendProposal", Naming(dee->character));
  cy.Heard();
  dee.reset();
  rig.Run();
  EXPECT_THAT(cy.Heard(), ElementsAre("ErrorData"));
  EXPECT_EQ(cy.Last("ErrorData").Text("Error"), "Dee has left, and your proposal has lapsed");
}

// A proposal stays on the screen of the one proposed to after its proposer has gone. Until he
// has answered it, his client would show no other, so nobody else's may wait on him.
TEST_P(SocialTest, AProposalWhoseProposerHasGoneHoldsOthersOffUntilItIsAnswered) {
  std::optional<WirePlayer> dee{std::in_place, rig, "Dee"};
  const Character& gone = dee->character;
  Ask(*dee, "SendProposal", Naming(bo.character));
  dee.reset();
  rig.Run();
  EXPECT_THAT(bo.Heard(), ElementsAre("ProposalReach"));

  EXPECT_THAT(Ask(cy, "SendProposal", Naming(bo.character)), ElementsAre("ErrorData"));
  EXPECT_EQ(cy.Last("ErrorData").Text("Error"), "That player is answering another proposal");
  EXPECT_THAT(bo.Heard(), IsEmpty());
  EXPECT_THAT(Ask(bo, "AcceptProposal", Naming(gone)), ElementsAre("ErrorData"));
  EXPECT_EQ(bo.Last("ErrorData").Text("Error"), "That proposal is no longer open");
  EXPECT_THAT(bo.character.partnerCid, IsEmpty());

  Ask(cy, "SendProposal", Naming(bo.character));
  EXPECT_THAT(bo.Heard(), ElementsAre("ProposalReach"));
  EXPECT_EQ(bo.Last("ProposalReach").Text("cid"), cy.character.Cid());
}

// A wedding ends the spouses' other proposals: the one that waited on a spouse hears so and may
// propose again, and one from a spouse answered later is no longer open.
TEST_P(SocialTest, AWeddingEndsTheOtherProposalsOfBothSpouses) {
  WirePlayer dee{rig, "Dee"};
  Ask(ada, "SendProposal", Naming(bo.character));
  Ask(cy, "SendProposal", Naming(ada.character));
  Ask(dee, "SendProposal", Naming(cy.character));
  for (WirePlayer* player : {&ada, &bo, &cy, &dee}) player->Heard();

  Ask(ada, "AcceptProposal", Naming(cy.character));
  ASSERT_EQ(ada.character.partnerCid, cy.character.Cid());
  EXPECT_THAT(dee.Heard(), ElementsAre("ErrorData"));
  EXPECT_EQ(dee.Last("ErrorData").Text("Error"), "Cyrus has married, and your proposal has lapsed");
  EXPECT_THAT(Ask(bo, "AcceptProposal", Naming(ada.character)), ElementsAre("ErrorData"));
  EXPECT_EQ(bo.Last("ErrorData").Text("Error"), "That proposal is no longer open");
  EXPECT_THAT(bo.character.partnerCid, IsEmpty());

  Ask(dee, "SendProposal", Naming(bo.character));
  EXPECT_EQ(dee.Last("ErrorData").Text("Error"), "Your proposal is on its way");
  EXPECT_THAT(bo.Heard(), ElementsAre("ProposalReach"));
}

// A yes whose wedding the full disk refuses weds nobody and ends no proposal: the one proposed to
// is shown it again, another who waits hears nothing, and once there is room the same yes weds
// them.
TEST(SocialStore, AYesThatCannotBeSavedLeavesTheProposalsOpen) {
  const test::TempFolder folder;
  test::FullDisk disk;
  WireRig rig({.worldFile = folder.Path("world.db"), .auditWorld = true});
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  WirePlayer cy{rig, "Cyrus"};
  const auto ask = [&](WirePlayer& player, std::string_view event, const Json& data) {
    player.Emit(event, data);
    rig.Run();
    return player.Heard();
  };
  ask(ada, "SendProposal", Naming(bo.character));
  ask(cy, "SendProposal", Naming(ada.character));
  rig.Run(1.1f);
  for (WirePlayer* player : {&ada, &bo, &cy}) player->Heard();
  const int gems = ada.character.wallet.gem;

  disk.Fill();
  EXPECT_THAT(ask(bo, "AcceptProposal", Naming(ada.character)),
              ElementsAre("ErrorData", "ProposalReach"));
  EXPECT_EQ(bo.Last("ProposalReach").Text("cid"), ada.character.Cid());
  EXPECT_THAT(ada.Heard(), IsEmpty());
  EXPECT_THAT(cy.Heard(), IsEmpty());
  EXPECT_THAT(bo.character.partnerCid, IsEmpty());
  EXPECT_EQ(ada.character.wallet.gem, gems);
  ask(cy, "SendProposal", Naming(bo.character));
  EXPECT_EQ(cy.Last("ErrorData").Text("Error"), "You are waiting for an answer already");

  disk.Empty();
  ask(bo, "AcceptProposal", Naming(ada.character));
  EXPECT_EQ(bo.Last("ErrorData").Text("Error"), "You are now married to Adaline");
  EXPECT_EQ(bo.character.partnerCid, ada.character.Cid());
  EXPECT_EQ(cy.Last("ErrorData").Text("Error"),
            "Adaline has married, and your proposal has lapsed");
}

// The lists and a profile only read the others that they show, but the one whose profile is shown
// for the first time has its bag stocked then, and that is kept: an audit of the world would fail
// a change that no request reached.
TEST(SocialStore, WhatAProfileStocksOutlastsTheBackendBesideTheListsThatOnlyRead) {
  const test::TempFolder folder;
  const std::string world = folder.Path("world.db");
  std::string ada;
  std::string unshown;  // one whom no request has reached yet
  {
    WireRig rig({.worldFile = world, .auditWorld = true});
    WirePlayer first{rig, "Adaline"};
    WirePlayer second{rig, "Bo"};
    first.character.data.Get<FriendList>().ids.push_back(second.character.id);
    first.character.partnerCid = second.character.Cid();
    second.character.partnerCid = first.character.Cid();
    ada = first.character.Cid();
    unshown = rig.backend->world.FindMembersOf("1").front()->Cid();
    rig.Run();
  }
  {
    WireRig rig({.worldFile = world, .auditWorld = true});
    ASSERT_TRUE(rig.backend->world.LookAtCharacter(unshown)->data.Peek<Bag>().slots.empty());
    for (const char* path : {"/player/mylist", "/invite/mylist"}) {
      const Json friends = rig.Ask(path, {{"cid", ada}});
      ASSERT_EQ(friends.Items().size(), 1U) << path;
      EXPECT_EQ(friends.Items()[0].Text("charName"), "Bo") << path;
    }
    EXPECT_EQ(rig.Ask("/player/partner", {{"pid", ada}}).Text("charName"), "Bo");
    const Json profile = rig.Ask("/profile/info", {{"cid", unshown}, {"myCid", ada}});
    EXPECT_EQ(profile.Text("_id"), unshown);
    EXPECT_FALSE(profile.Bool("isFriend"));
  }
  WireRig rig({.worldFile = world, .auditWorld = true});
  EXPECT_FALSE(rig.backend->world.LookAtCharacter(unshown)->data.Peek<Bag>().slots.empty());
}

// Two who propose to each other in one frame: the first proposal goes out, the second is refused,
// and the one who sent it answers the first.
TEST_P(SocialTest, CrossedProposalsSendOnlyTheFirst) {
  ada.Emit("SendProposal", Naming(bo.character));
  bo.Emit("SendProposal", Naming(ada.character));
  rig.Run();
  const bool adaFirst = std::ranges::any_of(
      bo.transcript, [](const auto& heard) { return heard.first == "ProposalReach"; });
  WirePlayer& first = adaFirst ? ada : bo;
  WirePlayer& second = adaFirst ? bo : ada;
  EXPECT_THAT(first.Heard(), ElementsAre("ErrorData"));
  EXPECT_EQ(first.Last("ErrorData").Text("Error"), "Your proposal is on its way");
  EXPECT_THAT(second.Heard(), testing::UnorderedElementsAre("ProposalReach", "ErrorData"));
  EXPECT_EQ(second.Last("ErrorData").Text("Error"), "That player has proposed to you already");

  Ask(second, "AcceptProposal", Naming(first.character));
  EXPECT_EQ(second.character.partnerCid, first.character.Cid());
  EXPECT_EQ(Letters(ada), 1);
  EXPECT_EQ(Letters(bo), 1);
}

TEST_P(SocialTest, NothingComesOfRequestsBeforeSignIn) {
  net::SocketClient stranger(rig.runtime);
  stranger.Connect(fmt::format("ws://here:{}/socket.io/?EIO=4", rig.backend->server.Port()));
  rig.Run(0.2f);
  Ask(ada, "SendProposal", Naming(bo.character));
  for (const char* event : {"AddFriend", "DellFriendList", "SendProposal", "AcceptProposal",
                            "RejectProposal", "RequiredLobby", "SendDivorce"}) {
    stranger.Emit(event, Naming(bo.character));
  }
  rig.Run();
  EXPECT_THAT(bo.Heard(), ElementsAre("ProposalReach"));
  EXPECT_THAT(FriendsOf(bo), IsEmpty());
  EXPECT_THAT(bo.character.partnerCid, IsEmpty());
  EXPECT_THAT(Ask(bo, "AcceptProposal", Naming(ada.character)), ElementsAre("ErrorData"));
  EXPECT_EQ(bo.character.partnerCid, ada.character.Cid()) << "Ada's proposal still stood";
}

TEST_P(SocialTest, AWhisperGoesOnlyToOneWhoIsAboutToHearIt) {
  constexpr int privateLine = 4, sentLine = 5;
  ada.Listen("SendChat");
  ada.Listen("ErrorChat");
  bo.Listen("SendChat");
  // What the whisperer is shown: the line as sent, or the refusal.
  const auto whisper = [&](const std::string& cid, std::string_view message = "psst") {
    ada.transcript.clear();
    ada.Emit("SendChat", Json::Object({{"message", message},
                                       {"messageType", privateLine},
                                       {"messageTo", ""},
                                       {"messageId", cid}}));
    rig.Run(1.2f);  // past the pause between two lines
    for (const auto& [event, data] : ada.transcript) {
      if (event == "ErrorChat") return data.Text("dataChat");
      if (event == "SendChat" && data.Int("dataType") == sentLine) return data.Text("dataOwner");
    }
    return std::string("no answer");
  };
  SavedWorld& world = rig.backend->world;
  const std::pair<std::string, std::string_view> cases[] = {
      {bo.character.Cid(), "To Bo"},
      {world.FindCharacterNamed("Juniper")->Cid(), "To Juniper"},
      // A champion of the boards: nobody plays her, and she never walks the town.
      {world.FindCharacterNamed("Aster Vane")->Cid(), "That player is offline."},
      {ada.character.Cid(), "You mutter to yourself."},
      {"99999", "Tap someone's line to write to them."},
  };
  for (const auto& [cid, shown] : cases) {
    SCOPED_TRACE(cid);
    EXPECT_EQ(whisper(cid), shown);
  }
  EXPECT_EQ(bo.Last("SendChat").Text("dataOwner"), "Adaline");
  EXPECT_EQ(bo.Last("SendChat").Int("dataType"), privateLine);

  // Control characters are no text: a line of nothing else would be a blank row on Bo's screen.
  EXPECT_EQ(whisper(bo.character.Cid(), "\x01\t\x1b\x7f"), "Type something first.");
  // Nor are blanks that no trim takes, marks of no width, the quotes that clients drop, or accents
  // with no letter under them, which draw as a speck.
  for (const char* blank :
       {"\xC2\xA0\xE3\x80\x80", "\xE2\x80\x8B\xE2\x80\xAE", "\"\" \"",
        "\xE2\xA0\x80 \xE2\xA0\x80\xCD\x8F", "\xF0\x9D\x85\xB3\xF0\x9D\x85\xBA \xEF\xBF\xB8",
        "\xCC\x81\xCC\x88\xCC\x83", " \xCC\x81 \xE2\x83\x9D"}) {
    EXPECT_EQ(whisper(bo.character.Cid(), blank), "Type something first.") << blank;
  }
  EXPECT_EQ(whisper(bo.character.Cid(),
                    "\x01 not\x7f"
                    "blank \n"),
            "To Bo");
  EXPECT_EQ(bo.Last("SendChat").Text("dataChat"), "not blank");
  EXPECT_EQ(whisper(bo.character.Cid(),
                    "\xCC\x81"
                    "e\xCC\x81"),
            "To Bo");

  // A line with a key missing or garbled is refused like any other, never left unanswered.
  const std::pair<Json, std::string_view> garbled[] = {
      {Json::Object({{"messageType", privateLine}, {"messageId", bo.character.Cid()}}),
       "Type something first."},
      {Json::Object({{"message", "psst"}, {"messageType", privateLine}}),
       "Tap someone's line to write to them."},
      {Json::Object({{"message", "psst"}}), "Nobody can hear you here."},
      {Json::Object({{"message", "psst"}, {"messageType", "loud"}}), "Nobody can hear you here."},
  };
  for (const auto& [request, refusal] : garbled) {
    SCOPED_TRACE(request.Dump());
    ada.transcript.clear();
    ada.Emit("SendChat", request);
    rig.Run(1.2f);
    EXPECT_EQ(ada.Last("ErrorChat").Text("dataChat"), refusal);
  }
}

// Away from the town, at a turn table or in a guild city, a lobby line reaches whoever is there
// and a team line those of the same side.
TEST_P(SocialTest, LobbyAndTeamLinesReachThoseAtTheSameTableOrInTheSameCity) {
  constexpr int lobbyLine = 0, teamLine = 1;
  WirePlayer dee{rig, "Dee"};
  const std::vector<WirePlayer*> everyone{&ada, &bo, &cy, &dee};
  for (WirePlayer* player : everyone) {
    player->Listen("SendChat");
    player->Listen("ErrorChat");
  }
  // The names of those who hear it, or the refusal.
  const auto say = [&](WirePlayer& speaker, int type) {
    for (WirePlayer* player : everyone) player->transcript.clear();
    speaker.Emit("SendChat", Json::Object({{"message", "good luck"},
                                           {"messageType", type},
                                           {"messageTo", ""},
                                           {"messageId", ""}}));
    rig.Run(1.2f);  // past the pause between two lines
    std::vector<std::string> heard;
    for (WirePlayer* player : everyone) {
      for (const auto& [event, data] : player->transcript) {
        if (event == "ErrorChat") heard.push_back(data.Text("dataChat"));
        if (event == "SendChat" && data.Text("dataChat") == "good luck") {
          heard.push_back(player->character.name);
        }
      }
    }
    return heard;
  };
  Ask(dee, "joinCountry");
  // Adaline and Cyrus sit on one side of the table, Bo on the other.
  for (WirePlayer* player : {&ada, &bo, &cy}) {
    Ask(*player, std::string(battle_protocol::turn_event::join));
  }
  EXPECT_THAT(say(ada, lobbyLine), ElementsAre("Adaline", "Bo", "Cyrus"));
  EXPECT_THAT(say(ada, teamLine), ElementsAre("Adaline", "Cyrus"));
  EXPECT_THAT(say(bo, teamLine), ElementsAre("Bo"));
  EXPECT_THAT(say(dee, lobbyLine), ElementsAre("Dee")) << "the town hears nothing of the table";

  // Bo and Dee stand in their guild's city.
  Ask(bo, std::string(battle_protocol::turn_event::leave));
  for (WirePlayer* player : {&bo, &dee}) {
    player->character.guildId = "1";
    Ask(*player, "JoinCityWhere");
    Ask(*player, "joinMainCity");
  }
  EXPECT_THAT(say(dee, lobbyLine), ElementsAre("Bo", "Dee"));
  EXPECT_THAT(say(bo, teamLine), ElementsAre("Bo", "Dee"));
  EXPECT_THAT(say(cy, lobbyLine), ElementsAre("Adaline", "Cyrus"));
}

TEST_P(SocialTest, AProfileShowsWhatIsWornAndWhetherTheViewerIsAFriend) {
  Ask(ada, "AddFriend", Naming(bo.character));
  const Json profile =
      rig.Ask("/profile/info", {{"cid", bo.character.Cid()}, {"myCid", ada.character.Cid()}});
  EXPECT_EQ(profile.Int("code"), 0);
  EXPECT_EQ(profile.Text("charName"), "Bo");
  EXPECT_TRUE(profile.Bool("isFriend"));
  const Json& gun = profile.At("gunId");
  EXPECT_EQ(gun.Int("Equip"), 1);
  EXPECT_EQ(gun.Int("TypeClass"), 1);
  EXPECT_EQ(gun.Text("Synthesis1"), "0");
  EXPECT_FALSE(gun.Has("ElementActivated")) << "the client works it out";
  EXPECT_FALSE(
      rig.Ask("/profile/info", {{"cid", ada.character.Cid()}, {"myCid", bo.character.Cid()}})
          .Bool("isFriend"));
  EXPECT_EQ(rig.Ask("/profile/info", {{"cid", "7"}, {"myCid", ""}}).Int("code"), 1);
  // The backend's time of day, which passes what 32 bits hold in January 2038.
  using namespace std::chrono;
  rig.Skip(sys_days(year(2038) / 2 / 1) - rig.backend->Now());
  // The clock goes on while it answers, so the time told lies between the two readings.
  const auto before = rig.backend->Now().time_since_epoch().count();
  const std::string told = rig.Ask("/profile/info", {{"cid", bo.character.Cid()}, {"myCid", ""}})
                               .At("unixTime")
                               .Verbatim();
  const auto after = rig.backend->Now().time_since_epoch().count();
  EXPECT_GT(before, std::int64_t{1} << 31);
  EXPECT_THAT(told, testing::AnyOf(std::to_string(before), std::to_string(after)));
}

// No client plays the townsfolk, but a player sees them walk the town and talks with them.
TEST_P(SocialTest, AProfileShowsTheTownsfolkOnlineAndTheOtherUnplayedOffline) {
  const auto online = [&](std::string_view name) {
    const Character& shown = *rig.backend->world.FindCharacterNamed(name);
    return rig.Ask("/profile/info", {{"cid", shown.Cid()}, {"myCid", ada.character.Cid()}})
        .Int("Online");
  };
  EXPECT_EQ(online("Juniper"), 1);
  EXPECT_EQ(online("Aster Vane"), 0);
  EXPECT_EQ(online("Bo"), 1);
}

// Each newcomer to the town is shown on a spot of their own, so that no two names are printed
// over each other, not even a guild member's, whose plate is the widest; and none arrives to the
// left of the first, where the others' hub buttons would cover them.
TEST_P(SocialTest, NewcomersToTheTownStandApart) {
  WirePlayer dee{rig, "Dee"};
  WirePlayer eve{rig, "Eve"};
  const auto arrive = [&](WirePlayer& player) {
    player.Listen("spawn");
    player.transcript.clear();
    Ask(player, "joinCountry");
    const auto own =
        std::ranges::find(player.transcript, "spawn", &std::pair<std::string, Json>::first);
    if (own == player.transcript.end()) Fail("{} was not shown in the town", player.character.name);
    return own->second.At("position").Float("x");
  };
  std::vector<float> spots;
  for (WirePlayer* player : {&ada, &bo, &cy, &dee, &eve}) spots.push_back(arrive(*player));
  std::ranges::sort(spots);
  EXPECT_GE(spots.front(), -5);
  for (std::size_t at = 1; at < spots.size(); ++at) EXPECT_GE(spots[at] - spots[at - 1], 3.9f);
}

// One who comes back to the town, after a lost link or a battle, stands where they stood, unless
// another has stepped there meanwhile: then both would be drawn on one spot, the one behind hidden
// and only its name showing over the other's head.
TEST_P(SocialTest, OneWhoComesBackToATakenSpotStandsOnAFreeOne) {
  const auto shownAt = [](const WirePlayer& player, std::string_view cid) {
    for (const auto& [event, data] : std::views::reverse(player.transcript)) {
      if (event == "spawn" && data.Text("cid") == cid) return data.At("position").Float("x");
    }
    Fail("{} was not shown {}", player.character.name, cid);
  };
  ada.Listen("spawn");
  bo.Listen("spawn");
  Ask(ada, "joinCountry");
  Ask(bo, "joinCountry");
  const float left = shownAt(ada, ada.character.Cid());
  ada.Hang();
  rig.Run(1);
  bo.Emit("updatePosition", Json::Object({{"position", Json::Object({{"x", left}, {"y", 0}})},
                                          {"facingRight", true}}));
  rig.Run(1);
  WirePlayer back{rig, ada.character};
  back.Listen("spawn");
  Ask(back, "joinCountry");
  const float now = shownAt(back, ada.character.Cid());
  EXPECT_GE(std::abs(now - left), Town::plateWidth / 2);
  EXPECT_EQ(shownAt(bo, ada.character.Cid()), now) << "Bo sees Ada where she stands";
  // Where no one has stepped meanwhile, the spot is kept.
  back.Hang();
  rig.Run(1);
  WirePlayer again{rig, ada.character};
  again.Listen("spawn");
  Ask(again, "joinCountry");
  EXPECT_EQ(shownAt(again, ada.character.Cid()), now);
}

// A strolling townsperson stops only where no player stands, so that their names are never
// printed over each other.
TEST_P(SocialTest, TheTownsfolkStopClearOfThePlayers) {
  constexpr float stand = 6.3f;  // at the end of Juniper's stroll
  Ask(ada, "joinCountry");
  Ask(ada, "updatePosition",
      Json::Object({{"position", Json::Object({{"x", stand}, {"y", 0}})}, {"facingRight", true}}));
  ada.Listen("updatePosition");
  ada.transcript.clear();
  rig.Run(90);
  const std::string juniper =
      "townsfolk-" + rig.backend->world.FindCharacterNamed("Juniper")->Cid();
  int walks = 0;
  for (const auto& [event, data] : ada.transcript) {
    if (event != "updatePosition") continue;
    EXPECT_GE(std::abs(data.At("position").Float("x") - stand), Town::plateWidth)
        << data.Text("id");
    walks += data.Text("id") == juniper ? 1 : 0;
  }
  EXPECT_GE(walks, 1) << "Juniper has room to stroll on the other side";
}

// A client that floods the town with its place is passed on at a walking pace, and the others
// still learn where it stopped.
TEST_P(SocialTest, AFloodOfStepsReachesTheTownAtAWalkingPace) {
  Ask(ada, "joinCountry");
  Ask(bo, "joinCountry");
  bo.Listen("updatePosition");
  bo.transcript.clear();
  for (int step = 1; step <= 40; ++step) {
    const float x = static_cast<float>(step) / 2 - 10;
    ada.Emit("updatePosition", Json::Object({{"position", Json::Object({{"x", x}, {"y", 0}})},
                                             {"facingRight", true}}));
  }
  rig.Run(1);
  std::vector<float> heard;
  for (const auto& [event, data] : bo.transcript) {
    if (event == "updatePosition" && !data.Text("id").starts_with("townsfolk-")) {
      heard.push_back(data.At("position").Float("x"));
    }
  }
  ASSERT_FALSE(heard.empty());
  EXPECT_LE(heard.size(), 3U);
  EXPECT_FLOAT_EQ(heard.back(), 10);
}

// A join sent again by one who stands in the town is answered, and the others, who already draw
// its avatar, are not made to build it anew each time.
TEST_P(SocialTest, AJoinSentAgainIsAnsweredWithoutShowingTheTownTheAvatarAnew) {
  const auto spawns = [](const WirePlayer& player) {
    return std::ranges::count(player.transcript, "spawn", &std::pair<std::string, Json>::first);
  };
  Ask(ada, "joinCountry");
  ada.Listen("spawn");
  ada.transcript.clear();
  bo.Listen("UnblockPanel");
  EXPECT_THAT(Ask(bo, "joinCountry"), testing::Contains("UnblockPanel"));
  EXPECT_EQ(spawns(ada), 1) << "the first join shows Bo to Ada";
  ada.transcript.clear();
  for (int again = 0; again < 5; ++again) bo.Emit("joinCountry");
  rig.Run();
  EXPECT_EQ(std::ranges::count(bo.Heard(), "UnblockPanel"), 5);
  EXPECT_EQ(spawns(ada), 0);
}

TEST_P(SocialTest, EveryBoardHasRowsAndTheGuildBoardCountsItsChanges) {
  for (const char* path :
       {"/player/rank", "/player/pvp", "/player/kill", "/player/duel", "/player/wkill"}) {
    SCOPED_TRACE(path);
    const Json board = rig.Ask(path, {});
    const auto& rows = board.At("Dataz").At("player").Items();
    ASSERT_GE(rows.size(), 10U);
    EXPECT_EQ(board.At("Medalist").At("medal").Items().size(), 3U);
    EXPECT_EQ(board.At("Medalist").At("medal").Items()[0].Text("_id"), rows[0].Text("_id"));
  }
  EXPECT_EQ(rig.Ask("/player/kill", {}).At("Dataz").At("player").Items()[0].Text("charName"),
            "Brakka Ironjaw");
  // Of equal wins the higher level goes first, and of equal levels the older character.
  for (WirePlayer* player : {&cy, &ada, &bo}) player->character.data.Get<Deeds>().SPoints = 5'000;
  bo.character.level = ada.character.level + 1;
  const Json wins = rig.Ask("/player/pvp", {});
  const auto& best = wins.At("Dataz").At("player").Items();
  ASSERT_GE(best.size(), 3U);
  EXPECT_EQ(
      std::vector({best[0].Text("charName"), best[1].Text("charName"), best[2].Text("charName")}),
      std::vector<std::string>({"Bo", "Adaline", "Cyrus"}));

  const Json first = rig.Ask("/club/rank", {{"rTimer", "0"}});
  const int time = first.Int("TimeCode");
  EXPECT_GE(time, 1);
  const auto& guilds = first.At("Dataz").At("clan").Items();
  ASSERT_EQ(guilds.size(), 4U);
  EXPECT_EQ(guilds[0].Text("guildName"), "Sky Foxes");
  EXPECT_EQ(guilds[0].Text("Leadername"), "Aster Vane");
  EXPECT_EQ(guilds[0].Int("Member"), 4);
  EXPECT_EQ(rig.Ask("/club/rank", {{"rTimer", "1"}}).Int("TimeCode"), time);

  rig.backend->world.data.Get<GuildBook>().Find("4")->Land = 9;
  const Json changed = rig.Ask("/club/rank", {{"rTimer", "1"}});
  EXPECT_EQ(changed.Int("TimeCode"), time + 1);
  EXPECT_EQ(changed.At("Medalist").At("clan").Items()[0].Text("guildName"), "Puddle Guard");
}

TEST_P(SocialTest, ArenaWinsDuelsAndKillsCountForTheBoards) {
  auto& battles = rig.backend->Get<Battles>();
  const auto deeds = [](WirePlayer& player) {
    const Deeds& of = player.character.data.Get<Deeds>();
    return std::tuple(of.SPoints, of.DPoints, of.kills, of.wkills);
  };
  Battle duel;
  duel.order.teams = {{{&ada.character}, {&bo.character}}};
  duel.seats.push_back({.character = ada.character, .team = 1, .tag = 1});
  duel.seats.push_back({.character = bo.character, .team = 2, .tag = 4});
  battles.died.Emit(duel, &duel.seats[1], &duel.seats[0]);
  battles.died.Emit(duel, &duel.seats[0], nullptr);         // a fall
  battles.died.Emit(duel, &duel.seats[0], &duel.seats[0]);  // a shot at one's own feet
  duel.whowin = 1;
  battles.finished.Emit(duel);
  EXPECT_EQ(deeds(ada), std::tuple(1, 1, 1, 0));
  EXPECT_EQ(deeds(bo), std::tuple(0, 0, 0, 0));

  // An arena's bot, which its server reports by its killer alone, is a foe downed, as on the
  // tasks; a bot is of the blue team, and a blue fighter downs none of them.
  Battle bots;
  bots.order.bots.count = 3;
  bots.seats.push_back({.character = ada.character, .team = 1, .tag = 1});
  battles.died.Emit(bots, nullptr, &bots.seats[0]);
  EXPECT_EQ(deeds(ada), std::tuple(1, 1, 2, 0));
  bots.seats.front().team = battle_protocol::blueTeam;
  battles.died.Emit(bots, nullptr, &bots.seats[0]);
  EXPECT_EQ(deeds(ada), std::tuple(1, 1, 2, 0));

  Battle war;
  war.order.mode = battle_protocol::GameMode::LandWar;
  war.seats.push_back({.character = bo.character, .team = 1, .tag = 1});
  war.seats.push_back({.character = cy.character, .team = 2, .tag = 2});
  war.seats.push_back({.character = ada.character, .team = 1, .tag = 3});
  battles.died.Emit(war, &war.seats[1], &war.seats[0]);
  battles.died.Emit(war, &war.seats[2], &war.seats[0]);  // a team mate caught in the blast
  war.whowin = 1;
  battles.finished.Emit(war);
  EXPECT_EQ(deeds(bo), std::tuple(0, 0, 0, 1)) << "a war is no arena win";

  // One who left has no win on the boards for the side that it left, as it is paid none.
  Battle deserted;
  deserted.order.teams = {{{&bo.character, &cy.character}, {&ada.character}}};
  deserted.seats.push_back({.character = bo.character, .team = 1, .tag = 1});
  deserted.seats.push_back(
      {.character = cy.character, .team = 1, .tag = 2, .state = Seat::State::Left});
  deserted.seats.push_back({.character = ada.character, .team = 2, .tag = 4});
  deserted.whowin = 1;
  battles.finished.Emit(deserted);
  EXPECT_EQ(deeds(bo), std::tuple(1, 0, 0, 1));
  EXPECT_EQ(deeds(cy), std::tuple(0, 0, 0, 0)) << "a leaver";

  const Json board = rig.Ask("/player/duel", {});
  const auto& rows = board.At("Dataz").At("player").Items();
  const auto adaRow = std::ranges::find_if(
      rows, [&](const Json& row) { return row.Text("_id") == ada.character.Cid(); });
  ASSERT_NE(adaRow, rows.end());
  EXPECT_EQ(adaRow->Int("DPoints"), 1);
}

}  // namespace
}  // namespace craterwind::practice
