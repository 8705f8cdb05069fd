/*
 * Tracks the battle's fighters in lists that keep the fallen and in counts that do not. Add enters
 * a fighter in both, and a player also takes a seat. CountOut lowers the counts once per fighter,
 * with `counted` as its guard, whether death or departure comes first. Remove frees the seat and
 * then counts out the fighter.
 */
#include "battle_rules/referee/roster.h"

#include <algorithm>
#include <ranges>

#include "battle_rules/fighter/motor_rb.h"
#include "battle_server/client_instance.h"

namespace craterwind::battle_rules {

void Roster::Add(MotorRB& fighter, Ref<battle_server::ClientInstance> client) {
  ++CountOf(fighter);
  counted.emplace_back(fighter);
  heroObj.emplace_back(fighter);
  (fighter.IsPlayer() || fighter.IsFriend() ? motorRb : emotorRb).emplace_back(fighter);
  if (!fighter.IsPlayer()) return;
  ++playerCount;
  seats.push_back({std::move(client), fighter});
}

// A leaver who has already died was counted then; counting again would end the battle against a
// living team mate.
void Roster::CountOut(MotorRB& fighter) {
  if (std::erase(counted, Ref(fighter)) == 0) return;
  --CountOf(fighter);
  if (fighter.IsPlayer()) --playerCount;
}

Roster::Departure Roster::Remove(battle_server::ClientInstance& client) {
  const auto seat = std::ranges::find(seats, Ref(client), &Seat::client);
  if (seat == seats.end()) return {};
  const Ref<MotorRB> fighter = seat->fighter;
  seats.erase(seat);
  if (fighter) CountOut(*fighter);
  return {true, fighter};
}

void Roster::ClearWave() {
  emotorRb.clear();
  // Rebuilt from `motorRb`, which itself keeps its fallen and empty entries.
  heroObj = motorRb;
  std::erase_if(heroObj, [](const Ref<MotorRB>& fighter) { return !fighter || fighter->isDead; });
}

int Roster::TeamAlive(int team) const { return At(teamAlive, team); }

int Roster::LastSurvivor() const {
  // Searched from the back, so the latest spawned of several survivors is the one reported.
  for (const Ref<MotorRB>& fighter : motorRb | std::views::reverse) {
    if (fighter && !fighter->isDead) return fighter->TagNumber();
  }
  return 0;
}

int& Roster::CountOf(const MotorRB& fighter) {
  // Friends use slot 0, so TeamAlive(1) does not include them.
  return At(teamAlive, fighter.IsFriend() ? friends : fighter.Team());
}

}  // namespace craterwind::battle_rules
