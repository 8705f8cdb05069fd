#include "battle_rules/referee/opening.h"

#include <utility>

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/map/map_connector.h"
#include "battle_rules/referee/gameplay_manager.h"

namespace craterwind::battle_rules {
namespace {

namespace message = referee_message;

constexpr float patienceSeconds = 3;  // with the other players, once the first is ready
// How much longer it waits for a player who is still loading the battle.
constexpr float arrivalSeconds = 15;
constexpr int arenaCountdown = 10;
constexpr int adventureCountdown = 5;
// Clients get this long to act on each step of the loading, and on the word to start.
constexpr float loadStepSeconds = 1;
constexpr float lastStepSeconds = 0.5f;
// From a war's set-up to its start, and again from there to its first round.
constexpr float musterSeconds = 5;
// How long a war's first round waits for its first fighter.
constexpr float firstFighterSeconds = 15;
// How often a wait looks again.
constexpr float pollSeconds = 0.5f;

// Every fighter stands facing right until told; the blue side turns toward the red.
void FaceTheFoe(MotorRB& fighter) {
  if (fighter.Team() == blueTeam) fighter.legs.Face(false);
}

}  // namespace

void Opening::ImReady(MotorRB& fighter) {
  ++PlayerReady;
  referee.Log().Info("{}ImReady {}", referee.roster.PlayerSpawn(), PlayerReady);
  if (IsWar(referee.Mode())) {
    referee.Start(TimeStartWar(fighter));
  } else if (PlayerReady >= referee.roster.PlayerSpawn() && !Awaited()) {
    TimeStart();
  } else if (PlayerReady == 1) {
    referee.Start(DelayForceStart());
  }
}

// A member of the room whose client is still loading the battle has no fighter yet: loading without
// it would leave its screen covered, and a side without fighters would lose at once.
bool Opening::Awaited() const {
  return referee.Room().MemberCount() > referee.roster.PlayerSpawn();
}

Routine Opening::DelayForceStart() {
  co_await Seconds(patienceSeconds);
  for (float waited = 0; Awaited() && waited < arrivalSeconds; waited += pollSeconds) {
    co_await Seconds(pollSeconds);
  }
  if (!loading) referee.Log().Info("DelayForceStart");
  TimeStart();
}

void Opening::TimeStart() {
  if (!std::exchange(loading, true)) referee.Start(StartLoad());
}

Routine Opening::StartLoad() {
  const bool adventure = referee.Mode() == GameMode::Adventure;
  co_await Seconds(loadStepSeconds);
  referee.port.Send(message::localgamemanager{});
  HandOutAndLineUp();
  referee.spawner.SpawnBots();

  co_await Seconds(loadStepSeconds);
  referee.BlockPoly->Hide();
  if (!adventure) RaiseBeam();
  for (const Ref<MotorRB>& bot : referee.roster.emotorRb) {
    if (bot) bot->legs.Face(false);
  }

  co_await Seconds(loadStepSeconds);
  referee.port.Send(message::BlackOff{});
  referee.Map().SetSails();
  if (adventure) {
    referee.port.Send(message::StartCam2{});
  } else {
    referee.port.Send(message::StartCam{});
  }
  referee.Start(onCountdown(adventure ? adventureCountdown : arenaCountdown));
  referee.ending.ItIsOver();
}

void Opening::HandOutAndLineUp() {
  for (const Ref<MotorRB>& fighter : referee.roster.motorRb) {
    if (!fighter) continue;
    fighter->PlayeDistribution();
    FaceTheFoe(*fighter);
  }
}

void Opening::RaiseBeam() {
  if (referee.IsRoyal()) {
    referee.Map().BeamMiddle->Hide();
    referee.port.Send(message::BeamDeactivate{});
  } else if (!referee.IsSeaArena()) {
    referee.tagWar.Begin();
  }
}

Routine Opening::onCountdown(int seconds) {
  if (referee.Mode() == GameMode::Adventure) referee.spawner.SpawnFirstWave();
  while (seconds-- > 0) {
    co_await Seconds(1);
    referee.port.Send(message::GameCountDown{static_cast<float>(seconds)});
    if (referee.gameState != GameState::Waiting) co_return;
  }
  referee.port.Send(message::GameStart{});
  referee.Log().Info("Game Start");

  co_await Seconds(lastStepSeconds);
  ReleasePlayers();
  referee.Map().ShipGo();
  referee.port.Send(message::ShowRoundTimer{});
  referee.gameState = GameState::Running;
  referee.rounds.StartGameRound();
}

void Opening::ReleasePlayers() {
  const auto& players = referee.roster.motorRb;
  for (const Ref<MotorRB>& fighter : players) {
    if (fighter) fighter->Unlock();
  }
  if (referee.IsTutorial() && !players.empty() && players.front()) {
    players.front()->ShowTutorial(TutorialStep::Walk);
  }
}

// Its client hears of every crater from now on, so it is told at once of those dug before.
void Opening::Arrived(MotorRB& fighter) {
  if (!loading || IsWar(referee.Mode())) return;
  for (const message::CraterTarget& crater : referee.craters) {
    referee.port.SendTo(fighter.Owner(), crater);
  }
  referee.Start(CatchUp(fighter));
}

// What the loading told everyone before this player came: without it, its screen would stay
// covered, the others' bars full however hurt they were, and its fighter locked once the countdown
// had ended. A round under way has handed out its SP already, so the fighter gets its own, as a
// war's newcomer does, and its clock and wind are shown without the round's opening.
Routine Opening::CatchUp(Ref<MotorRB> fighter) {
  co_await Seconds(loadStepSeconds);
  if (!fighter) co_return;
  // Bots and monsters too: their bars on the newcomer's screen start full.
  for (const auto* side : {&referee.roster.motorRb, &referee.roster.emotorRb}) {
    for (const Ref<MotorRB>& other : *side) {
      if (other && other != fighter) other->PlayerStartStat();
    }
  }
  fighter->PlayeDistribution();
  FaceTheFoe(*fighter);
  referee.port.SendTo(fighter->Owner(), message::BlackOffTarget{});
  referee.port.SendTo(fighter->Owner(), message::StartCamSelf{});
  if (referee.gameState != GameState::Running) co_return;
  referee.port.SendTo(fighter->Owner(), referee.rounds.State());
  fighter->Unlock();
  fighter->BeginRound();
}

// The first round waits for the first fighter, so that its orders are read before the clock runs;
// a war that nobody joins starts on its own after a while.
Routine Opening::StartWar() {
  co_await Seconds(musterSeconds);
  referee.BlockPoly->Hide();
  referee.gameState = GameState::Running;
  for (float waited = 0; PlayerReady == 0 && waited < firstFighterSeconds; waited += pollSeconds) {
    co_await Seconds(pollSeconds);
  }
  co_await Seconds(musterSeconds);
  referee.tagWar.Begin();
  referee.rounds.StartGameRound();
}

// The player may leave during any of the waits.
Routine Opening::TimeStartWar(Ref<MotorRB> fighter) {
  co_await Seconds(loadStepSeconds);
  if (!fighter) co_return;
  referee.port.SendTo(fighter->Owner(), message::localgamemanagerTarget{});

  co_await Seconds(loadStepSeconds);
  if (!fighter) co_return;
  FaceTheFoe(*fighter);
  referee.port.SendTo(fighter->Owner(), message::StartCamSelf{});

  co_await Seconds(loadStepSeconds);
  if (!fighter) co_return;
  for (const Ref<MotorRB>& other : referee.roster.motorRb) {
    if (other) other->PlayeDistribution();
  }
  referee.warFighterLoading.Emit(*fighter);

  co_await Seconds(lastStepSeconds);
  if (!fighter) co_return;
  const battle_server::RoomDetails& room = referee.Room();
  referee.port.SendTo(fighter->Owner(), message::BlackOffTarget{});
  referee.port.SendTo(fighter->Owner(),
                      message::LandName{room.OwnerName, room.EnemyName, room.LandName});
  if (referee.rounds.Round() > 0) referee.port.SendTo(fighter->Owner(), referee.rounds.State());
  fighter->Unlock();
  fighter->BeginRound();
}

}  // namespace craterwind::battle_rules
