// Friends and marriage by taps alone, with two clients.
#include <gmock/gmock.h>

#include "engine/device/input.h"
#include "engine/ui/button.h"
#include "engine/ui/desk.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll.h"
#include "engine/ui/text.h"
#include "net/web_request.h"
#include "practice/social/guilds.h"
#include "practice/social/mail.h"
#include "practice/social/social_world.h"
#include "session/character_name.h"
#include "session/hub/menu_hub.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
#include "session/user_account_hash.h"
#include "session/user_account_manager.h"
#include "tests/support/journey.h"
#include "tests/support/readable_names.h"

namespace craterwind::test {
namespace {

using testing::IsEmpty;

void OpenProfileOf(Client& viewer, Client& shown) {
  viewer.Service<session::MenuHub>().OpenProfile(shown.Character().Cid());
  viewer.WaitForText(shown.Character().name);
}

std::vector<Object*> Rows(Client& client, std::string_view list) {
  return client.Find<ui::Scroll>(list).GetObject().Children();
}

TEST(Friends, AFriendIsAddedSeenOnlineAndRemovedFromTheList) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  ada.Tap("openList");
  ada.WaitForText("No friends yet");
  ada.ShotEverySize("social/friends_empty");
  ada.Tap("listTab0");

  OpenProfileOf(ada, ben);
  ada.Tap("Add friend");
  ada.WaitFor("Remove friend");
  ada.Tap("closeProfileBtn");
  ada.Tap("Friends");
  ada.WaitUntil([&] { return Rows(ada, "MyListPos").size() == 1; });
  Object& row = *Rows(ada, "MyListPos")[0];
  EXPECT_EQ(row.Part<ui::Text>("Namext").GetText(), "Benedict");
  EXPECT_TRUE(row.Part("OnlineObj").Shown());
  EXPECT_FALSE(row.Part("OfflineObj").Shown());
  ada.Shot("social/friends");

  ada.Tap("Search");
  EXPECT_TRUE(ada.Find<ui::InputField>("SearchField").Focused()) << "the name is typed at once";
  ada.Type("SearchField", "  ");
  ada.Tap("searchBtn");
  ada.Wait(0.5f);
  EXPECT_THAT(Rows(ada, "SearchPos"), IsEmpty()) << "two blanks are no search";
  ada.Type("SearchField", "NEDI");
  ada.Tap("searchBtn");
  ada.WaitUntil([&] { return Rows(ada, "SearchPos").size() == 1; });
  EXPECT_FALSE(ada.Shows("noMatches"));
  // Benedict has no guild: his name stands in the middle of the row, over no empty line.
  ada.Service<ui::Desk>().Arrange();
  Object& found = *Rows(ada, "SearchPos")[0];
  const Rect line = found.Get<ui::Widget>().WindowBox();
  const Rect name = found.Part<ui::Widget>("Namext").WindowBox();
  ASSERT_FALSE(name.Empty());
  EXPECT_NEAR(name.Centre().y, line.Centre().y, 2);
  ada.Shot("social/friends_search");
  ada.Type("SearchField", "Nobody Here");
  ada.Tap("searchBtn");
  ada.WaitForText("Nobody goes by that name");
  EXPECT_THAT(Rows(ada, "SearchPos"), IsEmpty());
  ada.CheckLayout("a search that finds nobody");
  ada.Tap("Guild");
  ada.WaitForText("You are in no guild yet");
  EXPECT_THAT(Rows(ada, "ClanPos"), IsEmpty()) << "Adaline has no guild";
  ada.CheckLayout("the guild list of the guildless");

  ada.Tap("Friends");
  ada.Tap(row.Part<ui::Button>("DellButton"));
  ada.WaitUntil([&] { return Rows(ada, "MyListPos").empty(); });
  EXPECT_THAT(ada.Character().data.Get<practice::FriendList>().ids, IsEmpty());
  ada.WaitForText("No friends yet");
}

// A guild's name of the widest 20 letters, with the longest title beside it, is shown whole in the
// rows of the friends panel, the partner's among them: it ended in an ellipsis in a row with room
// to spare. Cyrillic capitals are wider than W by a third in bold: a partner of fourteen of them
// lost the last three to an ellipsis too.
TEST(Friends, TheWidestGuildNameIsWholeInTheRows) {
  for (const auto& [letter, shots] : {std::pair{"W", ""}, {"Ш", "_cyrillic"}}) {
    Journey game;
    std::string wide;
    for (int n = 0; n < practice::Guilds::longestName; ++n) wide += letter;
    practice::Guild& foxes = *game.Backend().world.data.Get<practice::GuildBook>().Find("1");
    foxes.guildName = wide;
    const auto inFoxes = [&](practice::Character& c) {
      c.guildId = foxes.gid;
      c.guildName = wide;
      c.guildPos = 9;  // "Lieutenant General"
    };
    Client& ada = game.NewPlayer("MMMMMMMMMMMMMM", inFoxes);
    std::string partner;
    for (int n = 0; n < session::longestCharacterName; ++n) partner += "Щ";
    Client& ben = game.NewPlayer(partner, inFoxes);
    ada.Character().partnerCid = ben.Character().Cid();
    ben.Character().partnerCid = ada.Character().Cid();
    const auto expectWhole = [&](std::string_view list) {
      ada.Service<ui::Desk>().Arrange();
      for (Object* row : Rows(ada, list)) {
        auto& guild = row->Part<ui::Text>("GuildTxt");
        const float whole =
            ada.Service<ui::Desk>().Metrics().Width(guild.GetText(), guild.lettering.font);
        EXPECT_GE(guild.Box().size.x + 0.5f, whole) << list << ": " << guild.GetText();
      }
    };
    ada.Tap("openList");
    ada.WaitForText("Partner");
    ASSERT_EQ(Rows(ada, "MyListPos").size(), 1);
    expectWhole("MyListPos");
    ada.Shot(std::string("social/friends_partner_guild_widest") + shots);
    ExpectNamesWhole(ada, {partner}, "the partner's row");
    ada.WaitUntil([&] { return ada.CanTap("Guild"); });
    ada.Tap("Guild");
    ada.WaitUntil([&] { return Rows(ada, "ClanPos").size() == 6; });
    expectWhole("ClanPos");
    ada.Shot(std::string("social/friends_guild_widest") + shots);
  }
}

// The guild tab follows the player's own guild: sent away, he is shown no guild mates, neither by
// the tab that shows nor by one opened again before its list would be fetched anew, and taken in
// again, he is shown the guild's, and his own rank as an officer changes it.
TEST(Friends, TheGuildTabFollowsTheGuildLeftOrJoined) {
  Journey game;
  const auto inPuddleGuard = [](int rank) {
    return [rank](practice::Character& c) {
      c.guildId = "4";
      c.guildName = "Puddle Guard";
      c.guildPos = rank;
    };
  };
  Client& ada = game.NewPlayer("Adaline", inPuddleGuard(9));
  Client& ben = game.NewPlayer("Benedict", inPuddleGuard(3));
  const auto charge = [&](Client& from, const char* event, net::Json data) {
    from.Service<session::NetworkClient>().Emit(event, std::move(data));
  };
  const net::Json named = net::Json::Object({{"CharId", ben.Character().Cid()}});
  ben.Tap("openList");
  ben.WaitUntil([&] { return ben.CanTap("Guild"); });
  ben.Tap("Guild");
  ben.WaitUntil([&] { return Rows(ben, "ClanPos").size() == 4; });

  charge(ada, "KickMember", named);
  ben.WaitForText("You are in no guild yet");
  EXPECT_THAT(Rows(ben, "ClanPos"), IsEmpty());

  charge(ben, "ApplyGuild", net::Json::Object({{"GuildId", "4"}}));
  ben.Wait(0.5f);
  charge(ada, "ApplyAccept", net::Json::Object({{"cidg", ben.Character().Cid()}}));
  ben.WaitUntil([&] { return Rows(ben, "ClanPos").size() == 4; });
  EXPECT_FALSE(ben.Shows("noGuildMates"));

  // A rank that another officer gives shows on his own row at once.
  const auto ownTitle = [&] {
    for (Object* row : Rows(ben, "ClanPos")) {
      if (row->Part<ui::Text>("Namext").GetText() == "Benedict") {
        return std::string(row->Part<ui::Text>("PosTxt").GetText());
      }
    }
    return std::string();
  };
  EXPECT_EQ(ownTitle(), "Recruit");
  charge(ada, "PromoteMember", named);
  ben.WaitUntil([&] { return ownTitle() == "Veteran"; });

  ben.Tap("Friends");
  charge(ada, "KickMember", named);
  ben.WaitUntil([&] { return ben.Character().guildId == "0"; });
  ben.Wait(0.5f);
  ben.Tap("Guild");
  ben.WaitForText("You are in no guild yet");
  EXPECT_THAT(Rows(ben, "ClanPos"), IsEmpty());
}

// On a stalled backend each list of the panel says that it waits and gives up with a word, never
// telling one with a friend that they have none; opened again, it asks again.
TEST(Friends, EveryListWaitsInTheOpenForAStalledBackend) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  OpenProfileOf(ada, ben);
  ada.Tap("Add friend");
  ada.WaitFor("Remove friend");
  ada.Tap("closeProfileBtn");
  const auto stalled = [&](const std::function<void()>& ask) {
    game.StallBackend(true);
    ask();
    ada.Wait(1);
    EXPECT_TRUE(ada.Reads("One moment..."));
    ada.WaitForText("No Answer! Try Again", 2 * net::WebRequest::giveUpSeconds);
    EXPECT_FALSE(ada.Reads("No friends yet"));
    game.StallBackend(false);
    ada.Wait(session::RequestLock::gaveUpSeconds);
  };
  stalled([&] { ada.Tap("openList"); });
  ada.Tap("closeListBtn");
  ada.Tap("openList");
  ada.WaitUntil([&] { return Rows(ada, "MyListPos").size() == 1; });
  stalled([&] { ada.Tap("listTab1"); });
  stalled([&] {
    ada.Tap("listTab3");
    ada.Type("SearchField", "NEDI");
    ada.Tap("searchBtn");
  });
}

// The own list, slow behind its partner's answer and given up on, failed after the guild's tab had
// asked for its list: it gave up on the guild's wait, with the word, while the guild's list was on
// its way still.
TEST(Friends, AListGivenUpOnLeavesTheWaitOfTheTabAskedSinceAlone) {
  Journey game;
  Client& ben = game.NewPlayer("Benedict");
  Client& ada = game.NewPlayer(
      "Adaline", [&](practice::Character& c) { c.partnerCid = ben.Character().Cid(); });
  ben.Character().partnerCid = ada.Character().Cid();
  game.StallBackend(true);
  ada.Tap("openList");
  ada.Wait(session::RequestLock::giveUpSeconds / 2);
  // The partner is answered halfway through the wait; the friends, asked for then, are not.
  game.StallBackend(false);
  ada.WaitUntil([&] { return !Rows(ada, "MyListPos").empty(); });
  game.StallBackend(true);
  ada.WaitForText("No Answer! Try Again", session::RequestLock::giveUpSeconds);
  ada.Tap("listTab1");
  // Past the own list's failure, and short of the guild list's.
  ada.Wait(session::RequestLock::giveUpSeconds / 2 + 0.5f);
  EXPECT_FALSE(ada.Reads("No Answer! Try Again"));
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.CanTap("listTab0")) << "the guild's list is waited for";
}

// A search that finds nobody says so until the next search starts: one that then gets no answer
// says nothing of the name asked for before it, and offers to ask again for its own.
TEST(Friends, ANewSearchTakesAwayTheWordOfTheLastOne) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  game.NewPlayer("Benedict");
  ada.Tap("openList");
  ada.WaitForText("No friends yet");
  ada.Tap("listTab3");
  ada.Type("SearchField", "Nobody Here");
  ada.Tap("searchBtn");
  ada.WaitForText("Nobody goes by that name");
  game.StallBackend(true);
  ada.Type("SearchField", "NEDI");
  ada.Tap("searchBtn");
  ada.Step();
  EXPECT_FALSE(ada.Shows("noMatches")) << "as the search starts";
  ada.Wait(session::RequestLock::giveUpSeconds + session::RequestLock::gaveUpSeconds);
  EXPECT_FALSE(ada.Shows("noMatches")) << "at its give-up";
  ASSERT_TRUE(ada.Shows("searchAgain"));
  game.StallBackend(false);
  ada.Tap("searchAgain");
  ada.WaitUntil([&] { return Rows(ada, "SearchPos").size() == 1; });
  EXPECT_FALSE(ada.Shows("noMatches"));
}

// A friend added on a card, whose answer comes late while the list is being fetched, fetches the
// list anew; the wait that the player asked for ends with that list and does not hang over it.
TEST(Friends, AFriendAddedLateWhileTheListLoadsLeavesNoWaitOverIt) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  OpenProfileOf(ada, ben);
  game.StallBackend(true);
  ada.Tap("Add friend");
  ada.Wait(session::RequestLock::giveUpSeconds + session::RequestLock::gaveUpSeconds + 0.5f);
  ada.Tap("closeProfileBtn");
  ada.Tap("openList");
  game.StallBackend(false);
  ada.WaitUntil([&] { return Rows(ada, "MyListPos").size() == 1; });
  ada.Wait(1);
  EXPECT_FALSE(ada.Shows("ListBlock"));
  EXPECT_FALSE(ada.Reads("One moment..."));
}

// A friend request refused after its give-up was refused all the same, and says so while the card
// is open; once the player has closed the card, the refusal does not come over the town.
TEST(Friends, ALateRefusalOfAFriendSaysSoOnlyOnTheCard) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    OpenProfileOf(ada, ben);
    ada.WaitFor("Add friend");
    // Befriended meanwhile from another device: the card still offers it.
    auto& friends = ada.Character().data.Get<practice::FriendList>();
    friends.ids = {ben.Character().id};
    game.StallBackend(true);
    ada.Tap("Add friend");
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    if (closed) ada.Tap("closeProfileBtn");
    game.StallBackend(false);
    ada.Wait(0.5f);
    EXPECT_EQ(ada.Reads("Already your friend"), !closed);
    friends.ids.clear();
    ada.Wait(2);
    if (!closed) ada.Tap("closeProfileBtn");
  }
  // An unasked word still comes over the town.
  ada.Player().Refuse("Already your friend");
  ada.Wait(0.5f);
  EXPECT_TRUE(ada.Reads("Already your friend"));
}

// A list that the data page refuses at once says so at once, and does not keep the player waiting
// for the lock's time-out; closed, its screen opens again as before.
TEST(Lists, AListThatIsRefusedGivesUpAtOnce) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  ada.Service<session::UserAccountHash>().hillOut = "not the password";
  const auto refused = [&](std::string_view what, const std::function<void()>& ask) {
    SCOPED_TRACE(what);
    ask();
    ada.WaitForText("No Answer! Try Again", 1.5f);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    EXPECT_FALSE(ada.Reads("No Answer! Try Again"));
  };
  refused("own friends", [&] { ada.Tap("openList"); });
  refused("guild-mates", [&] { ada.Tap("listTab1"); });
  refused("search", [&] {
    ada.Tap("listTab3");
    ada.Type("SearchField", "NEDI");
    ada.Tap("searchBtn");
  });
  ada.Tap("closeListBtn");
  refused("mail", [&] { ada.Tap("openMail"); });
  ada.Tap("closeMailBtn");
  refused("boards", [&] { ada.Tap("openRank"); });
  ada.Tap("closeRankBtn");
  refused("market", [&] { ada.Tap("openAuction"); });
  ada.Tap("closeShopBtn");
  refused("profile", [&] { ada.Service<session::MenuHub>().OpenProfile(ben.Character().Cid()); });
  ada.Tap("closeProfileBtn");
  refused("guilds", [&] { ada.Tap("openGuild"); });
}

// The list lies under the profile that it opens: a friend removed there leaves it at once.
TEST(Friends, AFriendRemovedFromTheProfileLeavesTheListUnderIt) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  OpenProfileOf(ada, ben);
  ada.Tap("Add friend");
  ada.WaitFor("Remove friend");
  ada.Tap("closeProfileBtn");
  ada.Tap("openList");
  ada.WaitUntil([&] { return Rows(ada, "MyListPos").size() == 1; });

  ada.Tap(Rows(ada, "MyListPos")[0]->Part<ui::Button>("rowProfileBtn"));
  ada.WaitFor("Remove friend");
  ada.Tap("Remove friend");
  ada.WaitFor("Add friend");
  ada.Tap("closeProfileBtn");
  ada.WaitUntil([&] { return Rows(ada, "MyListPos").empty(); });
  ada.WaitForText("No friends yet");
}

// A removal refused after its give-up, once the player has closed the list, says nothing over the
// town; while the list is open it says so there.
TEST(Friends, ALateRefusedRemovalSaysSoOnlyOverTheList) {
  Journey game;
  Client& ben = game.NewPlayer("Benedict");
  Client& ada = game.NewPlayer("Adaline");
  auto& friends = ada.Character().data.Get<practice::FriendList>();
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    friends.ids = {ben.Character().id};
    ada.Tap("openList");
    ada.WaitUntil([&] { return Rows(ada, "MyListPos").size() == 1; });
    game.StallBackend(true);
    ada.Tap(Rows(ada, "MyListPos")[0]->Part<ui::Button>("DellButton"));
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    // Removed meanwhile from another device.
    friends.ids.clear();
    if (closed) ada.Tap("closeListBtn");
    game.StallBackend(false);
    ada.Wait(0.5f);
    EXPECT_EQ(ada.Reads("That player is not your friend"), !closed);
    ada.Wait(2);
    if (!closed) ada.Tap("closeListBtn");
  }
}

// A removal answered after its give-up lets go of no wait that began since: the guild's list, asked
// for meanwhile, still waits in the open for its own answer.
TEST(Friends, ALateRemovalLeavesTheWaitOfTheNextListAlone) {
  Journey game;
  Client& ben = game.NewPlayer("Benedict");
  Client& ada = game.NewPlayer("Adaline");
  ada.Character().data.Get<practice::FriendList>().ids = {ben.Character().id};
  ada.Tap("openList");
  ada.WaitUntil([&] { return Rows(ada, "MyListPos").size() == 1; });
  game.StallBackend(true);
  ada.Tap(Rows(ada, "MyListPos")[0]->Part<ui::Button>("DellButton"));
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("listTab1");
  ada.Wait(1);
  ASSERT_TRUE(ada.Reads("One moment..."));
  ada.Service<session::NetworkClient>().Raise("SuccessDellR", net::Json::Object());
  ada.Wait(0.3f);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_TRUE(ada.Shows("ListBlock"));
  game.StallBackend(false);
  ada.WaitUntil([&] { return !ada.Shows("ListBlock"); });
}

// A divorce answered after its give-up says so as a notice, as any divorce does; it is then
// answered, and the next refusal that comes over the town, once the list is closed, is its own and
// is said.
TEST(Friends, ADivorceAnsweredAfterItsGiveUpLeavesTheNextRefusalSaid) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  ada.Character().partnerCid = ben.Character().Cid();
  ben.Character().partnerCid = ada.Character().Cid();
  ada.Tap("openList");
  ada.WaitFor("Divorce");
  ada.Tap("Divorce");
  ada.WaitFor("confirmDivorceBtn");
  game.StallBackend(true);
  ada.Tap("confirmDivorceBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Tap("Cancel");
  ada.Tap("closeListBtn");
  game.StallBackend(false);
  ada.WaitForText("You are divorced");
  ada.WaitUntil([&] { return !ada.Reads("You are divorced"); });
  ada.Player().Refuse("Your friend list is full");
  ada.Wait(0.5f);
  EXPECT_TRUE(ada.Reads("Your friend list is full"));
}

// A friend request whose link drops is lost with it: the link comes back and the town with it,
// the card is closed, and the next refusal over the town, its own, is said. The link may drop
// before the give-up, which is then made on the new link, or after it.
TEST(Friends, ARequestLostWithItsLinkLeavesTheNextRefusalSaid) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  const auto dropLink = [&] {
    game.network->Sever(game.Backend().server.Port());
    game.StallBackend(false);
    ada.WaitForScene("Loader");
    ada.WaitForTown();
  };
  for (const bool beforeGiveUp : {true, false}) {
    SCOPED_TRACE(beforeGiveUp ? "dropped before the give-up" : "dropped after it");
    OpenProfileOf(ada, ben);
    ada.WaitFor("Add friend");
    // Befriended meanwhile from another device: the request would be refused, were it answered.
    ada.Character().data.Get<practice::FriendList>().ids = {ben.Character().id};
    game.StallBackend(true);
    ada.Tap("Add friend");
    if (beforeGiveUp) dropLink();
    ada.Wait(session::RequestLock::giveUpSeconds + session::RequestLock::gaveUpSeconds);
    if (!beforeGiveUp) dropLink();
    EXPECT_FALSE(ada.Shows("ProfilePnl"));
    ada.Player().Refuse("Your friend list is full");
    ada.Wait(0.5f);
    EXPECT_TRUE(ada.Reads("Your friend list is full"));
    ada.Wait(session::RequestLock::gaveUpSeconds);
    ada.Character().data.Get<practice::FriendList>().ids.clear();
  }
}

// A request given up on and then lost with its link, and one given up on after the link came back:
// only the second is owed, and its refusal, once the card is closed, is the one kept quiet.
TEST(Friends, OnlyTheRequestOfTheLinkThatCameBackIsOwed) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  const auto askInVain = [&] {
    OpenProfileOf(ada, ben);
    ada.WaitFor("Add friend");
    // Befriended meanwhile from another device: the card still offers it.
    ada.Character().data.Get<practice::FriendList>().ids = {ben.Character().id};
    game.StallBackend(true);
    ada.Tap("Add friend");
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  };
  askInVain();
  game.network->Sever(game.Backend().server.Port());
  game.StallBackend(false);
  ada.WaitForScene("Loader");
  ada.WaitForTown();
  ada.Character().data.Get<practice::FriendList>().ids.clear();
  askInVain();
  ada.Tap("closeProfileBtn");
  game.StallBackend(false);
  ada.Wait(0.5f);
  EXPECT_FALSE(ada.Reads("Already your friend"));
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Player().Refuse("Your friend list is full");
  ada.Wait(0.5f);
  EXPECT_TRUE(ada.Reads("Your friend list is full"));
}

// A card opened anew after a friend request was lost with its link waits for a profile, whose
// give-up owes no refusal: the next refusal over the town, once it is closed, is said.
TEST(Friends, AProfileThatGivesUpAfterALostRequestOwesNoRefusal) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  OpenProfileOf(ada, ben);
  ada.WaitFor("Add friend");
  game.StallBackend(true);
  ada.Tap("Add friend");
  game.network->Sever(game.Backend().server.Port());
  game.StallBackend(false);
  ada.WaitForScene("Loader");
  ada.WaitForTown();
  auto& account = ada.Service<session::UserAccountHash>();
  const std::string password = std::exchange(account.hillOut, "not the password");
  ada.Service<session::MenuHub>().OpenProfile(ben.Character().Cid());
  ada.WaitForText("No Answer! Try Again", 1.5f);
  account.hillOut = password;
  ada.Tap("closeProfileBtn");
  ada.Player().Refuse("Your friend list is full");
  ada.Wait(0.5f);
  EXPECT_TRUE(ada.Reads("Your friend list is full"));
}

// A removal and then a divorce, both given up on, owe a refusal each. The removal's answer, a
// success or a refusal, answers its own, and the divorce's refusal, once the list is closed, is
// still kept quiet; the next refusal over the town is said.
TEST(Friends, EachOfTwoGiveUpsIsAnsweredByItsOwnAnswer) {
  for (const bool removed : {true, false}) {
    SCOPED_TRACE(removed ? "the removal is done" : "the removal is refused");
    Journey game;
    Client& ben = game.NewPlayer("Benedict");
    Client& cyd = game.NewPlayer("Cyrus");
    Client& ada = game.NewPlayer("Adaline", [&](practice::Character& c) {
      c.data.Get<practice::FriendList>().ids = {cyd.Character().id};
      c.partnerCid = ben.Character().Cid();
    });
    ben.Character().partnerCid = ada.Character().Cid();
    ada.Tap("openList");
    ada.WaitFor("Divorce");
    const auto friendRow = [&] {
      for (Object* row : Rows(ada, "MyListPos")) {
        if (row->Part<ui::Text>("Namext").GetText() == "Cyrus") return row;
      }
      return static_cast<Object*>(nullptr);
    };
    ada.WaitUntil([&] { return friendRow() != nullptr; });
    game.StallBackend(true);
    ada.Tap(friendRow()->Part<ui::Button>("DellButton"));
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    ada.Tap("Divorce");
    ada.Tap("confirmDivorceBtn");
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Tap("Cancel");
    ada.Tap("closeListBtn");
    // Divorced, and maybe unfriended, meanwhile from another device.
    ada.Character().partnerCid.clear();
    ben.Character().partnerCid.clear();
    if (!removed) ada.Character().data.Get<practice::FriendList>().ids.clear();
    game.StallBackend(false);
    ada.Wait(0.5f);
    EXPECT_TRUE(ada.Character().data.Get<practice::FriendList>().ids.empty());
    EXPECT_FALSE(ada.Reads("That player is not your friend"));
    EXPECT_FALSE(ada.Reads("You are not married"));
    ada.Player().Refuse("Your friend list is full");
    ada.Wait(0.5f);
    EXPECT_TRUE(ada.Reads("Your friend list is full"));
  }
}

// Two removals, the first given up on: each answer takes its own friend's row off the list.
TEST(Friends, EachLateRemovalTakesItsOwnRow) {
  Journey game;
  Client& ben = game.NewPlayer("Benedict");
  Client& cyd = game.NewPlayer("Cyrus");
  Client& ada = game.NewPlayer("Adaline", [&](practice::Character& c) {
    c.data.Get<practice::FriendList>().ids = {ben.Character().id, cyd.Character().id};
  });
  ada.Tap("openList");
  ada.WaitUntil([&] { return Rows(ada, "MyListPos").size() == 2; });
  const auto remove = [&](std::string_view name) {
    for (Object* row : Rows(ada, "MyListPos")) {
      if (row->Part<ui::Text>("Namext").GetText() == name) {
        return ada.Tap(row->Part<ui::Button>("DellButton"));
      }
    }
    Fail("{} is not listed", name);
  };
  game.StallBackend(true);
  remove("Benedict");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  remove("Cyrus");
  game.StallBackend(false);
  ada.WaitUntil([&] { return ada.Character().data.Get<practice::FriendList>().ids.empty(); });
  ada.Wait(0.5f);
  EXPECT_TRUE(Rows(ada, "MyListPos").empty());
  EXPECT_TRUE(ada.Reads("No friends yet"));
}

// A removal given up on is answered late, while a removal or a divorce asked after it is still out:
// the answer takes its own row, and leaves the later request's wait until that one's own answer.
TEST(Friends, ALateRemovalLeavesTheWaitOfTheRequestAfterIt) {
  struct Case {
    std::string_view name;
    std::function<void(Client&)> ask;
    std::string_view blocked;  // while it waits
  };
  const auto remove = [](Client& ada, std::string_view name) {
    for (Object* row : Rows(ada, "MyListPos")) {
      if (row->Part<ui::Text>("Namext").GetText() == name) {
        return ada.Tap(row->Part<ui::Button>("DellButton"));
      }
    }
    Fail("{} is not listed", name);
  };
  for (const auto& [name, ask, blocked] : {
           Case{"a removal", [&](Client& ada) { remove(ada, "Cyrus"); }, "closeListBtn"},
           {"a divorce",
            [](Client& ada) {
              ada.Tap("Divorce");
              ada.Tap("confirmDivorceBtn");
            },
            "confirmDivorceBtn"},
       }) {
    SCOPED_TRACE(name);
    Journey game;
    Client& ben = game.NewPlayer("Benedict");
    Client& cyd = game.NewPlayer("Cyrus");
    Client& dot = game.NewPlayer("Dorothea");
    Client& ada = game.NewPlayer("Adaline", [&](practice::Character& c) {
      c.data.Get<practice::FriendList>().ids = {ben.Character().id, cyd.Character().id};
      c.partnerCid = dot.Character().Cid();
    });
    dot.Character().partnerCid = ada.Character().Cid();
    ada.Tap("openList");
    ada.WaitUntil([&] { return Rows(ada, "MyListPos").size() == 3; });
    auto& link = ada.Service<session::NetworkClient>();
    link.SetPaused(true);
    remove(ada, "Benedict");
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    game.StallBackend(true);
    ask(ada);
    link.SetPaused(false);
    ada.Wait(0.5f);
    EXPECT_EQ(Rows(ada, "MyListPos").size(), 2) << "Benedict's row went";
    EXPECT_FALSE(ada.CanTap(blocked)) << "the later request still waits";
    game.StallBackend(false);
    ada.WaitUntil([&] { return ada.CanTap("closeListBtn"); });
  }
}

// A notice that the client raises itself lets go of a removal's lock but is not its answer: the
// removal is still out, its answer takes its own row, and the removal asked since still waits.
TEST(Friends, ANoticeThatIsAnothersLeavesTheRemovalOut) {
  Journey game;
  Client& ben = game.NewPlayer("Benedict");
  Client& cyd = game.NewPlayer("Cyrus");
  Client& ada = game.NewPlayer("Adaline", [&](practice::Character& c) {
    c.data.Get<practice::FriendList>().ids = {ben.Character().id, cyd.Character().id};
  });
  ada.Tap("openList");
  ada.WaitUntil([&] { return Rows(ada, "MyListPos").size() == 2; });
  const auto remove = [&](std::string_view name) {
    for (Object* row : Rows(ada, "MyListPos")) {
      if (row->Part<ui::Text>("Namext").GetText() == name) {
        return ada.Tap(row->Part<ui::Button>("DellButton"));
      }
    }
    Fail("{} is not listed", name);
  };
  auto& link = ada.Service<session::NetworkClient>();
  link.SetPaused(true);
  remove("Benedict");
  ada.Service<session::MenuHub>().OpenProfile("nobody");
  ada.WaitForText("There is no such player");
  ada.Tap("closeProfileBtn");
  ada.Wait(0.5f);
  game.StallBackend(true);
  remove("Cyrus");
  link.SetPaused(false);
  ada.Wait(0.5f);
  ASSERT_EQ(Rows(ada, "MyListPos").size(), 1);
  EXPECT_EQ(Rows(ada, "MyListPos")[0]->Part<ui::Text>("Namext").GetText(), "Cyrus");
  EXPECT_FALSE(ada.CanTap("closeListBtn")) << "Cyrus's removal still waits";
  game.StallBackend(false);
  ada.WaitUntil([&] { return Rows(ada, "MyListPos").empty(); });
}

// A proposal that comes up while the chat is being typed in takes the keys from it: what was typed
// for the proposal went on into the chat's field beneath, out of sight.
TEST(Friends, AProposalOverTheChatTakesTheKeysFromIt) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  ben.Tap("openChat");
  ben.Type("MsgTmp", "hello");
  OpenProfileOf(ada, ben);
  ada.Tap("Propose");
  EXPECT_TRUE(ada.Find<ui::InputField>("ProposalInput").Focused()) << "her word is typed at once";
  ada.Type("ProposalInput", "XAKZSRPP");
  ada.Tap("sendProposalBtn");

  ben.WaitForText("A proposal!");
  const auto type = [&](std::string text) {
    ben.Service<Input>().Post(TextEvent{std::move(text)});
    ben.Step();
  };
  type(" there");
  EXPECT_EQ(ben.TextOf("MsgTmp"), "hello");
  ben.PressKey("Tab");
  type("QVCDLETM0");
  ben.PressKey("Return");
  ada.WaitForText("Benedict said yes!");
  EXPECT_EQ(ben.TextOf("MsgTmp"), "hello");
}

TEST(Friends, AProposalIsAcceptedByTypedWordsAndTheDivorceFreesBoth) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  OpenProfileOf(ada, ben);
  ada.Tap("Propose");
  ada.Type("ProposalInput", "xakzsrpp");
  ada.Tap("sendProposalBtn");
  ada.WaitForText("Type the Word: XAKZSRPP");
  ada.Shot("social/propose");
  ada.Type("ProposalInput", "XAKZSRPP");
  ada.Tap("sendProposalBtn");

  ben.WaitForText("A proposal!");
  EXPECT_TRUE(ben.Reads("Adaline"));
  ben.Type("ProAcceptInput", "QVCDLETMO");
  ben.Tap("acceptProposalBtn");
  ben.WaitForText("Type the word : QVCDLETM0");
  ben.Shot("social/proposal_answer");
  ben.Type("ProAcceptInput", "QVCDLETM0");
  ben.Tap("acceptProposalBtn");
  ada.WaitForText("Benedict said yes!");
  EXPECT_EQ(ada.Character().partnerCid, ben.Character().Cid());
  // The card that she proposed from tells it too, and offers no second proposal.
  ada.WaitForText("Married to Adaline");
  EXPECT_FALSE(ada.Shows("ProposeBtn"));
  EXPECT_TRUE(ada.Shows("PartnerBtn"));
  EXPECT_EQ(game.Backend().Get<practice::Mail>().LettersOf(ben.Character()).size(), 1U);
  // Each ring waits in the mail, and both badges say so at once, without leaving the town.
  for (Client* spouse : {&ada, &ben}) {
    spouse->WaitUntil([&] { return spouse->Shows("badge0") && spouse->TextOf("badge0") == "1"; });
  }

  ada.Tap("closeProfileBtn");
  ada.Tap("openList");
  ada.WaitUntil([&] { return Rows(ada, "MyListPos").size() == 1; });
  EXPECT_EQ(ada.Service<session::UserAccountManager>().PartnerCid, ben.Character().Cid());
  ada.WaitForText("Partner");
  EXPECT_FALSE(ada.Reads("A proposal costs")) << "she is married";
  ada.Shot("social/friends_partner");
  ada.WaitFor("Divorce");  // the partner's row comes a moment before the rest of the list
  ada.Tap("Divorce");
  ada.WaitFor("confirmDivorceBtn");
  ada.Shot("social/divorce");
  ada.Tap("confirmDivorceBtn");
  ada.WaitForText("You are divorced");
  EXPECT_FALSE(ada.Shows("DivrocePanel"));
  ada.WaitUntil([&] { return Rows(ada, "MyListPos").empty(); });
  ada.WaitForText("No friends yet");
  EXPECT_TRUE(ada.Reads("A proposal costs")) << "she is free to propose again";
  EXPECT_THAT(ada.Character().partnerCid, IsEmpty());
  EXPECT_THAT(ben.Character().partnerCid, IsEmpty());
}

// Each proposal is answered by a word typed for it: one typed, or mistyped, for an earlier one
// that was declined would let a single tap, or the Return key, say yes to the next proposer.
TEST(Friends, ANewProposalIsAnsweredByAWordTypedAfresh) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  Client& cyrus = game.NewPlayer("Cyrus");
  for (Client* proposer : {&ada, &cyrus}) {
    OpenProfileOf(*proposer, ben);
    proposer->Tap("Propose");
    proposer->Type("ProposalInput", "XAKZSRPP");
    proposer->Tap("sendProposalBtn");
    ben.WaitForText("A proposal!");
    ben.WaitForText(proposer->Character().name);
    EXPECT_EQ(ben.Find<ui::InputField>("ProAcceptInput").GetText(), "");
    EXPECT_EQ(ben.Find<ui::Text>("AcceptError").GetText(), "");
    if (proposer == &ada) {
      ben.Type("ProAcceptInput", "QVCDLETMO");
      ben.Tap("acceptProposalBtn");
      ben.WaitForText("Type the word : QVCDLETM0");
      ben.Type("ProAcceptInput", "QVCDLETM0");
      ben.Tap("rejectProposalBtn");
      ada.WaitForText("Benedict declined your proposal");
    }
  }
  ben.Tap("acceptProposalBtn");
  ben.WaitForText("Type the word : QVCDLETM0");
  ben.Wait(0.5f);
  EXPECT_THAT(ben.Character().partnerCid, IsEmpty());
}

// One who says yes while a proposal of his own is open on the card is left with nothing to send.
TEST(Friends, SayingYesClosesTheOwnProposalForm) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  OpenProfileOf(ben, ada);
  ben.Tap("Propose");
  ASSERT_TRUE(ben.Shows("ProposalPanel"));
  OpenProfileOf(ada, ben);
  ada.Tap("Propose");
  ada.Type("ProposalInput", "XAKZSRPP");
  ada.Tap("sendProposalBtn");
  ben.WaitForText("A proposal!");
  ben.Type("ProAcceptInput", "QVCDLETM0");
  ben.Tap("acceptProposalBtn");
  ben.WaitForText("You are now married to Adaline");
  EXPECT_FALSE(ben.Shows("ProposalPanel"));
  EXPECT_EQ(ben.Character().partnerCid, ada.Character().Cid());
}

// A wedding or a divorce that another asked for is told by a notice, and the list that shows
// follows it at once: a partner's row left standing would offer a divorce from nobody.
TEST(Friends, TheListThatShowsFollowsADivorceThatThePartnerAskedFor) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  ada.Character().partnerCid = ben.Character().Cid();
  ben.Character().partnerCid = ada.Character().Cid();
  ada.Tap("openList");
  ada.WaitForText("Partner");
  ben.Service<session::NetworkClient>().Emit("SendDivorce");
  ada.WaitForText("Benedict has divorced you");
  ada.WaitUntil([&] { return Rows(ada, "MyListPos").empty(); });
  ada.WaitForText("No friends yet");
  EXPECT_THAT(ada.Service<session::UserAccountManager>().PartnerCid, IsEmpty());
}

TEST(Friends, AProposalAwayFromTheLobbyIsAnsweredAtOnceAndASecondOneWaits) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  Client& ben = game.NewPlayer("Benedict");
  ben.Service<session::UserAccountManager>().isLobby = false;
  OpenProfileOf(ada, ben);
  ada.Tap("Propose");
  ada.Type("ProposalInput", "XAKZSRPP");
  ada.Tap("sendProposalBtn");
  ada.WaitForText("Benedict must be in the main lobby to answer");
  EXPECT_FALSE(ben.Shows("ProposalRespondPanel"));

  ben.Service<session::UserAccountManager>().isLobby = true;
  auto& link = ben.Service<session::NetworkClient>();
  for (const char* cid : {"1", "2"}) {
    link.Raise("ProposalReach", net::Json::Object({{"cid", cid}, {"level", 7}, {"charName", cid}}));
  }
  ben.WaitForText("A proposal!");
  EXPECT_EQ(ben.TextOf("AcceptnameText"), "1") << "the first proposer stays";
  ben.Tap("Decline");
  EXPECT_FALSE(ben.Shows("ProposalRespondPanel"));

  // Taken from the lobby with a proposal on screen, as when a room's battle starts.
  ada.Tap("Propose");
  ada.Type("ProposalInput", "XAKZSRPP");
  ada.Tap("sendProposalBtn");
  ben.WaitForText("A proposal!");
  ben.GetRuntime().GetWorld().Load("Empty");
  ada.WaitForText("Benedict must be in the main lobby to answer");
  EXPECT_FALSE(ben.Shows("ProposalRespondPanel"));
}

}  // namespace
}  // namespace craterwind::test
