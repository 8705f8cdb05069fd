// The land war by taps, from the guild panel to the mailbox: an officer attacks a land from the
// conquest map and buys a cannon, a member and two of the owners enter the war from its rooms, the
// cannon fights in it, a fallen defender pays to return, and the war ends by its time limit.
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

#include <gmock/gmock.h>

#include "battle_client/game_manager_rt.h"
#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/map/map_connector.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "battle_rules/war/caravan_motor.h"
#include "battle_server/balance/server_data.h"
#include "engine/scene/world.h"
#include "engine/ui/paged_rows.h"
#include "engine/ui/scroll.h"
#include "net/multiplayer/server_manager.h"
#include "practice/battle/battles.h"
#include "practice/social/land_wars.h"
#include "practice/social/mail.h"
#include "practice/social/social_world.h"
#include "session/network_client.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

using battle_protocol::GameMode;

// The seeded Puddle Guard holds no land; the Sky Foxes hold lands 1 to 4.
const auto inGuild = [](std::string gid, int rank) {
  return [gid, rank](practice::Character& character) {
    character.guildId = gid;
    character.guildPos = rank;
    character.wallet.coin = 5'000;
  };
};

std::vector<Object*> Rooms(Client& client) {
  return client.Find("warRoomPager").GetObject().Part("pageRows").Children();
}

class LandWarJourney : public testing::Test {
 protected:
  Runtime& Server() const { return *game.hosting->Servers().back(); }
  battle_rules::GameplayManager& Referee() const {
    return *Server().GetWorld().FindByType<battle_rules::GameplayManager>();
  }
  battle_rules::MotorRB& FighterOf(Client& player) const {
    const int id =
        battle_client::FindBattleScreen(player.GetRuntime())->myMotorRb->GetNetworkObject().Id();
    return Server()
        .Service<net::ServerManager>()
        .Find(id)
        ->GetObject()
        .Get<battle_rules::MotorRB>();
  }
  // The cannon that the backend sent in: the map's own stand elsewhere (land_war.xml).
  const battle_rules::CaravanMotor* OrderedCannon() const {
    const Ref<Object> found = Server().GetWorld().FindIf([](Object& object) {
      const auto* caravan = object.Find<battle_rules::CaravanMotor>();
      return caravan != nullptr && caravan->Kind() == battle_protocol::Load::Cannon &&
             caravan->Team() == battle_protocol::redTeam && object.position.x > -96 &&
             object.position.x < -78;
    });
    return found ? found->Find<battle_rules::CaravanMotor>() : nullptr;
  }

  void OpenWarRooms(Client& player) {
    player.Tap("openConquest");
    player.WaitFor("openWarRoomBtn");
    EXPECT_TRUE(player.Reads("vs Puddle Guard"));
    player.Tap("openWarRoomBtn");
    player.WaitUntil([&] { return Rooms(player).size() == 2; });
  }
  // Into the war from the attackers' room (0) or the defenders' (1), with the briefing read.
  void Enter(Client& player, int room) {
    OpenWarRooms(player);
    player.Tap(Rooms(player).at(room)->Part<ui::Widget>("joinBtn"));
    player.WaitForScene("LoaderWar");
    player.WaitFor("closeMilitaryBtn", 60);
    player.Tap("closeMilitaryBtn");
    player.WaitForText("Round ", 60);
  }
  // Walks, again after each round's rest, until `arrived`.
  void Walk(Client& player, const char* way, const std::function<bool()>& arrived) {
    const battle_rules::MotorRB& fighter = FighterOf(player);
    for (int second = 0; second < 300 && !arrived(); ++second) {
      if (!fighter.legs.IsWalking()) {
        player.Release();
        player.Hold(way);
      }
      player.Wait(1);
    }
    player.Release();
    ASSERT_TRUE(arrived());
  }
  float Beam() const { return Referee().Map().BeamMiddle->position.x; }

  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  Client& ben = game.NewPlayer("Benedict", inGuild("4", 3));
  Client& cyd = game.NewPlayer("Cyrus", inGuild("1", 3));
  Client& dee = game.NewPlayer("Dee", inGuild("1", 3));
  practice::GuildBook& guilds = game.Backend().world.data.Get<practice::GuildBook>();
};

TEST_F(LandWarJourney, AnAttackFromTheGuildPanelIsFoughtToItsEndAndPaidByMail) {
  guilds.Find("4")->wealthpoints = 1'000;
  const int foxWealth = guilds.Find("1")->wealthpoints;

  ada.Tap("openGuild");
  ada.WaitFor("openLandsBtn");
  ada.WaitForText("Benedict");
  ada.ShotEverySize("social/guild_lands_button");
  ada.Tap("openLandsBtn");
  ada.WaitForText("Sky Foxes");
  EXPECT_TRUE(ada.Shows("skullIcon"));  // lands 9 and 10 are free
  ada.ShotEverySize("social/conquest_map");
  ada.Tap("pin9/atkBtn");
  ada.WaitForText("Attack this land?");
  EXPECT_TRUE(ada.Shows("confirmSkull"));
  ada.ShotEverySize("social/conquest_confirm_free");
  ada.Tap("cancelAttackBtn");
  ada.Tap("pin1/atkBtn");
  ada.WaitForText("Attack this land?");
  EXPECT_EQ(ada.TextOf("wealthTxt"), "200");
  ada.ShotEverySize("social/conquest_confirm");
  ada.Tap("confirmAttackBtn");
  ada.WaitForText("The war room is open");
  ada.ShotEverySize("social/military_advisor");
  ada.Tap("closeAdvisorBtn");
  EXPECT_EQ(guilds.Find("4")->wealthpoints, 800);
  EXPECT_EQ(ada.TextOf("pin1/enemNameTxt"), "vs Puddle Guard");
  EXPECT_FALSE(ada.Shows("pin1/atkBtn"));

  ada.Tap("openWarRoomBtn");
  ada.WaitUntil([&] { return Rooms(ada).size() == 2; });
  ada.ShotEverySize("social/war_rooms");
  ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("cannonBtn"));
  ada.WaitForText("Caravans");
  ada.Tap("buyCannonBtn");
  ada.WaitUntil([&] { return ada.Shows("CannonCheck0"); });
  EXPECT_EQ(guilds.Find("4")->wealthpoints, 800 - 300);
  ada.ShotEverySize("social/war_caravans");
  ada.Tap("closeCannonBtn");
  ada.Tap("closeWarRoomBtn");
  ada.Tap("openRankBtn");
  ada.WaitUntil([&] {
    return ada.Shows("ClanListPos") &&
           ada.Find<ui::Scroll>("ClanListPos").GetObject().Children().size() == 4;
  });
  ada.ShotEverySize("social/caravan_ranking");
  ada.Tap("closeRankBtn");
  ada.Tap("openLogBtn");
  ada.WaitForText("attack");
  ada.ShotEverySize("social/war_log");
  ada.Tap("closeLogBtn");
  ada.Tap("closeConquestBtn");
  ada.Tap("closeGuildBtn");

  // Two of each guild, in one war, a side each.
  Enter(ada, 0);
  Enter(ben, 0);
  Enter(cyd, 1);
  Enter(dee, 1);
  auto& battles = game.Backend().Get<practice::Battles>();
  practice::Battle* war = battles.Find(ben.Character());
  ASSERT_NE(war, nullptr);
  EXPECT_EQ(war->order.map, 1);
  for (Client* player : {&ada, &ben, &cyd, &dee}) {
    EXPECT_EQ(battles.Find(player->Character()), war);
    EXPECT_EQ(war->FindSeat(player->Character().Cid())->team,
              player == &ada || player == &ben ? 1 : 2);
  }

  // The cannon bought before the war stands among the attackers' and fires.
  const battle_rules::CaravanMotor* cannon = OrderedCannon();
  ASSERT_NE(cannon, nullptr);
  const int balls = cannon->Stock();
  ada.Hold("WalkRight");
  ada.WaitUntil([&] { return ada.Shows("CannonBtn"); }, 40);
  ada.Release();
  ada.Wait(0.5f);
  ada.Hold("CannonBtn");
  ada.Wait(2);
  ada.Release();
  ada.WaitUntil([&] { return cannon->Stock() < balls; }, 5);

  // The attacker pushes the beam up to the wall, and there holds it; a defender who walks into it
  // may come back only after the penalty, or for a price.
  battle_rules::MotorRB& attacker = FighterOf(ben);
  float lastX = 0;
  Walk(ben, "WalkRight", [&] {
    const float x = attacker.GetObject().position.x;
    return x > 0 && std::abs(std::exchange(lastX, x) - x) < 0.05f;
  });
  EXPECT_GT(Beam(), 40);
  const Ref<battle_rules::MotorRB> defender = &FighterOf(cyd);
  Walk(cyd, "WalkLeft", [&] { return !defender || defender->isDead; });
  cyd.WaitForTown(30);
  const int coins = cyd.Character().wallet.coin;
  OpenWarRooms(cyd);
  cyd.Tap(Rooms(cyd).at(1)->Part<ui::Widget>("joinBtn"));
  cyd.WaitFor("reviveBtn");
  EXPECT_THAT(cyd.TextOf("ReviveText"),
              testing::StartsWith("You cant Enter in War till penalty death time is over : "));
  EXPECT_EQ(cyd.TextOf("ReviveMaxText"), "0/3");
  cyd.ShotEverySize("social/war_revive");
  cyd.Tap("reviveBtn");
  cyd.WaitUntil(
      [&] { return cyd.Character().wallet.coin == coins - practice::LandWars::revivePrice; });
  cyd.Tap(Rooms(cyd).at(1)->Part<ui::Widget>("joinBtn"));
  cyd.WaitForScene("LoaderWar");
  cyd.WaitFor("closeMilitaryBtn", 60);
  cyd.Tap("closeMilitaryBtn");
  cyd.WaitForText("Round ", 60);

  // Nobody breaks the wall: the war's time limit, short in this test's tables, ends it, and the
  // defence holds the land.
  auto& limit = Server().Service<battle_server::ServerData>().MaxRound;
  limit.at(static_cast<int>(GameMode::LandWar)) = Referee().rounds.Round() + 1;
  for (Client* player : {&ada, &ben, &cyd, &dee}) {
    player->WaitForScene("LoaderLoot", 120);
    player->WaitForText("Back to town");
  }
  cyd.Shot("social/war_defended");
  EXPECT_TRUE(cyd.Shows("Victory"));
  EXPECT_TRUE(ada.Shows("Defeat"));
  for (Client* player : {&ada, &ben, &cyd, &dee}) player->WaitForTown(60);
  EXPECT_EQ(guilds.Find("1")->wealthpoints, foxWealth + practice::LandWars::winnerWealth);

  // The winners' gems come by mail.
  const int gems = cyd.Character().wallet.gem;
  cyd.Tap("openMail");
  cyd.WaitFor("MailPos/Claim");
  cyd.Tap("MailPos/Claim");
  cyd.WaitForText("Claim Success");
  EXPECT_EQ(cyd.Character().wallet.gem, gems + practice::LandWars::fighterGems);
  cyd.Tap("closeMailBtn");
  EXPECT_TRUE(game.Backend().Get<practice::Mail>().LettersOf(ada.Character()).empty());

  // The map: the land still the owners', and marked as won for them; the log tells both guilds.
  cyd.Tap("openConquest");
  cyd.WaitFor("openLogBtn");
  EXPECT_TRUE(cyd.Shows("pin1/VictoryPos/Victory"));
  EXPECT_EQ(cyd.TextOf("pin1/clanNameTxt"), "Sky Foxes");
  EXPECT_EQ(cyd.TextOf("pin1/enemNameTxt"), "");
  cyd.ShotEverySize("social/conquest_victory");
  cyd.Tap("openLogBtn");
  cyd.WaitForText("Defended");
  ada.Tap("openConquest");
  ada.WaitFor("openLogBtn");
  EXPECT_TRUE(ada.Shows("pin1/atkBtn"));
  EXPECT_FALSE(ada.Reads("Victory!"));
  ada.Tap("openLogBtn");
  ada.WaitForText("Defended");
  EXPECT_TRUE(ada.Reads("attack"));
}

// A map of ten free lands, as the backend draws it, that marks the land `olid` as won.
net::Json FreeLands(std::optional<int> olid) {
  net::Json map = net::Json::Object({{"ClanLand", 0},
                                     {"GuildId", 0},
                                     {"isConquest", false},
                                     {"isCaravan", false},
                                     {"isOccupied", olid.has_value()}});
  if (olid) map.Set("Olid", *olid);
  for (int land = 1; land <= practice::LandWars::lands; ++land) {
    const std::string at = fmt::format("L{}_", land);
    map.Set(at + "lid", land)
        .Set(at + "landName", "Greenmarch")
        .Set(at + "ownerGid", 0)
        .Set(at + "onAttack", false)
        .Set(at + "attackGid", 0);
  }
  return map;
}

TEST(ConquestMap, MarksAVictoryOnlyOnALandOfTheMapAndOnceAnAnswer) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openConquest");
  ada.WaitFor("openLogBtn");
  const auto markers = [&](int land) {
    return ada.Find(fmt::format("pin{}/VictoryPos", land)).GetObject().Children().size();
  };
  auto& link = ada.Service<session::NetworkClient>();
  for (const int olid : {0, -1, 11, 3, 3}) link.Raise("Conquest", FreeLands(olid));
  link.Raise("Conquest", FreeLands(std::nullopt));
  ada.Step();
  for (int land = 1; land <= practice::LandWars::lands; ++land) {
    EXPECT_EQ(markers(land), land == 3 ? 2U : 0U) << land;
  }
}

}  // namespace
}  // namespace craterwind::test
