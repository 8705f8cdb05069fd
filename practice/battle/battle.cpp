#include "practice/battle/battle.h"

#include <algorithm>

namespace craterwind::practice {

bool Battle::Won(const Seat& seat) const {
  if (!seat.Present()) return false;
  const bool royal =
      order.mode == GameMode::Arena && order.battleType == battle_protocol::royalArena;
  return royal ? seat.tag == whowinPlayer : seat.team == whowin;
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
