// The land wars over the wire: a guild's officers open an attack, both guilds enter its war room,
// caravans bought before the war are sent into it, and the outcome moves the land and pays by
// mail; and no request from a plain member, another guild or a full room changes anything.
#include <algorithm>
#include <memory>

#include <gmock/gmock.h>

#include "battle_protocol/turn_events.h"
#include "practice/battle/battles.h"
#include "practice/battle/wars.h"
#include "practice/social/guilds.h"
#include "practice/social/land_wars.h"
#include "practice/social/mail.h"
#include "practice/social/social_world.h"
#include "tests/practice/server_link.h"
#include "tests/practice/stand_in_hosting.h"
#include "tests/practice/wire_player.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

namespace craterwind::practice {
namespace {

using net::Json;
using testing::ElementsAre;

constexpr int firstLandPrice = 200;   // landPay_0 in tables/economy.xml
constexpr int raidPrice = 100;        // BorderPay
constexpr int thirdTierCannon = 300;  // CannonPay_3
constexpr int fourthTierMedic = 360;  // MedicPay_4

Json Land(int land) { return Json::Object({{"landId", land}}); }
Json Room(std::string_view lobby, int land) {
  return Json::Object({{"lobbyId", lobby}, {"landId", land}});
}
Json Caravan(std::string_view lobby, int kind) {
  return Json::Object(
      {{"lid", 1}, {"mode", 1}, {"lobbyId", lobby}, {"dtype", kind}, {"gameMode", 0}});
}

class LandWarTest : public testing::TestWithParam<net::Transport> {
 protected:
  LandWarTest() {
    // Comet Owls (Adaline, leader; Bo, recruit) against the seeded Sky Foxes, who hold lands 1-4.
    for (WirePlayer* player : {&ada, &bo, &cy, &dee}) player->character.wallet.coin = 5'000;
    Ask(ada, "CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
    Ask(bo, "ApplyGuild", Json::Object({{"GuildId", ada.character.guildId}}));
    Ask(ada, "ApplyAccept", Json::Object({{"cidg", bo.character.Cid()}}));
    owls().wealthpoints = 1'000;
    for (WirePlayer* fox : {&cy, &dee}) {
      fox->character.guildId = "1";
      fox->character.guildPos = 3;
    }
    rig.Run();
    for (WirePlayer* player : {&ada, &bo, &cy, &dee}) player->Heard();
  }

  std::vector<std::string> Ask(WirePlayer& player, std::string_view event, const Json& data = {}) {
    player.Emit(event, data);
    rig.Run();
    return player.Heard();
  }
  Guild& owls() { return *rig.backend->world.data.Get<GuildBook>().Find(ada.character.guildId); }
  Guild& foxes() { return *rig.backend->world.data.Get<GuildBook>().Find("1"); }
  LandBook& lands() { return rig.backend->world.data.Get<LandBook>(); }
  std::string OpenOnFirstLand() {
    EXPECT_THAT(Ask(ada, "AttackLand", Land(1)), ElementsAre("ConquestMilitary", "Conquest"));
    return lands().attacks.at(0).lobbyId;
  }
  Json World() {
    Json members = Json::Array();
    for (const Character& character : rig.backend->world.characters) {
      members.Push(Json::Object({{"id", character.id}, {"coin", character.wallet.coin}}));
    }
    return Json::Object({{"lands", Json(lands())},
                         {"guilds", Json(rig.backend->world.data.Get<GuildBook>())},
                         {"members", members}});
  }

  std::shared_ptr<StandInHosting> hosting = std::make_shared<StandInHosting>();
  WireRig rig{{.auditWorld = true, .hosting = hosting}, GetParam()};
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  WirePlayer cy{rig, "Cyrus"};
  WirePlayer dee{rig, "Dee"};
};

OVER_BOTH_TRANSPORTS(LandWarTest);

TEST_P(LandWarTest, AnAttackOpensARoomTakesCaravansAndItsWinnerTakesTheLand) {
  EXPECT_THAT(Ask(ada, "Conquest"), ElementsAre("Conquest"));
  const Json& before = ada.Last("Conquest");
  EXPECT_EQ(before.Int("L1_ownerGid"), 1);
  EXPECT_EQ(before.Text("L1_guildName"), "Sky Foxes");
  EXPECT_EQ(before.Int("L10_ownerGid"), 0);
  EXPECT_FALSE(before.Bool("L1_onAttack"));
  EXPECT_EQ(before.Int("ClanLand"), 0);
  // Nor is one without a guild shown the free lands as his, which would raise his price.
  WirePlayer eve{rig, "Eve"};
  EXPECT_THAT(Ask(eve, "Conquest"), testing::Contains("Conquest"));
  EXPECT_EQ(eve.Last("Conquest").Int("ClanLand"), 0);

  const std::string lobby = OpenOnFirstLand();
  EXPECT_EQ(owls().wealthpoints, 1'000 - firstLandPrice);
  Ask(cy, "Conquest");
  EXPECT_TRUE(cy.Last("Conquest").Bool("L1_onAttack"));
  EXPECT_EQ(cy.Last("Conquest").Text("L1_enemyName"), "Comet Owls");

  // One room a side, each listed for both.
  EXPECT_THAT(Ask(dee, "WarRoom"), ElementsAre("WarRoom"));
  const Json& rooms = dee.Last("WarRoom");
  EXPECT_EQ(rooms.Int("maxGd"), 2);
  EXPECT_EQ(rooms.Int("Mode_1"), 1);
  EXPECT_EQ(rooms.Int("Mode_2"), 2);
  EXPECT_EQ(rooms.Text("lobbyId_2"), lobby);
  EXPECT_EQ(rooms.Text("GuildNameOp_1"), "Comet Owls");
  // The border screen lists caravan raids alone.
  EXPECT_THAT(Ask(dee, "onShowLobbyMode", Json::Object({{"arenaModID", 2}})),
              ElementsAre("ModeList"));
  EXPECT_EQ(dee.Last("ModeList").Int("maxGd"), 0);

  // Caravans, paid once each from the treasury, the tiers rising.
  EXPECT_THAT(Ask(ada, "AddCannon", Caravan(lobby, 1)), ElementsAre("OpenCannon"));
  EXPECT_THAT(Ask(ada, "AddCannon", Caravan(lobby, 2)), ElementsAre("OpenCannon"));
  EXPECT_EQ(ada.Last("OpenCannon").Int("CannonNumb"), 1);
  EXPECT_EQ(ada.Last("OpenCannon").Int("MedicNumb"), 1);
  EXPECT_EQ(owls().wealthpoints, 1'000 - firstLandPrice - thirdTierCannon - fourthTierMedic);
  // The guild's log accounts for each as it does for the attack, so that its lines add up.
  EXPECT_THAT(owls().log,
              testing::IsSupersetOf({"Adaline bought a cannon for Amber Downs: 300 wealth",
                                     "Adaline bought a medic for Amber Downs: 360 wealth"}));

  // Both sides enter the one war; a recruit may join though it may not buy. The side is the
  // guild's, whatever row or side the request names.
  EXPECT_THAT(Ask(bo, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
  EXPECT_THAT(Ask(dee, "GoAttack", Room(lobby, 1).Set("mode", 1).Set("Mode", 1)),
              testing::Contains("loadWar"));
  auto& battles = rig.backend->Get<Battles>();
  Battle* war = battles.Find(bo.character);
  ASSERT_NE(war, nullptr);
  EXPECT_EQ(war, battles.Find(dee.character));
  EXPECT_EQ(war->FindSeat(bo.character.Cid())->team, 1);
  EXPECT_EQ(war->FindSeat(dee.character.Cid())->team, 2);

  // A death keeps the fighter out until it pays.
  battles.died.Emit(*war, war->FindSeat(dee.character.Cid()), nullptr);
  EXPECT_THAT(Ask(dee, "GoAttack", Room(lobby, 1)), ElementsAre("ShowReAlive"));
  EXPECT_EQ(dee.Last("ShowReAlive").Int("ReAlivePay"), LandWars::revivePrice);
  EXPECT_THAT(Ask(dee, "EmitRevive"), ElementsAre("UpdateInfo"));
  EXPECT_EQ(dee.character.wallet.coin, 5'000 - LandWars::revivePrice);

  // The attackers win, with room in their treasury for only a part of the prize, which their log
  // accounts for as the treasury took it.
  owls().wealthpoints = mostInWallet - 500;
  war->whowin = 1;
  for (WirePlayer* player : {&ada, &cy}) {
    player->Listen("LandsChanged");
    player->Heard();
  }
  battles.finished.Emit(*war);
  rig.Run();
  EXPECT_TRUE(lands().attacks.empty());
  // Those not in the war may have the map open, with the land under attack.
  for (WirePlayer* player : {&ada, &cy}) {
    EXPECT_THAT(player->Heard(), testing::Contains("LandsChanged")) << player->character.name;
  }
  EXPECT_EQ(owls().wealthpoints, mostInWallet);
  EXPECT_EQ(owls().log.at(0), "The guild conquered Amber Downs: 500 wealth");
  Ask(cy, "Conquest");
  EXPECT_EQ(cy.Last("Conquest").Int("L1_ownerGid"), std::stoi(owls().gid));
  EXPECT_EQ(owls().Land, 1);
  EXPECT_EQ(foxes().Land, 3);
  const auto& mail = rig.backend->Get<Mail>();
  ASSERT_EQ(mail.LettersOf(bo.character).size(), 1U);
  EXPECT_EQ(mail.LettersOf(bo.character)[0].enclosure.amount, LandWars::fighterGems);
  EXPECT_TRUE(mail.LettersOf(dee.character).empty());

  // The map marks the won land once for each winner, and both guilds' logs tell the war.
  for (const bool first : {true, false}) {
    Ask(bo, "Conquest");
    EXPECT_EQ(bo.Last("Conquest").Bool("isOccupied"), first);
    if (first) {
      EXPECT_EQ(bo.Last("Conquest").Int("Olid"), 1);
    }
  }
  Ask(cy, "Conquest");
  EXPECT_FALSE(cy.Last("Conquest").Bool("isOccupied"));
  for (WirePlayer* player : {&ada, &cy}) {
    EXPECT_THAT(Ask(*player, "LandLog"), ElementsAre("LandLog"));
    const auto& log = player->Last("LandLog").At("log").Items();
    ASSERT_EQ(log.size(), 2U);
    EXPECT_EQ(log[0].Int("ltype"), 2);  // conquered
    EXPECT_EQ(log[1].Int("ltype"), 0);  // the attack
    EXPECT_EQ(log[0].Text("attackName"), "Comet Owls");
    EXPECT_EQ(log[0].Text("ownerName"), "Sky Foxes");
    EXPECT_EQ(log[0].Int("landId"), 1);
  }
}

// An attack and a revive sent twice at once are done once, and the second copy hears what the first
// did: a refusal after the first copy's success would tell the player that it had failed.
TEST_P(LandWarTest, AnAttackAnEntryOrARevivesSecondCopyIsNeitherDoneNorRefused) {
  WirePlayer eve{rig, "Eve"};  // an officer of the Sky Foxes
  eve.character.guildId = "1";
  eve.character.guildPos = 9;
  foxes().wealthpoints = 1'000;
  rig.Run();
  eve.Heard();

  ada.Emit("AttackLand", Land(1));
  ada.Emit("AttackLand", Land(1));
  rig.Run();
  EXPECT_THAT(ada.Heard(),
              ElementsAre("ConquestMilitary", "Conquest", "ConquestMilitary", "Conquest"));
  EXPECT_EQ(owls().wealthpoints, 1'000 - firstLandPrice);
  eve.Emit("CreateAttack", Land(5));
  eve.Emit("CreateAttack", Land(5));
  rig.Run();
  EXPECT_THAT(eve.Heard(), ElementsAre("CreatedAttack", "CreatedAttack"));
  EXPECT_EQ(eve.Last("CreatedAttack").Text("MiliText").rfind("The caravan raid is open", 0), 0U);
  EXPECT_EQ(foxes().wealthpoints, 1'000 - raidPrice);
  ASSERT_EQ(lands().attacks.size(), 2U);

  // Each room's entry, sent twice at once, takes one seat and loads the war for both copies.
  const std::string lobby = lands().attacks[0].lobbyId;
  dee.Emit("GoAttack", Room(lobby, 1));
  dee.Emit("GoAttack", Room(lobby, 1));
  const std::string raid = lands().attacks[1].lobbyId;
  cy.Emit("GoAttackLand", Room(raid, 5));
  cy.Emit("GoAttackLand", Room(raid, 5));
  rig.Run();
  EXPECT_THAT(dee.Heard(), ElementsAre("loadWar", "loadWar"));
  EXPECT_THAT(cy.Heard(), ElementsAre("loadWar", "loadWar"));
  // A copy in a later read, after the first's answer, finds its seat taken by that first: it hears
  // the loading again, rather than that the fighter is held elsewhere.
  dee.Emit("GoAttack", Room(lobby, 1));
  rig.Run();
  EXPECT_THAT(dee.Heard(), ElementsAre("loadWar"));
  auto& battles = rig.backend->Get<Battles>();
  for (WirePlayer* player : {&dee, &cy}) {
    const Battle* entered = battles.Find(player->character);
    ASSERT_NE(entered, nullptr);
    EXPECT_EQ(std::ranges::count(entered->seats, player->character.Cid(),
                                 [](const Seat& seat) { return seat.character.Cid(); }),
              1);
  }
  Battle* war = battles.Find(dee.character);
  ASSERT_NE(war, nullptr);
  battles.died.Emit(*war, war->FindSeat(dee.character.Cid()), nullptr);
  dee.Emit("EmitRevive");
  dee.Emit("EmitRevive");
  rig.Run();
  EXPECT_THAT(dee.Heard(), ElementsAre("UpdateInfo", "UpdateInfo"));
  EXPECT_EQ(dee.character.wallet.coin, 5'000 - LandWars::revivePrice);
  // Its copy in a later read finds the wait over, and is answered as the first was.
  rig.Run(0.5f);
  dee.Emit("EmitRevive");
  rig.Run();
  EXPECT_THAT(dee.Heard(), ElementsAre("UpdateInfo"));
  EXPECT_EQ(dee.character.wallet.coin, 5'000 - LandWars::revivePrice);
  // One revive of the war's few is spent.
  battles.died.Emit(*war, war->FindSeat(dee.character.Cid()), nullptr);
  EXPECT_THAT(Ask(dee, "GoAttack", Room(lobby, 1)), ElementsAre("ShowReAlive"));
  EXPECT_EQ(dee.Last("ShowReAlive").Int("ReAlive"), 1);
}

// The battle server takes three caravans a side, and the war's own course sends some of them:
// once they are there, a caravan is refused rather than paid for and never sent.
TEST_P(LandWarTest, ACaravanThatTheWarCannotTakeIsNotSold) {
  const std::string lobby = OpenOnFirstLand();
  Ask(bo, "GoAttack", Room(lobby, 1));
  Battle* war = rig.backend->Get<Battles>().Find(bo.character);
  ASSERT_NE(war, nullptr);
  // As when its battle server reports the room, which these servers never do, and the war's
  // course sends the attackers its first caravan.
  war->stage = Battle::Stage::Running;
  war->deadline = rig.backend->runtime.Now() + 60;
  rig.backend->Get<Wars>().AddCannon(*war, Supply::Cannon, battle_protocol::redTeam);
  owls().wealthpoints = 10'000;

  EXPECT_THAT(Ask(ada, "AddCannon", Caravan(lobby, 1)), ElementsAre("OpenCannon"));
  EXPECT_THAT(Ask(ada, "AddCannon", Caravan(lobby, 2)), ElementsAre("OpenCannon"));
  EXPECT_EQ(owls().wealthpoints, 10'000 - thirdTierCannon - fourthTierMedic);
  EXPECT_THAT(Ask(ada, "AddCannon", Caravan(lobby, 1)), ElementsAre("ErrorData", "OpenCannon"));
  EXPECT_EQ(owls().wealthpoints, 10'000 - thirdTierCannon - fourthTierMedic);
  EXPECT_EQ(ada.Last("OpenCannon").Int("CannonNumb"), 1);
}

// Holding out wins: the battle server's outcome at its round limit, or no outcome at all when the
// backend has to call the war off, leaves the land to its owners and pays them.
TEST_P(LandWarTest, AWarThatRunsOutOfTimeIsTheDefences) {
  constexpr int roundSeconds = 15;  // the battle server's
  const int landWar = static_cast<int>(battle_protocol::GameMode::LandWar);
  EXPECT_GT(rig.backend->Table("wars").Int("Length_", landWar),
            rig.backend->Table("battle").Int("MaxRound_", landWar) * roundSeconds)
      << "the backend must not call a land war off before the battle ends it";

  foxes().log.assign(Guilds::logKept, "an older line");
  for (const int whowin : {battle_protocol::blueTeam, 0}) {
    SCOPED_TRACE(whowin);
    const int foxWealth = foxes().wealthpoints;
    const auto letters = rig.backend->Get<Mail>().LettersOf(dee.character).size();
    const std::string lobby = OpenOnFirstLand();
    for (WirePlayer* player : {&bo, &dee}) Ask(*player, "GoAttack", Room(lobby, 1));
    auto& battles = rig.backend->Get<Battles>();
    Battle* war = battles.Find(dee.character);
    ASSERT_NE(war, nullptr);
    war->whowin = whowin;
    battles.finished.Emit(*war);
    rig.Run();
    EXPECT_TRUE(lands().attacks.empty());
    EXPECT_EQ(lands().owners[0], "1");
    EXPECT_EQ(foxes().wealthpoints, foxWealth + LandWars::winnerWealth);
    const auto& mail = rig.backend->Get<Mail>();
    EXPECT_EQ(mail.LettersOf(dee.character).size(), letters + 1);
    EXPECT_TRUE(mail.LettersOf(bo.character).empty());
    EXPECT_THAT(Ask(cy, "LandLog"), ElementsAre("LandLog"));
    EXPECT_EQ(cy.Last("LandLog").At("log").Items().at(0).Int("ltype"), 3);  // held
    EXPECT_EQ(foxes().log.size(), Guilds::logKept);  // the log keeps its length
    EXPECT_EQ(foxes().log.at(0), "The guild held Amber Downs: 2000 wealth");
    battles.Leave(*war, *war->FindSeat(bo.character.Cid()));
    battles.Leave(*war, *war->FindSeat(dee.character.Cid()));
    rig.Run();
  }
}

// A battle server whose referee has failed gives no outcome when the war is called off at the end
// of its time: the war ends soon after all the same, and the land is held, not broken off.
TEST(LandWars, AWarCalledOffThatNeverAnswersIsHeld) {
  const auto hosting = std::make_shared<StandInHosting>();
  WireRig rig({.auditWorld = true, .hosting = hosting});
  WirePlayer ada(rig, "Adaline");
  WirePlayer dee(rig, "Dee");
  ada.character.wallet.coin = 5'000;
  ada.Emit("CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
  rig.Run();
  dee.character.guildId = "1";
  auto& guilds = rig.backend->world.data.Get<GuildBook>();
  guilds.Find(ada.character.guildId)->wealthpoints = 1'000;
  const int foxWealth = guilds.Find("1")->wealthpoints;
  ada.Emit("AttackLand", Land(1));
  rig.Run();
  const LandBook& lands = rig.backend->world.data.Get<LandBook>();
  ASSERT_EQ(lands.attacks.size(), 1U);
  const std::string lobby = lands.attacks[0].lobbyId;
  for (WirePlayer* player : {&ada, &dee}) player->Emit("GoAttack", Room(lobby, 1));
  rig.Run();
  auto& battles = rig.backend->Get<Battles>();
  const Ref<Battle> war = *battles.Find(dee.character);
  ServerLink server(rig, hosting->launches.back());
  server.Report("RoomCreatedFight");
  for (Seat& seat : war->seats) seat.state = Seat::State::Fighting;

  const int length = rig.backend->Table("wars").Int("Length_", 3);
  ASSERT_TRUE(rig.RunUntil([&] { return lands.attacks.empty(); }, length + 60));
  EXPECT_EQ(lands.owners[0], "1");
  EXPECT_EQ(guilds.Find("1")->wealthpoints, foxWealth + LandWars::winnerWealth);
  EXPECT_EQ(guilds.Find("1")->log.at(0), "The guild held Amber Downs: 2000 wealth");
  EXPECT_EQ(rig.backend->Get<Mail>().LettersOf(dee.character).size(), 1U);
  EXPECT_TRUE(rig.backend->Get<Mail>().LettersOf(ada.character).empty());
  EXPECT_EQ(lands.log.at(0).ltype, LandLogKind::Defended);
}

// A side holds five fighters at a time; the gems go to those in the war at its end, not to one who
// left and whose place another took.
TEST_P(LandWarTest, OnlyTheWinnersStillInTheWarArePaid) {
  const std::string lobby = OpenOnFirstLand();
  auto& battles = rig.backend->Get<Battles>();
  EXPECT_THAT(Ask(bo, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
  Battle* war = battles.Find(bo.character);
  ASSERT_NE(war, nullptr);
  battles.Leave(*war, *war->FindSeat(bo.character.Cid()));
  rig.Run();
  std::vector<std::unique_ptr<WirePlayer>> members;
  for (int at = 0; at < LandWars::sidePlaces; ++at) {
    auto& owl = *members.emplace_back(std::make_unique<WirePlayer>(rig, fmt::format("Owl{}", at)));
    owl.character.guildId = ada.character.guildId;
    EXPECT_THAT(Ask(owl, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
  }
  war->whowin = battle_protocol::redTeam;
  battles.finished.Emit(*war);
  rig.Run();
  const auto& mail = rig.backend->Get<Mail>();
  EXPECT_TRUE(mail.LettersOf(bo.character).empty());
  for (const auto& owl : members) EXPECT_EQ(mail.LettersOf(owl->character).size(), 1U);
}

// The gems are the winning guild's pay to its fighters: one who quit it or was sent away during
// the war fights on for nobody, and is not paid.
TEST_P(LandWarTest, AFighterWhoLeftTheWinningGuildMidWarIsNotPaid) {
  const std::string lobby = OpenOnFirstLand();
  WirePlayer fay{rig, "Fay"};
  Ask(fay, "ApplyGuild", Json::Object({{"GuildId", ada.character.guildId}}));
  Ask(ada, "ApplyAccept", Json::Object({{"cidg", fay.character.Cid()}}));
  WirePlayer gus{rig, "Gus"};
  gus.character.guildId = ada.character.guildId;
  for (WirePlayer* owl : {&bo, &fay, &gus}) {
    EXPECT_THAT(Ask(*owl, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
  }
  EXPECT_THAT(Ask(bo, "QuitClan", Json::Object({{"magicWord", "QUIT"}})),
              ElementsAre("QuitGuildData"));
  EXPECT_THAT(Ask(ada, "KickMember", Json::Object({{"CharId", fay.character.Cid()}})),
              ElementsAre("GuildKickSuccess"));
  auto& battles = rig.backend->Get<Battles>();
  Battle* war = battles.Find(gus.character);
  ASSERT_NE(war, nullptr);
  war->whowin = battle_protocol::redTeam;
  battles.finished.Emit(*war);
  rig.Run();
  EXPECT_EQ(lands().owners[0], ada.character.guildId);
  const auto& mail = rig.backend->Get<Mail>();
  EXPECT_TRUE(mail.LettersOf(bo.character).empty());
  EXPECT_TRUE(mail.LettersOf(fay.character).empty());
  EXPECT_EQ(mail.LettersOf(gus.character).size(), 1U);
}

// The revive offer stays open when its fallen fighter quits the guild or is sent away from it,
// and the war takes him no more: a revive then would buy an entry that is refused.
TEST_P(LandWarTest, AReviveIntoAWarOfAGuildLeftIsRefusedUnpaid) {
  const std::string lobby = OpenOnFirstLand();
  WirePlayer fay{rig, "Fay"};
  fay.character.wallet.coin = 5'000;
  Ask(fay, "ApplyGuild", Json::Object({{"GuildId", ada.character.guildId}}));
  Ask(ada, "ApplyAccept", Json::Object({{"cidg", fay.character.Cid()}}));
  auto& battles = rig.backend->Get<Battles>();
  for (WirePlayer* owl : {&bo, &fay}) {
    EXPECT_THAT(Ask(*owl, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
    Battle* war = battles.Find(owl->character);
    ASSERT_NE(war, nullptr);
    battles.died.Emit(*war, war->FindSeat(owl->character.Cid()), nullptr);
    EXPECT_THAT(Ask(*owl, "GoAttack", Room(lobby, 1)), ElementsAre("ShowReAlive"));
  }
  EXPECT_THAT(Ask(bo, "QuitClan", Json::Object({{"magicWord", "QUIT"}})),
              ElementsAre("QuitGuildData"));
  EXPECT_THAT(Ask(ada, "KickMember", Json::Object({{"CharId", fay.character.Cid()}})),
              ElementsAre("GuildKickSuccess"));
  fay.Heard();
  for (WirePlayer* former : {&bo, &fay}) {
    SCOPED_TRACE(former->character.name);
    EXPECT_THAT(Ask(*former, "EmitRevive"), ElementsAre("ErrorData"));
    EXPECT_EQ(former->Last("ErrorData").Text("Error"), "Your guild takes no part in this war");
    EXPECT_EQ(former->character.wallet.coin, 5'000);
  }
}

// A war is given the belt as every battle is, and so is a turn table: one seated at a table joins
// no war, which would use the same items again.
TEST_P(LandWarTest, OneSeatedAtATurnTableJoinsNoWar) {
  const std::string lobby = OpenOnFirstLand();
  Ask(bo, battle_protocol::turn_event::join);
  EXPECT_THAT(Ask(bo, "GoAttack", Room(lobby, 1)), ElementsAre("ConquestError"));
  EXPECT_EQ(rig.backend->Get<Battles>().Find(bo.character), nullptr);
  Ask(bo, battle_protocol::turn_event::leave);
  EXPECT_THAT(Ask(bo, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
}

// The panel's treasury is the one that pays for the viewer's side, and its marks are the caravans
// that the side has bought: one outside the war, who may open it from any listed room, sees his own
// guild's treasury and no side's caravans, which the defenders may not see either.
TEST_P(LandWarTest, TheCaravanPanelShowsEachViewerOnlyHisOwnTreasury) {
  const std::string lobby = OpenOnFirstLand();
  auto& guilds = rig.backend->world.data.Get<GuildBook>();
  guilds.Find("2")->wealthpoints = 4'321;
  foxes().wealthpoints = 777;
  WirePlayer ivy{rig, "Ivy"};  // of the Iron Bees, in neither side
  ivy.character.guildId = "2";
  WirePlayer gus{rig, "Gus"};  // of no guild
  rig.Run();
  for (auto [player, wealth] :
       {std::pair{&ada, 1'000 - firstLandPrice}, {&dee, 777}, {&ivy, 4'321}, {&gus, 0}}) {
    SCOPED_TRACE(player->character.name);
    player->Heard();
    for (const int kind : {0, 1}) {
      EXPECT_THAT(Ask(*player, kind == 0 ? "OpenCannon" : "AddCannon", Caravan(lobby, kind)),
                  testing::Contains("OpenCannon"));
      const bool bought = player == &ada && kind == 1;
      EXPECT_EQ(player->Last("OpenCannon").Int("Wealth"),
                bought ? wealth - thirdTierCannon : wealth);
      EXPECT_EQ(player->Last("OpenCannon").Int("CannonNumb"), bought ? 1 : 0);
    }
  }
}

TEST_P(LandWarTest, TheBorderScreenOpensACaravanRaidThatOnlyItsRoomsEnter) {
  EXPECT_THAT(Ask(ada, "AttackGuildList"), ElementsAre("AttackGuildListData"));
  const Json& menu = ada.Last("AttackGuildListData");
  EXPECT_EQ(menu.Int("Numlist"), LandWars::lands);
  EXPECT_EQ(menu.Int("Wealth"), 1'000);
  EXPECT_EQ(menu.Text("GuildId2"), "1");
  EXPECT_EQ(menu.Text("GuildName2"), "Sky Foxes");
  EXPECT_EQ(menu.Text("GuildId10"), "0");

  EXPECT_THAT(Ask(ada, "CreateAttack", Land(2)), ElementsAre("CreatedAttack"));
  EXPECT_THAT(ada.Last("CreatedAttack").Text("MiliText"), testing::HasSubstr("caravan raid"));
  ASSERT_EQ(lands().attacks.size(), 1U);
  const std::string lobby = lands().attacks[0].lobbyId;
  EXPECT_EQ(owls().wealthpoints, 1'000 - raidPrice);
  EXPECT_THAT(Ask(cy, "AttackerList", Json::Object({{"lid", 2}})), ElementsAre("AttackList"));
  EXPECT_EQ(cy.Last("AttackList").Text("GuildNameOp_1"), "Comet Owls");
  EXPECT_THAT(Ask(cy, "AttackerList", Json::Object({{"lid", 3}})), ElementsAre("NoAttackList"));

  // The war table counts the raids on the road and the own guild's.
  for (auto [player, attacking, defending] :
       {std::tuple{&bo, 1, 0}, std::tuple{&dee, 0, 1}, std::tuple{&cy, 0, 1}}) {
    EXPECT_THAT(Ask(*player, "GetCaravanData"), ElementsAre("GetCaravanData"));
    EXPECT_EQ(player->Last("GetCaravanData").Int("Caravan"), 1);
    EXPECT_EQ(player->Last("GetCaravanData").Int("Attack"), attacking);
    EXPECT_EQ(player->Last("GetCaravanData").Int("Defend"), defending);
  }

  // Each side lists one room, numbered from 1; the conquest map lists none.
  for (const int side : {1, 2}) {
    Ask(bo, "onShowLobbyMode", Json::Object({{"arenaModID", side}}));
    const Json& rooms = bo.Last("ModeList");
    EXPECT_EQ(rooms.Int("maxGd"), 1);
    EXPECT_EQ(rooms.Int("Mode_1"), side);
    EXPECT_EQ(rooms.Int("lid_1"), 2);
    EXPECT_EQ(rooms.Text("lobbyId_1"), lobby);
    EXPECT_EQ(rooms.Text("GuildName_1"), "Sky Foxes");
    EXPECT_EQ(rooms.Text("GuildNameOp_1"), "Comet Owls");
  }
  Ask(bo, "WarRoom");
  EXPECT_EQ(bo.Last("WarRoom").Int("maxGd"), 0);
  EXPECT_THAT(Ask(bo, "GoAttack", Room(lobby, 2)), ElementsAre("ConquestError"));

  // A member of each guild enters, into a caravan war on its own side.
  for (WirePlayer* player : {&bo, &dee}) {
    EXPECT_THAT(Ask(*player, "GoAttackLand", Room(lobby, 2)), testing::Contains("loadWar"));
  }
  auto& battles = rig.backend->Get<Battles>();
  Battle* war = battles.Find(bo.character);
  ASSERT_NE(war, nullptr);
  EXPECT_EQ(war, battles.Find(dee.character));
  EXPECT_EQ(war->order.mode, GameMode::LandCaravan);
  EXPECT_EQ(war->order.map, 2);
  EXPECT_EQ(war->FindSeat(dee.character.Cid())->team, 2);
  Ask(cy, "onShowLobbyMode", Json::Object({{"arenaModID", 2}}));
  EXPECT_EQ(cy.Last("ModeList").Text("DefenderNumber_1"), "1");

  // Four more of the Comet Owls fill their side.
  std::vector<std::unique_ptr<WirePlayer>> owls;
  for (int at = 1; at < LandWars::sidePlaces; ++at) {
    auto& owl = *owls.emplace_back(std::make_unique<WirePlayer>(rig, fmt::format("Owl{}", at)));
    owl.character.guildId = ada.character.guildId;
    EXPECT_THAT(Ask(owl, "GoAttackLand", Room(lobby, 2)), testing::Contains("loadWar"));
  }
  EXPECT_THAT(Ask(ada, "GoAttackLand", Room(lobby, 2)), ElementsAre("FullLobby"));
  EXPECT_EQ(battles.Find(ada.character), nullptr);

  // Fallen, a defender is offered a revive by the border screen too.
  battles.died.Emit(*war, war->FindSeat(dee.character.Cid()), nullptr);
  EXPECT_THAT(Ask(dee, "GoAttackLand", Room(lobby, 2)), ElementsAre("ShowReAlive"));
  EXPECT_EQ(dee.Last("ShowReAlive").Int("MaxRevive"), LandWars::mostRevives);
}

// A raid that either side wins moves or keeps the land as a land war does, and so both guilds'
// War Logs tell it, and the winners' map marks it: a land lost to raiders went without a line.
TEST_P(LandWarTest, ADecidedRaidIsInBothWarLogsAndMarksTheWinnersMap) {
  for (const int whowin : {battle_protocol::blueTeam, battle_protocol::redTeam}) {
    SCOPED_TRACE(whowin);
    EXPECT_THAT(Ask(ada, "CreateAttack", Land(2)), ElementsAre("CreatedAttack"));
    const std::string lobby = lands().attacks.at(0).lobbyId;
    for (WirePlayer* player : {&bo, &dee}) {
      EXPECT_THAT(Ask(*player, "GoAttackLand", Room(lobby, 2)), testing::Contains("loadWar"));
    }
    auto& battles = rig.backend->Get<Battles>();
    Battle* war = battles.Find(bo.character);
    ASSERT_NE(war, nullptr);
    war->whowin = whowin;
    battles.finished.Emit(*war);
    rig.Run();
    ASSERT_TRUE(lands().attacks.empty());
    const bool conquered = whowin == battle_protocol::redTeam;
    EXPECT_EQ(lands().owners[1], conquered ? owls().gid : "1");
    for (WirePlayer* player : {&ada, &cy}) {
      EXPECT_THAT(Ask(*player, "LandLog"), ElementsAre("LandLog"));
      const auto& log = player->Last("LandLog").At("log").Items();
      ASSERT_FALSE(log.empty());
      EXPECT_EQ(log[0].Int("ltype"), conquered ? 2 : 3);
      EXPECT_EQ(log[0].Text("attackName"), "Comet Owls");
      EXPECT_EQ(log[0].Text("ownerName"), "Sky Foxes");
      EXPECT_EQ(log[0].Int("landId"), 2);
    }
    WirePlayer& winner = conquered ? bo : dee;
    Ask(winner, "Conquest");
    EXPECT_TRUE(winner.Last("Conquest").Bool("isOccupied"));
    EXPECT_EQ(winner.Last("Conquest").Int("Olid"), 2);
    rig.RunUntil([&] { return battles.Find(bo.character) == nullptr; }, 30);
    owls().wealthpoints = 1'000;
  }
}

TEST_P(LandWarTest, TheCaravanRankingListsTheGuildsByTreasury) {
  EXPECT_THAT(Ask(bo, "RankCaravan"), ElementsAre("RankCaravan"));
  const Json& ranking = bo.Last("RankCaravan");
  EXPECT_EQ(ranking.Int("MaxData"), 5);
  EXPECT_GE(ranking.Int("Treasure_0"), ranking.Int("Treasure_1"));
  EXPECT_FALSE(ranking.Text("Leadername_0").empty());
}

TEST_P(LandWarTest, ARoomThatNobodyEntersLapses) {
  OpenOnFirstLand();
  for (WirePlayer* player : {&ada, &bo, &cy}) {
    player->Listen("LandsChanged");
    player->Heard();
  }
  rig.Skip(std::chrono::seconds(LandWars::roomSeconds));
  rig.Run(1.1f);
  EXPECT_TRUE(lands().attacks.empty());
  // Members of both guilds may have the map open, showing the attack still.
  for (WirePlayer* player : {&ada, &bo, &cy}) {
    EXPECT_THAT(player->Heard(), testing::Contains("LandsChanged")) << player->character.name;
  }
  EXPECT_EQ(lands().owners[0], "1");
  EXPECT_EQ(owls().wealthpoints, 1'000 - firstLandPrice);
}

// Caravans are bought for a war's battle: an attack that ends before it ever begins, by its room's
// lapse or its attacker's dissolution, gives each side back what it paid for them, not the price
// of the attack.
TEST_P(LandWarTest, CaravansOfAWarThatNeverBeganAreGivenBack) {
  WirePlayer eve{rig, "Eve"};  // an officer of the Sky Foxes
  eve.character.guildId = "1";
  eve.character.guildPos = 9;
  for (const bool dissolved : {false, true}) {
    SCOPED_TRACE(dissolved);
    const std::string gid = ada.character.guildId;
    owls().wealthpoints = 1'000;
    foxes().wealthpoints = 1'000;
    const std::string lobby = OpenOnFirstLand();
    EXPECT_THAT(Ask(ada, "AddCannon", Caravan(lobby, 1)), ElementsAre("OpenCannon"));
    for (const int kind : {1, 2}) {
      EXPECT_THAT(Ask(eve, "AddCannon", Caravan(lobby, kind)), ElementsAre("OpenCannon"));
    }
    EXPECT_EQ(foxes().wealthpoints, 1'000 - thirdTierCannon - fourthTierMedic);
    if (dissolved) {
      for (WirePlayer* owl : {&bo, &ada})
        Ask(*owl, "QuitClan", Json::Object({{"magicWord", "QUIT"}}));
      ASSERT_EQ(rig.backend->world.data.Get<GuildBook>().Find(gid), nullptr);
    } else {
      rig.Skip(std::chrono::seconds(LandWars::roomSeconds));
    }
    rig.Run(1.1f);
    EXPECT_TRUE(lands().attacks.empty());
    EXPECT_EQ(foxes().wealthpoints, 1'000);
    EXPECT_THAT(foxes().log.at(0), testing::HasSubstr("came back"));
    if (!dissolved) {
      EXPECT_EQ(owls().wealthpoints, 1'000 - firstLandPrice);
    }
  }
}

// Seconds since 1970 pass what 32 bits hold in January 2038: a room opened after that keeps its
// time, neither lapsing at once nor never.
// A treasury that has filled to its top since it paid takes back only what fits, and its log says
// what came back rather than what was paid.
TEST_P(LandWarTest, CaravansGivenBackToAFullTreasuryAreLoggedAsWhatFitted) {
  const std::string lobby = OpenOnFirstLand();
  EXPECT_THAT(Ask(ada, "AddCannon", Caravan(lobby, 1)), ElementsAre("OpenCannon"));
  owls().wealthpoints = mostInWallet - 100;
  rig.Skip(std::chrono::seconds(LandWars::roomSeconds));
  rig.Run(1.1f);
  ASSERT_TRUE(lands().attacks.empty());
  EXPECT_EQ(owls().wealthpoints, mostInWallet);
  EXPECT_THAT(owls().log, testing::Contains(testing::HasSubstr("came back: 100 wealth")));
}

TEST_P(LandWarTest, ARoomOpenedIn2038LapsesInItsTime) {
  using namespace std::chrono;
  rig.Skip(sys_days(year(2038) / 2 / 1) - rig.backend->Now());
  OpenOnFirstLand();
  rig.Run(1.1f);
  ASSERT_EQ(lands().attacks.size(), 1U);
  rig.Skip(seconds(LandWars::roomSeconds));
  rig.Run(1.1f);
  EXPECT_TRUE(lands().attacks.empty());
}

// A clock set back, as a machine's may be between two runs, keeps no room open past its time,
// nor the attacking guild from its next attack.
TEST_P(LandWarTest, ARoomLapsesInItsTimeAfterTheClockIsSetBack) {
  OpenOnFirstLand();
  rig.Skip(-std::chrono::days(1));
  rig.Run(1.1f);
  ASSERT_EQ(lands().attacks.size(), 1U);
  rig.Skip(std::chrono::seconds(LandWars::roomSeconds));
  rig.Run(1.1f);
  EXPECT_TRUE(lands().attacks.empty());
  EXPECT_THAT(Ask(ada, "AttackLand", Land(2)), ElementsAre("ConquestMilitary", "Conquest"));
}

// The log's line of an attack and the war's banners name the owner, as the map does even when
// nobody owns the land.
TEST_P(LandWarTest, AFreeLandIsUnoccupiedInTheLogAndTheWar) {
  EXPECT_THAT(Ask(ada, "AttackLand", Land(10)), ElementsAre("ConquestMilitary", "Conquest"));
  EXPECT_EQ(ada.Last("Conquest").Int("L10_ownerGid"), 0);
  EXPECT_THAT(Ask(ada, "LandLog"), ElementsAre("LandLog"));
  const auto& log = ada.Last("LandLog").At("log").Items();
  ASSERT_EQ(log.size(), 1U);
  EXPECT_EQ(log[0].Int("ltype"), 0);
  EXPECT_EQ(log[0].Text("ownerName"), "[Unoccupied]");

  EXPECT_THAT(Ask(bo, "GoAttack", Room(lands().attacks.at(0).lobbyId, 10)),
              testing::Contains("loadWar"));
  Battle* war = rig.backend->Get<Battles>().Find(bo.character);
  ASSERT_NE(war, nullptr);
  EXPECT_EQ(war->order.owner.name, "[Unoccupied]");
  EXPECT_EQ(war->order.attacker.name, "Comet Owls");
  // Nobody held it either.
  war->whowin = battle_protocol::blueTeam;
  rig.backend->Get<Battles>().finished.Emit(*war);
  rig.Run();
  Ask(ada, "LandLog");
  EXPECT_EQ(ada.Last("LandLog").At("log").Items().size(), 1U);
}

// A free land taken is told in one word: the War Log's and the guild's own log say "occupied".
TEST_P(LandWarTest, AFreeLandTakenIsOccupiedInBothLogs) {
  Ask(ada, "AttackLand", Land(10));
  Ask(bo, "GoAttack", Room(lands().attacks.at(0).lobbyId, 10));
  Battle* war = rig.backend->Get<Battles>().Find(bo.character);
  ASSERT_NE(war, nullptr);
  war->whowin = battle_protocol::redTeam;
  rig.backend->Get<Battles>().finished.Emit(*war);
  rig.Run();
  Ask(ada, "LandLog");
  const auto& log = ada.Last("LandLog").At("log").Items();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0].Int("ltype"), 1);
  EXPECT_THAT(owls().log.at(0), testing::StartsWith("The guild occupied "));
}

// The log keeps each guild's last lines however much the other guilds fight meanwhile.
TEST_P(LandWarTest, AGuildsWarLogOutlastsTheWarsOfOthers) {
  OpenOnFirstLand();
  const LandLogEntry others{.attackId = "2", .ownerId = "3", .landId = 7};
  lands().log.insert(lands().log.begin(), 2 * LandWars::logShown, others);
  WirePlayer eve{rig, "Eve"};  // an officer of the Sky Foxes
  eve.character.guildId = "1";
  eve.character.guildPos = 9;
  EXPECT_THAT(Ask(eve, "AttackLand", Land(5)), ElementsAre("ConquestMilitary", "Conquest"));
  WirePlayer ivy{rig, "Ivy"};  // of the Iron Bees, in the Sky Foxes' attack and all the others
  ivy.character.guildId = "2";
  for (auto [player, lines] :
       {std::pair{&ada, 1}, {&cy, 2}, std::pair{&ivy, static_cast<int>(LandWars::logShown)}}) {
    EXPECT_THAT(Ask(*player, "LandLog"), ElementsAre("LandLog"));
    EXPECT_EQ(std::ssize(player->Last("LandLog").At("log").Items()), lines);
  }
  EXPECT_EQ(ivy.Last("LandLog").At("log").Items().at(0).Text("attackId"), "1");
  // Nor does the world keep more: of the others' lines, those past the last of both their guilds
  // are gone, and the two attacks stay.
  EXPECT_EQ(lands().log.size(), 2U + LandWars::logShown);
}

// The lands, attacks and city of a dissolved guild still name its id: a guild founded after it
// takes none of them over.
TEST_P(LandWarTest, AGuildFoundedAfterOneDissolvesTakesNothingOfIt) {
  const std::string old = ada.character.guildId;
  lands().owners[9] = old;
  OpenOnFirstLand();
  EXPECT_THAT(Ask(bo, "QuitClan", Json::Object({{"magicWord", "QUIT"}})),
              ElementsAre("QuitGuildData"));
  EXPECT_THAT(Ask(ada, "QuitClan", Json::Object({{"magicWord", "QUIT"}})),
              ElementsAre("QuitGuildData"));
  EXPECT_THAT(Ask(ada, "CreateClan", Json::Object({{"NameGuild", "Dawn Owls"}})),
              ElementsAre("UpdateInfo", "CreateGuild"));
  EXPECT_NE(ada.character.guildId, old);
  owls().wealthpoints = 1'000;
  rig.Run(1.1f);

  EXPECT_THAT(Ask(ada, "Conquest"), ElementsAre("Conquest"));
  const Json& map = ada.Last("Conquest");
  EXPECT_EQ(map.Int("ClanLand"), 0);
  EXPECT_EQ(map.Int("L10_ownerGid"), 0);
  EXPECT_EQ(map.Int("L1_attackGid"), 0);
  EXPECT_FALSE(map.Bool("L1_onAttack")) << "an attack that nobody can enter ends within a second";
  EXPECT_THAT(Ask(ada, "AttackLand", Land(2)), ElementsAre("ConquestMilitary", "Conquest"));

  // A world saved before the count was kept reads 0: the ids of the living guilds stand in.
  rig.backend->world.data.Get<GuildBook>().lastGid = 0;
  EXPECT_THAT(Ask(bo, "CreateClan", Json::Object({{"NameGuild", "Noon Owls"}})),
              ElementsAre("UpdateInfo", "CreateGuild"));
  EXPECT_EQ(bo.character.guildId, std::to_string(std::stoi(ada.character.guildId) + 1));
}

// A war runs on after its attacking guild dissolves: the map, the rooms, the panel and the log
// still name the attacker, and the defenders still enter it.
TEST_P(LandWarTest, AWarWhoseAttackerDissolvesStillNamesItAndTakesDefenders) {
  const std::string lobby = OpenOnFirstLand();
  const std::string gid = ada.character.guildId;
  EXPECT_THAT(Ask(bo, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
  for (WirePlayer* owl : {&bo, &ada}) {
    EXPECT_THAT(Ask(*owl, "QuitClan", Json::Object({{"magicWord", "QUIT"}})),
                ElementsAre("QuitGuildData"));
  }
  ASSERT_EQ(rig.backend->world.data.Get<GuildBook>().Find(gid), nullptr);
  rig.Run(1.1f);
  ASSERT_EQ(lands().attacks.size(), 1U);

  Ask(cy, "Conquest");
  EXPECT_TRUE(cy.Last("Conquest").Bool("L1_onAttack"));
  EXPECT_EQ(cy.Last("Conquest").Int("L1_attackGid"), std::stoi(gid));
  EXPECT_EQ(cy.Last("Conquest").Text("L1_enemyName"), "Comet Owls");
  Ask(cy, "WarRoom");
  EXPECT_EQ(cy.Last("WarRoom").Int("maxGd"), 2);
  EXPECT_EQ(cy.Last("WarRoom").Text("GuildNameOp_2"), "Comet Owls");
  Ask(cy, "OpenCannon", Caravan(lobby, 0));
  EXPECT_EQ(cy.Last("OpenCannon").Text("attakerName"), "Comet Owls");
  EXPECT_THAT(Ask(dee, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));

  auto& battles = rig.backend->Get<Battles>();
  ASSERT_NE(battles.Find(dee.character), nullptr);
  // Its server reports the outcome, as one does: the war has ended by the time the log hears of it.
  ServerLink server(rig,
                    static_cast<StandInHosting&>(*rig.backend->options.hosting).launches.back());
  server.Report("RoomCreatedFight");
  server.Outcome(battle_protocol::blueTeam);
  ASSERT_TRUE(lands().attacks.empty());
  Ask(cy, "LandLog");
  const auto& log = cy.Last("LandLog").At("log").Items();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0].Int("ltype"), 3);  // held
  EXPECT_EQ(log[0].Text("attackName"), "Comet Owls");
}

// A war is decided however many of its guilds are left. Defenders who hold for a guild dissolved
// meanwhile beat the attackers; attackers who win for a guild dissolved meanwhile take the land
// from its owners, and then nobody holds it, as nobody holds a dissolved guild's lands. Either way
// the guild that is left reads the outcome in its log.
TEST_P(LandWarTest, AWarOfADissolvedGuildIsStillDecided) {
  WirePlayer ivy{rig, "Ivy"};  // of the Iron Bees, who hold land 5
  ivy.character.guildId = "2";
  auto& guilds = rig.backend->world.data.Get<GuildBook>();
  const std::string bees = guilds.Find("2")->guildName;
  const std::string owls = ada.character.guildId;
  struct Case {
    int land;
    bool attackersWin;
    WirePlayer* fighter;
    WirePlayer* reader;
    int ltype;
    std::string ownerName;
  };
  for (const Case& row :
       {Case{1, false, &bo, &ada, 3, "Sky Foxes"}, Case{5, true, &ada, &ivy, 2, bees}}) {
    SCOPED_TRACE(row.land);
    ASSERT_EQ(rig.backend->Get<LandWars>().OwnerOf(row.land), row.attackersWin ? "2" : "1");
    EXPECT_THAT(Ask(ada, "AttackLand", Land(row.land)), testing::Contains("ConquestMilitary"));
    const std::string lobby = lands().attacks.at(0).lobbyId;
    EXPECT_THAT(Ask(*row.fighter, "GoAttack", Room(lobby, row.land)), testing::Contains("loadWar"));
    auto& battles = rig.backend->Get<Battles>();
    Battle* war = battles.Find(row.fighter->character);
    ASSERT_NE(war, nullptr);
    if (row.attackersWin) {
      for (WirePlayer* owl : {&bo, &ada})
        Ask(*owl, "QuitClan", Json::Object({{"magicWord", "QUIT"}}));
      ASSERT_EQ(guilds.Find(owls), nullptr);
    } else {
      // Got again, so that the world stores the change: the map only looks at the guilds.
      std::erase_if(rig.backend->world.data.Get<GuildBook>().guilds,
                    [](const Guild& guild) { return guild.gid == "1"; });
      Ask(ada, "Conquest");
    }
    rig.Run(1.1f);
    ASSERT_EQ(lands().attacks.size(), 1U);

    war->whowin = row.attackersWin ? battle_protocol::redTeam : battle_protocol::blueTeam;
    battles.finished.Emit(*war);
    rig.Run();
    EXPECT_TRUE(lands().attacks.empty());
    EXPECT_EQ(rig.backend->Get<LandWars>().OwnerOf(row.land), "0");
    Ask(*row.reader, "LandLog");
    const auto& log = row.reader->Last("LandLog").At("log").Items();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].Int("ltype"), row.ltype);
    EXPECT_EQ(log[0].Text("attackName"), "Comet Owls");
    EXPECT_EQ(log[0].Text("ownerName"), row.ownerName);
    EXPECT_EQ(log[0].Int("landId"), row.land);
  }
  EXPECT_EQ(guilds.Find("2")->Land, 2);
  EXPECT_TRUE(rig.backend->Get<Mail>().LettersOf(ada.character).empty());
}

// So that a fighter who has paid to return finds the war open.
TEST_P(LandWarTest, AWarThatHasBegunTakesFightersPastItsRoomsTime) {
  const std::string lobby = OpenOnFirstLand();
  EXPECT_THAT(Ask(bo, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
  rig.Skip(std::chrono::seconds(LandWars::roomSeconds));
  rig.Run(1.1f);
  ASSERT_EQ(lands().attacks.size(), 1U);
  EXPECT_THAT(Ask(dee, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
}

// A war whose battle server is lost is lost as one lost to a restart: its paid attack and caravans
// are not, and its room begins it again while it is open. Once the room has closed the attack
// lapses with no outcome, and its caravans, which no war that counted took, go back.
TEST_P(LandWarTest, AWarLostWithItsServerBeginsAgainWhileItsRoomIsOpen) {
  const std::string lobby = OpenOnFirstLand();
  EXPECT_THAT(Ask(ada, "AddCannon", Caravan(lobby, 1)), ElementsAre("OpenCannon"));
  EXPECT_THAT(Ask(bo, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
  auto& battles = rig.backend->Get<Battles>();
  // The silent server never registers, and is given up.
  ASSERT_TRUE(rig.RunUntil([&] { return battles.Find(bo.character) == nullptr; }, 30));
  ASSERT_EQ(lands().attacks.size(), 1U);
  EXPECT_EQ(lands().attacks[0].supplies.size(), 1U);
  Ask(cy, "Conquest");
  EXPECT_TRUE(cy.Last("Conquest").Bool("L1_onAttack"));
  EXPECT_THAT(Ask(bo, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
  EXPECT_NE(battles.Find(bo.character), nullptr);

  // Lost again once the room has closed, the attack lapses as a war that broke off.
  rig.Skip(std::chrono::seconds(LandWars::roomSeconds));
  ASSERT_TRUE(rig.RunUntil([&] { return lands().attacks.empty(); }, 30));
  EXPECT_EQ(lands().owners[0], "1");
  EXPECT_EQ(owls().log.at(0), "The war on Amber Downs broke off: the land stays its owner's");
  EXPECT_THAT(owls().log.at(1), testing::HasSubstr("came back"));
  EXPECT_EQ(owls().wealthpoints, 1'000 - firstLandPrice);
}

// The treasury of a raid is the defenders' for the whole attack: a raid begun again after its
// battle was lost has only what the raiders left of it.
TEST_P(LandWarTest, ARaidBegunAgainPaysOnlyWhatIsLeftOfItsTreasury) {
  const ValueTable& table = rig.backend->Table("wars");
  const int treasury = table.Int("Treasury");
  const int load = table.Int("CaravanLoad");
  ASSERT_GT(treasury, 2 * load);
  ASSERT_LT(treasury, 3 * load);
  EXPECT_THAT(Ask(ada, "CreateAttack", Land(2)), ElementsAre("CreatedAttack"));
  const std::string lobby = lands().attacks.at(0).lobbyId;
  auto& battles = rig.backend->Get<Battles>();
  const auto deliver = [&] {
    Battle* war = battles.Find(bo.character);
    ASSERT_NE(war, nullptr);
    battles.caravanDelivered.Emit(*war, *war->FindSeat(bo.character.Cid()));
    rig.Run();
  };
  const int coins = bo.character.wallet.coin;
  EXPECT_THAT(Ask(bo, "GoAttackLand", Room(lobby, 2)), testing::Contains("loadWar"));
  deliver();
  deliver();
  EXPECT_EQ(bo.character.wallet.coin, coins + 2 * load);
  ASSERT_TRUE(rig.RunUntil([&] { return battles.Find(bo.character) == nullptr; }, 30));
  EXPECT_THAT(Ask(bo, "GoAttackLand", Room(lobby, 2)), testing::Contains("loadWar"));
  deliver();
  deliver();
  EXPECT_EQ(bo.character.wallet.coin, coins + treasury);
}

// A raider's wallet holds at most mostInWallet coins: what it cannot take of a stolen load stays
// in the raid's treasury for the next raider, rather than leaving the world. The deliveries come
// from the war's battle server over its control link.
TEST_P(LandWarTest, AStolenLoadThatAFullWalletCannotTakeStaysInTheTreasury) {
  const ValueTable& table = rig.backend->Table("wars");
  const int treasury = table.Int("Treasury");
  const int load = table.Int("CaravanLoad");
  ASSERT_GT(treasury, 2 * load);
  EXPECT_THAT(Ask(ada, "CreateAttack", Land(2)), ElementsAre("CreatedAttack"));
  const std::string lobby = lands().attacks.at(0).lobbyId;
  EXPECT_THAT(Ask(bo, "GoAttackLand", Room(lobby, 2)), testing::Contains("loadWar"));
  EXPECT_THAT(Ask(ada, "GoAttackLand", Room(lobby, 2)), testing::Contains("loadWar"));
  ServerLink server(rig, hosting->launches.back());
  server.Report("RoomCreatedFight");
  for (WirePlayer* raider : {&ada, &bo}) raider->Listen("CaravanGrab");
  const auto deliver = [&](WirePlayer& raider) {
    server.Report("SubmitCaravan", Json::Object({{"cid", raider.character.Cid()}}));
    return raider.Heard();
  };
  const auto grabbed = [](const WirePlayer& raider) {
    return raider.Last("CaravanGrab").Int("Grab");
  };

  const struct {
    const char* why;
    WirePlayer* raider;
    int roomInWallet;  // coins short of the cap before the delivery
    int grab;          // what the wallet takes, and the treasury loses
    bool toldFull;     // that the wallet could not take the whole load
  } cases[] = {
      {"a full wallet takes nothing", &bo, 0, 0, true},
      {"a nearly full one takes what fits", &bo, 10, 10, true},
      {"the next raider has the rest", &ada, mostInWallet, load, false},
  };
  int raided = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    c.raider->character.wallet.coin = mostInWallet - c.roomInWallet;
    const std::vector<std::string> heard = deliver(*c.raider);
    EXPECT_EQ(grabbed(*c.raider), c.grab);
    EXPECT_EQ(std::ranges::count(heard, "ErrorData"), c.toldFull ? 1 : 0);
    if (c.toldFull) {
      EXPECT_EQ(c.raider->Last("ErrorData").Text("Error"), "Your wallet is full");
    }
    EXPECT_EQ(c.raider->character.wallet.coin, mostInWallet - c.roomInWallet + c.grab);
    raided += c.grab;
    EXPECT_EQ(lands().attacks.at(0).raided, raided);
  }
  // Nothing was lost: the loads that follow empty the treasury to the coin, and an empty one is
  // no full wallet.
  ada.character.wallet.coin = 0;
  std::vector<std::string> heard;
  do {
    heard = deliver(ada);
  } while (grabbed(ada) > 0);
  EXPECT_THAT(heard, testing::Not(testing::Contains("ErrorData")));
  EXPECT_EQ(ada.character.wallet.coin, treasury - 10 - load);
  EXPECT_EQ(lands().attacks.at(0).raided, treasury);
}

// Battles end with the backend, attacks do not: a war begun again after a restart still gets what
// was bought for the lost one, and an attack whose war is lost and never begun again lapses as a
// war that broke off, not as a room that nobody entered.
TEST(LandWars, AnAttackOutlastsTheBackendThatLosesItsWar) {
  const test::TempFolder folder;
  const std::string world = folder.Path("world.db");
  const auto hosting = std::make_shared<StandInHosting>();
  std::string gid;
  std::string lobby;
  {
    WireRig rig({.worldFile = world, .hosting = hosting});
    WirePlayer ada(rig, "Adaline");
    ada.character.wallet.coin = 5'000;
    ada.Emit("CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
    rig.Run();
    gid = ada.character.guildId;
    rig.backend->world.data.Get<GuildBook>().Find(gid)->wealthpoints = 1'000;
    ada.Emit("AttackLand", Land(1));
    rig.Run();
    LandBook& lands = rig.backend->world.data.Get<LandBook>();
    ASSERT_EQ(lands.attacks.size(), 1U);
    lobby = lands.attacks[0].lobbyId;
    ada.Emit("AddCannon", Caravan(lobby, 1));
    ada.Emit("GoAttack", Room(lobby, 1));
    rig.Run();
    ASSERT_NE(rig.backend->Get<Battles>().Find(ada.character), nullptr);
    // The running war has had its cannon.
    lands.attacks[0].suppliesSent = 1;
    rig.Run(1.5f);
  }
  {
    WireRig rig({.worldFile = world, .auditWorld = true, .hosting = hosting});
    const LandBook& lands = rig.backend->world.data.Get<LandBook>();
    ASSERT_EQ(lands.attacks.size(), 1U);
    WirePlayer owl(rig, "Owl");
    owl.character.guildId = gid;
    owl.Emit("GoAttack", Room(lobby, 1));
    rig.Run();
    EXPECT_THAT(owl.Heard(), testing::Contains("loadWar"));
    EXPECT_EQ(lands.attacks.at(0).supplies.size(), 1U);
    EXPECT_EQ(lands.attacks.at(0).suppliesSent, 0) << "the new war is owed the cannon";
    rig.Run(1.5f);
  }
  WireRig rig({.worldFile = world, .auditWorld = true, .hosting = hosting});
  rig.Skip(std::chrono::seconds(LandWars::roomSeconds));
  rig.Run(1.1f);
  EXPECT_TRUE(rig.backend->world.data.Get<LandBook>().attacks.empty());
  EXPECT_EQ(rig.backend->world.data.Get<GuildBook>().Find(gid)->log.at(0),
            "The war on Amber Downs broke off: the land stays its owner's");
}

// A change that cannot be saved is refused with an answer that the waiting screen knows: the
// cannon panel's own, or the map's notice.
TEST(LandWars, AChangeThatCannotBeSavedStillLetsItsScreenGo) {
  const test::TempFolder folder;
  test::FullDisk disk;
  WireRig rig(
      {.worldFile = folder.Path("world.db"), .hosting = std::make_shared<StandInHosting>()});
  WirePlayer ada(rig, "Adaline");
  const auto ask = [&](std::string_view event, const Json& data = {}) {
    ada.Emit(event, data);
    rig.Run();
    return ada.Heard();
  };
  ada.character.wallet.coin = 5'000;
  ask("CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
  const std::string gid = ada.character.guildId;
  rig.backend->world.data.Get<GuildBook>().Find(gid)->wealthpoints = 1'000;
  ask("AttackLand", Land(1));
  LandBook& lands = rig.backend->world.data.Get<LandBook>();
  ASSERT_EQ(lands.attacks.size(), 1U);
  const std::string lobby = lands.attacks[0].lobbyId;
  // A land won that the map is yet to mark for her.
  lands.owners[9] = gid;
  lands.victories.push_back({.gid = gid, .land = 10});
  rig.Run(1.5f);

  // Fallen in the war, she cannot pay for a revive.
  EXPECT_THAT(ask("GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
  auto& battles = rig.backend->Get<Battles>();
  Battle* war = battles.Find(ada.character);
  ASSERT_NE(war, nullptr);
  battles.died.Emit(*war, war->FindSeat(ada.character.Cid()), nullptr);
  const int coins = ada.character.wallet.coin;

  disk.Fill();
  EXPECT_THAT(ask("EmitRevive"), ElementsAre("ErrorData"));
  EXPECT_EQ(ada.character.wallet.coin, coins);
  EXPECT_THAT(ask("GoAttack", Room(lobby, 1)), ElementsAre("ShowReAlive"));
  EXPECT_EQ(ada.Last("ShowReAlive").Int("ReAlive"), 0);
  ASSERT_THAT(ask("AddCannon", Caravan(lobby, 1)), ElementsAre("ErrorData", "OpenCannon"));
  EXPECT_EQ(ada.Last("OpenCannon").Int("CannonNumb"), 0);
  EXPECT_EQ(ada.Last("OpenCannon").Int("Wealth"), 1'000 - firstLandPrice);
  EXPECT_THAT(ask("Conquest"), ElementsAre("ErrorData", "ConquestError"));

  disk.Empty();
  EXPECT_THAT(ask("Conquest"), ElementsAre("Conquest"));
  EXPECT_TRUE(ada.Last("Conquest").Bool("isOccupied"));
  EXPECT_EQ(rig.backend->world.data.Get<GuildBook>().Find(gid)->wealthpoints,
            1'000 - firstLandPrice);

  // A raid sent twice at once whose opening is not saved: its copy finds no raid to answer for,
  // and is refused in its turn rather than told that the raid is open.
  WirePlayer bo(rig, "Bo");
  bo.character.wallet.coin = 5'000;
  bo.Emit("CreateClan", Json::Object({{"NameGuild", "Dusk Herons"}}));
  rig.Run();
  bo.Emit("Donate", Json::Object({{"gems", 20}, {"DataUps", 0}}));
  rig.Run();
  bo.Heard();
  disk.Fill();
  bo.Emit("CreateAttack", Land(5));
  bo.Emit("CreateAttack", Land(5));
  rig.Run();
  EXPECT_THAT(bo.Heard(), ElementsAre("ErrorData", "CreatedAttack", "ErrorData", "CreatedAttack"));
  EXPECT_EQ(bo.Last("CreatedAttack").Text("MiliText"), "The world could not be saved");
  EXPECT_EQ(lands.attacks.size(), 1U);
}

class UnsavedWarTest : public testing::TestWithParam<net::Transport> {};
OVER_BOTH_TRANSPORTS(UnsavedWarTest);

// An entry into a war that cannot be saved leaves its player free, not held in the war, where it
// would keep a place and every room from it until the war gave up waiting; the entry that is then
// saved begins the war in the world too.
TEST_P(UnsavedWarTest, AnEntryThatCannotBeSavedHoldsNoSeat) {
  const test::TempFolder folder;
  test::FullDisk disk;
  WireRig rig({.worldFile = folder.Path("world.db"), .hosting = std::make_shared<StandInHosting>()},
              GetParam());
  WirePlayer ada(rig, "Adaline");
  const auto ask = [&](std::string_view event, const Json& data = {}) {
    ada.Emit(event, data);
    rig.Run();
    return ada.Heard();
  };
  ada.character.wallet.coin = 5'000;
  ask("CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
  rig.backend->world.data.Get<GuildBook>().Find(ada.character.guildId)->wealthpoints = 1'000;
  ask("AttackLand", Land(1));
  LandBook& lands = rig.backend->world.data.Get<LandBook>();
  ASSERT_EQ(lands.attacks.size(), 1U);
  const std::string lobby = lands.attacks[0].lobbyId;
  auto& battles = rig.backend->Get<Battles>();

  disk.Fill();
  EXPECT_THAT(ask("GoAttack", Room(lobby, 1)), ElementsAre("ErrorData", "ConquestError"));
  disk.Empty();
  EXPECT_EQ(battles.Find(ada.character), nullptr);
  EXPECT_FALSE(lands.attacks.at(0).begun);
  rig.Run(2);
  EXPECT_THAT(ada.Heard(), testing::Not(testing::Contains("loadCountry")));

  EXPECT_THAT(ask("GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
  EXPECT_NE(battles.Find(ada.character), nullptr);
  EXPECT_TRUE(lands.attacks.at(0).begun);
}

// A stolen load whose delivery cannot be saved leaves the raider's wallet as it was, and stays in
// the raid's treasury: the loads that follow once saving works again still add up to all of it.
TEST_P(UnsavedWarTest, AStolenLoadThatCannotBeSavedStaysInTheTreasury) {
  const test::TempFolder folder;
  test::FullDisk disk;
  auto hosting = std::make_shared<StandInHosting>();
  WireRig rig({.worldFile = folder.Path("world.db"), .hosting = hosting}, GetParam());
  WirePlayer ada(rig, "Adaline");
  const auto ask = [&](std::string_view event, const Json& data = {}) {
    ada.Emit(event, data);
    rig.Run();
    return ada.Heard();
  };
  ada.character.wallet.coin = 5'000;
  ask("CreateClan", Json::Object({{"NameGuild", "Comet Owls"}}));
  rig.backend->world.data.Get<GuildBook>().Find(ada.character.guildId)->wealthpoints = 1'000;
  ASSERT_THAT(ask("CreateAttack", Land(2)), ElementsAre("CreatedAttack"));
  const std::string lobby = rig.backend->world.data.Get<LandBook>().attacks.at(0).lobbyId;
  ASSERT_THAT(ask("GoAttackLand", Room(lobby, 2)), testing::Contains("loadWar"));
  ServerLink server(rig, hosting->launches.back());
  server.Report("RoomCreatedFight");
  ada.Listen("CaravanGrab");
  const auto deliver = [&] {
    server.Report("SubmitCaravan", Json::Object({{"cid", ada.character.Cid()}}));
    return ada.Heard();
  };
  const int coins = ada.character.wallet.coin;

  disk.Fill();
  EXPECT_THAT(deliver(), testing::Not(testing::Contains("CaravanGrab")));
  EXPECT_EQ(ada.character.wallet.coin, coins);
  disk.Empty();
  while (testing::Value(deliver(), testing::Contains("CaravanGrab")) &&
         ada.Last("CaravanGrab").Int("Grab") > 0) {
  }
  EXPECT_EQ(ada.character.wallet.coin, coins + rig.backend->Table("wars").Int("Treasury"));
}

// One who is in a battle elsewhere is refused before a war is ordered for the room, which would
// otherwise run on with nobody, and the room lapses as if he had never asked.
TEST_P(LandWarTest, OneInAnotherBattleBeginsNoWar) {
  const std::string lobby = OpenOnFirstLand();
  auto& battles = rig.backend->Get<Battles>();
  const Battle& arena = battles.Order({.map = 5, .teams = {{{&bo.character}}}, .bots = {1}});
  rig.Run();
  bo.Heard();
  EXPECT_THAT(Ask(bo, "GoAttack", Room(lobby, 1)), ElementsAre("ConquestError"));
  EXPECT_EQ(bo.Last("ConquestError").Text("Error"), "Leave your room or battle first");
  EXPECT_EQ(battles.Find(bo.character), &arena);
  rig.Skip(std::chrono::seconds(LandWars::roomSeconds));
  rig.Run(1.1f);
  EXPECT_TRUE(lands().attacks.empty());
}

TEST_P(LandWarTest, HostileRequestsChangeNothingAndAreEachAnswered) {
  const std::string lobby = OpenOnFirstLand();
  WirePlayer eve{rig, "Eve"};  // an officer of the Sky Foxes
  eve.character.guildId = "1";
  eve.character.guildPos = 9;
  WirePlayer gus{rig, "Gus"};  // of no guild
  WirePlayer ivy{rig, "Ivy"};  // an officer of the Iron Bees, in neither side of the war
  ivy.character.guildId = "2";
  ivy.character.guildPos = 9;
  WirePlayer hal{rig, "Hal"};  // an officer of the Puddle Guard, short of a war's price
  hal.character.guildId = "4";
  hal.character.guildPos = 9;
  rig.backend->world.data.Get<GuildBook>().Find("4")->wealthpoints = firstLandPrice - 1;
  rig.Run();
  for (WirePlayer* player : {&eve, &gus, &ivy, &hal}) player->Heard();
  struct Case {
    WirePlayer* player;
    std::string_view event;
    Json data;
    std::vector<std::string> answers;
    std::string_view error = {};  // of a "ConquestError"
  };
  const std::vector<Case> cases = {
      // A plain member, a guild on its own land, a land out of range, a second attack.
      {&bo,
       "AttackLand",
       Land(2),
       {"ConquestError"},
       "Only the officers of a guild open an attack"},
      {&cy,
       "AttackLand",
       Land(2),
       {"ConquestError"},
       "Only the officers of a guild open an attack"},
      {&eve, "AttackLand", Land(2), {"ConquestError"}, "That land is your guild's own"},
      {&eve, "AttackLand", Land(1), {"ConquestError"}, "That land is your guild's own"},
      {&ada, "AttackLand", Land(0), {"ConquestError"}, "There is no such land"},
      {&ada, "AttackLand", Land(11), {"ConquestError"}, "There is no such land"},
      {&ada, "AttackLand", Land(-1), {"ConquestError"}, "There is no such land"},
      {&ada,
       "AttackLand",
       Json::Object({{"landId", "second"}}),
       {"ConquestError"},
       "There is no such land"},
      {&ada, "AttackLand", Json::Object(), {"ConquestError"}, "There is no such land"},
      {&ada, "AttackLand", Land(5), {"ConquestError"}, "Your guild is attacking a land already"},
      {&gus, "AttackLand", Land(9), {"ConquestError"}, "You have no guild"},
      {&ivy, "AttackLand", Land(1), {"ConquestError"}, "That land is under attack already"},
      {&hal, "AttackLand", Land(9), {"ConquestError"}, "Your guild needs more wealth"},
      // The same from the border screen, whose refusals are the advisor's words.
      {&bo, "CreateAttack", Land(5), {"CreatedAttack"}},
      {&eve, "CreateAttack", Land(2), {"CreatedAttack"}},
      {&eve, "CreateAttack", Land(1), {"CreatedAttack"}},
      {&eve, "CreateAttack", Land(11), {"CreatedAttack"}},
      {&eve, "CreateAttack", Land(10), {"CreatedAttack"}},  // nobody's, so no treasury to raid
      {&ada, "CreateAttack", Land(5), {"CreatedAttack"}},
      {&bo, "AttackerList", Json::Object({{"lid", 99}}), {"NoAttackList"}},
      {&bo, "onShowLobbyMode", Json::Object({{"arenaModID", 7}}), {"ModeList"}},
      // A land war's room is not the border's to enter.
      {&bo, "GoAttackLand", Room(lobby, 1), {"NoLobby"}},
      {&bo, "OpenCannon", Caravan("land99", 0), {"NoLobby"}},
      // A room of another land, of no land, closed; a player of neither guild.
      {&bo, "GoAttack", Room(lobby, 2), {"ConquestError"}, "Lobby is Already Closed"},
      {&bo, "GoAttack", Room("land99", 1), {"ConquestError"}, "Lobby is Already Closed"},
      {&bo,
       "GoAttack",
       Json::Object({{"lobbyId", lobby}}),
       {"ConquestError"},
       "Lobby is Already Closed"},
      {&bo, "GoAttack", Json::Object(), {"ConquestError"}, "Lobby is Already Closed"},
      {&bo, "GoAttackLand", Room("land99", 1), {"NoLobby"}},
      {&gus, "GoAttack", Room(lobby, 1), {"ConquestError"}, "Your guild takes no part in this war"},
      {&ivy, "GoAttack", Room(lobby, 1), {"ConquestError"}, "Your guild takes no part in this war"},
      // Caravans: by a recruit, of no kind, for another war, without the wealth.
      {&bo, "AddCannon", Caravan(lobby, 1), {"ErrorData", "OpenCannon"}},
      {&ada, "AddCannon", Caravan(lobby, 7), {"ErrorData", "OpenCannon"}},
      {&ada, "AddCannon", Caravan(lobby, 0), {"ErrorData", "OpenCannon"}},
      {&ada, "AddCannon", Caravan(lobby, 1).Set("dtype", "cannon"), {"ErrorData", "OpenCannon"}},
      {&ada, "AddCannon", Json::Object(), {"NoLobby"}},
      {&ada, "AddCannon", Caravan("land99", 1), {"NoLobby"}},
      {&cy, "AddCannon", Caravan(lobby, 1), {"ErrorData", "OpenCannon"}},
      {&ivy, "AddCannon", Caravan(lobby, 1), {"ErrorData", "OpenCannon"}},
      {&dee, "EmitRevive", {}, {"ErrorData"}},
  };
  for (const Case& hostile : cases) {
    SCOPED_TRACE(testing::Message() << hostile.event << " " << hostile.data.Dump());
    const Json before = World();
    EXPECT_EQ(Ask(*hostile.player, hostile.event, hostile.data), hostile.answers);
    if (!hostile.error.empty()) {
      EXPECT_EQ(hostile.player->Last("ConquestError").Text("Error"), hostile.error);
    }
    EXPECT_EQ(World(), before);
  }

  // A full side takes nobody more.
  std::vector<std::unique_ptr<WirePlayer>> members;
  for (int at = 0; at < LandWars::sidePlaces; ++at) {
    auto& owl = *members.emplace_back(std::make_unique<WirePlayer>(rig, fmt::format("Owl{}", at)));
    owl.character.guildId = ada.character.guildId;
    owl.character.guildPos = 3;
    EXPECT_THAT(Ask(owl, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
  }
  EXPECT_THAT(Ask(bo, "GoAttack", Room(lobby, 1)), ElementsAre("ConquestError"));
  EXPECT_EQ(bo.Last("ConquestError").Text("Error"), "Lobby is Full");
  EXPECT_EQ(rig.backend->Get<Battles>().Find(bo.character), nullptr);
  // Nor does one who is in the war already enter it again, from either side's room: its entry sent
  // again hears the loading as the first did, and takes no second seat.
  EXPECT_THAT(Ask(*members[0], "GoAttack", Room(lobby, 1)), ElementsAre("loadWar"));
  const Battle* entered = rig.backend->Get<Battles>().Find(members[0]->character);
  ASSERT_NE(entered, nullptr);
  EXPECT_EQ(std::ranges::count(entered->seats, members[0]->character.Cid(),
                               [](const Seat& seat) { return seat.character.Cid(); }),
            1);
  EXPECT_THAT(Ask(dee, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
  EXPECT_THAT(Ask(dee, "GoAttackLand", Room(lobby, 1)), ElementsAre("NoLobby"));
  const Battle* war = rig.backend->Get<Battles>().Find(dee.character);
  ASSERT_NE(war, nullptr);
  EXPECT_EQ(
      std::ranges::count_if(
          war->seats, [&](const Seat& seat) { return seat.character.id == dee.character.id; }),
      1);

  // A revive without the coins for it, or past the war's last, buys nothing.
  auto& battles = rig.backend->Get<Battles>();
  Battle* fighting = battles.Find(dee.character);
  const auto fall = [&] {
    battles.died.Emit(*fighting, fighting->FindSeat(dee.character.Cid()), nullptr);
  };
  fall();
  dee.character.wallet.coin = LandWars::revivePrice - 1;
  EXPECT_THAT(Ask(dee, "EmitRevive"), ElementsAre("ErrorData"));
  EXPECT_EQ(dee.character.wallet.coin, LandWars::revivePrice - 1);
  EXPECT_THAT(Ask(dee, "GoAttack", Room(lobby, 1)), ElementsAre("ShowReAlive"));
  dee.character.wallet.coin = 5'000;
  for (int revive = 0; revive < LandWars::mostRevives; ++revive) {
    EXPECT_THAT(Ask(dee, "EmitRevive"), ElementsAre("UpdateInfo"));
    fall();
  }
  EXPECT_THAT(Ask(dee, "EmitRevive"), ElementsAre("ErrorData"));
  EXPECT_EQ(dee.character.wallet.coin, 5'000 - LandWars::mostRevives * LandWars::revivePrice);

  // Two raids opened at once are one raid, paid once.
  foxes().wealthpoints = 1'000;
  eve.Emit("CreateAttack", Land(5));
  eve.Emit("CreateAttack", Land(6));
  rig.Run();
  EXPECT_THAT(eve.Heard(), ElementsAre("CreatedAttack", "CreatedAttack"));
  EXPECT_EQ(foxes().wealthpoints, 1'000 - raidPrice);
  EXPECT_EQ(lands().attacks.size(), 2U);

  // Two purchases at once with the wealth for one.
  owls().wealthpoints = thirdTierCannon;
  ada.Emit("AddCannon", Caravan(lobby, 1));
  ada.Emit("AddCannon", Caravan(lobby, 2));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("OpenCannon", "ErrorData", "OpenCannon"));
  EXPECT_EQ(owls().wealthpoints, 0);
  EXPECT_EQ(lands().attacks[0].supplies.size(), 1U);

  // One purchase sent twice at once, with the wealth for both, is bought once and answered twice.
  owls().wealthpoints = 10'000;
  ada.Emit("AddCannon", Caravan(lobby, 2));
  ada.Emit("AddCannon", Caravan(lobby, 2));
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("OpenCannon", "OpenCannon"));
  EXPECT_EQ(owls().wealthpoints, 10'000 - fourthTierMedic);
  EXPECT_EQ(lands().attacks[0].supplies.size(), 2U);

  // With no war begun yet, a side still buys three caravans at most: here the Iron Bees, whose
  // land the Sky Foxes raid.
  const std::string raid = lands().attacks.at(1).lobbyId;
  for (const int kind : {1, 2, 1}) {
    EXPECT_THAT(Ask(ivy, "AddCannon", Caravan(raid, kind)), ElementsAre("OpenCannon"));
  }
  EXPECT_THAT(Ask(ivy, "AddCannon", Caravan(raid, 2)), ElementsAre("ErrorData", "OpenCannon"));
  EXPECT_EQ(lands().attacks[1].supplies.size(), 3U);
}

}  // namespace
}  // namespace craterwind::practice

namespace craterwind::practice {
namespace {

// A client killed in a war gives its place up at once, for another to take; started again, it is
// told that the side is full, and enters once a place is free.
TEST_P(LandWarTest, AKilledClientGivesItsWarPlaceUp) {
  const std::string lobby = OpenOnFirstLand();
  auto& battles = rig.backend->Get<Battles>();
  std::vector<std::unique_ptr<WirePlayer>> owls;
  for (int at = 0; at < LandWars::sidePlaces; ++at) {
    auto& owl = *owls.emplace_back(std::make_unique<WirePlayer>(rig, fmt::format("Owl{}", at)));
    owl.character.guildId = ada.character.guildId;
    EXPECT_THAT(Ask(owl, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
  }
  EXPECT_THAT(Ask(ada, "GoAttack", Room(lobby, 1)), ElementsAre("ConquestError"));
  EXPECT_EQ(ada.Last("ConquestError").Text("Error"), "Lobby is Full");
  Character& killed = owls.front()->character;
  Battle* war = battles.Find(killed);
  ASSERT_NE(war, nullptr);
  owls.front().reset();
  rig.Run();
  EXPECT_EQ(battles.Find(killed), nullptr);
  EXPECT_THAT(Ask(ada, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));

  WirePlayer again{rig, killed};
  EXPECT_THAT(Ask(again, "GoAttack", Room(lobby, 1)), ElementsAre("ConquestError"));
  EXPECT_EQ(again.Last("ConquestError").Text("Error"), "Lobby is Full");
  owls.back().reset();
  rig.Run();
  EXPECT_THAT(Ask(again, "GoAttack", Room(lobby, 1)), testing::Contains("loadWar"));
  EXPECT_EQ(battles.Find(again.character), war);
}

}  // namespace
}  // namespace craterwind::practice
