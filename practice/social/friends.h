// Friends: adding and removing them from a profile or the list, and the lists of friends, guild
// mates, partner and search results.
#pragma once

#include "practice/feature.h"
#include "practice/repeats.h"

namespace craterwind::practice {

class Friends : public Feature {
 public:
  explicit Friends(Backend& backend);

  static constexpr int mostFound = 30;

 private:
  void Add(Player& player, const net::Json& data);
  // From the profile, which answers "SuccessDell", and from the list, which answers "SuccessDellR".
  void Remove(Player& player, const net::Json& data, std::string_view success);

  net::Json MyList(const net::HttpRequest& request);
  net::Json Partner(const net::HttpRequest& request);
  net::Json Clan(const net::HttpRequest& request);
  net::Json Search(const net::HttpRequest& request);

  // An addition or removal sent twice at once is answered twice as done, not refused the second
  // time for what the first did.
  Repeats repeated{backend, "friends.repeated"};
};

}  // namespace craterwind::practice
