// Who can be invited into a room, and the passing on of invitations.
#pragma once

#include "practice/feature.h"

namespace craterwind::practice {

class Invitations : public Feature {
 public:
  explicit Invitations(Backend& backend);

 private:
  void Invite(Player& player, const net::Json& data);
  net::Json Partner(const net::HttpRequest& request);
  net::Json Friends(const net::HttpRequest& request);
  net::Json GuildMates(const net::HttpRequest& request);
  // Those who are online come first.
  net::Json Rows(const std::function<bool(const Character&)>& wanted) const;
  net::Json Row(const Character& character) const;
};

}  // namespace craterwind::practice
