// The land war by taps, from the guild panel to the mailbox: an officer attacks a land from the
// conquest map and buys a cannon, a member and two of the owners enter the war from its rooms, the
// cannon fights in it, a fallen defender pays to return, and the attackers end the war by breaking
// the owners' ore.
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "avatar/flag_manager.h"
#include "battle_client/controls/power_meter.h"
#include "battle_client/game_manager_rt.h"
#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/map/map_connector.h"
#include "battle_rules/map/wind_controll_fish.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "battle_rules/rules/bot_aim.h"
#include "battle_rules/war/buildings.h"
#include "battle_rules/war/caravan_motor.h"
#include "battle_rules/war/war_map.h"
#include "engine/device/input.h"
#include "engine/draw/drawable.h"
#include "engine/physics/body.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "engine/ui/desk.h"
#include "engine/ui/image.h"
#include "engine/ui/paged_rows.h"
#include "engine/ui/scroll.h"
#include "engine/ui/text.h"
#include "fighter_presentation/player_management.h"
#include "net/multiplayer/network_manager.h"
#include "net/multiplayer/server_manager.h"
#include "practice/battle/battles.h"
#include "practice/social/guilds.h"
#include "practice/social/land_wars.h"
#include "practice/social/mail.h"
#include "practice/social/social_world.h"
#include "session/hub/request_lock.h"
#include "session/network_client.h"
#include "social/war/conquest_manager.h"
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
  // Of the cannons that the backend sent in, the first that an attacker walking from the camp
  // comes to: the map's own stand elsewhere (land_war.xml).
  const battle_rules::CaravanMotor* OrderedCannon() const {
    const battle_rules::CaravanMotor* first = nullptr;
    for (const Ref<battle_rules::CaravanMotor>& cannon : WarMap().cannonMotor) {
      const float x = cannon ? cannon->GetObject().position.x : 0;
      if (cannon && cannon->Team() == battle_protocol::redTeam && x > -96 && x < -78 &&
          (first == nullptr || x < first->GetObject().position.x)) {
        first = cannon.Get();
      }
    }
    return first;
  }

  void OpenWarRooms(Client& player) {
    player.Tap("openConquest");
    player.WaitFor("openWarRoomBtn");
    EXPECT_TRUE(player.Reads("vs Puddle Guard"));
    player.Tap("openWarRoomBtn");
    // The rows of an earlier look stand under the lock until the list comes.
    player.WaitUntil([&] { return Rooms(player).size() == 2 && !player.Shows("ConquestBlock"); });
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
  battle_rules::WarMap& WarMap() const {
    return Referee().Map().GetObject().Get<battle_rules::WarMap>();
  }
  // Walks toward the beam and pushes it ahead, a few steps behind it, until `arrived`. Too near,
  // it steps back: a zone that comes back after a rest counts only those who move in it.
  void Push(Client& player, const char* way, const char* back,
            const std::function<bool()>& arrived) {
    const battle_rules::MotorRB& fighter = FighterOf(player);
    const float ahead = std::string_view(way) == "WalkRight" ? 1.0f : -1.0f;
    const char* held = nullptr;
    for (int step = 0; step < 1'200 && !arrived(); ++step) {
      const char* wanted = (Beam() - fighter.GetObject().position.x) * ahead > 3 ? way : back;
      if (wanted != held || !fighter.legs.IsWalking()) {
        player.Release();
        player.Hold(held = wanted);
      }
      player.Wait(0.25f);
    }
    player.Release();
    ASSERT_TRUE(arrived());
  }
  // Where a shot of `power` from the fighter comes down to the ore's height, in the round's gravity
  // and wind, as a player judges it by eye and by the wind gauge.
  float Landing(const battle_rules::MotorRB& fighter, float power, Vec2 target) const {
    const auto& man = *fighter.playerMan;
    const Vec2 wind = [&] {
      const auto& area = Referee().windMill->GetObject().Get<ForceArea>();
      return Vec2{area.magnitude, 0}.Rotated(area.angle);
    }();
    const Vec2 gravity = Server().Service<Physics>().Gravity();
    const float step = net::NetworkManager::tickSeconds;
    Vec2 at = man.bulletSpawnPoint->WorldPosition();
    Vec2 speed = Vec2{battle_rules::fullPowerSpeed * power, 0}.Rotated(
        std::nearbyint(man.ArrowPanel->WorldAngle()));
    for (int tick = 0; tick < 2'000 && (speed.y > 0 || at.y > target.y); ++tick) {
      speed = speed + (gravity + wind) * step;
      at = at + speed * step;
    }
    return at.x;
  }
  // The least pull of the bar that reaches `target`, to a hundredth.
  float PullFor(const battle_rules::MotorRB& fighter, Vec2 target) const {
    float pull = 0.3f;
    while (pull < 1 && Landing(fighter, pull, target) < target.x) pull += 0.01f;
    return pull;
  }
  float Beam() const { return Referee().Map().BeamMiddle->position.x; }

  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  Client& ben = game.NewPlayer("Benedict", inGuild("4", 3));
  Client& cyd = game.NewPlayer("Cyrus", inGuild("1", 3));
  Client& dee = game.NewPlayer("Dee", inGuild("1", 3));
  // Got at each use, so that what a test changes there is stored: a book held across the
  // requests that only look at it would change unseen.
  practice::GuildBook& Guilds() const {
    return game.Backend().world.data.Get<practice::GuildBook>();
  }
};

// An attacker of twenty Cyrillic capitals, a third wider in bold than W, under the land that it
// attacks: it shrank to 9 px in its two lines there. It keeps to 12, as the owner above it does,
// and ends in an ellipsis past two lines of that; the war rooms show it whole.
TEST_F(LandWarJourney, AWideAttackerReadsUnderItsLand) {
  std::string wide;
  for (int letter = 0; letter < practice::Guilds::longestName; ++letter) wide += "Ж";
  Guilds().Find("4")->guildName = wide;
  Guilds().Find("4")->wealthpoints = 1'000;
  ada.Tap("openGuild");
  ada.WaitFor("openLandsBtn");
  ada.Tap("openLandsBtn");
  ada.WaitFor("pin1/atkBtn");
  ada.Tap("pin1/atkBtn");
  ada.WaitForText("Attack this land?");
  ada.Tap("confirmAttackBtn");
  ada.WaitForText("The war room is open");
  ada.Tap("closeAdvisorBtn");
  ada.WaitUntil([&] { return ada.TextOf("pin1/enemNameTxt") == "vs " + wide; });
  ada.ShotEverySize("social/conquest_map_wide_attacker");
  EXPECT_GE(ada.Find<ui::Text>("pin1/enemNameTxt").DrawnSize(), 12);
}

TEST_F(LandWarJourney, AnAttackFromTheGuildPanelIsFoughtToItsEndAndPaidByMail) {
  Guilds().Find("4")->wealthpoints = 1'000;
  const int foxWealth = Guilds().Find("1")->wealthpoints;

  ada.Tap("openGuild");
  ada.WaitFor("openLandsBtn");
  ada.WaitForText("Benedict");
  EXPECT_EQ(ada.TextOf("GuildWealthTxt"), "1,000");
  ada.ShotEverySize("social/guild_lands_button");
  ada.Tap("openLandsBtn");
  ada.WaitForText("Sky Foxes");
  EXPECT_TRUE(ada.Shows("skullIcon"));                         // lands 9 and 10 are free
  EXPECT_EQ(ada.TextOf("WarTime"), "War Time: Open all day");  // as attacks are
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
  EXPECT_EQ(Guilds().Find("4")->wealthpoints, 800);
  // The guild panel under the map shows what the treasury has left.
  ada.WaitUntil([&] { return ada.TextOf("GuildWealthTxt") == "800"; });
  EXPECT_EQ(ada.TextOf("pin1/enemNameTxt"), "vs Puddle Guard");
  EXPECT_FALSE(ada.Shows("pin1/atkBtn"));

  ada.Tap("openWarRoomBtn");
  ada.WaitUntil([&] { return Rooms(ada).size() == 2; });
  ada.ShotEverySize("social/war_rooms");
  ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("cannonBtn"));
  ada.WaitForText("Caravans");
  ada.Tap("buyCannonBtn");
  ada.WaitUntil([&] { return ada.Shows("CannonCheck0"); });
  EXPECT_EQ(Guilds().Find("4")->wealthpoints, 800 - 300);
  ada.WaitUntil([&] { return ada.TextOf("GuildWealthTxt") == "500"; });
  ada.ShotEverySize("social/war_caravans");
  ada.Tap("closeCannonBtn");
  ada.Tap("closeWarRoomBtn");
  ada.Tap("openRankBtn");
  ada.WaitUntil([&] {
    return ada.Shows("ClanListPos") &&
           ada.Find<ui::Scroll>("ClanListPos").GetObject().Children().size() == 4;
  });
  ada.ShotEverySize("social/caravan_ranking");
  // The ranking orders by the treasury, which wears its chest: the boards' castle read as lands.
  for (Object* row : ada.Find<ui::Scroll>("ClanListPos").GetObject().Children()) {
    EXPECT_EQ(row->Part<ui::Image>("PointsIcon").PictureName(), "ui/icons/wealth");
  }
  // A row's guild opens over the ranking, which is in front again once the guild is closed.
  ada.Tap(ada.Find<ui::Scroll>("ClanListPos")
              .GetObject()
              .Children()
              .front()
              ->Part<ui::Button>("rowGuildBtn"));
  ada.WaitFor("closeDetailBtn");
  EXPECT_EQ(ada.TextOf("GuildNameProfile"), "Sky Foxes");
  ada.Tap("closeDetailBtn");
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

  // The attackers take the land by breaking the owners' ore. No shot reaches it from outside the
  // wall: a full pull flies some 60 units, and the ore stands 67 beyond the gate; the cannon stands
  // further back still, and the wall yields only to siege weapons. So a defender opens the gate to
  // sally out, and the attacker pushes the beam through it until the owners' caravans hold it; from
  // there the ore is in reach. The one change on the battle server is the ore's life, cut to a
  // point, so that a single hit of the attacker's own shot breaks it.
  battle_rules::OriMotor& ore = *WarMap().oriMotor.at(1);
  battle_rules::UnitSheet weak = ore.Sheet();
  weak.life = 1;
  ore.Configure(Referee(), weak);
  // The attacker falls back, out of the zone from which the beam is pushed, to let the defender by.
  Walk(ben, "WalkLeft", [&] { return attacker.GetObject().position.x < 25; });
  Push(dee, "WalkLeft", "WalkRight", [&] { return dee.Shows("LockGateObj"); });
  dee.Tap("LockGateObj");
  dee.WaitUntil([&] { return WarMap().wallMotor->IsGateOpen(); }, 5);
  // Out of the beam's way, to where the defenders come back to the field.
  Walk(dee, "WalkRight", [&] { return FighterOf(dee).GetObject().position.x > 98; });
  Push(ben, "WalkRight", "WalkLeft", [&] { return attacker.GetObject().position.x > 50.5f; });

  // The attacker reads the wind and pulls the bar as far as the ore needs; a gust may spoil a shot.
  const common::PowerBar& bar = battle_client::FindBattleScreen(ben.GetRuntime())->power->Bar();
  for (int shot = 0; shot < 6 && !ore.IsDead(); ++shot) {
    const float pull = PullFor(attacker, ore.BasePositionDamage());
    ben.Tap("AddBtn");
    ben.Hold("fireBtn");
    ben.WaitUntil([&] { return bar.PowerShot >= pull - 0.005f || bar.firingBlock; }, 5);
    ben.Release();
    ben.Wait(4);
  }
  ASSERT_TRUE(ore.IsDead());
  for (Client* player : {&ada, &ben, &cyd, &dee}) {
    player->WaitForScene("LoaderLoot", 120);
    player->WaitForText("Back to town");
  }
  ada.Shot("social/war_conquered");
  EXPECT_TRUE(ada.Shows("Victory"));
  EXPECT_TRUE(ben.Shows("Victory"));
  EXPECT_TRUE(cyd.Shows("Defeat"));
  EXPECT_TRUE(dee.Shows("Defeat"));
  for (Client* player : {&ada, &ben, &cyd, &dee}) player->WaitForTown(60);
  EXPECT_EQ(Guilds().Find("4")->wealthpoints, 800 - 300 + practice::LandWars::winnerWealth);
  EXPECT_EQ(Guilds().Find("1")->wealthpoints, foxWealth);

  // The winners' gems come by mail; the losers get none.
  for (Client* player : {&ada, &ben}) {
    const int gems = player->Character().wallet.gem;
    player->Tap("openMail");
    player->WaitFor("MailPos/Claim");
    player->Tap("MailPos/Claim");
    player->WaitForText("Claim Success");
    EXPECT_EQ(player->Character().wallet.gem, gems + practice::LandWars::fighterGems);
    player->Tap("closeMailBtn");
  }
  EXPECT_TRUE(game.Backend().Get<practice::Mail>().LettersOf(cyd.Character()).empty());

  // The map: the land now the attackers', under their flag, and marked as won for them; the log
  // tells both guilds.
  const practice::Guild& puddles = *Guilds().Find("4");
  ada.Tap("openConquest");
  ada.WaitFor("openLogBtn");
  EXPECT_EQ(ada.TextOf("pin1/clanNameTxt"), "Puddle Guard");
  EXPECT_EQ(ada.TextOf("pin1/enemNameTxt"), "");
  EXPECT_TRUE(ada.Shows("pin1/pinFlag"));
  EXPECT_FALSE(ada.Shows("pin1/skullIcon"));
  const auto& flag = ada.Find<avatar::FlagManager>("pin1/pinFlag");
  EXPECT_EQ(std::pair(flag.bgId, flag.iconId), std::pair(puddles.bgId, puddles.iconId));
  EXPECT_TRUE(ada.Shows("pin1/VictoryPos/Victory"));
  ada.ShotEverySize("social/conquest_taken");
  ada.Tap("openLogBtn");
  ada.WaitForText("Conquered");
  cyd.Tap("openConquest");
  cyd.WaitFor("openLogBtn");
  EXPECT_EQ(cyd.TextOf("pin1/clanNameTxt"), "Puddle Guard");
  EXPECT_FALSE(cyd.Shows("pin1/VictoryPos/Victory"));
  cyd.Tap("openLogBtn");
  cyd.WaitForText("Conquered");
}

// Guilds' names of the widest 20 letters on the map and on the caravans of their war: cut at their
// smallest size, they now take two lines, and "vs" and a name that one line cannot hold part within
// the name.
TEST_F(LandWarJourney, TheWidestGuildNamesKeepToTheMapAndTheCaravans) {
  Guilds().Find("1")->guildName = std::string(practice::Guilds::longestName, 'M');
  Guilds().Find("4")->guildName = std::string(practice::Guilds::longestName, 'W');
  Guilds().Find("4")->wealthpoints = 1'000;
  ada.Tap("openConquest");
  ada.WaitForText(Guilds().Find("1")->guildName);
  ada.Tap("pin1/atkBtn");
  ada.WaitForText("Attack this land?");
  ada.Tap("confirmAttackBtn");
  ada.WaitForText("The war room is open");
  ada.Tap("closeAdvisorBtn");
  ada.WaitUntil([&] { return ada.Shows("pin1/enemNameTxt"); });
  ada.Shot("social/conquest_map_widest");
  ada.Tap("openWarRoomBtn");
  ada.WaitUntil([&] { return Rooms(ada).size() == 2; });
  ada.ShotEverySize("social/war_rooms_widest");
  // A room's row has the width for both names whole.
  for (Object* room : Rooms(ada)) {
    for (const char* part : {"guildName", "oguildName"}) {
      const auto& text = room->Part<ui::Text>(part);
      EXPECT_FALSE(text.IsCut()) << part << " reads " << text.GetText();
      EXPECT_GE(text.DrawnSize(), 12) << part << " reads " << text.GetText();
    }
  }
  ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("cannonBtn"));
  ada.WaitForText("Caravans");
  ada.Shot("social/war_caravans_widest");
}

// Two guilds set on one free land at once: the officer too late hears that it is under attack, and
// the map shows it so, rather than a land that still seems free for the taking.
TEST_F(LandWarJourney, AnAttackTooLateLeavesTheMapShowingTheOtherOne) {
  Client& eve = game.NewPlayer("Evelyn", inGuild("1", 8));
  for (const char* gid : {"1", "4"}) Guilds().Find(gid)->wealthpoints = 1'000;
  for (Client* officer : {&ada, &eve}) {
    officer->Tap("openConquest");
    officer->WaitFor("pin9/atkBtn");
    officer->Tap("pin9/atkBtn");
    officer->WaitForText("Attack this land?");
  }
  ada.Tap("confirmAttackBtn");
  ada.WaitForText("The war room is open");

  eve.Tap("confirmAttackBtn");
  eve.WaitForText("That land is under attack already");
  eve.WaitUntil([&] { return !eve.Shows("pin9/atkBtn"); });
  EXPECT_EQ(eve.TextOf("pin9/enemNameTxt"), "vs Puddle Guard");
  EXPECT_EQ(Guilds().Find("1")->wealthpoints, 1'000);
  eve.Shot("social/conquest_too_late");
}

// A member of either guild who has the map open as an officer opens an attack sees it there, and
// the way into its war room, without opening the map anew.
TEST_F(LandWarJourney, AnAttackOpenedMeanwhileShowsOnTheMapsOfBothGuilds) {
  Guilds().Find("4")->wealthpoints = 1'000;
  for (Client* member : {&ben, &cyd}) {
    member->Tap("openConquest");
    member->WaitUntil(
        [&] { return member->Reads("Sky Foxes") && !member->Shows("ConquestBlock"); });
    EXPECT_EQ(member->TextOf("pin1/enemNameTxt"), "");
  }
  ada.Tap("openConquest");
  ada.WaitFor("pin1/atkBtn");
  ada.Tap("pin1/atkBtn");
  ada.Tap("confirmAttackBtn");
  ada.WaitForText("The war room is open");
  for (Client* member : {&ben, &cyd}) {
    member->WaitUntil([&] { return member->TextOf("pin1/enemNameTxt") == "vs Puddle Guard"; }, 2);
    EXPECT_FALSE(member->Shows("ConquestBlock"));
  }
}

// An attack that nobody enters lapses under the maps of both guilds, and under a list of the war
// rooms open over one: the land shows free again, and the rooms are gone, rather than a room to
// join that takes nobody; the page reads as none, not as the page the last room stood on, and the
// caravans of the room, open over the list, close with it.
TEST_F(LandWarJourney, AnAttackThatLapsesLeavesTheMapsOfBothGuilds) {
  auto& book = game.Backend().world.data.Get<practice::LandBook>();
  const std::int64_t now = game.Backend().Now().time_since_epoch().count();
  book.attacks.push_back({.land = 1,
                          .mode = static_cast<int>(GameMode::LandWar),
                          .lobbyId = fmt::format("land{}", ++book.attacksOpened),
                          .attacker = "4",
                          .defender = "1",
                          .openedAt = now - practice::LandWars::roomSeconds + 6});
  OpenWarRooms(ben);
  ben.Tap(Rooms(ben).at(0)->Part<ui::Widget>("cannonBtn"));
  ben.WaitUntil([&] { return ben.Shows("CannonPanel") && !ben.Shows("SupplyBlock"); });
  cyd.Tap("openConquest");
  cyd.WaitForText("vs Puddle Guard");
  cyd.WaitUntil([&] { return cyd.TextOf("pin1/enemNameTxt").empty(); }, 10);
  EXPECT_FALSE(cyd.Shows("ConquestBlock"));
  EXPECT_TRUE(book.attacks.empty());
  ben.WaitUntil([&] { return Rooms(ben).empty() && ben.Shows("noWarRooms"); }, 2);
  EXPECT_EQ(ben.TextOf("warRoomPager/pagesText"), "Page: 0/0");
  EXPECT_FALSE(ben.Shows("CannonPanel"));
  ben.Tap("closeWarRoomBtn");
  EXPECT_EQ(ben.TextOf("pin1/enemNameTxt"), "");
}

// The backend lets only an officer open an attack or buy a caravan from the treasury: a recruit
// sees the map and the war's caravans with no button to do either, and is offered the caravans
// once an officer raises him to a rank that may, wherever that finds him. No attack is offered to
// him then, as his guild attacks a land already.
TEST_F(LandWarJourney, OnlyAnOfficerIsOfferedTheAttackAndTheCaravans) {
  Guilds().Find("4")->wealthpoints = 1'000;
  ben.Tap("openConquest");
  ben.WaitUntil([&] { return ben.Reads("Sky Foxes") && !ben.Shows("ConquestBlock"); });
  for (const char* pin : {"pin5/atkBtn", "pin9/atkBtn"}) EXPECT_FALSE(ben.Shows(pin)) << pin;
  ben.Tap("closeConquestBtn");

  ada.Tap("openConquest");
  ada.WaitFor("pin1/atkBtn");
  ada.Tap("pin1/atkBtn");
  ada.Tap("confirmAttackBtn");
  ada.WaitForText("The war room is open");

  ben.Tap("openConquest");
  ben.WaitUntil([&] { return ben.Reads("vs Puddle Guard") && !ben.Shows("ConquestBlock"); });
  ben.Tap("openWarRoomBtn");
  ben.WaitUntil([&] { return Rooms(ben).size() == 2 && !ben.Shows("ConquestBlock"); });
  ben.Tap(Rooms(ben).at(0)->Part<ui::Widget>("cannonBtn"));
  ben.WaitForText("Caravans");
  for (const char* buy : {"buyCannonBtn", "buyMedicBtn"}) EXPECT_FALSE(ben.Shows(buy)) << buy;
  ben.Shot("social/war_caravans_member");
  ben.Tap("closeCannonBtn");
  ben.Tap("closeWarRoomBtn");
  ben.Tap("closeConquestBtn");

  // Raised step by step to Major General, the first rank of the officers.
  ada.Tap("closeAdvisorBtn");
  ada.Tap("closeConquestBtn");
  ada.Tap("openGuild");
  ada.WaitForText("My Guild");
  const auto benRow = [&]() -> Object* {
    for (Object* row : ada.Find<ui::Scroll>("MemberListContent").GetObject().Children()) {
      if (row->Part<ui::Text>("NameTxt").GetText() == "Benedict") return row;
    }
    return nullptr;
  };
  ada.WaitUntil([&] { return benRow() != nullptr; });
  for (int rank = 4; rank <= 8; ++rank) {
    ada.Tap(benRow()->Get<ui::Widget>());
    ada.Tap("HiddenPromote");
    ada.WaitUntil([&] { return ben.Character().guildPos == rank; });
  }
  ben.Wait(0.5f);
  ben.Tap("openConquest");
  ben.WaitUntil([&] { return ben.Reads("vs Puddle Guard") && !ben.Shows("ConquestBlock"); });
  EXPECT_FALSE(ben.Shows("pin9/atkBtn"));
  ben.Tap("openWarRoomBtn");
  ben.WaitUntil([&] { return Rooms(ben).size() == 2 && !ben.Shows("ConquestBlock"); });
  ben.Tap(Rooms(ben).at(0)->Part<ui::Widget>("cannonBtn"));
  ben.WaitForText("Caravans");
  EXPECT_TRUE(ben.CanTap("buyCannonBtn"));
}

// "No Answer! Try Again" and a caravan bought again, while the first purchase is out still: the
// backend cannot tell a copy in a later frame from a caravan meant twice, and bought two from the
// treasury. The tap again waits for the first's answer; a caravan bought after it is another.
TEST(WarSupplies, ACaravanBoughtAgainAfterAGiveUpIsBoughtOnce) {
  Journey game(net::Transport::Tcp);
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  practice::GuildBook& guilds = game.Backend().world.data.Get<practice::GuildBook>();
  guilds.Find("4")->wealthpoints = 10'000;
  auto& link = ada.Service<session::NetworkClient>();
  ada.Tap("openConquest");
  ada.WaitFor("pin1/atkBtn");
  ada.Tap("pin1/atkBtn");
  ada.Tap("confirmAttackBtn");
  ada.WaitForText("The war room is open");
  ada.Tap("closeAdvisorBtn");
  ada.Tap("openWarRoomBtn");
  ada.WaitUntil([&] { return Rooms(ada).size() == 2 && !ada.Shows("ConquestBlock"); });
  ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("cannonBtn"));
  ada.WaitForText("Caravans");
  const int wealth = guilds.Find("4")->wealthpoints;
  link.SetPaused(true);
  ada.Tap("buyCannonBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  ada.Tap("buyCannonBtn");
  ada.Wait(0.3f);
  EXPECT_FALSE(ada.CanTap("closeCannonBtn")) << "the tap again waits";
  link.SetPaused(false);
  ada.WaitUntil([&] { return ada.CanTap("closeCannonBtn"); }, 5);
  ada.Wait(1);
  EXPECT_TRUE(ada.Shows("CannonCheck0"));
  EXPECT_FALSE(ada.Shows("CannonCheck1"));
  const int price = wealth - guilds.Find("4")->wealthpoints;
  EXPECT_GT(price, 0);
  ada.Tap("buyCannonBtn");
  ada.WaitUntil([&] { return ada.Shows("CannonCheck1"); });
  EXPECT_LT(guilds.Find("4")->wealthpoints, wealth - price);
}

// A cannon and a medic given up on, and the cannon bought again: its wait anew ends with the two
// answers, and the medic bought after them is one of its own, and is bought, rather than taken for
// the one still out and left waiting for an answer that had come.
TEST(WarSupplies, CaravansAnsweredAfterABuyAgainLeaveNoneOut) {
  Journey game(net::Transport::Tcp);
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  practice::GuildBook& guilds = game.Backend().world.data.Get<practice::GuildBook>();
  guilds.Find("4")->wealthpoints = 10'000;
  auto& link = ada.Service<session::NetworkClient>();
  ada.Tap("openConquest");
  ada.WaitFor("pin1/atkBtn");
  ada.Tap("pin1/atkBtn");
  ada.Tap("confirmAttackBtn");
  ada.WaitForText("The war room is open");
  ada.Tap("closeAdvisorBtn");
  ada.Tap("openWarRoomBtn");
  ada.WaitUntil([&] { return Rooms(ada).size() == 2 && !ada.Shows("ConquestBlock"); });
  ada.Tap(Rooms(ada).at(0)->Part<ui::Widget>("cannonBtn"));
  ada.WaitForText("Caravans");
  link.SetPaused(true);
  for (const char* buy : {"buyCannonBtn", "buyMedicBtn"}) {
    ada.Tap(buy);
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
  }
  ada.Tap("buyCannonBtn");
  ada.Wait(0.3f);
  EXPECT_FALSE(ada.CanTap("closeCannonBtn")) << "the tap again waits";
  link.SetPaused(false);
  ada.WaitUntil([&] { return ada.CanTap("closeCannonBtn"); }, 5);
  ada.Wait(1);
  EXPECT_TRUE(ada.Shows("MedicCheck0"));
  EXPECT_FALSE(ada.Shows("MedicCheck1"));
  ada.Tap("buyMedicBtn");
  ada.Wait(1);
  EXPECT_FALSE(ada.Reads("One moment..."));
  EXPECT_TRUE(ada.Shows("MedicCheck1"));
}

// A rank given or taken while the map is open changes what it offers at once: a colonel raised to
// an officer is offered the attack, and one sent down again, or sent away, loses it, with its
// confirmation, rather than being refused on tapping what still stood there.
TEST(ConquestMap, ARankGivenOrTakenChangesTheAttacksOfferedAtOnce) {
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
  ben.Tap("openConquest");
  ben.WaitUntil([&] { return ben.Reads("Sky Foxes") && !ben.Shows("ConquestBlock"); });
  EXPECT_FALSE(ben.Shows("pin9/atkBtn"));

  charge("PromoteMember");
  for (const char* pin : {"pin1/atkBtn", "pin9/atkBtn"}) EXPECT_TRUE(ben.CanTap(pin)) << pin;
  ben.Tap("pin9/atkBtn");
  ben.WaitForText("Attack this land?");
  charge("DemoteMember");
  EXPECT_FALSE(ben.Shows("ConfirmPanel"));
  for (const char* pin : {"pin1/atkBtn", "pin9/atkBtn"}) EXPECT_FALSE(ben.Shows(pin)) << pin;

  charge("PromoteMember");
  ASSERT_TRUE(ben.CanTap("pin9/atkBtn"));
  charge("KickMember");
  EXPECT_FALSE(ben.Shows("pin9/atkBtn"));

  // Taken into the Sky Foxes and raised there, he finds the map of the Foxes, asked for as he was
  // taken in: it offers him their attacks, and not their own land.
  Client& eve = game.NewPlayer("Evelyn", inGuild("1", 9));
  ben.Service<session::NetworkClient>().Emit("ApplyGuild", net::Json::Object({{"GuildId", "1"}}));
  ben.Wait(0.5f);
  eve.Service<session::NetworkClient>().Emit("ApplyAccept",
                                             net::Json::Object({{"cidg", ben.Character().Cid()}}));
  ben.WaitUntil([&] { return ben.Character().guildId == "1"; });
  while (ben.Character().guildPos < 8) {
    const int rank = ben.Character().guildPos;
    eve.Service<session::NetworkClient>().Emit(
        "PromoteMember", net::Json::Object({{"CharId", ben.Character().Cid()}}));
    ben.WaitUntil([&] { return ben.Character().guildPos != rank; });
  }
  ben.Wait(0.2f);
  EXPECT_TRUE(ben.CanTap("pin9/atkBtn"));
  EXPECT_FALSE(ben.Shows("pin1/atkBtn"));
}

// Each guild at war enters, and sees the caravans of, its own side's room alone: the attackers the
// first row, the owners the second, and one of a third guild neither.
TEST_F(LandWarJourney, OnlyTheRowOfTheOwnSideOffersItsWayInAndCaravans) {
  Client& eve = game.NewPlayer("Evelyn", inGuild("2", 9));
  Guilds().Find("4")->wealthpoints = 1'000;
  ada.Tap("openConquest");
  ada.WaitFor("pin1/atkBtn");
  ada.Tap("pin1/atkBtn");
  ada.Tap("confirmAttackBtn");
  ada.WaitForText("The war room is open");
  ada.Tap("closeAdvisorBtn");
  ada.Tap("closeConquestBtn");

  const auto offers = [](Client& player) {
    std::vector<bool> shown;
    for (Object* row : Rooms(player)) {
      for (const char* button : {"joinBtn", "cannonBtn"})
        shown.push_back(row->Part(button).Shown());
    }
    return shown;
  };
  OpenWarRooms(ada);
  EXPECT_THAT(offers(ada), testing::ElementsAre(true, true, false, false));
  OpenWarRooms(cyd);
  EXPECT_THAT(offers(cyd), testing::ElementsAre(false, false, true, true));
  cyd.ShotEverySize("social/war_rooms_defender");
  eve.Tap("openConquest");
  eve.WaitFor("openWarRoomBtn");
  eve.Tap("openWarRoomBtn");
  eve.WaitUntil([&] { return Rooms(eve).size() == 2 && !eve.Shows("ConquestBlock"); });
  EXPECT_THAT(offers(eve), testing::ElementsAre(false, false, false, false));
}

// A guild attacks one land at a time, by either kind of war: while its caravan raid is on the road
// its officer is offered no attack on the map, which could only be refused, and another guild's
// officer still is.
TEST_F(LandWarJourney, AGuildThatAttacksALandIsOfferedNoOther) {
  Client& eve = game.NewPlayer("Evelyn", inGuild("2", 9));
  auto& book = game.Backend().world.data.Get<practice::LandBook>();
  book.attacks.push_back({.land = 2,
                          .mode = static_cast<int>(GameMode::LandCaravan),
                          .lobbyId = fmt::format("land{}", ++book.attacksOpened),
                          .attacker = "4",
                          .defender = "1",
                          .openedAt = game.Backend().Now().time_since_epoch().count()});
  for (Client* player : {&ada, &eve}) {
    player->Tap("openConquest");
    player->WaitForText("vs Puddle Guard");
  }
  for (const char* pin : {"pin1/atkBtn", "pin3/atkBtn", "pin9/atkBtn"}) {
    EXPECT_FALSE(ada.Shows(pin)) << pin;
    EXPECT_TRUE(eve.Shows(pin)) << pin;
  }
  ada.Shot("social/conquest_while_attacking");
}

// On a stalled backend each page of the lands says that it waits and gives up with a word; an
// answer after that opens nothing over the town, where the player has gone on.
TEST(ConquestMap, EachPageWaitsInTheOpenAndALateAnswerOpensNothing) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  game.Backend().world.data.Get<practice::GuildBook>().Find("4")->wealthpoints = 1'000;
  ada.Tap("openConquest");
  ada.WaitFor("pin9/atkBtn");
  struct Case {
    std::vector<std::string_view> taps;  // the last is the one that waits
    std::string_view late;               // what its answer would open
  };
  for (const auto& [taps, late] : {Case{{"openWarRoomBtn"}, ""}, Case{{"openRankBtn"}, "RankObj"},
                                   Case{{"pin9/atkBtn", "confirmAttackBtn"}, "MiliAdvisor"}}) {
    SCOPED_TRACE(taps.back());
    ada.WaitFor("openRankBtn");
    for (std::size_t tap = 0; tap + 1 < taps.size(); ++tap) {
      ada.Tap(taps[tap]);
      ada.Wait(0.3f);
    }
    game.StallBackend(true);
    ada.Tap(taps.back());
    ada.Wait(1);
    EXPECT_TRUE(ada.Reads("One moment..."));
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    if (late.empty()) {
      game.StallBackend(false);
      ada.Wait(session::RequestLock::gaveUpSeconds);
      ada.Tap("closeWarRoomBtn");
      continue;
    }
    ada.Tap("closeConquestBtn");
    game.StallBackend(false);
    ada.Wait(1);
    EXPECT_FALSE(ada.Shows(late));
    ada.Tap("openConquest");
  }
}

// The war rooms that a give-up leaves without a list offer to ask again, and asking lists them.
TEST(ConquestMap, WarRoomsLeftEmptyByAGiveUpOfferToAskAgain) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
  ada.Tap("openConquest");
  ada.WaitFor("openWarRoomBtn");
  game.StallBackend(true);
  ada.Tap("openWarRoomBtn");
  ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
  ada.Wait(session::RequestLock::gaveUpSeconds);
  EXPECT_FALSE(ada.Shows("noWarRooms")) << "nobody can say that no land is under attack";
  ada.ShotEverySize("social/war_rooms_ask_again");
  game.StallBackend(false);
  ada.Tap("Ask again");
  ada.WaitForText("No land is under attack");
  EXPECT_FALSE(ada.Shows("Ask again"));
}

// A page of the map given up on, and another asked since under its lock: the late answer to the
// first let go of the second's wait, and opened the ranking or the advisor over it, or spoke its
// refusal there.
TEST(ConquestMap, ALateAnswerLetsGoOfNoWaitAskedSince) {
  struct Case {
    const char* name;
    std::vector<std::string_view> first, then;
    const char* late;
    net::Json answer;
    const char* unsaid;  // what the late answer would open or say
  };
  const std::vector<Case> cases = {
      {"the ranking over the rooms",
       {"openWarRoomBtn"},
       {"closeWarRoomBtn", "openRankBtn"},
       "WarRoom",
       net::Json::Object({{"maxGd", 0}}),
       "No land is under attack"},
      {"the rooms over the ranking",
       {"openRankBtn"},
       {"openWarRoomBtn"},
       "RankCaravan",
       net::Json::Object({{"MaxData", 0}}),
       "RankObj"},
      {"the rooms over an attack",
       {"pin9/atkBtn", "confirmAttackBtn"},
       {"openWarRoomBtn"},
       "ConquestMilitary",
       net::Json::Object({{"MiliText", "Send your fighters"}}),
       "MiliAdvisor"},
      {"the log over a refused attack",
       {"pin9/atkBtn", "confirmAttackBtn"},
       {"openLogBtn"},
       "ConquestError",
       net::Json::Object({{"Error", "That land is taken"}}),
       "That land is taken"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    Journey game;
    Client& ada = game.NewPlayer("Adaline", inGuild("4", 9));
    game.Backend().world.data.Get<practice::GuildBook>().Find("4")->wealthpoints = 1'000;
    ada.Tap("openConquest");
    ada.WaitFor("pin9/atkBtn");
    const auto& lock = ada.GetRuntime()
                           .GetWorld()
                           .FindByType<social::ConquestManager>()
                           ->GetObject()
                           .Part<session::RequestLock>("ConquestBlock");
    ada.WaitUntil([&] { return !lock.Held(); });
    for (std::size_t tap = 0; tap + 1 < each.first.size(); ++tap) ada.Tap(each.first[tap]);
    game.StallBackend(true);
    ada.Tap(each.first.back());
    ada.WaitForText("No Answer! Try Again", 2 * session::RequestLock::giveUpSeconds);
    ada.Wait(session::RequestLock::gaveUpSeconds);
    for (const std::string_view tap : each.then) ada.Tap(tap);
    // What the stalled backend sends first: the answer to the page given up on.
    ada.Service<session::NetworkClient>().Raise(each.late, each.answer);
    ada.Wait(0.5f);
    EXPECT_TRUE(lock.Held());
    EXPECT_TRUE(ada.Reads("One moment..."));
    EXPECT_FALSE(ada.Shows(each.unsaid));
    game.StallBackend(false);
    ada.WaitUntil([&] { return !lock.Held(); });
  }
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

// Ten guilds of long names, each land under attack by another and each marked as won: no pin's
// caption, name plate, attack line or victory marker reaches into its neighbour's, nor onto the
// map's own drawings.
TEST(ConquestMap, KeepsEachPinToItsOwnLand) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openConquest");
  ada.WaitFor("openLogBtn");
  const std::string longest = "Order of the Gryphon";  // a guild's name has 20 letters at most
  for (const bool attacked : {true, false}) {
    SCOPED_TRACE(attacked);
    net::Json map = FreeLands(std::nullopt);
    for (int land = 1; land <= practice::LandWars::lands; ++land) {
      const std::string at = fmt::format("L{}_", land);
      map.Set(at + "landName", "Whistling Tor")
          .Set(at + "ownerGid", land)
          .Set(at + "guildName", longest)
          .Set(at + "bgId", 1)
          .Set(at + "iconId", 1)
          .Set(at + "onAttack", attacked)
          .Set(at + "attackGid", attacked ? land + 20 : 0)
          .Set(at + "enemyName", longest);
    }
    // The markers of earlier answers stay.
    for (int land = 1; land <= practice::LandWars::lands; ++land) {
      ada.Service<session::NetworkClient>().Raise("Conquest",
                                                  map.Set("isOccupied", true).Set("Olid", land));
    }
    ada.Step();
    ada.CheckLayout("the conquest map");
    const auto parts = [&](int land) {
      std::vector<Rect> boxes;
      for (const char* part :
           {"clanNameTxt", "cityNameTxt", "enemNameTxt", "atkBtn", "VictoryPos/Victory"}) {
        const std::string target = fmt::format("pin{}/{}", land, part);
        if (!ada.Shows(target)) continue;
        const auto& widget = ada.Find<ui::Widget>(target);
        // The names stand on plates.
        const bool onPlate =
            std::string_view(part) == "clanNameTxt" || std::string_view(part) == "cityNameTxt";
        boxes.push_back(onPlate ? widget.ParentWidget()->WindowBox() : widget.WindowBox());
      }
      return boxes;
    };
    for (int land = 1; land <= practice::LandWars::lands; ++land) {
      for (int other = land + 1; other <= practice::LandWars::lands; ++other) {
        for (const Rect mine : parts(land)) {
          for (const Rect theirs : parts(other)) {
            EXPECT_TRUE(mine.Intersection(theirs).Empty()) << "lands " << land << " and " << other;
          }
        }
      }
    }
    // A name that folds stands centred on its plate under the flag, as one on a single line does.
    DrawList list;
    DrawFrame(ada.GetRuntime(), ada.GetRuntime().Service<Input>().window, list);
    TextMetrics& metrics = ada.GetRuntime().Service<ui::Desk>().Metrics();
    const Rect plate = ada.Find<ui::Widget>("pin8/cityNameTxt").ParentWidget()->WindowBox();
    int folded = 0;
    for (const draw::Command& command : list) {
      const auto* text = std::get_if<draw::Text>(&command);
      if (text == nullptr || (text->line != "(Whistling" && text->line != "Tor Region)")) continue;
      const Rect box = text->transform.Bounds(
          {text->at, {metrics.Width(text->line, text->font), text->font.size}});
      if (!plate.Contains(box.min + box.size / 2)) continue;
      ++folded;
      EXPECT_NEAR(box.min.x + box.size.x / 2, plate.min.x + plate.size.x / 2, 1) << text->line;
    }
    EXPECT_EQ(folded, 2);
    // Nor onto the drawings in the map's corners: the marker is a word above a picture, each
    // narrower than the two together.
    const std::vector<Object*> corners = ada.Find("mapCorners").GetObject().Children();
    ASSERT_FALSE(corners.empty());
    for (int land = 1; land <= practice::LandWars::lands; ++land) {
      std::vector<Rect> mine = parts(land);
      std::erase(mine,
                 ada.Find<ui::Widget>(fmt::format("pin{}/VictoryPos/Victory", land)).WindowBox());
      for (Object* mark :
           ada.Find(fmt::format("pin{}/VictoryPos/Victory", land)).GetObject().Children()) {
        mine.push_back(mark->Get<ui::Widget>().WindowBox());
      }
      for (const Rect part : mine) {
        for (const Object* corner : corners) {
          EXPECT_TRUE(part.Intersection(corner->Get<ui::Widget>().WindowBox()).Empty())
              << "land " << land;
        }
      }
    }
  }
}

// The log's row has the room for a line of long names; none is cut at any size.
TEST(ConquestMap, TheWarLogShowsEachLineWhole) {
  Journey game;
  Client& ada = game.NewPlayer("Adaline");
  ada.Tap("openConquest");
  ada.WaitFor("openLogBtn");
  ada.Tap("openLogBtn");
  ada.WaitForText("Your guild has fought no land war yet.");
  const std::string owner = "Order of the Gryphon";  // 20 letters, the most
  const std::string attacker = "Wandering Hedgehogs";
  net::Json log = net::Json::Array();
  for (const int kind : {0, 1, 2, 3}) {
    log.Push(net::Json::Object({{"ltype", kind},
                                {"attackId", "7"},
                                {"attackName", attacker},
                                {"ownerId", "8"},
                                {"ownerName", owner},
                                {"landId", 8}}));  // Whistling Tor
  }
  ada.Service<session::NetworkClient>().Raise("LandLog", net::Json::Object({{"log", log}}));
  ada.Step();
  // Each text of the four rows, with how many rows show it.
  const std::vector<std::pair<std::string, int>> whole = {{attacker, 4},
                                                          {owner + " (Whistling Tor)", 1},
                                                          {owner + " (Whistling Tor Region)", 2},
                                                          {"Whistling Tor Region", 1}};
  Vec2& window = ada.Service<Input>().window;
  for (const Vec2 size : {Vec2{1024, 768}, Vec2{2400, 1080}, Vec2{1280, 720}}) {
    window = size;
    ada.Step();
    DrawList list;
    DrawFrame(ada.GetRuntime(), window, list);
    std::vector<std::string> drawn;
    for (const draw::Command& command : list) {
      if (const auto* line = std::get_if<draw::Text>(&command)) drawn.push_back(line->line);
    }
    for (const auto& [line, rows] : whole) {
      EXPECT_THAT(drawn, testing::Contains(line).Times(rows)) << size.x << "x" << size.y;
    }
  }
}

}  // namespace
}  // namespace craterwind::test
