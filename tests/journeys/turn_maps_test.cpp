// The turn battle's look on each of its maps, from the town: the fighters stand and their shots
// land, the faces and the radar show all six seats, and the cameras pan and follow.
#include <gmock/gmock.h>

#include "battle_protocol/turn_events.h"
#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/physics/body.h"
#include "engine/scene/world.h"
#include "engine/ui/desk.h"
#include "practice/socket_modes/turn_battles.h"
#include "practice/socket_modes/turn_table.h"
#include "socket_modes/fighter/player_manager.h"
#include "socket_modes/turn/camera_controller.h"
#include "socket_modes/turn/game_manager.h"
#include "tests/support/journey.h"

namespace craterwind::test {
namespace {

constexpr int mapCount = 7;
constexpr std::array<float, 6> seatX{-12, -9, -6, 6, 9, 12};
constexpr float plateReach = 2;  // a name plate's half width, and some

bool ManagerTimer(Client& client) {
  return client.GetRuntime()
      .GetWorld()
      .FindByTag("GameManager")
      ->Get<socket_modes::GameManager>()
      .timerOn;
}

Object& Tagged(Client& client, std::string_view tag) {
  const Ref<Object> found = client.GetRuntime().GetWorld().FindByTag(tag);
  if (!found) throw std::runtime_error(fmt::format("nothing is tagged {}", tag));
  return *found;
}

// Whether the camera shows the own fighter's name plate whole at each window shape.
void ExpectPlateInView(Client& client, Object& own) {
  Vec2& window = client.Service<Input>().window;
  const Vec2 before = window;
  const auto& camera = Tagged(client, "MainCamera").Get<Camera>();
  for (const Vec2 size : {Vec2{1024, 768}, Vec2{2400, 1080}, Vec2{1280, 720}}) {
    window = size;
    const Rect view = camera.View();
    const float x = own.WorldPosition().x;
    EXPECT_GT(x - plateReach, view.min.x) << "at " << size.x << "x" << size.y;
    EXPECT_LT(x + plateReach, view.Max().x) << "at " << size.x << "x" << size.y;
  }
  window = before;
}

TEST(TurnMaps, EachMapStandsSixFightersShowsThemAndTakesAShot) {
  for (int map = 0; map < mapCount; ++map) {
    SCOPED_TRACE(fmt::format("map {}", map));
    const std::string name = fmt::format("socket_modes/turn_map_{}", map + 1);
    Journey game;
    auto& battles = game.Backend().Get<practice::TurnBattles>();
    battles.nextSeed = 5;
    battles.nextMap = map;
    Client& ada = game.NewPlayer("Adaline");
    ada.Tap("openTurns");
    ada.WaitForScene("TurnBattle");
    World& world = ada.GetRuntime().GetWorld();
    ASSERT_TRUE(world.FindByName(fmt::format("TurnMap{}", map + 1)));
    if (map == 0) ada.ShotEverySize(name + "_waiting");
    ada.WaitForText("Battle begins", 15);

    // The opening pan reaches the own fighter in the first seat, and shows its plate whole.
    auto& camera = Tagged(ada, "MainCamera").Get<socket_modes::CameraController>();
    Object& own = Tagged(ada, "P1");
    ada.WaitUntil([&] { return std::abs(camera.GetObject().position.x - own.position.x) < 0.3f; },
                  6);
    ExpectPlateInView(ada, own);
    if (map == 0) ada.ShotEverySize("socket_modes/turn_pan");
    ada.WaitUntil([&] { return camera.startMoveIsDoneFlag; }, 8);
    EXPECT_NEAR(camera.GetObject().position.x, Tagged(ada, "P4").position.x, 0.3f);

    ada.WaitForText("Your turn", 10);
    // The backend seats every fighter on this map's own ground, where the client's copy settles.
    const practice::turn::Table* table = battles.TableOf(ada.Character());
    ASSERT_NE(table, nullptr);
    for (int seat = 0; seat < 6; ++seat) {
      const std::string tag = fmt::format("P{}", seat + 1);
      Object& fighter = Tagged(ada, tag);
      EXPECT_NEAR(fighter.position.x, seatX.at(static_cast<std::size_t>(seat)), 0.8f) << tag;
      EXPECT_NEAR(fighter.position.y, table->fighters.at(static_cast<std::size_t>(seat)).position.y,
                  0.3f)
          << tag;
      EXPECT_GT(fighter.position.y, -4.5f) << tag;
      EXPECT_LT(fighter.position.y, 1) << tag;
      EXPECT_FALSE(fighter.Get<socket_modes::PlayerManager>().state.isfallen) << tag;
      EXPECT_TRUE(world.FindByTag("F" + tag)) << "its face";
      EXPECT_EQ(fighter.Part("RadarBase").Children().size(), seat == 0 ? 2U : 1U)
          << "its pin, and the own fighter's mark over it";
    }
    ada.WaitUntil([&] { return ManagerTimer(ada); }, 3);
    ada.ShotEverySize(name);

    // The camera follows the turn, and the shot lands on the ground, not below it: in still air,
    // for the wind could carry it into a map's gap.
    EXPECT_NEAR(camera.GetObject().position.x, own.position.x, 0.5f);
    world.FindByName("WindManager")->Get<ForceArea>().magnitude = 0;
    ada.Hold("Button5");
    ada.Wait(0.6f);
    ada.Release();
    ada.WaitUntil([&] { return static_cast<bool>(world.FindByName("TurnShot")); }, 3);
    if (map == 0) {
      ada.Wait(0.5f);
      ada.ShotEverySize("socket_modes/turn_flight");
    }
    Vec2 last;
    ada.WaitUntil(
        [&] {
          const Ref<Object> shot = world.FindByName("TurnShot");
          if (shot) last = shot->position;
          return !shot;
        },
        8);
    EXPECT_GT(last.y, -9) << "it met the ground, at x " << last.x;
    ada.WaitForText("P4's turn", 15);
    if (map != 0) continue;
    ada.Wait(0.5f);  // for the camera to reach the fighter
    ada.ShotEverySize("socket_modes/turn_other");
    // A death and the outcome as the backend sends them, for their pictures; the battle itself
    // plays elsewhere. The fallen seat's face shows its cross, and its pin leaves the radar.
    namespace event = battle_protocol::turn_event;
    ada.Player().Emit(event::hit, net::Json::Object({{"P1", 99999},
                                                     {"CP1", 0},
                                                     {"iP1", 0},
                                                     {"DeadP1", 1},
                                                     {"TagPlayer", "P4"},
                                                     {"SkillWeapon", 0},
                                                     {"AffectedTurn", 0}}));
    Object& fallen = Tagged(ada, "FP4");
    ada.WaitUntil([&] { return fallen.Part("Ekis").Shown(); }, 3);
    ada.Wait(1.5f);
    EXPECT_LT(Tagged(ada, "P4").position.y, -20) << "parked, pin and all, below the radar";
    ada.Player().Emit(event::end, net::Json::Object({{"VictoryTeam", 1}}));
    ada.WaitForText("Victory", 3);
    ada.Wait(0.8f);  // for the word to grow to its size
    ada.ShotEverySize("socket_modes/turn_end");
  }
}

TEST(TurnMaps, AMapIdThatNamesNoMapLoadsTheFirst) {
  for (const int map : {-1, mapCount}) {
    Journey game;
    game.Backend().Get<practice::TurnBattles>().nextMap = map;
    Client& ada = game.NewPlayer("Adaline");
    ada.Tap("openTurns");
    ada.WaitForScene("TurnBattle");
    EXPECT_TRUE(ada.GetRuntime().GetWorld().FindByName("TurnMap1")) << map;
    EXPECT_EQ(ada.GetRuntime().Logged(fmt::format("No turn battle map has the id {}", map)), 1);
  }
}

}  // namespace
}  // namespace craterwind::test
