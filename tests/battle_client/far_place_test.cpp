// Places, turns and sizes that a battle server sends and no battle has: the client keeps what it
// had, and its camera keeps to the field.
#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "battle_client/camera/camera_controller_ro.h"
#include "desktop/offscreen.h"
#include "engine/draw/camera.h"
#include "engine/draw/drawable.h"
#include "engine/scene/world.h"
#include "fighter_presentation/camera/limit_map.h"
#include "net/memory_network.h"
#include "net/multiplayer/network_transform.h"
#include "net/multiplayer/protocol.h"
#include "tests/battle_client/battle_game.h"
#include "tests/support/driver.h"

namespace craterwind::test {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr Vec2 window{1280, 720};

// A duel against a bot, in which every frame of the server also tells the player's own fighter
// `forged`, while there is one.
struct ForgedPoses {
  ForgedPoses() {
    game.WaitForPlay(ada);
    // Until the camera has come to rest behind the fighter.
    ada.Wait(3);
    fighterId = ScreenOf(ada).myMotorRb->GetNetworkObject().Id();
  }

  // Long enough for a pose that the server has sent to show, as nothing else goes on.
  void Tell(const net::Pose& pose) {
    forged = pose;
    ada.Wait(1);
    forged.reset();
    ada.Wait(1);
  }

  const Object& Fighter() const { return ScreenOf(ada).myMotorRb->GetObject(); }
  Object& Camera() const { return *ada.GetRuntime().GetWorld().FindByTag("MainCamera"); }

  // Nothing that follows may fail or hang either.
  void Draw() const {
    DrawList list;
    DrawFrame(ada.GetRuntime(), window, list);
    SharedOffscreen().Paint(list, window);
  }

  // A connection takes the wiretap that the network has when it is made.
  bool Tap() {
    game.network->wiretap = [this](std::string& frame) {
      // Only the battle server's frames open with a byte 0, the kind of their first message.
      if (!forged || !frame.starts_with('\0')) return;
      net::Writer extra;
      net::PutMessage(extra, net::MessageKind::Pose, fighterId, 0, *forged);
      frame += extra.Bytes();
    };
    return true;
  }

  std::optional<net::Pose> forged;
  int fighterId = 0;
  BattleGame game;
  bool tapped = Tap();
  Client& ada = game.Solo(battle_protocol::GameMode::Arena, 1);
};

TEST(ServerPoses, ThatAreNotNumbersOrBeyondEveryFieldAreIgnored) {
  struct Case {
    const char* what;
    net::Pose pose;
  };
  const Case cases[] = {
      {"x not a number", {{nan, 0}, 0, {1, 1}}},     {"y infinite", {{0, inf}, 0, {1, 1}}},
      {"far to the right", {{1e30f, 0}, 0, {1, 1}}}, {"far below", {{0, -2e5f}, 0, {1, 1}}},
      {"turn not a number", {{0, 0}, nan, {1, 1}}},  {"size infinite", {{0, 0}, 0, {-inf, 1}}},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.what);
    ForgedPoses battle;
    const net::Pose before = net::PoseOf(battle.Fighter(), Keep::World);
    const Vec2 camera = battle.Camera().position;
    battle.Tell(one.pose);
    EXPECT_EQ(net::PoseOf(battle.Fighter(), Keep::World), before);
    EXPECT_NEAR(battle.Camera().position.x, camera.x, 0.01f);
    EXPECT_NEAR(battle.Camera().position.y, camera.y, 0.01f);
    battle.Draw();
  }
}

// A place within the reach of a pose, and yet beyond the field, takes the camera to the field's
// edge and no further; it comes back with the fighter.
TEST(BattleCamera, KeepsToTheFieldAndItsMarginsWhereverTheFollowedFighterIs) {
  ForgedPoses battle;
  const net::Pose home = net::PoseOf(battle.Fighter(), Keep::World);
  const Vec2 rest = battle.Camera().position;
  const float reach = battle.Camera().Get<fighter_presentation::LimitMap>().MaxMapX;
  const float size = battle.Camera().Get<Camera>().size;
  for (const Vec2 far : {Vec2{5000, 0}, Vec2{-90'000, 0}, Vec2{0, 5000}, Vec2{0, -5000}}) {
    SCOPED_TRACE(fmt::format("{} {}", far.x, far.y));
    battle.Tell({far, 0, {1, 1}});
    ASSERT_EQ(battle.Fighter().WorldPosition(), far);
    const Vec2 at = battle.Camera().position;
    EXPECT_LE(std::abs(at.x), reach);
    // The view shows from just above where the fall that kills begins to a little above the sky
    // that the fighters drop from.
    EXPECT_GE(at.y - size, -12.71f);
    EXPECT_LE(at.y + size, 24.01f);
    battle.Draw();
    battle.Tell(home);
    battle.ada.Wait(5);
    EXPECT_NEAR(battle.Camera().position.x, rest.x, 0.01f);
    EXPECT_NEAR(battle.Camera().position.y, rest.y, 0.01f);
  }
}

}  // namespace
}  // namespace craterwind::test
