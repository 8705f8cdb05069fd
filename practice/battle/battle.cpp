/*
 * Tells from the order, the seats and the result who is whose foe, who has won and who is still
 * seated, with Royal choosing whether tags or teams decide.
 */
#include "practice/battle/battle.h"

#include <algorithm>

namespace craterwind::practice {

bool Battle::Royal() const {
  return order.mode == GameMode::Arena && order.battleType == battle_protocol::royalArena;
}

// Ask only once the battle has finished: until then both results are 0, which a seat's tag or team
// may equal.
bool Battle::Won(const Seat& seat) const {
  if (!seat.Present()) return false;
  return Royal() ? seat.tag == whowinPlayer : seat.team == whowin;
}

// Compares addresses, so pass the battle's own seats: in the royal arena a copy would be its own
// foe.
bool Battle::Foes(const Seat& one, const Seat& other) const {
  return &one != &other && (Royal() || one.team != other.team);
}

bool Battle::DownsAFoe(const Seat& killer, const Seat* killed) const {
  if (killed != nullptr) return Foes(killer, *killed);
  return order.bots.count > 0 && (Royal() || killer.team != battle_protocol::blueTeam);
}

Seat* Battle::FindSeat(std::string_view cid) {
  const auto found = std::find_if(seats.rbegin(), seats.rend(),
                                  [&](const Seat& seat) { return seat.character.Cid() == cid; });
  return found == seats.rend() ? nullptr : &*found;
}

int Battle::Count(Seat::State state) const {
  return static_cast<int>(std::ranges::count(seats, state, &Seat::state));
}

int Battle::Present(int team) const {
  return static_cast<int>(std::ranges::count_if(
      seats, [team](const Seat& seat) { return seat.Present() && seat.team == team; }));
}

}  // namespace craterwind::practice
