// The answer to a socket fighter's stop request: the status effect that its own timer has run out
// on ends when the backend says so. The modes' own rules decide whom else to tell; here it is the
// fighter's own client.
#pragma once

#include "practice/feature.h"

namespace craterwind::practice {

class StopEcho : public Feature {
 public:
  explicit StopEcho(Backend& backend);

 private:
  void Stop(Player& player, const net::Json& data);
};

}  // namespace craterwind::practice
