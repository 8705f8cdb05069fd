// The smithy's backend where the disk is in play: what it answered is what the world keeps.
#include <algorithm>

#include <gmock/gmock.h>

#include "items/smithy/smithy_payloads.h"
#include "practice/items/items.h"
#include "tests/practice/wire_player.h"
#include "tests/support/full_disk.h"
#include "tests/support/temp_folder.h"

namespace craterwind::practice {
namespace {

using items::Kind;
using net::Json;
using testing::ElementsAre;

constexpr int sword = 3;
constexpr int forgeStone = 1;

// A craft sent twice at once whose work could not be saved: the copy is a request of its own,
// refused in its turn, rather than told of a forged piece that the world does not hold.
TEST(SmithyStore, TheCopyOfACraftThatWasNotSavedIsNotToldItWasDone) {
  const test::TempFolder folder;
  test::FullDisk disk;
  WireRig rig({.worldFile = folder.Path("world.db")});
  WirePlayer ada(rig, "Adaline");
  ada.Listen("ForgeUpdate");
  Items& stock = rig.backend->Get<Items>();
  const int piece = stock.BagOf(ada.character).Add(stock.Make(Kind::Weapon, sword));
  const int stones = stock.BagOf(ada.character).Add(stock.Make(Kind::Material, forgeStone, 10));
  ada.character.wallet.coin = 10'000;
  // Long enough for the backend to save what was given without a request.
  rig.Run(1.1f);
  ada.Heard();
  const Json forge(items::ForgeInfo{.ETypeClass = Number(Kind::Weapon),
                                    .ESlot = piece,
                                    .EIDx = sword,
                                    .FTypeClass1 = Number(Kind::Material),
                                    .FSlot1 = stones,
                                    .FIDx1 = forgeStone,
                                    .Flevel1 = 1});
  const Json bag(stock.BagOf(ada.character));
  const int had = stock.BagOf(ada.character).Slot(stones).Quantity;

  disk.Fill();
  ada.Emit("Forge", forge);
  ada.Emit("Forge", forge);
  rig.Run();
  EXPECT_THAT(ada.Heard(), ElementsAre("ErrorData", "ErrorData"));
  EXPECT_EQ(Json(stock.BagOf(ada.character)), bag);
  EXPECT_EQ(ada.character.wallet.coin, 10'000);

  // Once the disk has room, the same request is done, and its copy hears that it was.
  disk.Empty();
  ada.Emit("Forge", forge);
  ada.Emit("Forge", forge);
  rig.Run();
  EXPECT_EQ(std::ranges::count(ada.Heard(), "ForgeUpdate"), 2);
  EXPECT_EQ(stock.BagOf(ada.character).Slot(stones).Quantity, had - 1);
}

}  // namespace
}  // namespace craterwind::practice
