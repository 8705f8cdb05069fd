/*
 * Sets what the battle server holds about its monsters, bots and escorted friend against what a
 * client shows of them. Each test starts a battle, reaches into the referee's roster for the
 * server's objects, and uses SeenBy to get the client's counterpart of one. The checks then
 * compare names, teams, figures and places, and most tests also take pictures with a camera moved
 * by hand.
 */
#include <gtest/gtest.h>

#include "avatar/char_manager.h"
#include "battle_client/camera/camera_controller_ro.h"
#include "battle_rules/fighter/enemy_looks.h"
#include "battle_server/balance/battle_content.h"
#include "engine/draw/camera.h"
#include "engine/scene/world.h"
#include "engine/ui/text.h"
#include "fighter_presentation/enemy_profile.h"
#include "fighter_presentation/fighter_view.h"
#include "net/multiplayer/client_manager.h"
#include "net/multiplayer/server_manager.h"
#include "session/names.h"
#include "tests/battle_client/battle_game.h"

namespace craterwind::test {
namespace {

using battle_protocol::GameMode;
using battle_rules::MotorRB;

// The server's object and the client's share a network id, which is how one leads to the other.
// The result of Find is used unchecked, so the client must already have received the spawn: wait
// after spawning, before calling this.
Object& SeenBy(Client& player, Object& onServer) {
  const int id = onServer.Get<net::NetworkObject>().Id();
  return player.Service<net::ClientManager>().Find(id)->GetObject();
}

std::string NameOver(Object& fighter) { return fighter.Part<ui::Text>("CharNameTMP").GetText(); }

bool HasFigure(Object& fighter) {
  return static_cast<bool>(fighter.Get<fighter_presentation::FighterView>().Rig().PlayerFighter);
}

// The controller is switched off first, or it could move the camera away again before the picture
// is taken. It is not switched on again, so for the rest of the test the camera stays where the
// last call put it.
void ShootPictureAt(Client& player, float x, const std::string& name) {
  Object& camera = Camera::Main(player.GetRuntime())->GetObject();
  camera.Get<battle_client::CameraControllerRO>().SetEnabled(false);
  camera.position.x = x;
  player.Shot(name);
}

class Waves : public testing::TestWithParam<int> {};

TEST_P(Waves, EveryMonsterIsSeenWithItsBodyAndName) {
  const int map = GetParam();
  BattleGame game;
  Client& ada = game.Solo(GameMode::Adventure, map);
  game.WaitForPlay(ada);
  auto& referee = game.Referee();
  // A million life keeps the players' side standing through the waves, as nobody here fights back.
  for (const Ref<MotorRB>& ally : referee.roster.motorRb) ally->Life = ally->stats.HpStat = 1e6f;

  for (int wave = 1; wave <= battle_server::AdventureWave(map); ++wave) {
    // The first wave is already there when play starts; only the later ones are called up here.
    if (wave > 1) referee.spawner.SpawnNextWave();
    const auto slots = battle_server::WaveMonsters(map, wave);
    // The roster grows at its end, so a wave of three monsters is its last three entries. The wave
    // must not be empty, as the picture below uses its last monster.
    const auto spawned = std::span(referee.roster.emotorRb).last(slots.size());
    const float playerX = referee.roster.motorRb.front()->GetObject().position.x;
    for (const Ref<MotorRB>& monster : spawned) {
      // Checked on the server before time passes: a monster at x 20 with the player at x 5 must
      // face left.
      EXPECT_EQ(monster->legs.FacingRight(), playerX > monster->GetObject().position.x);
    }
    ada.Wait(3);
    for (const Ref<MotorRB>& monster : spawned) {
      const int kind = monster->MonsterType;
      SCOPED_TRACE(fmt::format("wave {}, monster {}", wave, kind));
      Object& seen = SeenBy(ada, monster->GetObject());
      EXPECT_FALSE(NameOver(seen).empty());
      EXPECT_EQ(NameOver(seen), At(session::MonData::name, kind));
      // Kinds below beastKinds are beasts, which have no figure in their rig; the others must have
      // one.
      const bool isBeast = kind < fighter_presentation::beastKinds;
      EXPECT_NE(HasFigure(seen), isBeast);
      if (!isBeast) continue;
      // The part is named differently on the server and on the client, but must sit at the same
      // place in both.
      EXPECT_EQ(monster->GetObject().Part("bulletSpawnPoint").position,
                seen.Part("BulletSpawn").position);
    }
    ShootPictureAt(ada, spawned.back()->GetObject().position.x - 6,
                   fmt::format("waves/map_{}_wave_{}", map, wave));
  }
}

// The end of a Range is left out, so the maps run from 0 to adventureMapCount - 1.
INSTANTIATE_TEST_SUITE_P(Adventures, Waves, testing::Range(0, battle_server::adventureMapCount));

TEST(Monsters, TheEscortedFriendIsRedAndPullsItsWagon) {
  BattleGame game;
  Client& ada = game.Solo(GameMode::Adventure, 5);
  game.WaitForPlay(ada);
  // The friend fights on the player's side and comes last in that side's list.
  Object& caravan = SeenBy(ada, game.Referee().roster.motorRb.back()->GetObject());
  EXPECT_EQ(NameOver(caravan), "Caravan");
  EXPECT_EQ(caravan.Get<avatar::CharManagerDm>().TeamId, battle_protocol::redTeam);
  EXPECT_EQ(caravan.Get<avatar::CharManagerDm>().CaravanId, 1);
  ada.Shot("waves/escort");
  ShootPictureAt(ada, 62, "waves/escort_goal");
}

TEST(Monsters, BotsTakeTheFacesOnTheRightAndLeaveTheirWagonsAtHome) {
  constexpr int wagoner = 6;
  BattleGame game;
  Client& ada = game.NewPlayer("Adaline");
  // The first bot takes the number 6, that of a fighter with a wagon, and must still come with
  // CaravanId 0.
  game.Order(ada, {.teams = {{{&ada.Character()}}},
                   .bots = {.count = 3, .level = 12, .firstId = wagoner, .otherId = 2}});
  game.WaitForPlay(ada);

  Object& first = SeenBy(ada, game.Referee().roster.emotorRb.front()->GetObject());
  EXPECT_EQ(NameOver(first), "Quillon");
  EXPECT_EQ(first.Get<avatar::CharManagerDm>().CaravanId, 0);
  EXPECT_EQ(ada.TextOf("P4/NameTag"), "Quillon");
  EXPECT_EQ(ada.TextOf("P6/NameTag"), "Marigold");
  ShootPictureAt(ada, 8, "waves/bots");
}

TEST(Monsters, NumbersOutsideTheTablesAreLoggedAndSurvived) {
  BattleGame game;
  Client& ada = game.Solo(GameMode::Adventure, 0);
  game.WaitForPlay(ada);
  auto& referee = game.Referee();
  Object& beast = referee.Server().Instantiate("battle/fighter/beast", referee.Here({}));
  Object& bot = referee.Server().Instantiate("battle/fighter/bot", referee.Here({}));
  // The numbers are set before Spawn, so that they are in place when the server sends the two out.
  beast.Get<battle_rules::EnemyManager>().Dress({.EnemyId = 14, .MonId = -1});
  bot.Get<battle_rules::EnemyFighter>().Dress(
      {.tagnum = std::numeric_limits<int>::max(), .isBot = true, .BanditsId = 99});
  for (Object* stranger : {&beast, &bot}) {
    stranger->Get<MotorRB>().SetUpEnemy(referee, {.MonsterType = stranger == &bot ? 14 : 0,
                                                  .stats = battle_rules::MonsterStats(1)});
    referee.Server().Spawn(*stranger);
  }
  ada.Wait(0.3f);

  // Exactly one line each: the bad number is told of, but not again as the frames go by.
  EXPECT_EQ(ada.GetRuntime().Logged("There is no beast 14"), 1);
  EXPECT_EQ(ada.GetRuntime().Logged("No bot has the number"), 1);
  EXPECT_TRUE(HasFigure(SeenBy(ada, bot)));
}

}  // namespace
}  // namespace craterwind::test
