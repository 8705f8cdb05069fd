// Who can be invited into a room, and the passing on of invitations. The partner's row comes
// from "/player/partner" of the friends.
#pragma once

#include "practice/feature.h"

namespace craterwind::practice {

class Invitations : public Feature {
 public:
  explicit Invitations(Backend& backend);

 private:
  void Invite(Player& player, const net::Json& data);
  net::Json Friends(const net::HttpRequest& request);
  // Those who are online come first.
  net::Json GuildMates(const net::HttpRequest& request);
};

}  // namespace craterwind::practice
