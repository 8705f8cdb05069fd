// The border caravan war by taps: an officer opens a raid from the guild panel's war table, the
// rooms of both sides fill by their poll, a member and a defender enter the caravan war, and a
// defender who falls there is offered a revive before entering again.
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "battle_client/game_manager_rt.h"
#include "battle_rules/fighter/motor_rb.h"
#include "engine/ui/button.h"
#include "engine/ui/paged_rows.h"
#include "net/multiplayer/server_manager.h"
#include "practice/battle/battles.h"
#include "practice/social/land_wars.h"
#include "practice/social/social_world.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
#include "session/user_account_manager.h"
#include "social/war/border_manager.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

// The seeded Puddle Guard holds no land; the Sky Foxes hold lands 1 to 4.
const auto inGuild = [](std::string gid, int rank) {
  return [gid, rank](practice::Character& character) {
    character.guildId = gid;
    character.guildPos = rank;
    character.wallet.coin = 2'000;
  };
};

std::vector<Object*> Rooms(Client& client) {
  return client.Find("borderPager").GetObject().Part("pageRows").Children();
}

void OpenWarTable(Client& player, std::string_view shot = {}) {
  player.Tap("openGuild");
  player.WaitFor("openBorderBtn");
  if (!shot.empty()) player.ShotEverySize(shot);
  player.Tap("openBorderBtn");
  player.WaitForText(" on the road");
  player.WaitUntil([&] { return !player.TextOf("CaravanText").empty(); });
}

// A raid that the guild opened on land 9, which nobody holds and so nobody defends.
void OpenRaidOnAFreeLand(Journey& game, std::string attacker) {
  auto& book = game.Backend().world.data.Get<practice::LandBook>();
  book.attacks.push_back({.land = 9,
                          .mode = static_cast<int>(battle_protocol::GameMode::LandCaravan),
                          .lobbyId = fmt::format("land{}", ++book.attacksOpened),
                          .attacker = std::move(attacker),
                          .defender = "0",
                          .openedAt = game.Backend().Now().time_since_epoch().count()});
}

void OpenSide(Client& player, const char* side, std::size_t rooms) {
  player.Tap(side);
  player.WaitUntil([&] { return Rooms(player).size() == rooms; }, 10);
}

TEST(BorderWar, ARaidIsOpenedJoinedByBothSidesAndAFallenDefenderRevives) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  Client& ben = game.NewPlayer("Benedict", inGuild("4", 3));
  Client& cyd = game.NewPlayer("Cyrus", inGuild("1", 3));
  auto& guilds = game.Backend().world.data.Get<practice::GuildBook>();
  guilds.Find("4")->wealthpoints = 1'000;

  OpenWarTable(ada, "social/guild_war_entry");
  EXPECT_EQ(ada.TextOf("CaravanText"), "0");
  ada.ShotEverySize("social/border_table");
  ada.Tap("attackSideBtn");
  ada.WaitUntil([&] { return ada.Shows("noBorderRooms"); });

  // The land menu: the first land is chosen, only other guilds' lands answer a touch.
  ada.Tap("CreateBtn");
  ada.WaitForText("Open a Caravan Raid");
  EXPECT_EQ(ada.TextOf("chosenLandTxt"), " (Amber Downs) Sky Foxes");
  EXPECT_TRUE(ada.Shows("landBtn1/landPick"));
  EXPECT_TRUE(ada.CanTap("landBtn4"));
  EXPECT_FALSE(ada.CanTap("landBtn9"));
  EXPECT_EQ(ada.TextOf("BorderPrice"), "100");
  ada.Tap("landBtn2");
  EXPECT_EQ(ada.TextOf("chosenLandTxt"), " (Mistfen) Sky Foxes");
  EXPECT_FALSE(ada.Shows("landBtn1/landPick"));
  ada.WaitUntil([&] { return ada.Shows("noAttackers"); });
  ada.ShotEverySize("social/border_land_menu");
  ada.Tap("attackLandBtn");
  ada.WaitForText("The caravan raid is open");
  ada.Shot("social/border_advisor");
  ada.Tap("closeAdvisorBtn");
  EXPECT_EQ(guilds.Find("4")->wealthpoints, 900);

  // The poll brings the new room without a tap; its caravans are the shared panel's.
  ada.WaitUntil([&] { return Rooms(ada).size() == 1; }, 6);
  EXPECT_THAT(ada.TextOf("borderPager/guildName"), testing::HasSubstr("Mistfen"));
  ada.ShotEverySize("social/border_rooms");
  ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("cannonBtn"));
  ada.WaitForText("Caravans");
  ada.Tap("buyCannonBtn");
  ada.WaitUntil([&] { return ada.Shows("CannonCheck0"); });
  EXPECT_EQ(guilds.Find("4")->wealthpoints, 900 - 300);
  ada.Tap("closeCannonBtn");

  // The owners see it on their table and defend.
  OpenWarTable(cyd);
  EXPECT_EQ(cyd.TextOf("DefText"), "1");
  // The words under the figures agree with them.
  EXPECT_EQ(cyd.TextOf("DefNoun"), "raid on your lands");
  EXPECT_EQ(cyd.TextOf("AtkNoun"), "raids by your guild");
  OpenSide(cyd, "defenceSideBtn", 1);
  EXPECT_FALSE(cyd.Shows("CreateBtn"));
  EXPECT_EQ(cyd.TextOf("borderPager/slotNum2"), "0/5");
  cyd.ShotEverySize("social/border_defence");

  OpenWarTable(ben);
  OpenSide(ben, "attackSideBtn", 1);
  for (Client* fighter : {&ben, &cyd}) {
    fighter->Tap(Rooms(*fighter).at(0)->Part<ui::Widget>("joinBtn"));
    fighter->WaitForScene("LoaderWar");
  }
  auto& battles = game.Backend().Get<practice::Battles>();
  practice::Battle* war = battles.Find(cyd.Character());
  ASSERT_NE(war, nullptr);
  EXPECT_EQ(war, battles.Find(ben.Character()));
  EXPECT_EQ(war->order.mode, battle_protocol::GameMode::LandCaravan);
  EXPECT_EQ(war->order.map, 2);
  // The cannon bought before goes to the caravan war once its room is there.
  const auto& attacks = game.Backend().world.data.Get<practice::LandBook>().attacks;
  cyd.WaitUntil([&] { return !attacks.empty() && attacks[0].suppliesSent == 1; });

  // The defender falls, is sent home, and finds the war closed to it until it pays.
  cyd.WaitForScene("MapRT", 60);
  cyd.WaitUntil(
      [&] {
        const auto screen = battle_client::FindBattleScreen(cyd.GetRuntime());
        return screen && screen->myMotorRb;
      },
      60);
  const auto commands = battle_client::FindBattleScreen(cyd.GetRuntime())->myMotorRb;
  auto& server = game.hosting->Servers().back()->Service<net::ServerManager>();
  server.Find(commands->GetNetworkObject().Id())->GetObject().Get<battle_rules::MotorRB>().Died("");
  cyd.WaitForTown(60);
  OpenWarTable(cyd);
  OpenSide(cyd, "defenceSideBtn", 1);
  cyd.Tap(Rooms(cyd).at(0)->Part<ui::Widget>("joinBtn"));
  cyd.WaitForText("You cant Enter in War till penalty death time is over : ");
  EXPECT_FALSE(cyd.Shows("BorderBlock"));
  EXPECT_EQ(cyd.TextOf("RevivePay"), "300");
  EXPECT_EQ(cyd.TextOf("ReviveMaxText"), "0/3");
  cyd.ShotEverySize("social/border_revive");
  cyd.Tap("reviveBtn");
  cyd.WaitUntil([&] { return cyd.Character().wallet.coin == 2'000 - 300; });
  cyd.Tap(Rooms(cyd).at(0)->Part<ui::Widget>("joinBtn"));
  cyd.WaitForScene("LoaderWar");
  EXPECT_EQ(battles.Find(cyd.Character()), war);
}

// Only an officer may open a raid: the raiders' side of a recruit, or of one in no guild, offers
// no button for one, nor bids him open one where no caravan is on the road.
TEST(BorderWar, OnlyAnOfficerIsOfferedARaid) {
  Journey game;
  Client& ben = game.NewPlayer("Benedict", inGuild("4", 3));
  Client& cyd = game.NewPlayer("Cyrus");
  for (Client* player : {&ben, &cyd}) {
    player->Tap("openGuildMode");
    player->WaitForText(" on the road");
    player->WaitUntil([&] { return !player->Shows("BorderBlock"); });
    player->Tap("attackSideBtn");
    player->WaitUntil([&] { return player->Shows("noBorderRooms"); });
    EXPECT_FALSE(player->Shows("CreateBtn"));
    EXPECT_EQ(player->TextOf("noBorderRooms"), "No caravan is on the road.");
  }
  ben.ShotEverySize("social/border_table_member");
}

// A rank given or taken while the raiders' side is open changes what it offers at once: a colonel
// raised to an officer is offered a raid, and one sent down again loses it, and the land menu
// that it opened, rather than being refused at its end.
TEST(BorderWar, ARankGivenOrTakenChangesTheRaidOfferedAtOnce) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  Client& ben = game.NewPlayer("Benedict", inGuild("4", 7));
  const auto charge = [&](const char* event) {
    const int rank = ben.Character().guildPos;
    ada.Service<session::NetworkClient>().Emit(
        event, net::Json::Object({{"CharId", ben.Character().Cid()}}));
    ben.WaitUntil([&] { return ben.Character().guildPos != rank; });
    ben.Wait(0.2f);
  };
  OpenWarTable(ben);
  OpenSide(ben, "attackSideBtn", 0);
  ben.WaitUntil([&] { return ben.Shows("noBorderRooms"); });
  EXPECT_FALSE(ben.Shows("CreateBtn"));

  charge("PromoteMember");
  EXPECT_TRUE(ben.CanTap("CreateBtn"));
  EXPECT_EQ(ben.TextOf("noBorderRooms"), "No caravan is on the road. Open a raid on a land!");
  ben.Tap("CreateBtn");
  ben.WaitForText("Open a Caravan Raid");
  charge("DemoteMember");
  EXPECT_FALSE(ben.Shows("GuildAttackMenu"));
  EXPECT_TRUE(ben.Shows("ArenaMain"));
  EXPECT_FALSE(ben.Shows("CreateBtn"));
  EXPECT_EQ(ben.TextOf("noBorderRooms"), "No caravan is on the road.");
}

// The caravans' buy buttons follow a rank given or taken while the panel shows: the treasury pays,
// so an officer made meanwhile may buy at once, and one sent down may no more.
TEST(BorderWar, ARankGivenOrTakenChangesTheCaravansOfferedAtOnce) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  Client& ben = game.NewPlayer("Benedict", inGuild("4", 7));
  OpenRaidOnAFreeLand(game, "4");
  const auto charge = [&](const char* event) {
    const int rank = ben.Character().guildPos;
    ada.Service<session::NetworkClient>().Emit(
        event, net::Json::Object({{"CharId", ben.Character().Cid()}}));
    ben.WaitUntil([&] { return ben.Character().guildPos != rank; });
    ben.Wait(0.2f);
  };
  const auto buys = [&] { return ben.Shows("buyCannonBtn") || ben.Shows("buyMedicBtn"); };
  OpenWarTable(ben);
  OpenSide(ben, "attackSideBtn", 1);
  ben.Tap(Rooms(ben).at(0)->Part<ui::Widget>("cannonBtn"));
  ben.WaitForText("Caravans");
  EXPECT_FALSE(buys());

  charge("PromoteMember");
  for (const char* buy : {"buyCannonBtn", "buyMedicBtn"}) EXPECT_TRUE(ben.CanTap(buy)) << buy;
  charge("DemoteMember");
  EXPECT_TRUE(ben.Shows("CannonPanel"));
  EXPECT_FALSE(buys());
}

// The caravans panel open as the player is sent away from the raiding guild shows his side as it
// is now: no treasury and none of the old guild's caravans.
TEST(BorderWar, TheCaravansPanelShowsTheGuildLeftNoMore) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 10));
  Client& ben = game.NewPlayer("Benedict", inGuild("4", 9));
  game.Backend().world.data.Get<practice::GuildBook>().Find("4")->wealthpoints = 1'000;
  OpenRaidOnAFreeLand(game, "4");
  OpenWarTable(ben);
  OpenSide(ben, "attackSideBtn", 1);
  ben.Tap(Rooms(ben).at(0)->Part<ui::Widget>("cannonBtn"));
  ben.WaitForText("Caravans");
  ben.Tap("buyCannonBtn");
  ben.WaitUntil([&] { return ben.Shows("CannonCheck0"); });
  EXPECT_EQ(ben.TextOf("ClanWealthTxt"), "700");

  ada.Service<session::NetworkClient>().Emit(
      "KickMember", net::Json::Object({{"CharId", ben.Character().Cid()}}));
  ben.WaitUntil([&] { return ben.TextOf("ClanWealthTxt") == "0"; });
  EXPECT_FALSE(ben.Shows("CannonCheck0"));
  EXPECT_TRUE(ben.Shows("CannonPanel"));
}

// A raid that nobody joins lapses under its side's list and its caravans, open over it: the list
// reads as none, not as the page that the raid stood on, and the caravans, which could only be
// refused, close.
TEST(BorderWar, ARaidThatLapsesLeavesItsListAndItsCaravans) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  OpenRaidOnAFreeLand(game, "4");
  game.Backend().world.data.Get<practice::LandBook>().attacks.back().openedAt -=
      practice::LandWars::roomSeconds - 6;
  OpenWarTable(ada);
  OpenSide(ada, "attackSideBtn", 1);
  EXPECT_EQ(ada.TextOf("borderPager/pagesText"), "Page: 1/1");
  ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("cannonBtn"));
  ada.WaitForText("Caravans");
  ada.WaitUntil([&] { return Rooms(ada).empty() && ada.Shows("noBorderRooms"); }, 15);
  EXPECT_EQ(ada.TextOf("borderPager/pagesText"), "Page: 0/0");
  EXPECT_FALSE(ada.Shows("CannonPanel"));
}

// The war table's figures of the own guild are asked for again when the guild changes under it:
// sent away from the guild that raids, the player read its raid as his guild's still.
TEST(BorderWar, TheWarTableCountsTheGuildLeftNoMore) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  Client& ben = game.NewPlayer("Benedict", inGuild("4", 3));
  OpenRaidOnAFreeLand(game, "4");
  ben.Tap("openGuildMode");
  ben.WaitUntil([&] { return ben.Reads("raid by your guild") && !ben.Shows("BorderBlock"); });
  ada.Service<session::NetworkClient>().Emit(
      "KickMember", net::Json::Object({{"CharId", ben.Character().Cid()}}));
  ben.WaitUntil([&] { return ben.Reads("raids by your guild") && ben.Shows("AtkText"); });
  EXPECT_EQ(ben.TextOf("AtkText"), "0");
  EXPECT_EQ(ben.TextOf("CaravanText"), "1");
}

// Opening a raid marks the player as bound for the border: a city that a backend opens for him
// then asks for the border as well as for the city. The town's way to the city is the city's
// alone.
TEST(BorderWar, ARaiderSentToACityAsksForTheBorderThere) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  game.Backend().world.data.Get<practice::GuildBook>().Find("4")->wealthpoints = 1'000;
  int borderJoins = 0;
  const Tracked listener;
  game.Backend().On("joinMainBorder", &listener, [&](auto&, const net::Json&) { ++borderJoins; });
  OpenWarTable(ada);
  ada.Tap("attackSideBtn");
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
  ada.Tap("CreateBtn");
  ada.WaitForText("Open a Caravan Raid");
  ada.Tap("landBtn2");
  ada.Tap("attackLandBtn");
  ada.WaitForText("The caravan raid is open");
  ada.Tap("closeAdvisorBtn");

  ada.Player().Emit("JoinCity", net::Json::Object({{"toScene", "City"}}));
  ada.WaitForScene("City");
  ada.WaitUntil([&] { return static_cast<bool>(ada.GetRuntime().GetWorld().FindByTag("Player")); });
  ada.Wait(1);
  EXPECT_EQ(borderJoins, 1);

  ada.Player().Emit("loadCountry");
  ada.WaitForTown();
  ada.Tap("openCity");
  ada.WaitForScene("City");
  ada.Wait(3);
  EXPECT_EQ(borderJoins, 1);
}

// A full page of raids stands in the list's well, clear of the page buttons below it.
TEST(BorderWar, AFullPageOfRaidsStaysInItsWell) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  auto& book = game.Backend().world.data.Get<practice::LandBook>();
  const std::int64_t now = game.Backend().Now().time_since_epoch().count();
  for (int land = 5; land <= 10; ++land) {
    book.attacks.push_back({.land = land,
                            .mode = static_cast<int>(battle_protocol::GameMode::LandCaravan),
                            .lobbyId = fmt::format("land{}", ++book.attacksOpened),
                            .attacker = "4",
                            .defender = "0",
                            .openedAt = now});
  }
  OpenWarTable(ada);
  OpenSide(ada, "attackSideBtn", std::size_t{ui::Paging::rowsPerPage});
  ada.ShotEverySize("social/border_rooms_full");
}

// A raid is entered, and its caravans opened, only from the row of the player's own side: one of
// another guild is offered neither, nor are the owners on the raiders' row.
TEST(BorderWar, OnlyTheRowOfTheOwnSideOffersItsWayInAndCaravans) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  Client& bee = game.NewPlayer("Beatrix", inGuild("2", 9));
  Client& cyd = game.NewPlayer("Cyrus", inGuild("1", 3));
  game.Backend().world.data.Get<practice::GuildBook>().Find("4")->wealthpoints = 1'000;
  OpenWarTable(ada);
  ada.Tap("attackSideBtn");
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
  ada.Tap("CreateBtn");
  ada.WaitForText("Open a Caravan Raid");
  ada.Tap("landBtn2");
  ada.Tap("attackLandBtn");
  ada.WaitForText("The caravan raid is open");
  ada.Tap("closeAdvisorBtn");
  ada.WaitUntil([&] { return Rooms(ada).size() == 1; }, 6);

  const auto offers = [](Client& player) {
    Object& row = *Rooms(player).at(0);
    return std::pair{row.Part("joinBtn").Shown(), row.Part("cannonBtn").Shown()};
  };
  EXPECT_EQ(offers(ada), std::pair(true, true));
  OpenWarTable(bee);
  OpenSide(bee, "attackSideBtn", 1);
  EXPECT_EQ(offers(bee), std::pair(false, false));
  bee.ShotEverySize("social/border_rooms_outsider");
  OpenWarTable(cyd);
  OpenSide(cyd, "attackSideBtn", 1);
  EXPECT_EQ(offers(cyd), std::pair(false, false));
  cyd.Tap("closeArenaBtn");
  cyd.Tap("openBorderBtn");
  cyd.WaitUntil([&] { return !cyd.Shows("BorderBlock"); });
  OpenSide(cyd, "defenceSideBtn", 1);
  EXPECT_EQ(offers(cyd), std::pair(true, true));
}

// A raid that one may not join says why, not that its lobby is closed, and lets the screen go: here
// the member's guild has left the war since his list came.
TEST(BorderWar, AJoinRefusedForAnotherReasonSaysWhy) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  Client& bee = game.NewPlayer("Beatrix", inGuild("4", 3));
  game.Backend().world.data.Get<practice::GuildBook>().Find("4")->wealthpoints = 1'000;
  OpenWarTable(ada);
  ada.Tap("attackSideBtn");
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
  ada.Tap("CreateBtn");
  ada.WaitForText("Open a Caravan Raid");
  ada.Tap("landBtn2");
  ada.Tap("attackLandBtn");
  ada.WaitForText("The caravan raid is open");

  OpenWarTable(bee);
  OpenSide(bee, "attackSideBtn", 1);
  bee.Character().guildId = "2";
  bee.Tap(Rooms(bee).at(0)->Part<ui::Widget>("joinBtn"));
  bee.WaitForText("Your guild takes no part in this war");
  EXPECT_FALSE(bee.Reads("Lobby is Already Closed"));
  EXPECT_FALSE(bee.Shows("BorderBlock"));
  EXPECT_EQ(game.Backend().Get<practice::Battles>().Find(bee.Character()), nullptr);
}

// A room's caravans answered after the give-up, once the player has closed the war table, do not
// open over the town; while the table is open a tap again opens them.
TEST(BorderWar, LateCaravansOpenNothingOverTheTown) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  game.Backend().world.data.Get<practice::GuildBook>().Find("4")->wealthpoints = 1'000;
  OpenWarTable(ada);
  ada.Tap("attackSideBtn");
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
  ada.Tap("CreateBtn");
  ada.WaitForText("Open a Caravan Raid");
  ada.Tap("landBtn2");
  ada.Tap("attackLandBtn");
  ada.WaitForText("The caravan raid is open");
  ada.Tap("closeAdvisorBtn");
  ada.WaitUntil([&] { return Rooms(ada).size() == 1; }, 6);

  game.StallBackend(true);
  ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("cannonBtn"));
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Tap("closeArenaBtn");
  if (ada.Shows("closeBorderBtn")) ada.Tap("closeBorderBtn");
  if (ada.Shows("closeGuildBtn")) ada.Tap("closeGuildBtn");
  game.StallBackend(false);
  ada.Wait(1);
  EXPECT_FALSE(ada.Shows("CannonPanel"));

  OpenWarTable(ada);
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
  OpenSide(ada, "attackSideBtn", 1);
  ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("cannonBtn"));
  ada.WaitUntil([&] { return ada.Shows("CannonPanel"); });
}

// The panel's counts are asked for as it opens: on a stalled backend it says that it waits and
// gives up with a word, and the counts that come later free it.
TEST(BorderWar, ThePanelWaitsInTheOpenForItsCounts) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  game.StallBackend(true);
  ada.Tap("openGuildMode");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.CanTap("attackSideBtn"));
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  EXPECT_TRUE(ada.CanTap("attackSideBtn"));
  game.StallBackend(false);
  ada.Tap("closeBorderBtn");
  ada.Tap("openGuildMode");
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
  EXPECT_EQ(ada.TextOf("CaravanText"), "0");
}

// A side's first rooms are asked for under the lock: on a stalled backend the list says that it
// waits, gives up with a word, and then offers to ask again where its rows would stand, rather
// than standing blank with nothing to tap but the way out. The late answer fills it.
TEST(BorderWar, ASidesRoomsUnansweredSaySoAndMayBeAskedForAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  OpenRaidOnAFreeLand(game, "4");
  OpenWarTable(ada);
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
  game.StallBackend(true);
  ada.Tap("attackSideBtn");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.CanTap("closeArenaBtn"));
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  EXPECT_FALSE(ada.Shows("noBorderRooms"));
  EXPECT_TRUE(ada.CanTap("closeArenaBtn"));
  ada.ShotEverySize("social/border_rooms_ask_again");
  ada.Tap("borderRoomsAgain");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.Shows("borderRoomsAgain"));
  game.StallBackend(false);
  ada.WaitUntil([&] { return Rooms(ada).size() == 1 && !ada.Shows("BorderBlock"); });
  EXPECT_FALSE(ada.Shows("borderRoomsAgain"));

  // Another side starts without the button, and the polls after its first list hold nothing.
  ada.Tap("closeArenaBtn");
  ada.Tap("openBorderBtn");
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
  ada.Tap("defenceSideBtn");
  ada.WaitUntil([&] { return ada.Shows("noBorderRooms") && !ada.Shows("BorderBlock"); });
  EXPECT_FALSE(ada.Shows("borderRoomsAgain"));
  game.StallBackend(true);
  ada.Wait(social::BorderManager::pollSeconds + 1);
  EXPECT_TRUE(ada.CanTap("closeArenaBtn"));
  game.StallBackend(false);
}

// The list names no side: the raiders' rooms, answered to a poll that went out before the player
// turned to the defence, neither stand as the defenders' nor end the defence's wait.
TEST(BorderWar, TheRoomsOfTheSideBeforeStandNotForTheSideOpened) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  OpenRaidOnAFreeLand(game, "4");
  OpenWarTable(ada);
  OpenSide(ada, "attackSideBtn", 1);
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });

  auto& link = ada.Service<session::NetworkClient>();
  link.SetPaused(true);
  ada.Wait(social::BorderManager::pollSeconds);
  game.StallBackend(true);
  ada.Tap("closeArenaBtn");
  ada.Tap("openBorderBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("defenceSideBtn");
  link.SetPaused(false);
  ada.Wait(1);
  EXPECT_TRUE(Rooms(ada).empty()) << "the raiders' rooms stood for the defenders'";
  EXPECT_TRUE(ada.Reads("One moment..."));
  game.StallBackend(false);
  ada.WaitUntil([&] { return ada.Shows("noBorderRooms") && !ada.Shows("BorderBlock"); });
  EXPECT_TRUE(Rooms(ada).empty());
}

// On a stalled backend the paid revive holds the screen and says so, and at the give-up it is
// offered again: the offer had closed at the tap, and left the player nothing to tap again.
TEST(BorderWar, AReviveUnansweredIsOfferedAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  OpenWarTable(ada);
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
  ada.Player().Emit(
      "ShowReAlive",
      net::Json::Object({{"Time", 60}, {"ReAlivePay", 300}, {"ReAlive", 0}, {"MaxRevive", 3}}));
  ada.WaitFor("reviveBtn");
  game.StallBackend(true);
  ada.Tap("reviveBtn");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.CanTap("attackSideBtn"));
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  EXPECT_TRUE(ada.CanTap("reviveBtn"));
  game.StallBackend(false);
  ada.WaitForText("You may enter the war already");
}

// A land's raiders are asked for under a lock of their own, which leaves the lands to choose: on a
// stalled backend it says so, and a give-up leaves the rows of the land before no more, but a
// button to ask again. The late answer fills in.
TEST(BorderWar, ALandsRaidersUnansweredAreAskedForAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  OpenWarTable(ada);
  ada.Tap("attackSideBtn");
  ada.WaitUntil([&] { return ada.Shows("noBorderRooms"); });
  ada.Tap("CreateBtn");
  ada.WaitUntil([&] { return ada.Shows("noAttackers"); });
  game.StallBackend(true);
  ada.Tap("landBtn2");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_TRUE(ada.CanTap("landBtn4"));
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  EXPECT_FALSE(ada.Shows("noAttackers"));
  ada.Tap("attackersAgain");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.Shows("attackersAgain"));
  game.StallBackend(false);
  ada.WaitUntil([&] { return ada.Shows("noAttackers") && !ada.Shows("AttackersBlock"); });
}

// The lands stay free to choose while a land's raiders are asked for: the answer for the land
// before, come since, neither stands under the name of the land chosen nor ends its wait.
TEST(BorderWar, TheRaidersOfTheLandBeforeStandNotForTheLandChosen) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  auto& book = game.Backend().world.data.Get<practice::LandBook>();
  book.attacks.push_back({.land = 2,
                          .mode = static_cast<int>(battle_protocol::GameMode::LandCaravan),
                          .lobbyId = fmt::format("land{}", ++book.attacksOpened),
                          .attacker = "2",
                          .defender = "0",
                          .openedAt = game.Backend().Now().time_since_epoch().count()});
  OpenWarTable(ada);
  ada.Tap("attackSideBtn");
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
  ada.Tap("CreateBtn");
  ada.WaitUntil([&] { return ada.Shows("noAttackers"); });
  const auto raidersListed = [&] {
    return !ada.Find("AttackerPos").GetObject().Children().empty() && !ada.Shows("noAttackers");
  };
  ada.Tap("landBtn2");
  ada.WaitUntil([&] { return !ada.Shows("AttackersBlock"); });
  ASSERT_TRUE(raidersListed());

  auto& link = ada.Service<session::NetworkClient>();
  link.SetPaused(true);
  ada.Tap("landBtn4");
  ada.Wait(0.3f);
  game.StallBackend(true);
  ada.Tap("landBtn2");
  ada.Wait(0.3f);
  link.SetPaused(false);
  ada.Wait(1);
  EXPECT_FALSE(ada.Shows("noAttackers")) << "land 4's answer stood for land 2";
  EXPECT_TRUE(ada.Reads("One moment..."));
  game.StallBackend(false);
  ada.WaitUntil([&] { return !ada.Shows("AttackersBlock"); });
  EXPECT_TRUE(raidersListed());
}

// While the raiders of the land chosen are on their way, the well under its name shows neither the
// word nor the rows of the land before, as they would be that land's: it waits with the lock's
// word.
TEST(BorderWar, ALandChosenShowsNothingOfTheLandBeforeWhileItsRaidersLoad) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  auto& book = game.Backend().world.data.Get<practice::LandBook>();
  book.attacks.push_back({.land = 2,
                          .mode = static_cast<int>(battle_protocol::GameMode::LandCaravan),
                          .lobbyId = fmt::format("land{}", ++book.attacksOpened),
                          .attacker = "2",
                          .defender = "0",
                          .openedAt = game.Backend().Now().time_since_epoch().count()});
  OpenWarTable(ada);
  ada.Tap("attackSideBtn");
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
  ada.Tap("CreateBtn");
  ada.WaitUntil([&] { return ada.Shows("noAttackers") && !ada.Shows("AttackersBlock"); });
  // From a land nobody raids to one raided, and back, and on to another that nobody raids.
  for (const auto& [land, nobody] :
       {std::pair{"landBtn2", false}, {"landBtn3", true}, {"landBtn4", true}}) {
    SCOPED_TRACE(land);
    game.StallBackend(true);
    ada.Tap(land);
    ada.Wait(1);
    EXPECT_FALSE(ada.Shows("noAttackers")) << "the word of the land before";
    EXPECT_TRUE(ada.Find("AttackerPos").GetObject().Children().empty());
    EXPECT_TRUE(ada.Reads("One moment..."));
    game.StallBackend(false);
    ada.WaitUntil([&] { return !ada.Shows("AttackersBlock"); });
    EXPECT_EQ(ada.Shows("noAttackers"), nobody);
    EXPECT_EQ(ada.Find("AttackerPos").GetObject().Children().empty(), nobody);
  }
}

// The advisor's word is a notice like any other: Escape puts it away, and only it.
TEST(BorderWar, ARaidRefusedSaysWhyAndEscapeClosesTheWord) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  game.Backend().world.data.Get<practice::GuildBook>().Find("4")->wealthpoints = 0;
  ada.Tap("openGuildMode");
  ada.WaitForText(" on the road");
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
  ada.Tap("attackSideBtn");
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
  ada.Tap("CreateBtn");
  ada.WaitForText("Open a Caravan Raid");
  ada.Tap("attackLandBtn");
  ada.WaitForText("Your guild needs more wealth");
  ada.PressKey("Escape");
  EXPECT_FALSE(ada.Shows("MiliAdvisor"));
  EXPECT_TRUE(ada.Reads("Raid a caravan"));

  // The empty list bids one open a raid only where the button to do it is.
  ada.WaitUntil([&] { return ada.Shows("noBorderRooms"); });
  EXPECT_THAT(ada.TextOf("noBorderRooms"), testing::HasSubstr("Open a raid"));
  ada.Tap("closeArenaBtn");
  ada.Tap("openGuildMode");
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
  ada.Tap("defenceSideBtn");
  ada.WaitUntil([&] { return ada.Shows("noBorderRooms"); });
  EXPECT_FALSE(ada.Shows("CreateBtn"));
  EXPECT_THAT(ada.TextOf("noBorderRooms"), testing::Not(testing::HasSubstr("Open a raid")));
}

// A "ModeList" of `count` rooms on side 1, raids of guild 4, the n-th on land n % 10 + 1.
net::Json RoomList(int count) {
  net::Json list = net::Json::Object({{"maxGd", count}});
  for (int row = 1; row <= count; ++row) {
    const std::string i = std::to_string(row);
    list.Set("AttakerNumber_" + i, row % 5)
        .Set("DefenderNumber_" + i, 0)
        .Set("MaxAttacker_" + i, 5)
        .Set("MaxDefender_" + i, 5)
        .Set("lid_" + i, row % 10 + 1)
        .Set("GuildName_" + i, fmt::format("Owner {}", row))
        .Set("GuildNameOp_" + i, "Raiders")
        .Set("lobbyId_" + i, fmt::format("gone{}", row))
        .Set("GID_" + i, "4");
  }
  return list;
}

// A join refused after its give-up, once the player has closed the rooms, says nothing over the
// town; while they are open it says why.
TEST(BorderWar, ALateRefusedJoinSaysNothingOverTheTown) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    OpenWarTable(ada);
    ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
    ada.Tap("attackSideBtn");
    ada.WaitUntil([&] { return ada.Shows("noBorderRooms"); });
    ada.Player().Emit("ModeList", RoomList(1));
    ada.WaitUntil([&] { return Rooms(ada).size() == 1; });
    game.StallBackend(true);
    ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("joinBtn"));
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    if (closed) {
      ada.Tap("closeArenaBtn");
      if (ada.Shows("closeBorderBtn")) ada.Tap("closeBorderBtn");
      if (ada.Shows("closeGuildBtn")) ada.Tap("closeGuildBtn");
    }
    game.StallBackend(false);
    ada.Wait(0.5f);
    EXPECT_EQ(ada.Reads("Lobby is Already Closed"), !closed);
    ada.Wait(2);
    if (!closed) {
      ada.Tap("closeArenaBtn");
      if (ada.Shows("closeBorderBtn")) ada.Tap("closeBorderBtn");
      if (ada.Shows("closeGuildBtn")) ada.Tap("closeGuildBtn");
    }
  }
}

// The land menu's list as the backend words it: every land another guild's.
net::Json LandList() {
  net::Json lands = net::Json::Object({{"Numlist", 10}, {"Wealth", 1'000}});
  for (int land = 1; land <= 10; ++land) {
    const std::string i = std::to_string(land);
    lands.Set("LandId" + i, land).Set("GuildName" + i, "Sky Foxes").Set("GuildId" + i, "1");
  }
  return lands;
}

session::RequestLock& BorderLock(Client& player) {
  return player.GetRuntime()
      .GetWorld()
      .FindByType<social::BorderManager>()
      ->GetObject()
      .Part<session::RequestLock>("BorderBlock");
}

// A request given up on, and another asked since under the screen's lock, of the same event or
// not: the late answer to the first let go of the second's wait, and the screen took taps, or
// opened the land menu over the join asked since.
TEST(BorderWar, ALateAnswerLetsGoOfNoWaitAskedSince) {
  struct Case {
    const char* name;
    std::function<void(Client&)> first, then;
    const char* late;
    net::Json answer;
  };
  const auto tap = [](const char* id) { return [id](Client& player) { player.Tap(id); }; };
  const auto join = [](Client& player) {
    player.Tap(Rooms(player).at(0)->Part<ui::Widget>("joinBtn"));
  };
  const auto reopen = [](Client& player) {
    player.Tap("closeBorderBtn");
    player.Tap("openBorderBtn");
  };
  const std::vector<Case> cases = {
      {"a raid asked again", tap("attackLandBtn"), tap("attackLandBtn"), "CreatedAttack",
       net::Json::Object({{"MiliText", "The caravan raid is open"}})},
      {"a join over the land menu", tap("CreateBtn"), join, "AttackGuildListData", LandList()},
      {"the land menu over a join", join, tap("CreateBtn"), "NoLobby", {}},
      {"the land menu over a join to revive", join, tap("CreateBtn"), "ShowReAlive",
       net::Json::Object({{"Time", 30}, {"ReAlivePay", 300}, {"ReAlive", 0}, {"MaxRevive", 3}})},
      {"the table opened again", reopen, reopen, "GetCaravanData",
       net::Json::Object({{"Caravan", 7}, {"Attack", 0}, {"Defend", 0}})},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    Journey game;
    Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
    game.Backend().world.data.Get<practice::GuildBook>().Find("4")->wealthpoints = 1'000;
    OpenWarTable(ada);
    ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
    if (std::string_view(each.late) != "GetCaravanData") {
      ada.Tap("attackSideBtn");
      ada.WaitUntil([&] { return ada.Shows("noBorderRooms"); });
      ada.Player().Emit("ModeList", RoomList(1));
      ada.WaitUntil([&] { return Rooms(ada).size() == 1; });
    }
    if (std::string_view(each.late) == "CreatedAttack") {
      ada.Tap("CreateBtn");
      ada.WaitUntil([&] { return ada.Shows("GuildAttackMenu") && !ada.Shows("BorderBlock"); });
    }
    session::RequestLock& lock = BorderLock(ada);
    game.StallBackend(true);
    each.first(ada);
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    each.then(ada);
    const bool menuShown = ada.Shows("GuildAttackMenu");
    // What the stalled backend sends first: the answer to the request given up on.
    ada.Service<session::NetworkClient>().Raise(each.late, each.answer);
    ada.Wait(0.5f);
    EXPECT_TRUE(lock.Held());
    EXPECT_TRUE(ada.Reads("One moment..."));
    EXPECT_EQ(ada.Shows("GuildAttackMenu"), menuShown);
    EXPECT_FALSE(ada.Shows("MiliAdvisor"));
    EXPECT_FALSE(ada.Reads("Lobby is Already Closed"));
    EXPECT_FALSE(ada.Shows("ReviveObj"));
    game.StallBackend(false);
    ada.WaitUntil([&] { return !lock.Held(); });
  }
}

// A room's caravans given up on, and another room's asked since: the first room's late panel let
// go of the second's wait and opened, so that a purchase went to the room not chosen last.
TEST(BorderWar, ARoomsLateCaravansLetGoOfNoRoomAskedSince) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  game.Backend().world.data.Get<practice::GuildBook>().Find("4")->wealthpoints = 1'000;
  OpenRaidOnAFreeLand(game, "4");
  auto& book = game.Backend().world.data.Get<practice::LandBook>();
  book.attacks.push_back(book.attacks.back());
  book.attacks.back().land = 10;
  book.attacks.back().lobbyId = fmt::format("land{}", ++book.attacksOpened);
  OpenWarTable(ada);
  OpenSide(ada, "attackSideBtn", 2);
  const auto& supplies = *ada.GetRuntime().GetWorld().FindByType<social::WarSupplies>();
  const auto& lock = supplies.GetObject().Parent()->Part<session::RequestLock>("SupplyBlock");
  game.StallBackend(true);
  ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("cannonBtn"));
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap(Rooms(ada).at(1)->Part<ui::Widget>("cannonBtn"));
  // What the stalled backend sends first: the first room's caravans.
  ada.Service<session::NetworkClient>().Raise(
      "OpenCannon", net::Json::Object({{"landId", 9},
                                       {"modeId", 1},
                                       {"CannonNumb", 0},
                                       {"MedicNumb", 0},
                                       {"maxCannon", 3},
                                       {"maxMedic", 3},
                                       {"Wealth", 1'000},
                                       {"attakerName", "Puddle Guard"},
                                       {"ownerName", "Nobody"},
                                       {"lobbyId", book.attacks.front().lobbyId}}));
  ada.Wait(1);
  EXPECT_FALSE(ada.Shows("CannonPanel"));
  EXPECT_TRUE(lock.Held());
  game.StallBackend(false);
  ada.WaitUntil([&] { return ada.Shows("CannonPanel") && !lock.Held(); });
  ada.Wait(1);
  EXPECT_EQ(supplies.currentLid, 10);
  EXPECT_EQ(supplies.currentLobbyId, book.attacks.back().lobbyId);
}

// A closed lobby answers both a join and a room's caravans, each under a lock of its own: given up
// on, either one's late answer let go of the other's wait, asked since, and was told as a refused
// join. The backend answers in order: it is the one asked first's.
TEST(BorderWar, AClosedLobbyIsTheAnswerOfWhatWasAskedFirst) {
  for (const bool joinFirst : {true, false}) {
    SCOPED_TRACE(joinFirst ? "a join, then the caravans" : "the caravans, then a join");
    Journey game;
    Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
    OpenRaidOnAFreeLand(game, "4");
    OpenWarTable(ada);
    OpenSide(ada, "attackSideBtn", 1);
    ada.WaitUntil([&] { return !BorderLock(ada).Held(); });
    const auto& supplies = *ada.GetRuntime().GetWorld().FindByType<social::WarSupplies>();
    const auto& caravans = supplies.GetObject().Parent()->Part<session::RequestLock>("SupplyBlock");
    const auto join = [&] { ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("joinBtn")); };
    const auto open = [&] { ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("cannonBtn")); };
    game.StallBackend(true);
    joinFirst ? join() : open();
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    joinFirst ? open() : join();
    // What the stalled backend sends first: the answer to the request given up on.
    ada.Service<session::NetworkClient>().Raise("NoLobby", {});
    ada.Wait(0.5f);
    EXPECT_TRUE((joinFirst ? caravans : BorderLock(ada)).Held());
    EXPECT_EQ(ada.Reads("Lobby is Already Closed"), joinFirst)
        << "only the rooms' own join says it";
    // The lobby closes meanwhile, so that both are refused.
    game.Backend().world.data.Get<practice::LandBook>().attacks.clear();
    game.StallBackend(false);
    ada.WaitUntil([&] { return !caravans.Held() && !BorderLock(ada).Held(); });
  }
}

// A join given up on, and a room's caravans asked then: the join's late revive offer is the join's,
// and shows over the rooms, but the caravans keep their wait until their own answer.
TEST(BorderWar, ALateReviveOfferLeavesTheCaravansAskedSinceTheirWait) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  OpenRaidOnAFreeLand(game, "4");
  OpenWarTable(ada);
  OpenSide(ada, "attackSideBtn", 1);
  ada.WaitUntil([&] { return !BorderLock(ada).Held(); });
  const auto& supplies = *ada.GetRuntime().GetWorld().FindByType<social::WarSupplies>();
  // The join's own answer, once the backend goes on, loads the war, which ends the screen.
  const Ref<session::RequestLock> caravans(
      supplies.GetObject().Parent()->Part<session::RequestLock>("SupplyBlock"));
  game.StallBackend(true);
  ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("joinBtn"));
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("cannonBtn"));
  // What the stalled backend sends first: the join's answer, given up on.
  ada.Service<session::NetworkClient>().Raise(
      "ShowReAlive",
      net::Json::Object({{"Time", 30}, {"ReAlivePay", 300}, {"ReAlive", 0}, {"MaxRevive", 3}}));
  ada.Wait(0.5f);
  EXPECT_TRUE(ada.Shows("ReviveObj"));
  EXPECT_TRUE(caravans->Held());
  game.StallBackend(false);
  ada.WaitUntil([&] { return !caravans || !caravans->Held(); });
}

// While its counts load, the war table read "caravan raids on the road" and its other words with
// no numbers, and once opened before, with the numbers of that look as if they were the counts.
TEST(BorderWar, TheWarTableShowsNoCountsUntilTheyCome) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  ada.Tap("openGuild");
  ada.WaitFor("openBorderBtn");
  for (const char* look : {"first", "again"}) {
    SCOPED_TRACE(look);
    game.StallBackend(true);
    ada.Tap("openBorderBtn");
    ada.Wait(1);
    EXPECT_TRUE(ada.Reads("One moment..."));
    for (const char* count :
         {"CaravanText", "CaravanNoun", "AtkText", "AtkNoun", "DefText", "DefNoun"}) {
      EXPECT_FALSE(ada.Shows(count)) << count;
    }
    game.StallBackend(false);
    ada.WaitForText(" on the road");
    EXPECT_EQ(ada.TextOf("CaravanText"), "0");
    ada.Tap("closeBorderBtn");
  }
}

// A give-up leaves the war table without its figures, and nothing else on it to tap but the way
// out: it offers to ask for them again, and the button goes once they come.
TEST(BorderWar, AWarTableThatGotNoAnswerOffersToAskAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  ada.Tap("openGuild");
  ada.WaitFor("openBorderBtn");
  game.StallBackend(true);
  ada.Tap("openBorderBtn");
  ada.WaitFor("tableAgain", 2 * session::RequestLock::giveUpSeconds);
  EXPECT_FALSE(ada.Shows("CaravanText"));
  ada.ShotEverySize("social/border_table_ask_again");
  ada.Tap("tableAgain");
  ada.Wait(1);
  EXPECT_TRUE(ada.Reads("One moment..."));
  EXPECT_FALSE(ada.Shows("tableAgain"));
  game.StallBackend(false);
  ada.WaitForText(" on the road");
  EXPECT_EQ(ada.TextOf("CaravanText"), "0");
  EXPECT_FALSE(ada.Shows("tableAgain"));
}

// A purchase refused is told by a notice and answered by its room's panel: given up on, and another
// room's caravans asked since, the notice was taken for the purchase's whole answer, and the panel
// that followed opened as the room asked since.
TEST(BorderWar, ARefusedPurchasesPanelIsNotTheRoomAskedSince) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  OpenRaidOnAFreeLand(game, "4");
  auto& book = game.Backend().world.data.Get<practice::LandBook>();
  book.attacks.push_back(book.attacks.back());
  book.attacks.back().land = 10;
  book.attacks.back().lobbyId = fmt::format("land{}", ++book.attacksOpened);
  OpenWarTable(ada);
  OpenSide(ada, "attackSideBtn", 2);
  const auto& supplies = *ada.GetRuntime().GetWorld().FindByType<social::WarSupplies>();
  ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("cannonBtn"));
  ada.WaitFor("buyCannonBtn");
  const net::Json firstRoom = net::Json::Object({{"landId", 9},
                                                 {"modeId", 1},
                                                 {"CannonNumb", 0},
                                                 {"MedicNumb", 0},
                                                 {"maxCannon", 3},
                                                 {"maxMedic", 3},
                                                 {"Wealth", 0},
                                                 {"attakerName", "Puddle Guard"},
                                                 {"ownerName", "Nobody"},
                                                 {"lobbyId", book.attacks.front().lobbyId}});
  game.StallBackend(true);
  ada.Tap("buyCannonBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("closeCannonBtn");
  ada.Tap(Rooms(ada).at(1)->Part<ui::Widget>("cannonBtn"));
  // What the stalled backend sends first: the purchase's refusal, and its room's panel.
  auto& link = ada.Service<session::NetworkClient>();
  link.Raise("ErrorData",
             net::Json::Object({{"Error", "Your guild needs more wealth"}, {"Color", 0}}));
  link.Raise("OpenCannon", firstRoom);
  ada.Wait(0.5f);
  EXPECT_FALSE(ada.Shows("CannonPanel"));
  game.StallBackend(false);
  ada.WaitUntil([&] { return ada.Shows("CannonPanel") && supplies.currentLid == 10; });
}

TEST(BorderWar, TheScreenBearsWhatItIsSent) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  game.Backend().world.data.Get<practice::GuildBook>().Find("4")->wealthpoints = 1'000;
  ada.Tap("openGuildMode");
  ada.WaitForText(" on the road");
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
  ada.Tap("attackSideBtn");
  ada.WaitUntil([&] { return ada.Shows("noBorderRooms"); });
  const auto page = [&] { return ada.TextOf("borderPager/pagesText"); };

  // Paged by six; a tap steps one page.
  ada.Player().Emit("ModeList", RoomList(13));
  ada.WaitUntil([&] { return Rooms(ada).size() == 6; });
  EXPECT_EQ(page(), "Page: 1/3");
  EXPECT_FALSE(ada.CanTap("borderPager/prevBtn"));
  ada.Tap("borderPager/nextBtn");
  EXPECT_EQ(page(), "Page: 2/3");
  ada.Tap("borderPager/nextBtn");
  EXPECT_EQ(Rooms(ada).size(), 1U);
  EXPECT_FALSE(ada.CanTap("borderPager/nextBtn"));

  // A list that shrinks leaves the page where it was, and the way back open.
  ada.Player().Emit("ModeList", RoomList(5));
  ada.WaitUntil([&] { return page() == "Page: 3/1"; });
  EXPECT_TRUE(Rooms(ada).empty());
  ada.Tap("borderPager/prevBtn");
  ada.Tap("borderPager/prevBtn");
  EXPECT_EQ(page(), "Page: 1/1");
  EXPECT_EQ(Rooms(ada).size(), 5U);

  // A list that breaks off, or claims more rooms than it holds, changes nothing.
  for (net::Json broken : {RoomList(3).Set("maxGd", 4), RoomList(2).Set("maxGd", 1'000'000)}) {
    ada.GetRuntime().ExpectFault("is missing");
    ada.Player().Emit("ModeList", broken);
    ada.Wait(0.2F);
    EXPECT_EQ(Rooms(ada).size(), 5U);
  }

  // A join that the backend refuses lets the screen go, with the reason.
  ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("joinBtn"));
  ada.WaitForText("Lobby is Already Closed");
  EXPECT_FALSE(ada.Shows("BorderBlock"));

  // The land menu holds ten lands, whatever the list says; a new list chooses the first again.
  ada.Tap("CreateBtn");
  ada.WaitForText("Open a Caravan Raid");
  ada.Tap("landBtn3");
  net::Json lands = net::Json::Object({{"Numlist", 12}, {"Wealth", 77}});
  for (int land = 1; land <= 12; ++land) {
    const std::string i = std::to_string(land);
    lands.Set("LandId" + i, land == 5 ? 99 : land)
        .Set("GuildName" + i, fmt::format("Holder {}", land))
        .Set("GuildId" + i, land == 6   ? "4"
                            : land == 7 ? "none"
                                        : "2");
  }
  ada.Player().Emit("AttackGuildListData", lands);
  ada.WaitUntil([&] { return ada.TextOf("clanWealth") == "77"; });
  EXPECT_TRUE(ada.Shows("landBtn1/landPick"));
  EXPECT_FALSE(ada.Shows("landBtn3/landPick"));
  EXPECT_EQ(ada.TextOf("chosenLandTxt"), " (Amber Downs) Holder 1");
  EXPECT_EQ(ada.TextOf("landBtn10/landCaption"), "Holder 10");
  EXPECT_EQ(ada.TextOf("landBtn5/landName"), "()");
  EXPECT_FALSE(ada.CanTap("landBtn6")) << "the own guild's";
  EXPECT_FALSE(ada.CanTap("landBtn7")) << "nobody's";
  EXPECT_TRUE(ada.CanTap("landBtn8"));

  // The raid goes out for the land chosen last, and the border spawner is armed.
  ada.Tap("landBtn8");
  ada.Tap("attackLandBtn");
  ada.WaitForText("The caravan raid is open");
  EXPECT_FALSE(ada.Shows("GuildAttackMenu"));
  const auto& attacks = game.Backend().world.data.Get<practice::LandBook>().attacks;
  ASSERT_EQ(attacks.size(), 1U);
  EXPECT_EQ(attacks[0].land, 8);
  EXPECT_EQ(ada.Service<session::UserAccountManager>().UseCity, 2);

  // A cannon and a medic bought: the next caravan of either kind is of the third tier shown.
  ada.Player().Emit("OpenCannon", net::Json::Object({{"landId", 8},
                                                     {"modeId", 1},
                                                     {"CannonNumb", 1},
                                                     {"MedicNumb", 1},
                                                     {"maxCannon", 3},
                                                     {"maxMedic", 3},
                                                     {"Wealth", 500},
                                                     {"attakerName", "Puddle Guard"},
                                                     {"ownerName", "Holder 8"},
                                                     {"lobbyId", attacks[0].lobbyId}}));
  ada.WaitUntil([&] { return ada.Shows("CannonPanel"); });
  for (const char* kind : {"Cannon", "Medic"}) {
    SCOPED_TRACE(kind);
    for (const int tier : {2, 3, 4}) {
      const float alpha = ada.Find(fmt::format("{}Tier{}", kind, tier)).GetObject().alpha;
      EXPECT_EQ(alpha < 1, tier < 4) << "tier " << tier + 1;
    }
  }
  EXPECT_TRUE(ada.CanTap("buyCannonBtn") && ada.CanTap("buyMedicBtn"));

  // With the side's last tier bought, neither buy button is lit, as neither would buy anything.
  ada.Tap("closeCannonBtn");
  ada.Player().Emit("OpenCannon", net::Json::Object({{"landId", 8},
                                                     {"modeId", 1},
                                                     {"CannonNumb", 2},
                                                     {"MedicNumb", 1},
                                                     {"maxCannon", 3},
                                                     {"maxMedic", 3},
                                                     {"Wealth", 500},
                                                     {"attakerName", "Puddle Guard"},
                                                     {"ownerName", "Holder 8"},
                                                     {"lobbyId", attacks[0].lobbyId}}));
  ada.WaitUntil([&] { return ada.Shows("CannonPanel"); });
  EXPECT_FALSE(ada.CanTap("buyCannonBtn"));
  EXPECT_FALSE(ada.CanTap("buyMedicBtn"));
}

TEST(BorderWar, TheRoomsOfOneSideAreAskedForEveryFiveSecondsWhileTheyAreShown) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  Tracked listener;
  std::map<int, int> asked;  // by side
  game.Backend().server.received.Connect(
      &listener, [&](net::SocketPeer&, const std::string& event, const net::Json& data) {
        if (event == "onShowLobbyMode") ++asked[data.Int("arenaModID")];
      });
  ada.Tap("openGuildMode");
  ada.WaitForText(" on the road");
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });

  ada.Tap("attackSideBtn");
  ada.Wait(11);
  EXPECT_EQ(asked[1], 3);
  EXPECT_TRUE(ada.Shows("CreateBtn"));
  // The other side takes the poll's place, and closing ends it.
  ada.Tap("closeArenaBtn");
  ada.Tap("openGuildMode");
  ada.WaitUntil([&] { return !ada.Shows("BorderBlock"); });
  ada.Tap("defenceSideBtn");
  ada.Wait(6);
  EXPECT_FALSE(ada.Shows("CreateBtn"));
  ada.Tap("closeArenaBtn");
  ada.Wait(11);
  EXPECT_EQ(asked[1], 3);
  EXPECT_EQ(asked[2], 2);
}

}  // namespace
}  // namespace craterwind::test
