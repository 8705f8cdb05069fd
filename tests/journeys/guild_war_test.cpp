// Two newcomers, each the founder of a guild, at war over a land: one takes a free land alone
// against its buildings, the other attacks it twice, once held and once won, and all that the
// wars change of the treasuries, lands, logs and mail is still there after a restart.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle_client/game_manager_rt.h"
#include "battle_rules/map/map_connector.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "battle_rules/war/buildings.h"
#include "battle_rules/war/war_map.h"
#include "engine/scene/world.h"
#include "engine/ui/paged_rows.h"
#include "engine/ui/scroll.h"
#include "engine/ui/text.h"
#include "practice/battle/battles.h"
#include "practice/social/land_wars.h"
#include "practice/social/social_world.h"
#include "tests/support/journey.h"
#include "tests/support/temp_folder.h"

namespace craterwind::test {
namespace {

constexpr int land = 10;  // free in a new world
constexpr int gems = 250;
constexpr int exchange = 10;      // wealth a gem
constexpr int attackPrice = 200;  // for a guild that holds no land

class GuildWar : public testing::Test {
 protected:
  practice::GuildBook& Guilds() const {
    return game.Backend().world.data.Get<practice::GuildBook>();
  }
  const practice::Guild& GuildOf(Client& player) const {
    return *Guilds().Find(player.Character().guildId);
  }
  const practice::LandBook& Lands() const {
    return game.Backend().world.data.Get<practice::LandBook>();
  }
  battle_rules::GameplayManager& Referee() const {
    return *game.hosting->Servers().back()->GetWorld().FindByType<battle_rules::GameplayManager>();
  }
  static std::vector<Object*> Rooms(Client& player) {
    return player.Find("warRoomPager").GetObject().Part("pageRows").Children();
  }
  // The way into the room of the player's own side, the one row that offers it.
  static ui::Widget& OwnJoin(Client& player) {
    const std::vector<Object*> rooms = Rooms(player);
    const auto own =
        std::ranges::find_if(rooms, [](Object* row) { return row->Part("joinBtn").Shown(); });
    EXPECT_NE(own, rooms.end());
    return (own != rooms.end() ? *own : rooms.at(0))->Part<ui::Widget>("joinBtn");
  }

  // By taps from the town: founds the guild and gives it the gems.
  static void Found(Client& player, const std::string& name) {
    player.Tap("openGuild");
    player.WaitForText("Sky Foxes");
    player.Tap("CreateBtn");
    player.Type("GuildName", name);
    player.Tap("createSubmitBtn");
    player.WaitForText("My Guild");
    player.Tap("dataTab3");
    while (player.TextOf("DonateGem") != std::to_string(gems)) player.Tap("plusGemBtn");
    player.Tap("donateBtn");
    player.Tap("submitDonateBtn");
    player.WaitUntil([&] { return player.TextOf("GuildWealthTxt") == "2,500"; });
    player.Tap("closeGuildBtn");
  }
  // From the guild panel's map, as its founder.
  static void Attack(Client& player) {
    player.Tap("openGuild");
    player.WaitFor("openLandsBtn");
    player.Tap("openLandsBtn");
    player.WaitFor("pin10/atkBtn");
    player.Tap("pin10/atkBtn");
    player.WaitForText("Attack this land?");
    player.Tap("confirmAttackBtn");
    player.WaitForText("The war room is open");
    player.Tap("closeAdvisorBtn");
    player.Tap("closeConquestBtn");
    player.Tap("closeGuildBtn");
  }
  // Into the war from the town's map, by the room of the own guild's side.
  static void Enter(Client& player) {
    player.Tap("openConquest");
    player.WaitFor("openWarRoomBtn");
    player.Tap("openWarRoomBtn");
    // A free land has no defenders' room.
    player.WaitUntil([&] { return !Rooms(player).empty() && !player.Shows("ConquestBlock"); });
    player.Tap(OwnJoin(player));
    player.WaitForScene("LoaderWar");
    player.WaitFor("closeMilitaryBtn", 60);
    player.Tap("closeMilitaryBtn");
    player.WaitForText("Round ", 60);
  }
  // The last shot of a siege: the defenders' ore breaks. How a fighter gets one there is the
  // business of the war battle's own tests.
  void BreakTheOre() const {
    battle_rules::GameplayManager& referee = Referee();
    const battle_rules::OriMotor& ore =
        *referee.Map().GetObject().Get<battle_rules::WarMap>().oriMotor.at(1);
    for (int hit = 0; hit < 20 && !ore.IsDead(); ++hit) {
      referee.exploded.Emit(
          {.shot = {.attack = {1e6f}, .cannon = true, .TeamId = battle_protocol::redTeam},
           .position = ore.BasePositionDamage()});
    }
  }
  // Each of the war's fighters reads the outcome on the loot screen, and comes back to the town.
  static void BackToTown(const std::vector<std::pair<Client*, const char*>>& outcomes) {
    for (const auto& [player, outcome] : outcomes) {
      player->WaitForScene("LoaderLoot", 180);
      player->WaitForText("Back to town");
      EXPECT_TRUE(player->Shows(outcome)) << outcome;
    }
    for (const auto& [player, outcome] : outcomes) player->WaitForTown(60);
  }
  // Claims the one letter and gives the gems that it brought.
  static int ClaimGems(Client& player) {
    const int before = player.Character().wallet.gem;
    player.Tap("openMail");
    player.WaitFor("MailPos/Claim");
    player.Tap("MailPos/Claim");
    player.WaitForText("Claim Success");
    player.Tap("closeMailBtn");
    return player.Character().wallet.gem - before;
  }
  // The newest line of the guild's war log, by what it says happened.
  static void ReadLog(Client& player, const char* happened) {
    player.Tap("openConquest");
    player.WaitFor("openLogBtn");
    player.Tap("openLogBtn");
    player.WaitUntil([&] { return !player.Shows("ConquestBlock"); });
    // The war is over, and no other is on.
    EXPECT_FALSE(player.Shows("ConquestNoti"));
    const std::vector<Object*> lines = player.Find<ui::Scroll>("LogListPos").GetObject().Children();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()->Part<ui::Text>("Text2").GetText(), happened);
    player.Tap("closeLogBtn");
    player.Tap("closeConquestBtn");
  }

  const TempFolder folder;
  Journey game{{.worldFile = folder.Path("world")}};
  Client& ada = game.NewPlayer("Alderan");
  Client& ben = game.NewPlayer("Brannoc");
};

TEST_F(GuildWar, TwoNewGuildsFightOverALandThatIsHeldOnceAndWonOnce) {
  Found(ada, "Stone Keepers");
  Found(ben, "Reed Raiders");
  const std::string keepers = ada.Character().guildId;
  const std::string raiders = ben.Character().guildId;
  ASSERT_NE(keepers, raiders);

  // Alone against the buildings, the keepers take the free land.
  Attack(ada);
  Enter(ada);
  ada.Shot("journeys/guild_war_alone");
  BreakTheOre();
  BackToTown({{&ada, "Victory"}});
  EXPECT_EQ(Lands().owners.at(land - 1), keepers);
  EXPECT_EQ(GuildOf(ada).Land, 1);
  int keepersWealth = gems * exchange - attackPrice + practice::LandWars::winnerWealth;
  EXPECT_EQ(GuildOf(ada).wealthpoints, keepersWealth);
  EXPECT_EQ(ClaimGems(ada), practice::LandWars::fighterGems);
  ReadLog(ada, "occupied");

  // The raiders attack and, their one fighter gone, the keepers hold it.
  Attack(ben);
  int raidersWealth = gems * exchange - attackPrice;
  EXPECT_EQ(GuildOf(ben).wealthpoints, raidersWealth);
  Enter(ada);
  Enter(ben);
  ben.Wait(3);
  ben.Tap("quitBtn");
  ben.Tap("confirmQuitBtn");
  ben.WaitForTown(60);
  BackToTown({{&ada, "Victory"}});
  keepersWealth += practice::LandWars::winnerWealth;
  EXPECT_EQ(GuildOf(ada).wealthpoints, keepersWealth);
  EXPECT_EQ(GuildOf(ben).wealthpoints, raidersWealth);
  EXPECT_EQ(Lands().owners.at(land - 1), keepers);
  EXPECT_EQ(ClaimGems(ada), practice::LandWars::fighterGems);
  ReadLog(ben, "Defended");

  // Again, and this time the raiders break the ore with the keepers in the field.
  Attack(ben);
  raidersWealth -= attackPrice;
  Enter(ada);
  Enter(ben);
  ben.Wait(3);
  BreakTheOre();
  BackToTown({{&ben, "Victory"}, {&ada, "Defeat"}});
  raidersWealth += practice::LandWars::winnerWealth;
  EXPECT_EQ(GuildOf(ben).wealthpoints, raidersWealth);
  EXPECT_EQ(GuildOf(ada).wealthpoints, keepersWealth);
  EXPECT_EQ(Lands().owners.at(land - 1), raiders);
  EXPECT_EQ(GuildOf(ada).Land, 0);
  EXPECT_EQ(GuildOf(ben).Land, 1);

  // All of it outlives the backend; the raiders' gems wait in the mail until then.
  const practice::Account& adaAccount =
      *game.Backend().world.FindAccount(Journey::EmailOf("Alderan"));
  const practice::Account& benAccount =
      *game.Backend().world.FindAccount(Journey::EmailOf("Brannoc"));
  const practice::Account adaCopy = adaAccount;
  const practice::Account benCopy = benAccount;
  game.Quit(ada);
  game.Quit(ben);
  game.StopBackend();
  game.StartBackend();
  Client& keeper = game.ReturnPlayer(adaCopy);
  Client& raider = game.ReturnPlayer(benCopy);
  keeper.WaitForTown();
  raider.WaitForTown();
  EXPECT_EQ(Lands().owners.at(land - 1), raiders);
  EXPECT_EQ(GuildOf(keeper).wealthpoints, keepersWealth);
  EXPECT_EQ(GuildOf(raider).wealthpoints, raidersWealth);
  EXPECT_EQ(ClaimGems(raider), practice::LandWars::fighterGems);

  raider.Tap("openGuild");
  raider.WaitFor("openLandsBtn");
  raider.WaitUntil([&] { return raider.TextOf("LandTxt") == "1"; });
  raider.Tap("openLandsBtn");
  raider.WaitFor("openLogBtn");
  EXPECT_EQ(raider.TextOf("pin10/clanNameTxt"), "Reed Raiders");
  EXPECT_TRUE(raider.Shows("pin10/VictoryPos/Victory"));
  raider.Shot("journeys/guild_war_won");
  raider.Tap("closeConquestBtn");
  raider.Tap("closeGuildBtn");
  keeper.Tap("openGuild");
  keeper.WaitFor("openLandsBtn");
  keeper.WaitUntil([&] { return keeper.TextOf("LandTxt") == "0"; });
  keeper.Tap("closeGuildBtn");
  ReadLog(keeper, "Conquered");
}

// A fighter on the way into a war that ends before he reaches the field, as one that its attackers
// have left ends at a round start, is sent back to the town and told why.
TEST_F(GuildWar, OneOnTheWayIntoAWarThatEndsIsToldWhyHeIsBackInTown) {
  Found(ada, "Stone Keepers");
  const std::string keepers = ada.Character().guildId;
  Client& cyd = game.NewPlayer("Cedric", [&](practice::Character& character) {
    character.guildId = keepers;
    character.guildPos = 1;
  });
  Attack(ada);
  Enter(ada);
  ada.Tap("quitBtn");
  ada.Tap("confirmQuitBtn");
  ada.WaitForTown(60);
  // The fifth round that starts without an attacker ends the war: the one after the round that she
  // left in and four more.
  battle_rules::GameplayManager& referee = Referee();
  const int last = referee.rounds.Round() + 5;
  cyd.WaitUntil([&] { return referee.rounds.Round() == last - 1; }, 90);
  cyd.WaitUntil([&] { return referee.rounds.State().gameCountDown <= 3; }, 20);
  cyd.Tap("openConquest");
  cyd.WaitFor("openWarRoomBtn");
  cyd.Tap("openWarRoomBtn");
  cyd.WaitUntil([&] { return !Rooms(cyd).empty() && !cyd.Shows("ConquestBlock"); });
  cyd.Tap(OwnJoin(cyd));
  cyd.WaitForScene("LoaderWar");
  cyd.WaitForText("The war was over before you reached the field", 60);
  cyd.Shot("journeys/guild_war_outrun");
  cyd.WaitForTown(60);
  EXPECT_NE(Lands().owners.at(land - 1), keepers);
  EXPECT_EQ(game.Backend().Get<practice::Battles>().Find(cyd.Character()), nullptr);
}

}  // namespace
}  // namespace craterwind::test
