/*
 * Runs the battle's clock as a loop: Tick gathers time and starts BeepTimer about once a second,
 * and the beep that reaches zero closes the round and calls StartGameRound again. The loop ends
 * once `gameState` is no longer Running. Each new round draws a wind, checks whether the battle is
 * over and then passes the start on to the fighters and the tag war.
 */
#include "battle_rules/referee/rounds.h"

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/map/wind_controll_fish.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "common/wind.h"
#include "net/multiplayer/server_manager.h"

namespace craterwind::battle_rules {
namespace {

namespace message = referee_message;

constexpr float gameTimer = 15;  // the seconds of a round
constexpr float pauseBetweenRounds = 0.25f;

constexpr Vec2 beamGoal{0, -8};
constexpr float beamStartX = 30;
constexpr int beamMoves = 400;
constexpr float secondsPerBeamMove = 0.25f;

}  // namespace

void Rounds::StartGameRound() {
  if (referee.gameState != GameState::Running) return;
  referee.ending.ItIsOver();
  isRound = true;
  gameCountDown = gameTimer;
  ++round;
  DrawWind();
  if (referee.roster.PlayerSpawn() > 0) {
    referee.Log().Info("{}  TimerStart  {}", round, gameCountDown);
    referee.port.Send(message::TimerStart{round, gameCountDown});
  }

  // NoteAttacker sets this back to 0, so only rounds since the last attacker entered add up.
  if (IsWar(referee.Mode()) && referee.roster.TeamAlive(redTeam) <= 0) ++attackCounter;
  if (OutOfRounds() || AttackersGone()) referee.ending.TimeIsUp();
  if (referee.Mode() == GameMode::Arena &&
      round == At(battle_server::ArenaLight, referee.Room().FightType)) {
    SpawnBeam();
  }
  for (const Ref<MotorRB>& fighter : referee.roster.heroObj) {
    if (fighter) fighter->BeginRound();
  }
  referee.tagWar.BeginRound();
}

void Rounds::DrawWind() {
  const auto [force, direction] = common::DrawWind(referee.GetRuntime().Rng());
  windForce = force;
  windDirect = direction;
  referee.windMill->AssignWind(force, direction);
  if (referee.roster.PlayerSpawn() > 0) referee.port.Send(message::AssignWind{force, direction});
}

void Rounds::Tick() {
  if (referee.gameState != GameState::Running || !isRound) return;
  windSeconds += referee.Data().TimeMinus;
  // Must exceed 1, and the surplus is dropped: with a TimeMinus of 0.25 the fifth tick, at 1.25,
  // beeps and counting restarts from 0.
  if (windSeconds <= 1) return;
  windSeconds = 0;
  referee.Start(BeepTimer());
}

Routine Rounds::BeepTimer() {
  gameCountDown -= 1;
  referee.port.Send(message::TimerBeep{gameCountDown});
  if (gameCountDown > 0) co_return;
  // Must precede StartGameRound, whose call to `tagWar.BeginRound` undoes what this may have
  // closed.
  if (referee.Mode() != GameMode::Adventure) referee.tagWar.EndRound();
  co_await Seconds(pauseBetweenRounds);
  // StartGameRound returns early when the battle has ended, so without this line the round would
  // still be marked as under way.
  isRound = false;
  StartGameRound();
}

bool Rounds::OutOfRounds() const {
  // StartGameRound asks after raising `round`: with a MaxRound of 20, time is up as round 20
  // opens, not when it closes.
  return round >= At(referee.Data().MaxRound, static_cast<int>(referee.Mode()));
}

bool Rounds::AttackersGone() const { return attackCounter >= referee.Data().WarDisconnected; }

void Rounds::SpawnBeam() {
  for (const float x : {beamStartX, -beamStartX}) {
    referee.Start(
        BeamMove(referee.Server().Spawn("battle/closing_beam", referee.Here({x, beamGoal.y}))));
  }
}

// Each place is computed from the start, so no error builds up over the 400 moves, which take 400
// × 0.25 = 100 seconds. The beam may be removed during a wait, hence the test at every turn.
Routine Rounds::BeamMove(Ref<Object> beam) {
  const Vec2 start = beam->position;
  for (int move = 1; move <= beamMoves && beam; ++move) {
    beam->position = Lerp(start, beamGoal, static_cast<float>(move) / beamMoves);
    co_await Seconds(secondsPerBeamMove);
  }
}

}  // namespace craterwind::battle_rules
