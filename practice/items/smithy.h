// The smithy's answers: it checks every piece and stone that a request names, rolls the outcome
// with the rates that the client showed, and sends each changed slot as it now is.
#pragma once

#include <map>
#include <string>

#include "practice/items/items.h"
#include "practice/repeats.h"

namespace craterwind::practice {

class Smithy : public Feature {
 public:
  explicit Smithy(Backend& backend);

  // A craft that was paid for, by its request ("Forge", "Fusion", ...): forging and fusing
  // stones share an answer.
  Signal<Player&, std::string_view> crafted;

 private:
  struct Work;

  void Forge(Work& work);
  void Fusion(Work& work);
  void Synthesis(Work& work);
  void Evolution(Work& work);
  void Element(Work& work);
  void Convert(Work& work);

  // Runs `craft` on a copy of the bag, which replaces the bag only once the gold is paid.
  void Serve(Player& player, std::string_view event, const net::Json& data,
             void (Smithy::*craft)(Work&));
  bool Roll(float rate);

  Items& stock;
  // A request that comes again in the same frame was sent twice, and is done once.
  Repeats asked{backend, "smithy.asked"};
  // What each character's last request was answered, by character id.
  struct Answer {
    std::string event;
    net::Json reply;
    bool paid = false;
  };
  std::map<int, Answer> answered;
};

}  // namespace craterwind::practice
