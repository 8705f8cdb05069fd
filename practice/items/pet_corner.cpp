#include "practice/items/pet_corner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "items/model/creatures.h"
#include "practice/battle/battles.h"
#include "practice/features/town.h"
#include "practice/items/feeding.h"
#include "practice/items/item_payloads.h"
#include "practice/player.h"
#include "session/names.h"

namespace craterwind::practice {
namespace {

using items::Kind;
using net::Json;

// What a pet given away leaves behind.
constexpr int refundFood = 1;
// Those that dungeons give; the arena's come after them.
constexpr int dungeonPets = PetCorner::speciesCount - 2;

// The experience that it takes to reach `level`: steps of 1, 2, 3 ... times `step`.
std::int64_t ExperienceFor(int level, int step) {
  const std::int64_t below = level - 1;
  return below * (below + 1) / 2 * step;
}

}  // namespace

PetCorner::PetCorner(Backend& backend) : Feature(backend), stock(backend.Get<Items>()) {
  On("OpenPet", &PetCorner::Open);
  On("PetSelected", &PetCorner::Select);
  On("FeedPet", &PetCorner::Feed);
  On("PetDispose", &PetCorner::Dispose);
  backend.Get<Battles>().finished.Connect(this, [this](Battle& battle) { BringHomeFrom(battle); });
  // A pet that the figure came with lends its stats from the first battle on, and the inventory
  // counts it from the start: both read the outfit, which the corner fills when it is first kept.
  backend.entered.Connect(this, [this](Player& player) {
    if (player.character.look.petId > 0) PetsOf(player.character);
  });
}

PetCorner::Pets& PetCorner::PetsOf(Character& character) const {
  Pets& pets = character.data.Get<Pets>();
  if (!pets.slots.empty()) return pets;
  // A new one holds the pet that the character's Look already shows.
  pets.slots.resize(slotCount);
  const int species = character.look.petId;
  if (species >= 1 && species <= speciesCount) {
    pets.slots.front() = {.species = species};
    pets.inUse = 1;
    items::Outfit& worn = stock.BagOf(character).worn;
    worn.PetId = species;
    worn.PetLevel = 1;
  }
  return pets;
}

PetCorner::Kept* PetCorner::Held(Character& character, int slot) const {
  Pets& pets = PetsOf(character);
  if (slot < 1 || slot > slotCount) return nullptr;
  Kept& kept = At(pets.slots, slot - 1);
  return kept.species > 0 ? &kept : nullptr;
}

int PetCorner::Adopt(Character& character, int species) const {
  if (species < 1 || species > speciesCount) return 0;
  std::vector<Kept>& slots = PetsOf(character).slots;
  const auto free = std::ranges::find(slots, 0, &Kept::species);
  if (free == slots.end()) return 0;
  *free = {.species = species};
  return static_cast<int>(free - slots.begin()) + 1;
}

void PetCorner::BringHomeFrom(const Battle& battle) {
  const bool arena = battle.order.mode == GameMode::Arena;
  if (!arena && battle.order.mode != GameMode::Adventure) return;
  const int species = !arena ? battle.order.map % dungeonPets + 1
                      : battle.order.battleType == battle_protocol::royalArena ? speciesCount
                                                                               : speciesCount - 1;
  for (const Seat& seat : battle.seats) {
    if (!seat.Present() || !battle.Won(seat)) continue;
    Pets& pets = PetsOf(seat.character);
    if (std::ranges::count(pets.won, species) > 0) continue;
    if (Adopt(seat.character, species) == 0) continue;
    pets.won.push_back(species);
    // The pet comes home unseen in a corner that the winner may not open for days.
    if (Player* player = backend.FindPlayer(seat.character)) {
      player->Tell(
          fmt::format("{} followed you home! Meet it in your Pets", session::spetname[species]),
          session::NoticeColor::Success);
    }
  }
}

Json PetCorner::State(Player& player, int shown) const {
  Character& character = player.character;
  const Pets& pets = PetsOf(character);
  Json state = Json::Object({{"Dispose", 0},
                             {"PetSelect", pets.inUse},
                             {"currentSelect", Shown(character, shown)},
                             {"OpenFood", 0}});
  for (int slot = 1; const Kept& kept : pets.slots) {
    const auto set = [&](std::string_view field, int value) {
      state.Set(fmt::format("{}_{}", slot, field), value);
    };
    set("Empty", kept.species > 0 ? 1 : 0);
    set("PetId", kept.species);
    set("Qty", kept.species > 0 ? 1 : 0);
    set("Level", kept.level);
    set("Exp", kept.experience);
    for (int skill = 1; skill <= 3; ++skill) set(fmt::format("Skill{}", skill), 0);
    ++slot;
  }
  const Bag& bag = stock.BagOf(character);
  WriteFedSlot(state, bag, 0, 0);
  WriteFood(state, bag, Kind::PetFood);
  return state;
}

int PetCorner::Shown(Character& character, int wanted) const {
  if (Held(character, wanted) != nullptr) return wanted;
  // The screen shows nothing for an empty slot: the pet taken along, or else the first one held.
  const Pets& pets = PetsOf(character);
  if (Held(character, pets.inUse) != nullptr) return pets.inUse;
  const auto first =
      std::ranges::find_if(pets.slots, [](const Kept& kept) { return kept.species > 0; });
  return first == pets.slots.end() ? 0 : static_cast<int>(first - pets.slots.begin()) + 1;
}

void PetCorner::Open(Player& player, const Json&) {
  const int inUse = PetsOf(player.character).inUse;
  SendState(player, inUse > 0 ? inUse : 1);
}

void PetCorner::Select(Player& player, const Json& data) {
  Character& character = player.character;
  // A missing or garbled slot rests nothing, rather than reading as 0.
  const int taken = NumberIn(data, "PetId", -1);
  const int rested = NumberIn(data, "SelectedId");
  if (taken > 0 && Held(character, taken) != nullptr) {
    TakeAlong(character, taken);
    return SendState(player, taken);
  }
  if (taken == 0 && PetsOf(character).inUse != 0) TakeAlong(character, 0);
  SendState(player, rested > 0 ? rested : 1);
}

void PetCorner::TakeAlong(Character& character, int slot) const {
  Pets& pets = PetsOf(character);
  pets.inUse = slot;
  const Kept* kept = Held(character, slot);
  const int species = kept != nullptr ? kept->species : 0;
  const bool changed = character.look.petId != species;
  character.look.petId = species;
  stock.BagOf(character).worn.PetId = species;
  stock.BagOf(character).worn.PetLevel = kept != nullptr ? kept->level : 0;
  // There is no event for another's pet: those in the town are shown the whole figure anew.
  if (changed) backend.Get<Town>().Reintroduce(character);
}

void PetCorner::Feed(Player& player, const Json& data) {
  Character& character = player.character;
  Bag& bag = stock.BagOf(character);
  const int slot = NumberIn(data, "PetID");
  // The same meal sent twice at once is eaten once.
  if (fed.Again(player, "FeedPet", data)) return SendState(player, slot);
  Kept* kept = Held(character, slot);
  const std::optional<Meal> meal = MealOf(bag, data, Kind::PetFood, stock.Config().PetFoodCost);
  if (kept == nullptr || !meal) return SendState(player, slot);
  if (kept->level >= topLevel) {
    player.Refuse("This pet cannot grow any more");
    return SendState(player, slot);
  }
  if (meal->experience < 1) {
    player.Refuse(worthlessMeal);
    return SendState(player, slot);
  }
  const int step = std::max(stock.Config().Petexpansion, 1);
  const Meal eaten = Within(bag, *meal, ExperienceFor(topLevel, step) - kept->experience);
  if (!Eat(character, bag, eaten)) return player.Emit("FundsErrorMount");
  fed.Done(player, "FeedPet", data);

  kept->experience = Added(kept->experience, eaten.experience);
  while (kept->level < topLevel && kept->experience >= ExperienceFor(kept->level + 1, step)) {
    ++kept->level;
  }
  // As a mount's, what a meal brings beyond the top is not kept: the screen would show more
  // experience than the last level takes.
  if (kept->level >= topLevel) {
    kept->experience = static_cast<int>(
        std::min<std::int64_t>(ExperienceFor(topLevel, step), std::numeric_limits<int>::max()));
  }
  if (PetsOf(character).inUse == slot) bag.worn.PetLevel = kept->level;

  Json state = State(player, slot);
  WriteFedSlot(state, bag, meal->slot, NumberIn(data, "Loaded"));
  player.SendWallet();
  player.Emit("PetOpen", state);
}

void PetCorner::Dispose(Player& player, const Json& data) {
  Character& character = player.character;
  const int slot = NumberIn(data, "PetSlotID");
  Kept* kept = Held(character, slot);
  if (kept == nullptr || kept->species != NumberIn(data, "PetId") ||
      PetsOf(character).inUse == slot) {
    return SendState(player, slot);
  }
  const session::SyncedConfig& config = stock.Config();
  const double refund =
      std::floor(static_cast<double>(config.PetDisposalPer) *
                 (static_cast<double>(kept->experience) + config.PetDisposalAdd) / 100);
  Bag& bag = stock.BagOf(character);
  // All that the screen showed, in as many stacks as it takes, or nothing.
  const std::vector<items::Item> before = bag.slots;
  std::vector<int> refundSlots;
  for (double left = refund; left >= 1; left -= Bag::mostInStack) {
    items::Item food = stock.Make(Kind::PetFood, refundFood,
                                  static_cast<int>(std::min<double>(left, Bag::mostInStack)));
    food.Gender = character.look.gender;
    const int added = bag.Add(std::move(food));
    if (added == 0) {
      bag.slots = before;
      player.Refuse("Your bag is full");
      return SendState(player, slot);
    }
    if (std::ranges::count(refundSlots, added) == 0) refundSlots.push_back(added);
  }
  *kept = {};
  const int loaded = NumberIn(data, "Loaded");
  // The reply names one slot; a client that holds the bag takes in the others from this.
  if (loaded == 1 && refundSlots.size() > 1) {
    player.Emit("UpdateInventory", FullInventory(character, bag, quietInventory));
  }
  Json state = State(player, 1);
  state.Set("Dispose", 1);
  WriteFedSlot(state, bag, refundSlots.empty() ? 0 : refundSlots.front(), loaded);
  player.Emit("PetOpen", state);
}

}  // namespace craterwind::practice
