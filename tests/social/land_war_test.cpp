// The land war by taps: an officer attacks a land from the conquest map and buys a cannon, and
// both guilds' members enter the war from its war rooms.
#include <gmock/gmock.h>

#include "engine/ui/paged_rows.h"
#include "engine/ui/scroll.h"
#include "practice/battle/battles.h"
#include "practice/social/land_wars.h"
#include "practice/social/social_world.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

// The seeded Puddle Guard holds no land; the Sky Foxes hold lands 1 to 4.
const auto inGuild = [](std::string gid, int rank) {
  return [gid, rank](practice::Character& character) {
    character.guildId = gid;
    character.guildPos = rank;
  };
};

std::vector<Object*> Rooms(Client& client) {
  return client.Find("warRoomPager").GetObject().Part("pageRows").Children();
}

TEST(LandWar, AnOfficerAttacksALandAndBothGuildsEnterTheWarByTaps) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  Client& ben = game.NewPlayer("Benedict", inGuild("4", 3));
  Client& cyd = game.NewPlayer("Cyrus", inGuild("1", 3));
  auto& guilds = game.Backend().world.data.Get<practice::GuildBook>();
  guilds.Find("4")->wealthpoints = 1'000;

  ada.Tap("openConquest");
  ada.WaitForText("Sky Foxes");
  EXPECT_TRUE(ada.Shows("skullIcon"));  // lands 9 and 10 are free
  ada.ShotEverySize("social/conquest_map");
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

  // The attacked land shows its attacker, and can be attacked by nobody else.
  cyd.Tap("openConquest");
  cyd.WaitForText("vs Puddle Guard");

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

  // A member attacks, one of the owners defends: one war, a side each.
  for (Client* fighter : {&ben, &cyd}) {
    if (fighter == &ben) {
      fighter->Tap("openConquest");
      fighter->WaitForText("vs Puddle Guard");
    }
    fighter->Tap("openWarRoomBtn");
    fighter->WaitUntil([&] { return Rooms(*fighter).size() == 2; });
    fighter->Tap(Rooms(*fighter).at(fighter == &ben ? 0 : 1)->Part<ui::Widget>("joinBtn"));
    fighter->WaitForScene("LoaderWar");
  }
  auto& battles = game.Backend().Get<practice::Battles>();
  practice::Battle* war = battles.Find(ben.Character());
  ASSERT_NE(war, nullptr);
  EXPECT_EQ(war, battles.Find(cyd.Character()));
  EXPECT_EQ(war->order.map, 1);
  EXPECT_EQ(war->FindSeat(ben.Character().Cid())->team, 1);
  EXPECT_EQ(war->FindSeat(cyd.Character().Cid())->team, 2);
  // The cannon bought before goes to the battle server once its room is there.
  const auto& attacks = game.Backend().world.data.Get<practice::LandBook>().attacks;
  ben.WaitUntil([&] { return war->RoomExists(); });
  ben.Wait(0.5F);
  ASSERT_EQ(attacks.size(), 1U);
  EXPECT_EQ(attacks[0].suppliesSent, 1);
}

}  // namespace
}  // namespace craterwind::test
