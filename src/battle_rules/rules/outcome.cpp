/*
 * Decides the winner from a snapshot of the battle: first by rounds run out or attackers gone, and
 * only then by who is left alive.
 */
#include "battle_rules/rules/outcome.h"

namespace craterwind::battle_rules {
namespace {

using battle_protocol::WarOverCode;

// Monsters and defenders win by holding out.
Verdict JudgeByTime(const Standing& standing) {
  const bool held = standing.mode == GameMode::Adventure || standing.mode == GameMode::LandWar;
  // Leaving changes only the notice; the winner here depends on the mode alone.
  const bool abandoned = IsWar(standing.mode) && standing.attackersGone;
  return {.whowin = held ? Winner::Team2 : Winner::Nobody,
          .notice = abandoned ? WarOverCode::AttackerAbandoned : WarOverCode::RoundLimit};
}

Winner JudgeAdventure(const Standing& standing) {
  // This comes first, so a team 1 with nobody alive loses even if WinPortalCon is set.
  if (standing.team1Alive <= 0) return Winner::Team2;
  if (!standing.escort) return Winner::Team1;
  if (standing.friendsAlive <= 0) return Winner::Team2;
  return standing.WinPortalCon ? Winner::Team1 : Winner::Nobody;
}

Winner JudgeTeams(const Standing& standing) {
  // Equal answers mean that both teams live or both are dead, and neither case has a winner.
  if ((standing.team1Alive > 0) == (standing.team2Alive > 0)) return Winner::Nobody;
  return standing.team1Alive > 0 ? Winner::Team1 : Winner::Team2;
}

}  // namespace

Verdict Judge(const Standing& standing) {
  if (standing.outOfRounds || standing.attackersGone) return JudgeByTime(standing);
  if (standing.mode == GameMode::Adventure) return {.whowin = JudgeAdventure(standing)};
  if (standing.mode != GameMode::Arena) return {};
  if (standing.royal) return {.whowinPlayer = standing.lastSurvivor};
  return {.whowin = JudgeTeams(standing)};
}

}  // namespace craterwind::battle_rules
