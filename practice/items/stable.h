// The mounts of every character: unlocking, riding, resting and feeding them.
#pragma once

#include "items/model/creatures.h"
#include "practice/items/items.h"
#include "practice/repeats.h"

namespace craterwind::practice {

class Stable : public Feature {
 public:
  explicit Stable(Backend& backend);

  static constexpr int mountCount = 6;
  static constexpr int topLevel = items::topCreatureLevel;

  struct Raised {
    int level = 1;
    int experience = 0;  // within the level
    CRATERWIND_KEYS(level, experience);
  };
  // By mount id; an unlocked mount that was never fed is at level 1.
  struct Mounts {
    static constexpr std::string_view section = "stable";
    std::vector<Raised> raised;
    CRATERWIND_KEYS(raised);
  };
  Raised& RaisedOf(Character& character, int mountId) const;
  // Puts the character on that mount, 0 on foot, and shows everyone who sees its avatar.
  void Ride(Character& character, int mountId) const;

 private:
  void Open(Player& player, const net::Json& data);
  void Unlock(Player& player, const net::Json& data);
  void Select(Player& player, const net::Json& data);
  void Feed(Player& player, const net::Json& data);

  // "MountOpen" with every mount and the food in the bag.
  net::Json State(Player& player, int shown) const;
  void SendState(Player& player, int shown) const {
    player.Emit("MountOpen", State(player, shown));
  }
  bool Owns(Character& character, int mountId) const;

  Items& stock;
  Repeats fed{backend, "stable.fed"};
};

}  // namespace craterwind::practice
