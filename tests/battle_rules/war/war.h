// A war without wind or luck, for tests that give one command at a time.
#pragma once

#include <gtest/gtest.h>

#include "battle_rules/map/map_connector.h"
#include "battle_rules/rules/bot_aim.h"
#include "battle_rules/war/war_map.h"
#include "tests/battle_rules/duel.h"

namespace craterwind::battle_rules {

inline constexpr float levelGround = -2.5f;

class War : public ScriptedBattle {
 public:
  explicit War(GameMode mode = GameMode::LandWar, int land = 1)
      : ScriptedBattle({.mode = mode, .map = land, .players = 8}) {
    Data().MaxLuckChance = -1;
    RunUntil([this] { return !!server.GetWorld().FindByType<WarMap>(); });
    server.Every(Phase::Send, this,
                 [this] { Referee().windMill->GetObject().Get<ForceArea>().magnitude = 0; });
  }

  ServerData& Data() { return server.Service<ServerData>(); }
  WarMap& Map() { return Referee().Map().GetObject().Get<WarMap>(); }
  float Beam() { return Referee().Map().BeamMiddle->position.x; }
  int Caravans() {
    return static_cast<int>(std::ranges::count_if(
        Referee().GetObject().GetScene().Roots(),
        [](const Object* root) { return root->Find<CaravanMotor>() != nullptr; }));
  }

  // A rider who has joined but has not reported ready.
  ScriptedPlayer& Arrive(int team, int mountId = mount::horse, int guildPos = 0) {
    auto loadout = Mounted(StarterLoadout(team, static_cast<int>(players.size()) + 1), mountId);
    loadout.guildPos = guildPos;
    return Arrive(loadout);
  }
  ScriptedPlayer& Arrive(const battle_server::Loadout& loadout) {
    ScriptedPlayer& player = Add(loadout);
    RunUntil([&] { return !!player.Fighter(); });
    Step(2);
    return player;
  }
  // One who stands on the ground and may act.
  ScriptedPlayer& Enlist(int team, int mountId = mount::horse, int guildPos = 0) {
    return Enlist(Arrive(team, mountId, guildPos));
  }
  ScriptedPlayer& Enlist(ScriptedPlayer& player) {
    player.Send(motor::ImReady{});
    RunUntil([&] { return !player->LockPlayer && PlaceOf(player).y < levelGround + 0.1f; });
    return player;
  }

  // Waits for a round with enough SP, sends them, and waits for the answers.
  template <class... Commands>
  void Do(const ScriptedPlayer& player, const Commands&... commands) {
    RunUntil([&] { return player->spEnergy >= 120 || player->LockPlayer; });
    (player.Send(commands), ...);
    Step(3);
  }

  void Put(const ScriptedPlayer& player, float x) {
    player->legs.PlaceAt({x, -1.8f});
    Run(0.7f);
  }
  // Where a caravan is used.
  static float PostOf(const CaravanMotor& caravan) {
    return (caravan.GetObject().WorldTransform() * Vec2{-2.8f, 0}).x;
  }

  // It rests when it is out of SP, and keeps clear of the beam that it pushes.
  void WalkTo(const ScriptedPlayer& player, float x, float seconds = 300) {
    const float way = x > PlaceOf(player).x ? 1 : -1;
    RunUntil(
        [&] {
          const float toBeam = (Beam() - PlaceOf(player).x) * way;
          const bool arrived = (x - PlaceOf(player).x) * way <= 0.1f;
          const bool go = !arrived && (toBeam < 0 || toBeam > 5) && player->spEnergy >= 1;
          if (go && !player->legs.IsWalking()) {
            way > 0 ? player.Send(motor::WalkRight{}) : player.Send(motor::WalkLeft{});
          }
          if (!go && player->legs.IsWalking()) player.Send(motor::WalkStopL{});
          return arrived;
        },
        seconds);
    Step(3);
  }

  void FireCannon(const ScriptedPlayer& gunner, const CaravanMotor& cannon, Vec2 target) {
    const Vec2 muzzle = cannon.GetObject().Part("ArrowPanel").WorldPosition();
    const float tilt =
        std::remainder(cannon.GetObject().angle, 360.0f) * cannon.GetObject().scale.x;
    Do(gunner, motor::StartCannon{},
       motor::EndCannon{PowerToHit(muzzle, target, 9.81f, std::nearbyint(45 + tilt)).value()});
    Run(4);
  }
  void Shoot(const ScriptedPlayer& shooter, Vec2 target) {
    Do(shooter, motor::AddShell{}, motor::StartFire{},
       motor::EndFire{test::PowerFor(*shooter.Fighter(), target).value()});
    Run(4);
  }
  // As if a shot of that team had burst in the unit's middle.
  void Strike(const WarUnit& unit, int team, float attack, bool cannon = true) {
    Referee().exploded.Emit({.shot = {.attack = {attack}, .cannon = cannon, .TeamId = team},
                             .position = unit.BasePositionDamage()});
    Step(3);
  }

  // Runs to the end, which must be reported once, and returns `whowin`.
  int Winner(float seconds = 10) {
    const int whowin = AwaitOutcome(seconds).Int("whowin");
    Run(20);
    EXPECT_EQ(Reported("GameOutcome").size(), 1U);
    return whowin;
  }
};

}  // namespace craterwind::battle_rules
