#include "practice/items/bag_requests.h"

#include <algorithm>

#include "avatar/look.h"
#include "engine/scene/runtime.h"
#include "items/model/bag_upgrade.h"
#include "items/model/grades.h"
#include "items/model/rebate.h"
#include "practice/features/town.h"
#include "practice/features/tutorial.h"
#include "practice/items/item_payloads.h"
#include "practice/items/shop.h"
#include "practice/items/stable.h"

namespace craterwind::practice {
namespace {

using items::Item;
using items::Kind;
using net::Json;

constexpr std::string_view unknownItem = "DataNotCorrect";
constexpr std::string_view bagFull = "NoBagSlot";

// Eggs 1 to 3 hold mounts 3 to 5.
constexpr int eggToMount = 2;

struct Named {
  Kind kind;
  int id;
  int slot;

  bool IsIn(const Bag& bag) const { return bag.Holds(slot, kind, id); }
  bool IsWornIn(const Bag& bag) const {
    return items::IsClass(kind) && bag.worn[kind].Worn() && bag.worn[kind].EquipmenId == id;
  }
};

Named NamedIn(const Json& data, std::string_view kind = "TypeClassx", std::string_view id = "EID",
              std::string_view slot = "SlotId") {
  return {static_cast<Kind>(NumberIn(data, kind)), NumberIn(data, id), NumberIn(data, slot)};
}

}  // namespace

// Every piece is marked with the figure of whoever first got it, but only armour and helmets are
// cut for one figure, and of those the shop says which: what it sells to both fits either, even
// when it comes from a player of the other figure. What it does not sell goes by its mark.
bool BagRequests::MadeForOtherFigure(const Item& piece, int gender) const {
  if (piece.Gender == 0 || piece.Gender == gender) return false;
  if (piece.TypeClass != Kind::Helmet && piece.TypeClass != Kind::Armour) return false;
  const Shop& shop = backend.Get<Shop>();
  int madeFor = piece.Gender;
  const int pages = backend.Table("shop").Int("Pages");
  for (int page = 0; page < pages; ++page) {
    for (const Shop::Article& article : shop.Page(page)) {
      if (article.item.TypeClass == piece.TypeClass &&
          article.item.EquipmenId == piece.EquipmenId) {
        madeFor = article.item.Gender;
      }
    }
  }
  return madeFor != 0 && madeFor != gender;
}

BagRequests::BagRequests(Backend& backend) : Feature(backend), stock(backend.Get<Items>()) {
  backend.On("UpdateInventory", this, [this](Player& player, const Json& data) {
    SendInventory(player, NumberIn(data, "IdSmithy"));
  });
  On("UnEquip", &BagRequests::UnEquip);
  // These can empty a slot.
  for (const auto& [event, handler] : {std::pair{"Equip", &BagRequests::Equip},
                                       {"DeleteItem", &BagRequests::Delete},
                                       {"OpenKChest", &BagRequests::OpenChest},
                                       {"HatchEgg", &BagRequests::HatchEgg}}) {
    backend.On(event, this, [this, answer = handler](Player& player, const Json& data) {
      (this->*answer)(player, data);
      if (TakeInWaiting(player)) SendInventory(player, quietInventory);
    });
  }
  On("ChangeColor", &BagRequests::ChangeColor);
  // The others' key for the helmet is spelt as their clients read it.
  for (const Toggled& toggled : {Toggled{"CupToggle", &Look::HideCup, "UpdateHideCup", "HideCup",
                                         "UpdateFellowHideCup", "HideCUp"},
                                 Toggled{"CapeToggle", &Look::HideCape, "UpdateHideCape",
                                         "HideCape", "UpdateFellowHideCape", "HideCape"}}) {
    backend.On(std::string(toggled.event), this,
               [this, toggled](Player& player, const Json&) { Toggle(player, toggled); });
  }
  On("UpgradeBag", &BagRequests::UpgradeBag);
  backend.Get<Tutorial>().Teach(Tutorial::Equip);
}

void BagRequests::SendInventory(Player& player, int view) {
  TakeInWaiting(player);
  player.Emit("UpdateInventory",
              FullInventory(player.character, stock.BagOf(player.character), view));
}

bool BagRequests::TakeInWaiting(Player& player) {
  if (!stock.BagOf(player.character).AddWaiting()) return false;
  // News beside the bag that follows, which is the answer.
  player.Tell("Loot that was kept for you is in your bag now", session::NoticeColor::Success);
  return true;
}

void BagRequests::Equip(Player& player, const Json& data) {
  Bag& bag = stock.BagOf(player.character);
  const Named named = NamedIn(data);
  // The piece that the change took off may be a second of the same, which a copy would put on
  // again: one sent at once is answered without a look.
  if (done.Again(player, "Equip", data)) return SendInventory(player);
  if (!named.IsIn(bag) || !items::IsWearable(named.kind)) {
    // The copy of the change just made, in this read or a later one, finds the piece worn.
    if (done.Copy(player, "Equip", data)) return SendInventory(player);
    return player.Emit(unknownItem);
  }
  // Or it finds the piece that the change took off where the one put on lay, as a second of it.
  const auto pieces = [&] { return Json::Array({bag.Slot(named.slot), bag.worn[named.kind]}); };
  if (done.CopyFinding(player, "Equip", data, pieces()) != nullptr) return SendInventory(player);
  if (MadeForOtherFigure(bag.Slot(named.slot), player.character.look.gender)) {
    return player.Emit(unknownItem);
  }

  Item& inBag = bag.Slot(named.slot);
  Item& worn = bag.worn[named.kind];
  std::swap(inBag, worn);
  inBag.Equip = 0;
  worn.Equip = 1;
  worn.Bound = items::boundToOwner;
  done.Done(player, "Equip", data);
  done.Left(player, Json::Object({{"pieces", pieces()}}));

  Json reply = Json::Object({{"Slot", named.slot}});
  WriteItem(reply, inBag, "", "Bag");
  WriteItem(reply, worn, "", "");
  player.Emit("UpdateEquip", reply);
  stock.ShowWorn(player.character, named.kind);
  backend.Get<Tutorial>().Complete(player.character, Tutorial::Equip);
}

void BagRequests::UnEquip(Player& player, const Json& data) {
  Bag& bag = stock.BagOf(player.character);
  const Named named = NamedIn(data);
  if (!named.IsWornIn(bag)) {
    // The copy of the change just made, in this read or a later one, finds the piece in the bag.
    if (done.Copy(player, "UnEquip", data)) return SendInventory(player);
    return player.Emit(unknownItem);
  }
  const int slot = bag.Add(bag.worn[named.kind]);
  if (slot == 0) return player.Emit(bagFull);
  bag.worn[named.kind] = {};
  done.Done(player, "UnEquip", data);

  Json reply = Json::Object({{"Slot", slot}});
  WriteItem(reply, bag.Slot(slot), "", "");
  player.Emit("UpdateUnEquip", reply);
  stock.ShowWorn(player.character, named.kind);
}

void BagRequests::Delete(Player& player, const Json& data) {
  Bag& bag = stock.BagOf(player.character);
  const Named named = NamedIn(data, "InventoryType", "InventoryId", "SlotNumber");
  if (!named.IsIn(bag)) {
    // The copy of the deletion just done, in this read or a later one, finds the piece gone.
    if (done.Copy(player, "DeleteItem", data)) return SendInventory(player);
    return player.Emit(unknownItem);
  }

  const auto [gold, stones] = items::RebateFor(stock.Config(), bag.Slot(named.slot));
  // Paid whole or not at all, as a letter's coins are.
  if (!player.character.CanEarn(&Wallet::coin, gold)) return player.Refuse("Your wallet is full");
  // A weapon evolved to the top pays back more stones than a stack holds: all of them, in as many
  // stacks as it takes, or the piece stays.
  const std::vector<Item> before = bag.slots;
  bag.Slot(named.slot) = {};
  std::vector<int> rebateSlots;
  for (int left = stones.Quantity; left > 0; left -= Bag::mostInStack) {
    Item refund = stock.Make(stones.TypeClass, stones.EquipmenId, std::min(left, Bag::mostInStack));
    refund.Bound = stones.Bound;
    const int slot = bag.Add(std::move(refund));
    if (slot == 0) {
      bag.slots = before;
      return player.Emit(bagFull);
    }
    if (std::ranges::count(rebateSlots, slot) == 0) rebateSlots.push_back(slot);
  }
  done.Done(player, "DeleteItem", data);
  player.Emit("UpdateDelete",
              TwoSlots(bag, named.slot, rebateSlots.empty() ? 0 : rebateSlots.front()));
  // The reply names one slot of the rebate; the others come with the whole bag.
  if (rebateSlots.size() > 1) SendInventory(player, quietInventory);
  if (gold == 0) return;
  player.character.Earn(&Wallet::coin, gold);
  player.SendWallet();
}

void BagRequests::OpenChest(Player& player, const Json& data) {
  Bag& bag = stock.BagOf(player.character);
  const Named named = NamedIn(data);
  if (done.Again(player, "OpenKChest", data)) return SendInventory(player);
  if (!named.IsIn(bag) || named.kind != Kind::Chest) return player.Emit(unknownItem);

  const Item chests = bag.Slot(named.slot);
  Item reward = RollChest(named.id);
  reward.Bound = chests.Bound;
  bag.Spend(named.slot);
  const int rewardSlot = bag.Add(reward);
  if (rewardSlot == 0) {
    bag.Slot(named.slot) = chests;
    return player.Emit(bagFull);
  }
  done.Done(player, "OpenKChest", data);
  player.Emit("UpdateChest", TwoSlots(bag, named.slot, rewardSlot)
                                 .Set("Qty", reward.Quantity)
                                 .Set("CQty", chests.Quantity - 1));
}

Item BagRequests::RollChest(int chestId) {
  const ValueTable& table = backend.Table("items");
  const std::string family = fmt::format("Chest{}_", items::FamilyOf(chestId));
  int lines = 0;
  while (table.Has(fmt::format("{}{}", family, lines))) ++lines;

  Random& random = backend.runtime.Rng();
  const int first = table.Int(family, random.Int(0, lines));
  if (first > items::lastGradedId) return stock.Make(Kind::Material, first);
  return stock.Make(Kind::Material, first + items::GradeOf(chestId),
                    random.Int(1, table.Int("MostChestStones") + 1));
}

void BagRequests::HatchEgg(Player& player, const Json& data) {
  Bag& bag = stock.BagOf(player.character);
  const Named named = NamedIn(data);
  if (done.Again(player, "HatchEgg", data)) return SendInventory(player);
  if (!named.IsIn(bag) || named.kind != Kind::Egg) {
    // The copy of the last egg just hatched, in a later read, finds it gone.
    if (done.Copy(player, "HatchEgg", data)) return SendInventory(player);
    return player.Emit(unknownItem);
  }

  const int mount = named.id + eggToMount;
  // Only a damaged world holds an egg of a mount that the stable does not keep.
  if (mount > Stable::mountCount) return player.Emit(unknownItem);
  // A second egg of one kind would hatch nothing, so it is kept for its rebate. The copy of a
  // hatching from a stack of them finds what a tap on the next egg finds, and hears this too,
  // which is as true after it; a quiet bag would answer that tap with nothing, each time.
  if (std::ranges::count(bag.mounts, mount) > 0) {
    return player.Refuse("You already have this dragon!");
  }
  bag.Spend(named.slot);
  bag.mounts.push_back(mount);
  done.Done(player, "HatchEgg", data);
  player.Emit("UpdateDelete", TwoSlots(bag, named.slot, 0));
  player.Emit("UpdateHatch", Json::Object({{"mountId", mount}}));
  if (bag.worn.MountId != 0) return;

  // Whoever is on foot rides the first mount at once.
  backend.Get<Stable>().Ride(player.character, mount);
  SendInventory(player, quietInventory);
}

void BagRequests::ChangeColor(Player& player, const Json& data) {
  Bag& bag = stock.BagOf(player.character);
  const Named named = NamedIn(data, "ETypeClass", "EIDx", "ESlot");
  const int color = NumberIn(data, "EColorId", -1);
  const bool isColor = color >= 0 && color < avatar::colorCount;
  if (!named.IsWornIn(bag) || !isColor) return player.Emit(unknownItem);
  Item& piece = bag.worn[named.kind];
  if (!items::TakesDye(piece)) return player.Emit(unknownItem);

  piece.ItemId = color;
  player.Emit("UpdateColor", Json::Object({{"NewColor", color}, {"TypeClass", named.kind}}));
  stock.ShowWorn(player.character, named.kind);
}

// A toggle sent twice at once would put the piece back as it was: the second copy hears how it is.
void BagRequests::Toggle(Player& player, const Toggled& toggled) {
  int& hidden = player.character.look.*toggled.flag;
  const bool again = done.Again(player, toggled.event, {});
  if (!again) {
    hidden = hidden == 0 ? 1 : 0;
    done.Done(player, toggled.event, {});
  }
  player.Emit(toggled.reply, Json::Object({{toggled.key, hidden}}));
  if (!again) {
    TellFellows(player.character, toggled.fellows, Json::Object({{toggled.fellowKey, hidden}}));
  }
}

void BagRequests::UpgradeBag(Player& player) {
  const ValueTable& table = backend.Table("items");
  Bag& bag = stock.BagOf(player.character);
  if (done.Again(player, "UpgradeBag", {})) return SendInventory(player);
  const int size = bag.Size() + items::bagUpgradeSlots;
  if (size > table.Int("MostBagSlots")) return player.Emit("FullEvolution");
  if (!player.character.Pay(&Wallet::gem, items::bagUpgradeGems)) {
    return player.Emit("FundsErrorMount");
  }
  bag.slots.resize(static_cast<std::size_t>(size));
  done.Done(player, "UpgradeBag", {});
  player.SendWallet();
  SendInventory(player);
}

void BagRequests::TellFellows(const Character& character, std::string_view event, Json data) {
  backend.Get<Town>().TellFellows(character, event, std::move(data));
}

}  // namespace craterwind::practice
