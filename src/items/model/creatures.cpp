/*
 * Turns the replies of the mount and pet screens into plain state, and works out the numbers that
 * go with it: progress bars and the food refunded for a pet. The readers build a local value and
 * return it whole, so a throw midway leaves the caller with nothing half read. Products are formed
 * in 64 bits and clamped on the way back to int.
 */
#include "items/model/creatures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/error.h"

namespace craterwind::items {
namespace {

constexpr std::int64_t mostInt = std::numeric_limits<int>::max();

int Clamped(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, mostInt));
}

// Equal halves make Fraction return 1: level 100 with step 10 gives 1000 of 1000. A step of 0
// gives 0 of 0, which shows as an empty bar.
Progress Full(int level, int step) {
  const int needed = Clamped(std::int64_t{level} * step);
  return {needed, needed};
}

std::array<int, 3> Skills(const net::Json& reply, int id) {
  return {reply.Int(fmt::format("{}_Skill1", id)), reply.Int(fmt::format("{}_Skill2", id)),
          reply.Int(fmt::format("{}_Skill3", id))};
}

}  // namespace

FedSlot ReadFedSlot(const net::Json& reply) {
  const int slot = reply.Int("SlotItem");
  // The item's keys are read only past this test, so a reply with no slot to write need not carry
  // them.
  if (reply.Int("NeedUpdate") != 1 || reply.Int("Loaded") != 1 || slot <= 0) return {};
  return {slot, ReadBagItem(reply, "", "")};
}

std::vector<Item> ReadFood(const net::Json& reply, const Inventory& bag, bool fresh, Kind kind) {
  std::vector<Item> food;
  if (fresh) {
    for (const Item& item : bag.Contents()) {
      if (item.TypeClass == kind) food.push_back(item);
    }
    return food;
  }
  const int count = reply.Int("FoodCount");
  for (int k = 1; k <= count; ++k) {
    const int slot = reply.Int(fmt::format("FoodCount_id_{}", k));
    Item item = ReadBagItem(reply, fmt::format("Slot{}_", slot), "");
    // The reader leaves the slot number at 0, so it is set here, as WriteSlot does for items in
    // the bag.
    item.Numb = slot;
    if (item.Occupied() && item.TypeClass == kind) food.push_back(std::move(item));
  }
  return food;
}

MountState ReadMountState(const net::Json& reply) {
  MountState state{.mountSelect = reply.Int("mountSelect"),
                   .currentSelect = reply.Int("currentSelect"),
                   .openFood = reply.Int("OpenFood") == 1,
                   .isFeed = reply.Bool("isFeed"),
                   .levelUp = reply.Int("LevelUp") == 1};
  const auto read = [&](int id) {
    // The id comes from the reply and indexes both arrays. One out of range is skipped and has no
    // place in `sent`.
    if (id < 1 || id > mountCount) return;
    At(state.mounts, id) = {.unlocked = reply.Int(fmt::format("{}_Unlock", id)),
                            .level = reply.Int(fmt::format("{}_Level", id)),
                            .experience = reply.Int(fmt::format("{}_Exp", id)),
                            .skills = Skills(reply, id)};
    At(state.sent, id) = true;
  };
  if (state.isFeed) {
    read(state.currentSelect);
  } else {
    // A count above mountCount is cut to it, and one of 0 or less reads no mount.
    const int count = std::min(reply.Int("numberOfMount"), mountCount);
    for (int id = 1; id <= count; ++id) read(id);
  }
  return state;
}

PetState ReadPetState(const net::Json& reply) {
  PetState state{.dispose = reply.Int("Dispose") == 1,
                 .petSelect = reply.Int("PetSelect"),
                 .currentSelect = reply.Int("currentSelect"),
                 .openFood = reply.Int("OpenFood") == 1};
  for (int slot = 1; slot <= petSlotCount; ++slot) {
    // "_Empty" 1 is a slot that holds a pet, in spite of its name.
    if (reply.Int(fmt::format("{}_Empty", slot)) != 1) continue;
    const auto key = [slot](std::string_view field) { return fmt::format("{}_{}", slot, field); };
    At(state.slots, slot) = {.species = reply.Int(key("PetId")),
                             .quantity = reply.Int(key("Qty")),
                             .level = reply.Int(key("Level")),
                             .experience = reply.Int(key("Exp")),
                             .skills = Skills(reply, slot)};
  }
  return state;
}

float Progress::Fraction() const {
  return needed > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(needed), 0.f, 1.f)
                    : 0.f;
}

Progress MountProgress(int level, int experience, int step) {
  if (level >= topCreatureLevel) return Full(level, step);
  return {experience, Clamped(std::int64_t{level} * step)};
}

Progress PetProgress(int level, int experience, int step) {
  if (level >= topCreatureLevel) return Full(level, step);
  // Reaching a level took 1 + 2 + ... + (level - 1) steps, which come off the cumulative
  // experience. At level 4 with step 10, 75 experience less 60 leaves 15 of 40.
  const std::int64_t below = std::max(level, 1) - 1;
  return {Clamped(experience - below * (below + 1) / 2 * step),
          Clamped(std::int64_t{level} * step)};
}

int PetRefund(float percent, int experience, int bonus) {
  // Worked in double, so that adding the bonus cannot overflow an int. 50 percent of 75 experience
  // and a bonus of 10 is 42.5, which refunds 42.
  const double refund =
      std::floor(static_cast<double>(percent) * (static_cast<double>(experience) + bonus) / 100);
  // The backend's share may be any number; beyond the top it is the top.
  return Clamped(static_cast<std::int64_t>(std::clamp(refund, 0.0, double{mostInt})));
}

}  // namespace craterwind::items
