// Proposals, weddings and divorces. A proposal waits for its answer only while both are here; the
// rings of a wedding come by mail.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "practice/feature.h"
#include "practice/repeats.h"

namespace craterwind::practice {

class Marriage : public Feature {
 public:
  explicit Marriage(Backend& backend);

  static constexpr int weddingRingId = 1;

 private:
  void Propose(Player& player, const net::Json& data);
  void Accept(Player& player, const net::Json& data);
  void Reject(Player& player, const net::Json& data);
  // The client of the one proposed to answers this by itself while it is away from the lobby.
  void Away(Player& player, const net::Json& data);
  void Divorce(Player& player);

  // The proposer of the one proposed to, if that proposal waits; else null.
  Character* ProposerOf(Player& player, const net::Json& data);
  void Withdraw(const Character& character);
  // Ends every open proposal from or to that character, as a wedding or leaving does: "has
  // married" or "has left".
  void Lapse(const Character& character, std::string_view because);
  // Tells the other one of a proposal, who asked for nothing, if that one is playing.
  void Tell(const Character& character, std::string_view text, bool success) const;

  std::map<int, int> waiting;  // the one proposed to, by the proposer; both characters' ids
  // Those proposed to whose proposer has gone: the proposal stays on their screens until they
  // answer it, and their clients show no other meanwhile.
  std::set<int> answering;
  // The proposals as they stood before the last yes, put back when its wedding cannot be saved:
  // the proposal is shown to its answerer again, to be answered once there is room.
  struct BeforeYes {
    std::int64_t settle = -1;
    std::map<int, int> waiting;
    std::set<int> answering;
  } beforeYes;
  Repeats repeated{backend, "marriage.repeated"};  // proposals and their acceptances
  Repeats divorced{backend, "marriage.divorced"};
};

}  // namespace craterwind::practice
