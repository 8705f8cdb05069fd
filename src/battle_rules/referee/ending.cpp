/*
 * Brings every way a battle can end to a single delayed outcome. Losses update the roster first
 * and are then checked against the mode's rules; Decide and warOver move the game state forward,
 * and both go through TimeIsUp, which starts DelayOutCome only once. That routine waits, fixes the
 * winner, reports it and finally disconnects the members.
 */
#include "battle_rules/referee/ending.h"

#include <algorithm>
#include <utility>

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "battle_server/client_instance.h"
#include "battle_server/player_settings.h"
#include "battle_server/reports.h"
#include "net/multiplayer/server_manager.h"

namespace craterwind::battle_rules {
namespace {

namespace message = referee_message;

constexpr float bodySeconds = 6;     // how long the fallen lie where they fell
constexpr float outcomeSeconds = 3;  // for the last shots to land
constexpr float resultSeconds = 6;   // for the players to see how it ended
constexpr float fadeSeconds = 0.5f;  // for their loading screens to cover the battle
// From a death in a war to its player's notice, and from that to the disconnection.
constexpr float mourningSeconds = 3;
// DelayDisconnect still needs the fighter after 3 + 2 = 5 seconds, so this sum must stay below
// bodySeconds. Otherwise the body is gone first and the player is not disconnected.
constexpr float leavingSeconds = 2;

}  // namespace

void Ending::OneDead(MotorRB& fighter) {
  referee.Log().Info("Team Dead {}", fighter.Team());
  // The count has to drop before CheckAfterLoss reads it.
  referee.roster.CountOut(fighter);
  if (IsWar(referee.Mode())) referee.Start(DelayDisconnect(fighter));
  CheckAfterLoss();
  fighter.Start(DelayDestroy(fighter));
}

Routine Ending::DelayDestroy(Ref<MotorRB> fighter) {
  co_await Seconds(bodySeconds);
  fighter->GetObject().Destroy();
}

void Ending::PlayerLeft(battle_server::ClientInstance& client) {
  referee.Log().Info("LobbyNetwork_OnClientLeftRoom {}", static_cast<int>(referee.gameState));
  // Once finished, departures change neither the roster nor the result, including those that
  // follow from DisconnectPlayer.
  if (referee.gameState == GameState::Finished) return;
  const battle_server::PlayerSettings& settings = client.Settings();
  const Roster::Departure departure = referee.roster.Remove(client);
  if (departure.wasInPlay) referee.port.Send(message::DestroyPlayerLocal{settings.GetBid()});
  if (!IsWar(referee.Mode())) referee.port.Send(message::PlayerQuit{settings.GetTag()});
  CheckAfterLoss();
  referee.playerLeft.Emit(client);
  // The fighter goes last, after the listeners of playerLeft have run.
  if (departure.fighter) departure.fighter->GetObject().Destroy();
}

void Ending::CheckAfterLoss() {
  // Losses outside a running round are not judged here; ItIsOver picks them up later.
  if (referee.gameState != GameState::Running) return;
  if (referee.Mode() == GameMode::Adventure) CheckAdventure();
  if (referee.Mode() == GameMode::Arena && ArenaIsDecided()) Decide("Gameover Arena");
}

void Ending::CheckAdventure() {
  const Roster& roster = referee.roster;
  // Defeat is tested before victory, so if the last player and the last enemy are both dead, the
  // players lose. On an escort map the friends' deaths lose it as well, and killing all enemies
  // neither wins nor calls the next wave.
  if (roster.TeamAlive(redTeam) <= 0 || (referee.IsEscort() && roster.FriendsAlive() <= 0)) {
    Decide("Gameover Adventure");
  } else if (!referee.IsEscort() && roster.TeamAlive(blueTeam) <= 0) {
    if (referee.spawner.OnLastWave()) return Decide("ADVENTURE VICTORY");
    // The old wave is cleared from the roster before the new one is spawned into it.
    referee.roster.ClearWave();
    referee.spawner.SpawnNextWave();
  }
}

bool Ending::ArenaIsDecided() const {
  const Roster& roster = referee.roster;
  if (referee.IsRoyal()) {
    // Bots fight the players, not each other: with none left alive they have won, and a player
    // wins only once every bot has fallen too.
    const auto bots = std::ranges::count_if(
        roster.emotorRb, [](const Ref<MotorRB>& bot) { return bot && !bot->isDead; });
    // One player and no bots gives 1, which decides it; one player and one bot gives 2, and play
    // goes on. No players and three bots is decided by the first test.
    return roster.PlayersAlive() <= 0 || roster.PlayersAlive() + bots <= 1;
  }
  return roster.TeamAlive(redTeam) <= 0 || roster.TeamAlive(blueTeam) <= 0;
}

// Does not look at the game state itself: Decide ignores the call if the battle is already
// decided.
void Ending::ItIsOver() {
  const bool playersGone = referee.roster.TeamAlive(redTeam) <= 0;
  if (referee.Mode() == GameMode::Adventure && playersGone) Decide("Gameover");
  if (referee.Mode() == GameMode::Arena && (referee.Room().Bot ? playersGone : ArenaIsDecided())) {
    Decide(referee.IsRoyal() ? "Gameover Royal Arena" : "Gameover arena");
  }
}

void Ending::WinPortalCondition() {
  if (referee.gameState != GameState::Running) return;
  // Kept for CurrentStanding, which reads it only when the outcome is judged.
  WinPortalCon = true;
  Decide(" wCloseEnemy win ");
}

void Ending::warOver(int side) {
  if (referee.gameState != GameState::Running) return;
  // The side that lost its ore gives the win to the other: 0 makes team 2 the winner, 1 team 1,
  // and 2 nobody.
  warWinner = side == 0 ? Winner::Team2 : side == 1 ? Winner::Team1 : Winner::Nobody;
  // Skips Decided, so Decide and PlayerLeft have no further effect while the outcome is pending.
  referee.gameState = GameState::Finished;
  TimeIsUp();
}

void Ending::Decide(std::string_view why) {
  // Relies on the order of GameState: Waiting and Running may be decided, Decided and Finished may
  // not.
  if (referee.gameState >= GameState::Decided) return;
  referee.Log().Info("{}", why);
  referee.gameState = GameState::Decided;
  TimeIsUp();
}

void Ending::TimeIsUp() {
  // The exchange returns the old flag while setting it, so a round limit and a last death close
  // together still yield one report.
  if (!std::exchange(outcomeUnderWay, true)) referee.Start(DelayOutCome());
}

Standing Ending::CurrentStanding() const {
  const Roster& roster = referee.roster;
  return {.mode = referee.Mode(),
          .royal = referee.IsRoyal(),
          .escort = referee.IsEscort(),
          .friendsAlive = roster.FriendsAlive(),
          .team1Alive = roster.TeamAlive(redTeam),
          .team2Alive = roster.TeamAlive(blueTeam),
          .lastSurvivor = roster.LastSurvivor(),
          .WinPortalCon = WinPortalCon,
          .outOfRounds = referee.rounds.OutOfRounds(),
          .attackersGone = referee.rounds.AttackersGone()};
}

Routine Ending::DelayOutCome() {
  co_await Seconds(outcomeSeconds);
  // A war's winner was fixed when the ore fell. Otherwise the standing is read only now, so deaths
  // during the wait count towards the verdict.
  const Verdict verdict = warWinner ? Verdict{.whowin = *warWinner} : Judge(CurrentStanding());
  const auto whowin = static_cast<int>(verdict.whowin);
  referee.Log().Info("_winner {}", whowin);
  if (verdict.notice) referee.port.Send(message::ObsWarOver{*verdict.notice});
  referee.gameState = GameState::Finished;
  referee.Service<battle_server::Reports>().GameOutcome(referee.Room(), whowin,
                                                        verdict.whowinPlayer, referee.shotsHit);
  referee.port.Send(message::GameOver{});
  co_await DisconnectPlayer();
}

Routine Ending::DisconnectPlayer() {
  co_await Seconds(resultSeconds);
  referee.port.Send(message::BlackOn{});
  co_await Seconds(fadeSeconds);
  for (const battle_server::Member& member : referee.Room().StartedMembers) {
    // A member's slot may be empty by now.
    if (member) member->ForceDisconnect();
  }
}

Routine Ending::DelayDisconnect(Ref<MotorRB> fighter) {
  co_await Seconds(mourningSeconds);
  // The fighter may have been destroyed during the wait, for example because its player left, so
  // it is checked again after each one.
  if (!fighter) co_return;
  referee.port.SendTo(fighter->Owner(), message::LeavingWar{});
  co_await Seconds(leavingSeconds);
  if (fighter && fighter->Player()) fighter->Player()->ForceDisconnect();
}

}  // namespace craterwind::battle_rules
