// The replies of the mount and pet screens, read whole before anything is shown: "MountOpen"
// and "PetOpen". Each reader throws on a key that is missing or no number, and then changes
// nothing; numbers that are out of range are kept, for the screens to show as nothing.
#pragma once

#include <array>
#include <vector>

#include "items/model/inventory.h"

namespace craterwind::items {

inline constexpr int mountCount = 6;
inline constexpr int petSlotCount = 25;
// Species from 1; 0 is none.
inline constexpr int petSpeciesCount = 11;
// Mounts and pets grow no further than this; the backend refuses a meal there.
inline constexpr int topCreatureLevel = 100;

// A bag slot that a feed or a disposal changed, for a client that holds a fresh bag.
struct FedSlot {
  int slot = 0;  // 0 when there is none to write
  Item item;
};
FedSlot ReadFedSlot(const net::Json& reply);

// The food of `kind` that the screen offers: from the reply when the client's bag is stale, else
// from the bag. A slot of any other kind is left out.
std::vector<Item> ReadFood(const net::Json& reply, const Inventory& bag, bool fresh, Kind kind);

struct RaisedMount {
  int unlocked = 0;
  int level = 0;
  int experience = 0;  // within the level
  std::array<int, 3> skills{};
};

struct MountState {
  int mountSelect = 0;  // ridden; 0 for none
  int currentSelect = 1;
  bool openFood = false;
  bool isFeed = false;
  bool levelUp = false;
  // By id, element 0 unused; a feed reply holds only the fed one.
  std::array<RaisedMount, mountCount + 1> mounts{};
  std::array<bool, mountCount + 1> sent{};
};
MountState ReadMountState(const net::Json& reply);

struct KeptPet {
  int species = 0;  // 0 for an empty slot
  int quantity = 0;
  int level = 0;
  int experience = 0;  // cumulative
  std::array<int, 3> skills{};
};

struct PetState {
  bool dispose = false;
  int petSelect = 0;  // the slot taken along; 0 for none
  int currentSelect = 0;
  bool openFood = false;
  std::array<KeptPet, petSlotCount + 1> slots{};  // by slot, element 0 unused
};
PetState ReadPetState(const net::Json& reply);

// What a mount or pet has gained within its level, and what the level takes: mounts keep their
// experience by level, pets from birth, in steps of 1, 2, 3 ... times the step. One at the top
// level has nothing left to gain, so its bar shows full.
struct Progress {
  int current = 0;
  int needed = 0;
  float Fraction() const;
};
Progress MountProgress(int level, int experience, int step);
Progress PetProgress(int level, int experience, int step);

// The pet food that giving a pet away brings back.
int PetRefund(float percent, int experience, int bonus);

}  // namespace craterwind::items
