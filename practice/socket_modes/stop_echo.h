// The answers to a socket fighter's effect requests away from the turn battle and the city, as on
// the practice field: the dShield, invisibility and the heal item start when the backend says so,
// and the shield, invisibility and a status that its own timer has run out on end when it says so.
// The modes' own rules decide whom else to tell; here it is the fighter's own client.
#pragma once

#include "practice/feature.h"

namespace craterwind::practice {

class StopEcho : public Feature {
 public:
  explicit StopEcho(Backend& backend);

 private:
  // A turn battle and a city have rules of their own for these requests.
  bool InAMode(const Player& player);
  void Start(Player& player, const net::Json& data);
  void End(Player& player, const net::Json& data);
  void Stop(Player& player, const net::Json& data);
};

}  // namespace craterwind::practice
