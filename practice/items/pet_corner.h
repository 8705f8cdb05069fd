// The pets of every character: won in battles, taken along, fed, rested and given away.
#pragma once

#include "items/model/creatures.h"
#include "practice/items/items.h"
#include "practice/repeats.h"

namespace craterwind::practice {

class PetCorner : public Feature {
 public:
  explicit PetCorner(Backend& backend);

  static constexpr int slotCount = 25;
  static constexpr int speciesCount = 11;
  static constexpr int topLevel = items::topCreatureLevel;

  struct Kept {
    int species = 0;  // 0 for an empty slot
    int level = 1;
    int experience = 0;  // since it was born: the levels are steps of it
    CRATERWIND_KEYS(species, level, experience);
  };
  struct Pets {
    static constexpr std::string_view section = "pets";
    std::vector<Kept> slots;  // the wire counts them from 1
    int inUse = 0;            // a slot; 0 for none
    std::vector<int> won;     // the species that battles have given
    CRATERWIND_KEYS(slots, inUse, won);
  };
  Pets& PetsOf(Character& character) const;
  // The slot that it went to; 0, and no pet, when all are taken or the species is unknown.
  int Adopt(Character& character, int species) const;
  // The first victory in each dungeon brings its pet home; the arena gives the last two.
  void BringHomeFrom(const class Battle& battle);

 private:
  void Open(Player& player, const net::Json& data);
  void Select(Player& player, const net::Json& data);
  void Feed(Player& player, const net::Json& data);
  void Dispose(Player& player, const net::Json& data);

  net::Json State(Player& player, int shown) const;
  void SendState(Player& player, int shown) const { player.Emit("PetOpen", State(player, shown)); }
  Kept* Held(Character& character, int slot) const;
  // The slot that the screen is to show: `wanted` if it holds a pet, else another that does.
  int Shown(Character& character, int wanted) const;
  // Puts the pet of that slot beside the character, or none for 0.
  void TakeAlong(Character& character, int slot) const;

  Items& stock;
  Repeats fed{backend, "pet_corner.fed"};
};

}  // namespace craterwind::practice
