/*
 * Answers four client events about mounts: opening the screen, buying, riding and feeding. Which
 * mounts a character has and which it rides are kept in its bag, while level and experience are in
 * its own "stable" section. The outfit also carries a copy of the ridden mount's level, which
 * riding and feeding both refresh. Most paths end by sending the whole state again as "MountOpen",
 * refusals too, so the screen shows what is really kept.
 */
#include "practice/items/stable.h"

#include <algorithm>

#include "practice/features/town.h"
#include "practice/items/feeding.h"
#include "practice/items/item_payloads.h"

namespace craterwind::practice {
namespace {

using items::Kind;
using net::Json;

}  // namespace

Stable::Stable(Backend& backend) : Feature(backend), stock(backend.Get<Items>()) {
  On("OpenMount", &Stable::Open);
  On("MountUnlock", &Stable::Unlock);
  On("MountSelected", &Stable::Select);
  On("FeedMount", &Stable::Feed);
}

// Index 0 goes unused, so that a mount's id is its index. The resize fills a missing or short list
// with mounts at level 1, and changes nothing once the size is right, so a reference from an
// earlier call stays good.
Stable::Raised& Stable::RaisedOf(Character& character, int mountId) const {
  std::vector<Raised>& raised = character.data.Get<Mounts>().raised;
  raised.resize(mountCount + 1);
  return At(raised, mountId);
}

// The range is tested as well as the list, so an id that passes can index RaisedOf.
bool Stable::Owns(Character& character, int mountId) const {
  const std::vector<int>& unlocked = stock.BagOf(character).mounts;
  return mountId >= 1 && mountId <= mountCount && std::ranges::count(unlocked, mountId) > 0;
}

// `shown` may come straight from a request, hence the clamp: 0 selects mount 1, and 9 selects
// mount 6.
Json Stable::State(Player& player, int shown) const {
  Character& character = player.character;
  const Bag& bag = stock.BagOf(character);
  Json state = Json::Object({{"mountSelect", bag.worn.MountId},
                             {"currentSelect", std::clamp(shown, 1, mountCount)},
                             {"OpenFood", 0},
                             {"numberOfMount", mountCount},
                             {"isFeed", false},
                             {"LevelUp", 0}});
  for (int id = 1; id <= mountCount; ++id) {
    const Raised& raised = RaisedOf(character, id);
    state.Set(fmt::format("{}_Unlock", id), Owns(character, id) ? 1 : 0)
        .Set(fmt::format("{}_Level", id), raised.level)
        .Set(fmt::format("{}_Exp", id), raised.experience);
    for (int skill = 1; skill <= 3; ++skill) state.Set(fmt::format("{}_Skill{}", id, skill), 0);
  }
  WriteFedSlot(state, bag, 0, 0);
  WriteFood(state, bag, Kind::MountFood);
  return state;
}

void Stable::Open(Player& player, const Json&) {
  const int riding = stock.BagOf(player.character).worn.MountId;
  SendState(player, riding > 0 ? riding : 1);
}

void Stable::Unlock(Player& player, const Json& data) {
  Character& character = player.character;
  const int id = NumberIn(data, "MountId");
  // A second request for a mount just bought finds it unlocked, and pays nothing.
  if (Owns(character, id)) {
    return player.Emit("MountActivated", Json::Object({{"mountId", id}}));
  }
  const session::SyncedConfig& config = stock.Config();
  const int price = AtOr(config.MountPrice, id);
  // Type 0 is a valid index into the currencies, so a missing entry must read as -1 to be refused
  // below.
  const int type = AtOr(config.MountPriceType, id, -1);
  if (id < 1 || id > mountCount || price <= 0 || type < 0 || type >= std::ssize(priceCurrencies)) {
    player.Refuse("That mount is not for sale");
    return SendState(player, id);
  }
  if (!character.Pay(At(priceCurrencies, type), price)) return player.Emit("FundsErrorMount");
  stock.BagOf(character).mounts.push_back(id);
  player.SendWallet();
  player.Emit("MountActivated", Json::Object({{"mountId", id}}));
}

void Stable::Select(Player& player, const Json& data) {
  // A missing or garbled id changes nothing, rather than reading as 0.
  const int id = NumberIn(data, "MountId", -1);
  // The screen stays on the mount that was chosen, or on the one just got off.
  const int ridden = stock.BagOf(player.character).worn.MountId;
  // Riding 3 and sending 0 answers with mountSelect 0 and currentSelect 3, which is why `ridden`
  // is read before Ride changes it.
  const int shown = id > 0 ? id : ridden;
  // 0 dismounts; a mount that is not one's own changes nothing.
  if (id == 0 || Owns(player.character, id)) Ride(player.character, id);
  SendState(player, shown);
}

void Stable::Ride(Character& character, int mountId) const {
  items::Outfit& worn = stock.BagOf(character).worn;
  if (worn.MountId == mountId) return;
  worn.MountId = mountId;
  // On foot the level is 0, and RaisedOf is not asked, since its entry 0 is no mount.
  worn.MountLevel = mountId > 0 ? RaisedOf(character, mountId).level : 0;
  stock.Dress(character);
  backend.Get<Town>().TellFellows(character, "UpdateFellowM", Json::Object({{"mid", mountId}}));
}

void Stable::Feed(Player& player, const Json& data) {
  Character& character = player.character;
  Bag& bag = stock.BagOf(character);
  const int id = NumberIn(data, "PetID");
  // The same meal sent twice at once is eaten once.
  if (fed.Again(player, "FeedMount", data)) return SendState(player, id);
  const std::optional<Meal> meal = MealOf(bag, data, Kind::MountFood, stock.Config().MountFoodCost);
  if (!Owns(character, id) || !meal) return SendState(player, id);
  Raised& raised = RaisedOf(character, id);
  if (raised.level >= topLevel) {
    player.Refuse("This mount cannot grow any more");
    return SendState(player, id);
  }
  if (meal->experience < 1) {
    player.Refuse(worthlessMeal);
    return SendState(player, id);
  }
  // A step of 0 would let the loop below climb to the top level on any meal.
  const int step = std::max(stock.Config().Mountexpansion, 1);
  // The experience still missing up to the top level, where leaving level n costs n steps. With a
  // step of 100, a top of 4 and a mount at level 1 with 30 points, that is 70 + 200 + 300 = 570.
  std::int64_t room = std::int64_t{raised.level} * step - raised.experience;
  for (int level = raised.level + 1; level < topLevel; ++level) room += std::int64_t{level} * step;
  const Meal eaten = Within(bag, *meal, room);
  if (!Eat(character, bag, eaten)) return player.Emit("FundsErrorMount");
  // Recorded only once the meal is paid, so a request that failed can be sent again in the same
  // frame.
  fed.Done(player, "FeedMount", data);

  const int before = raised.level;
  raised.experience = Added(raised.experience, eaten.experience);
  // At level 2 with 750 points and a step of 100, it pays 200, then 300, and stops at level 4 with
  // 250, short of 400.
  while (raised.level < topLevel && raised.experience >= raised.level * step) {
    raised.experience -= raised.level * step;
    ++raised.level;
  }
  if (raised.level >= topLevel) raised.experience = 0;
  // Ride returns early for the mount already ridden, so choosing it again would not bring this
  // copy up to date.
  if (bag.worn.MountId == id) bag.worn.MountLevel = raised.level;

  Json state = State(player, id);
  state.Set("isFeed", true).Set("LevelUp", raised.level > before ? 1 : 0);
  WriteFedSlot(state, bag, meal->slot, NumberIn(data, "Loaded"));
  player.SendWallet();
  player.Emit("MountOpen", state);
}

}  // namespace craterwind::practice
