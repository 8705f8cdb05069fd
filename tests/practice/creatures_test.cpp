// The pet corner and the stable as a peer that does not play by the client's rules asks them: a
// slot or a mount that is not its own, food of the other kind or from another slot, quantities of
// 0, below 0 or past an int, and one coin short. Each request is answered, and changes nothing.
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "practice/items/items.h"
#include "practice/items/pet_corner.h"
#include "practice/items/stable.h"
#include "tests/practice/wire_player.h"

namespace craterwind::practice {
namespace {

using items::Kind;
using net::Json;
using testing::AnyOfArray;
using testing::Contains;

constexpr double pastAnInt = 2'147'483'648.0;
constexpr int foodCost = 20;  // coins for one of the first food, for pets and mounts alike

class CreaturesTest : public testing::TestWithParam<net::Transport> {
 protected:
  CreaturesTest() {
    for (WirePlayer* player : {&ada, &bo}) {
      for (const char* event :
           {"PetOpen", "MountOpen", "MountActivated", "FundsErrorMount", "UpdateInventory"}) {
        player->Listen(event);
      }
      player->character.wallet.coin = 10'000;
      player->character.wallet.gem = 1'000;
      PetCorner& corner = rig.backend->Get<PetCorner>();
      EXPECT_EQ(corner.Adopt(player->character, 2), walking);
      EXPECT_EQ(corner.Adopt(player->character, 3), resting);
      BagOf(*player).mounts = {1};
    }
    // Adaline walks her first pet, and rides her only mount.
    ada.Emit("PetSelected", Json::Object({{"PetId", walking}, {"SelectedId", 0}, {"Loaded", 1}}));
    ada.Emit("MountSelected", Json::Object({{"MountId", 1}, {"Loaded", 1}}));
    petFood = Give(ada, Kind::PetFood, 5);
    mountFood = Give(ada, Kind::MountFood, 5);
    Give(bo, Kind::PetFood, 5);
    rig.Run();
  }

  Bag& BagOf(WirePlayer& player) { return rig.backend->Get<Items>().BagOf(player.character); }
  int Give(WirePlayer& player, Kind kind, int quantity) {
    const int slot = BagOf(player).Add(rig.backend->Get<Items>().Make(kind, 1, quantity));
    EXPECT_GT(slot, 0);
    return slot;
  }
  std::vector<std::string> Ask(std::string_view event, const Json& data) {
    ada.Heard();
    ada.Emit(event, data);
    rig.Run();
    return ada.Heard();
  }
  // All that a request may change of the two.
  Json State() {
    Json state = Json::Array();
    for (const Character* character : {&ada.character, &bo.character}) {
      state.Push(Json(*character).Set("data", character->data.ToJson()));
    }
    return state;
  }
  static Json Meal(const Json& pet, Kind kind, const Json& slot, const Json& quantity,
                   const Json& id = Json(1)) {
    return Json::Object({{"PetID", pet},
                         {"FTypeClass", items::Number(kind)},
                         {"FID", id},
                         {"FSlot", slot},
                         {"FQty", quantity},
                         {"Loaded", 1}});
  }

  static constexpr int walking = 1;  // the pet slots
  static constexpr int resting = 2;
  static constexpr int empty = 3;

  WireRig rig{{.auditWorld = true}, GetParam()};
  WirePlayer ada{rig, "Adaline"};
  WirePlayer bo{rig, "Bo"};
  int petFood = 0;
  int mountFood = 0;
};

OVER_BOTH_TRANSPORTS(CreaturesTest);

// Where two records part, with a little of what stands around it; empty when they are alike.
std::string FirstDifference(const std::string& after, const std::string& before) {
  const auto [at, other] = std::ranges::mismatch(after, before);
  if (at == after.end() && other == before.end()) return "";
  const std::size_t from = std::max<std::ptrdiff_t>(at - after.begin() - 120, 0);
  return fmt::format("now {} ... was {}", after.substr(from, 200), before.substr(from, 200));
}

TEST_P(CreaturesTest, HostileRequestsChangeNothingAndAreAnswered) {
  struct Row {
    std::string_view event;
    std::vector<Json> payloads;
    std::vector<std::string> answers;  // one of them answers each
    std::function<void()> ready = [] {};
  };
  const int bagSize = BagOf(ada).Size();
  const int emptySlot = std::max(petFood, mountFood) + 1;
  ASSERT_FALSE(BagOf(ada).Slot(emptySlot).Occupied());
  const int petFoods = BagOf(ada).Slot(petFood).Quantity;
  const int mountFoods = BagOf(ada).Slot(mountFood).Quantity;
  const Json pet = Json(resting);
  const std::vector<std::string> petAnswers{"PetOpen"};
  const std::vector<std::string> mountAnswers{"MountOpen"};
  const std::vector<Row> rows{
      // Taking along a pet that is not there.
      {"PetSelected",
       {Json::Object({{"PetId", empty}, {"SelectedId", 0}}),
        Json::Object({{"PetId", PetCorner::slotCount + 1}, {"SelectedId", 0}}),
        Json::Object({{"PetId", -1}, {"SelectedId", 0}}),
        Json::Object({{"PetId", pastAnInt}, {"SelectedId", 0}}),
        Json::Object({{"PetId", "one"}, {"SelectedId", resting}})},
       petAnswers},
      // A meal for no pet, of mount food, from another slot or Bo's, of no food or too much.
      {"FeedPet",
       {Meal(empty, Kind::PetFood, petFood, 1), Meal(0, Kind::PetFood, petFood, 1),
        Meal(PetCorner::slotCount + 1, Kind::PetFood, petFood, 1),
        Meal(pet, Kind::MountFood, mountFood, 1), Meal(pet, Kind::PetFood, mountFood, 1),
        Meal(pet, Kind::MountFood, petFood, 1), Meal(pet, Kind::PetFood, petFood, 1, Json(2)),
        Meal(pet, Kind::PetFood, emptySlot, 1), Meal(pet, Kind::PetFood, 0, 1),
        Meal(pet, Kind::PetFood, -1, 1), Meal(pet, Kind::PetFood, bagSize + 1, 1),
        Meal(pet, Kind::PetFood, petFood, 0), Meal(pet, Kind::PetFood, petFood, -1),
        Meal(pet, Kind::PetFood, petFood, petFoods + 1),
        Meal(pet, Kind::PetFood, petFood, pastAnInt),
        Meal(pet, Kind::PetFood, petFood, std::numeric_limits<int>::max())},
       petAnswers},
      // One coin short of two.
      {"FeedPet",
       {Meal(pet, Kind::PetFood, petFood, 2)},
       {"FundsErrorMount"},
       [this] { ada.character.wallet.coin = 2 * foodCost - 1; }},
      // A pet that cannot grow any more.
      {"FeedPet",
       {Meal(pet, Kind::PetFood, petFood, 1)},
       {"ErrorData"},
       [this] {
         PetCorner::Kept& kept =
             rig.backend->Get<PetCorner>().PetsOf(ada.character).slots.at(resting - 1);
         kept.level = PetCorner::topLevel;
       }},
      // Giving away the pet taken along, one of another species, or none.
      {"PetDispose",
       {Json::Object({{"PetSlotID", walking}, {"PetId", 2}}),
        Json::Object({{"PetSlotID", resting}, {"PetId", 2}}),
        Json::Object({{"PetSlotID", empty}, {"PetId", 0}}),
        Json::Object({{"PetSlotID", -1}, {"PetId", 3}}),
        Json::Object({{"PetSlotID", pastAnInt}, {"PetId", 3}})},
       petAnswers},
      // No room for all the food that a well-fed pet leaves, in three stacks: the bag has room
      // for one, and keeps none.
      {"PetDispose",
       {Json::Object({{"PetSlotID", resting}, {"PetId", 3}})},
       {"ErrorData"},
       [this] {
         rig.backend->Get<PetCorner>().PetsOf(ada.character).slots.at(resting - 1).experience =
             400'000;
         std::vector<items::Item>& slots = BagOf(ada).slots;
         for (items::Item& slot : slots) {
           if (!slot.Occupied() && &slot != &slots.back()) {
             slot = rig.backend->Get<Items>().Make(Kind::MountFood, 1);
           }
         }
         BagOf(ada).Slot(petFood).Quantity = Bag::mostInStack;
       }},
      // A mount that is not for sale, none at all, or one past an int.
      {"MountUnlock",
       {Json::Object({{"MountId", 0}}), Json::Object({{"MountId", -1}}),
        Json::Object({{"MountId", 3}}), Json::Object({{"MountId", Stable::mountCount + 1}}),
        Json::Object({{"MountId", pastAnInt}}), Json::Object()},
       {"ErrorData"}},
      // One coin or one gem short.
      {"MountUnlock",
       {Json::Object({{"MountId", 2}})},
       {"FundsErrorMount"},
       [this] {
         ada.character.wallet.gem = rig.backend->Table("economy").Int("MountPrice", 2) - 1;
       }},
      // Riding a mount that is not one's own; a missing id keeps the mount ridden.
      {"MountSelected",
       {Json::Object({{"MountId", 2}}), Json::Object({{"MountId", Stable::mountCount + 1}}),
        Json::Object({{"MountId", -1}}), Json::Object({{"MountId", pastAnInt}}), Json::Object()},
       mountAnswers},
      // A meal for a mount not had, of pet food, or of no food or too much.
      {"FeedMount",
       {Meal(2, Kind::MountFood, mountFood, 1), Meal(0, Kind::MountFood, mountFood, 1),
        Meal(Stable::mountCount + 1, Kind::MountFood, mountFood, 1),
        Meal(1, Kind::PetFood, petFood, 1), Meal(1, Kind::MountFood, petFood, 1),
        Meal(1, Kind::MountFood, mountFood, 1, Json(2)), Meal(1, Kind::MountFood, -1, 1),
        Meal(1, Kind::MountFood, mountFood, 0), Meal(1, Kind::MountFood, mountFood, -1),
        Meal(1, Kind::MountFood, mountFood, mountFoods + 1),
        Meal(1, Kind::MountFood, mountFood, pastAnInt)},
       mountAnswers},
      {"FeedMount",
       {Meal(1, Kind::MountFood, mountFood, 2)},
       {"FundsErrorMount"},
       [this] { ada.character.wallet.coin = 2 * foodCost - 1; }},
  };
  for (const Row& row : rows) {
    row.ready();
    rig.Run();
    for (const Json& payload : row.payloads) {
      SCOPED_TRACE(testing::Message() << row.event << " " << payload.Dump());
      const Json before = State();
      EXPECT_THAT(Ask(row.event, payload), Contains(AnyOfArray(row.answers)));
      EXPECT_EQ(FirstDifference(State().Dump(), before.Dump()), "");
    }
  }
}

}  // namespace
}  // namespace craterwind::practice
