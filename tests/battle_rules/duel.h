// Two players in their first round, for tests that give one command at a time.
#pragma once

#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "net/multiplayer/network_manager.h"
#include "tests/support/scripted_battle.h"

namespace craterwind::battle_rules {

using test::ScriptedBattle;
using test::ScriptedPlayer;
using test::StarterLoadout;

inline battle_server::Loadout Red(int weapon = weapon::fireBow) {
  return StarterLoadout(redTeam, 2, weapon);
}
inline battle_server::Loadout Blue(int weapon = weapon::fireBow) {
  return StarterLoadout(blueTeam, 5, weapon);
}
inline battle_server::Loadout Mounted(battle_server::Loadout loadout, int mountId) {
  loadout.mount = mountId;
  return loadout;
}
inline battle_server::Loadout Carrying(battle_server::Loadout loadout, std::array<int, 3> items) {
  loadout.items = items;
  return loadout;
}

// They stand 18 units apart, with a knoll between them.
class Duel : public ScriptedBattle {
 public:
  explicit Duel(const battle_server::Loadout& redLoadout = Red(),
                const battle_server::Loadout& blueLoadout = Blue())
      : ScriptedBattle({.map = 1}), red(Add(redLoadout)), blue(Add(blueLoadout)) {
    // No luck, so that a hit is the same every time.
    Data().MaxLuckChance = -1;
    Begin();
  }

  ServerData& Data() { return server.Service<ServerData>(); }

  // Sends them, and waits for the answers: a tick until the server has them, and then up to a
  // send's gap until it writes back.
  template <class... Commands>
  void Do(const ScriptedPlayer& player, const Commands&... commands) {
    (player.Send(commands), ...);
    Step(1 + net::NetworkManager::ticksPerSend);
  }

  // Fires what is armed.
  void Release(const ScriptedPlayer& shooter, Vec2 target) {
    Do(shooter, motor::StartFire{},
       motor::EndFire{test::PowerFor(*shooter.Fighter(), target).value()});
  }
  void Shoot(const ScriptedPlayer& shooter, Vec2 target) {
    Release(shooter, target);
    RunUntil([&] { return Projectiles().empty() && shooter->arms.isClearShot; }, 10);
  }
  void RedHitsBlue() { Shoot(red, blue->BasePositionDamage()); }

  float GroundAt(float x) {
    const auto hit =
        server.Service<Physics>().Raycast({x, 3}, {0, -1}, 20, LayerBit(layer::ground));
    return hit.value().point.y;
  }

  std::vector<Object*> Named(std::string_view name) {
    std::vector<Object*> found = Referee().GetObject().GetScene().Roots();
    std::erase_if(found, [&](const Object* root) { return root->name != name; });
    return found;
  }
  std::vector<Object*> Projectiles() { return Named("Projectile"); }

  // The code of the one refusal since the last call, if there was any.
  static std::optional<ErrorCode> Refusal(const ScriptedPlayer& player) {
    const auto refusals = player.Heard().All<motor::LackEnergy>();
    player.Heard().Clear();
    EXPECT_LE(refusals.size(), 1U);
    return refusals.empty() ? std::nullopt : std::optional(refusals[0].errorCode);
  }

  ScriptedPlayer& red;
  ScriptedPlayer& blue;
};

inline Vec2 PlaceOf(const ScriptedPlayer& player) { return player->GetObject().position; }

}  // namespace craterwind::battle_rules
