#include "practice/items/smithy.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "avatar/look.h"
#include "engine/scene/runtime.h"
#include "items/model/grades.h"
#include "items/model/smithy_rules.h"
#include "practice/items/item_payloads.h"
#include "practice/items/refusals.h"

namespace craterwind::practice {
namespace {

using items::Item;
using items::Kind;
using net::Json;
namespace serves = items::serves;

// Where a piece of the request lies: a bag slot, or 0 for a worn one.
struct Place {
  Kind kind = Kind::None;
  int slot = 0;
  Item* item = nullptr;
};

bool SamePlace(const Place& a, const Place& b) { return a.kind == b.kind && a.slot == b.slot; }

// The work takes a tradable piece's freedom when anything bound goes into it.
void BindIfMixed(Item& piece, bool boundGoesIn) {
  if (boundGoesIn && piece.Bound == items::tradable) piece.Bound = items::boundToOwner;
}

// The pieces and stones that a request names, as they lie in `bag`: what the copy of a request done
// must find as its first left them. A place that holds nothing, or is none, gives an empty piece.
Json NamedPieces(Bag& bag, const Json& data) {
  const auto at = [&](int slot) {
    return slot >= 1 && slot <= bag.Size() ? bag.Slot(slot) : Item{};
  };
  Json pieces = Json::Array();
  for (const std::string_view n : {"", "1", "2"}) {
    const auto kind = static_cast<Kind>(NumberIn(data, fmt::format("ETypeClass{}", n)));
    const bool worn = NumberIn(data, fmt::format("EEquip{}", n)) == 1 && items::IsEquipment(kind);
    pieces.Push(worn ? bag.worn[kind] : at(NumberIn(data, fmt::format("ESlot{}", n))));
  }
  for (int holder = 0; holder <= items::trayHolders; ++holder) {
    const std::string n = holder == 0 ? "" : std::to_string(holder);
    pieces.Push(at(NumberIn(data, fmt::format("FSlot{}", n))));
  }
  return pieces;
}

}  // namespace

struct Smithy::Work {
  Player& player;
  const Json& data;
  Bag bag;  // a copy, until the work is paid for
  int cost = 0;
  std::string_view refusal{};
  std::string_view answer{};
  Json reply = Json::Object();
  Kind redress = Kind::None;  // a worn class whose look may have changed

  bool Refuse(std::string_view why) {
    if (refusal.empty()) refusal = why;
    return false;
  }

  // The piece named by "ETypeClass" + n and its kin, which must be equipment of the player's.
  Place Piece(std::string_view n = "") {
    const auto number = [&](std::string_view key) {
      return NumberIn(data, fmt::format("{}{}", key, n));
    };
    const auto kind = static_cast<Kind>(number("ETypeClass"));
    const int slot = number("ESlot");
    const int id = number("EIDx");
    if (!items::IsEquipment(kind) || id <= 0) return Fails();
    if (number("EEquip") == 1) {
      Item& worn = bag.worn[kind];
      if (slot != 0 || !worn.Worn() || worn.EquipmenId != id) return Fails();
      return {kind, 0, &worn};
    }
    if (!bag.Holds(slot, kind, id)) return Fails();
    return {kind, slot, &bag.Slot(slot)};
  }

  // A stone named by "FTypeClass" + n and its kin, which must serve one of `functions`. None when
  // the holder is empty, or when the stone is wrong, which also refuses.
  Place Stone(std::string_view n, std::initializer_list<int> functions, bool mayBeEmpty = false) {
    const auto number = [&](std::string_view key) {
      return NumberIn(data, fmt::format("{}{}", key, n));
    };
    const int slot = number("FSlot");
    const int id = number("FIDx");
    if (mayBeEmpty && slot == 0 && id == 0) return {};
    if (number("FTypeClass") != Number(Kind::Material) || !bag.Holds(slot, Kind::Material, id)) {
      return Fails();
    }
    Item& stone = bag.Slot(slot);
    if (std::ranges::count(functions, stone.Function) == 0 ||
        number("Flevel") != stone.CombineLvl) {
      return Fails();
    }
    return {Kind::Material, slot, &stone};
  }

  // Takes `count` off each stack, refusing when a stack has fewer than the request uses.
  bool Spend(const std::vector<Place>& stones, int count = 1) {
    std::map<int, int> uses;
    for (const Place& stone : stones) uses[stone.slot] += count;
    for (const auto& [slot, used] : uses) {
      if (used < 1 || used > bag.Slot(slot).Quantity) return Refuse(refusal::unknownItem);
    }
    for (const auto& [slot, used] : uses) {
      for (int unit = 0; unit < used; ++unit) bag.Spend(slot);
    }
    return true;
  }

  bool Charge(std::optional<int> price) {
    if (!price) return Refuse(refusal::unknownItem);
    cost = *price;
    return true;
  }

  // A piece and the stone that went into it, which goes as the second piece.
  void AnswerWithStone(items::Craft craft, const Place& piece, const Place& stone, bool success) {
    answer = "SmithyUpdate";
    reply.Set("Forger", craft).Set("YSuccess", success ? 1 : 0);
    Changed(piece, "1", "Item1");
    reply.Set("ETC2", Kind::Material).Set("ESlot2", stone.slot);
    WriteItem(reply, bag.Slot(stone.slot), "", "Item2");
  }

  // ETC, ESlot and the fields of a changed piece, under `n` and `suffix`.
  void Changed(const Place& place, std::string_view n, std::string_view suffix) {
    reply.Set(fmt::format("ETC{}", n), place.kind).Set(fmt::format("ESlot{}", n), place.slot);
    WriteItem(reply, *place.item, "", suffix);
    if (place.slot == 0 && items::IsClass(place.kind)) redress = place.kind;
  }

 private:
  Place Fails() {
    Refuse(refusal::unknownItem);
    return {};
  }
};

Smithy::Smithy(Backend& backend) : Feature(backend), stock(backend.Get<Items>()) {
  const std::pair<const char*, void (Smithy::*)(Work&)> crafts[] = {
      {"Forge", &Smithy::Forge},       {"Fusion", &Smithy::Fusion},
      {"SynRoll", &Smithy::Synthesis}, {"EnergyUpgrade", &Smithy::Evolution},
      {"Element", &Smithy::Element},   {"Convert", &Smithy::Convert}};
  for (const auto& [event, craft] : crafts) {
    backend.On(event, this,
               [this, event = std::string(event), craft = craft](Player& player, const Json& data) {
                 Serve(player, event, data, craft);
               });
  }
}

void Smithy::Serve(Player& player, std::string_view event, const Json& data,
                   void (Smithy::*craft)(Work&)) {
  // The second copy hears what the first did, which only the first copy's dice decided. Work that
  // could not be saved is gone again, and its copy is a request of its own (see Repeats).
  Answer& last = answered[player.character.id];
  if (asked.Again(player, event, data)) {
    player.Emit(last.event, last.reply);
    if (last.paid) player.SendWallet();
    return;
  }
  // The copy of a craft done before, in a later read, finds its stones spent or its piece changed,
  // and is refused as an unknown piece would be; if it finds all that it names as the first left
  // it, it is that copy, and hears the first's answer.
  Bag& bag = stock.BagOf(player.character);
  const Json pieces = NamedPieces(bag, data);
  Json first;
  if (const Json* left = asked.CopyFinding(player, event, data, pieces)) first = *left;
  asked.Done(player, event, data);
  const auto refuse = [&](std::string_view why) {
    if (!first.IsNull()) {
      last = {.event = first.Text("event"), .reply = first.At("reply"), .paid = true};
      player.Emit(last.event, last.reply);
      return player.SendWallet();
    }
    last = {.event = std::string(why)};
    player.Emit(why);
  };
  // Until this copy has been answered, as when its work fails part-way.
  last = {.event = std::string(refusal::unknownItem)};

  Work work{.player = player, .data = data, .bag = bag};
  (this->*craft)(work);
  if (!work.refusal.empty()) return refuse(work.refusal);
  if (!player.character.Pay(&Wallet::coin, work.cost)) return refuse(refusal::funds);

  bag = std::move(work.bag);
  asked.Left(player, Json::Object({{"pieces", NamedPieces(bag, data)},
                                   {"event", work.answer},
                                   {"reply", work.reply}}));
  last = {.event = std::string(work.answer), .reply = work.reply, .paid = true};
  player.Emit(work.answer, work.reply);
  player.SendWallet();
  crafted.Emit(player, event);
  if (work.redress != Kind::None) stock.ShowWorn(player.character, work.redress);
}

bool Smithy::Roll(float rate) {
  return rate >= items::certain || backend.runtime.Rng().Float(0, items::certain) < rate;
}

void Smithy::Forge(Work& work) {
  const Place piece = work.Piece();
  std::vector<Place> stones;
  std::array<int, items::trayHolders> levels{};
  for (int holder = 1; holder <= items::trayHolders; ++holder) {
    const Place stone = work.Stone(std::to_string(holder), {serves::forge}, true);
    if (stone.item != nullptr) {
      stones.push_back(stone);
      levels.at(holder - 1) = stone.item->CombineLvl;
    }
  }
  if (piece.item == nullptr || !work.refusal.empty()) return;
  Item& forged = *piece.item;
  if (stones.empty() || NumberIn(work.data, "Elevel") != forged.level) {
    return void(work.Refuse(refusal::unknownItem));
  }
  if (forged.level >= items::lastForgeLevel) return void(work.Refuse(refusal::atMost));
  if (!work.Charge(items::ForgeCost(stock.Config(), forged.level))) return;
  const bool boundGoesIn = std::ranges::any_of(
      stones, [](const Place& stone) { return stone.item->Bound == items::boundToOwner; });
  if (!work.Spend(stones)) return;

  const float rate = items::ForgeRate(true, forged.level, levels);
  const float experience = items::ForgeExperience(forged.levelExp, rate);
  const bool success = experience >= items::certain || Roll(rate);
  if (success) {
    ++forged.level;
    forged.levelExp = 0;
  } else {
    forged.levelExp = experience;
  }
  BindIfMixed(forged, boundGoesIn);

  work.answer = "ForgeUpdate";
  work.reply.Set("Forger", items::Craft::Forge).Set("YSuccess", success ? 1 : 0);
  work.Changed(piece, "", "");
  for (int holder = 1; holder <= items::trayHolders; ++holder) {
    const int slot = NumberIn(work.data, fmt::format("FSlot{}", holder));
    work.reply.Set(fmt::format("FSlot{}", holder), slot);
    WriteItem(work.reply, slot > 0 ? work.bag.Slot(slot) : Item{}, "",
              fmt::format("Item{}", holder));
  }
}

void Smithy::Fusion(Work& work) {
  std::vector<Place> stones;
  std::vector<Item> fused;
  for (int holder = 1; holder <= items::trayHolders; ++holder) {
    const Place stone =
        work.Stone(std::to_string(holder), {serves::forge, serves::synthesis, serves::energy});
    if (stone.item == nullptr) return;
    stones.push_back(stone);
    fused.push_back(*stone.item);
  }
  if (!items::FusionMatches(fused) || fused.front().CanCombine != 1) {
    return void(work.Refuse(refusal::unknownItem));
  }
  if (!work.Charge(items::FusionCost(stock.Config(), fused.front().CombineLvl))) return;
  const bool bound = std::ranges::any_of(
      fused, [](const Item& stone) { return stone.Bound == items::boundToOwner; });
  if (!work.Spend(stones)) return;

  Item next = stock.Make(Kind::Material, fused.front().EquipmenId + 1);
  next.Bound = bound ? items::boundToOwner : items::tradable;
  next.Gender = fused.front().Gender;
  // Room is needed whatever the dice say: else a full bag could only ever lose its stones.
  if (Bag room = work.bag; room.Add(next) == 0) return void(work.Refuse(refusal::noRoom));

  const bool success = Roll(items::fusionRate);
  Place made{};
  if (success) {
    made = {Kind::Material, work.bag.Add(std::move(next))};
    made.item = &work.bag.Slot(made.slot);
  }

  work.answer = "ForgeUpdate";
  work.reply.Set("Forger", items::Craft::Fusion).Set("YSuccess", success ? 1 : 0);
  if (success) {
    work.Changed(made, "", "");
  } else {
    work.reply.Set("ETC", 0).Set("ESlot", 0);
    WriteItem(work.reply, Item{}, "", "");
  }
  for (int holder = 1; holder <= items::trayHolders; ++holder) {
    const int slot = stones.at(holder - 1).slot;
    work.reply.Set(fmt::format("FSlot{}", holder), slot);
    WriteItem(work.reply, work.bag.Slot(slot), "", fmt::format("Item{}", holder));
  }
}

void Smithy::Synthesis(Work& work) {
  const Place at = work.Piece();
  const Place stone = work.Stone("", {serves::synthesis});
  if (at.item == nullptr || stone.item == nullptr) return;
  const int line = stone.item->CombineLvl;
  const float rate = stone.item->FunctionPer;
  const bool bound = stone.item->Bound == items::boundToOwner;
  if (line < 1 || line > items::synthesisLines) return void(work.Refuse(refusal::unknownItem));
  if (!work.Charge(items::SynthesisCost(stock.Config(), line)) || !work.Spend({stone})) return;

  const bool success = Roll(rate);
  Item& piece = *at.item;
  if (success) {
    const ValueTable& table = backend.Table("smithy");
    Random& random = backend.runtime.Rng();
    int codes = 0;
    while (table.Has(fmt::format("SynthesisMost_{}", codes + 1))) ++codes;
    const int code = random.Int(1, codes + 1);
    const int most = table.Int("SynthesisMost_", code);
    piece.Synthesis.resize(items::synthesisLines);
    piece.Synthesis.at(line - 1) = {
        .code = code,
        .value = random.Int(table.Int("SynthesisLeast_", code), most + 1),
        .max = most};
  }
  BindIfMixed(piece, bound);
  work.AnswerWithStone(items::Craft::Synthesis, at, stone, success);
}

void Smithy::Evolution(Work& work) {
  const Place at = work.Piece();
  const Place stone = work.Stone("", {serves::energy});
  if (at.item == nullptr || stone.item == nullptr) return;
  Item& weapon = *at.item;
  const int asked = NumberIn(work.data, "FQty");
  if (!items::IsWeapon(weapon.TypeClass)) return void(work.Refuse(refusal::unknownItem));
  if (weapon.EnergyLvl >= avatar::lastEvolution) return void(work.Refuse(refusal::atMost));
  // What the stones bring is counted as the tray counts it: their worth times their number.
  const double each = stone.item->FunctionPer;
  const auto worth = [each](int count) {
    return static_cast<std::int64_t>(std::floor(each * count));
  };
  const bool bound = stone.item->Bound == items::boundToOwner;
  // The dialog offers the whole stack: of that, the weapon eats what takes it to the last level,
  // where a full bar keeps nothing more, and the rest stays in the bag unpaid.
  int count = asked;
  if (asked >= 1 && asked <= stone.item->Quantity) {
    // Stones worth less than a whole point would be eaten and paid for while the bar kept nothing.
    if (worth(asked) < 1) return void(work.Refuse(refusal::nothingToChange));
    std::int64_t room = std::int64_t{stock.EvolutionNeeds(weapon.EnergyLvl)} - weapon.EnergyExp;
    for (int level = weapon.EnergyLvl + 1; level < avatar::lastEvolution; ++level) {
      room += stock.EvolutionNeeds(level);
    }
    count = 1;
    while (count < asked && worth(count) < room) ++count;
  }
  if (!work.Charge(items::EvolutionCost(stock.Config(), stone.item->CombineLvl, count)) ||
      !work.Spend({stone}, count)) {
    return;
  }

  std::int64_t experience = std::int64_t{weapon.EnergyExp} + worth(count);
  weapon.EnergyMx = stock.EvolutionNeeds(weapon.EnergyLvl);
  while (experience >= weapon.EnergyMx && weapon.EnergyLvl < avatar::lastEvolution) {
    experience -= weapon.EnergyMx;
    weapon.EnergyMx = stock.EvolutionNeeds(++weapon.EnergyLvl);
  }
  // The last level has nowhere to go, and shows a full bar.
  if (weapon.EnergyLvl == avatar::lastEvolution) experience = weapon.EnergyMx;
  weapon.EnergyExp = static_cast<int>(experience);
  BindIfMixed(weapon, bound);
  work.AnswerWithStone(items::Craft::Energy, at, stone, true);
}

void Smithy::Element(Work& work) {
  const Place at = work.Piece();
  const Place gem = work.Stone("", {serves::element, serves::elementChange});
  if (at.item == nullptr || gem.item == nullptr) return;
  Item& piece = *at.item;
  const int gemId = gem.item->EquipmenId;
  const float rate = items::ElementRate(gemId, piece.Element, piece.ElementLevel);
  const bool bound = gem.item->Bound == items::boundToOwner;
  if (rate <= 0) return void(work.Refuse(refusal::unknownItem));
  if (!work.Charge(stock.Config().ElementCost) || !work.Spend({gem})) return;

  const bool success = Roll(rate);
  if (success && gemId == items::changeElementGem) {
    // Another element at the level that the piece had: never the one it had.
    const int drawn = backend.runtime.Rng().Int(1, items::lastElement);
    piece.Element = drawn >= piece.Element ? drawn + 1 : drawn;
  } else if (success && piece.Element > 0) {
    piece.ElementLevel = std::min(piece.ElementLevel + 1, items::lastElementLevel);
  } else if (success) {
    piece.Element = backend.runtime.Rng().Int(1, items::lastElement + 1);
    piece.ElementLevel = 1;
  }
  BindIfMixed(piece, bound);
  work.AnswerWithStone(items::Craft::Element, at, gem, success);
}

void Smithy::Convert(Work& work) {
  const Place first = work.Piece("1");
  const Place second = work.Piece("2");
  if (first.item == nullptr || second.item == nullptr) return;
  if (SamePlace(first, second) || first.kind != second.kind) {
    return void(work.Refuse(refusal::unknownItem));
  }
  Item& a = *first.item;
  Item& b = *second.item;
  // All that the smithy has put into a piece changes places; what it is stays.
  const auto workDone = [](Item& item) {
    return std::tie(item.level, item.levelExp, item.EnergyLvl, item.EnergyExp, item.EnergyMx,
                    item.Element, item.ElementLevel, item.Synthesis);
  };
  auto workOfA = workDone(a);
  auto workOfB = workDone(b);
  if (workOfA == workOfB) return void(work.Refuse(refusal::nothingToChange));
  if (!work.Charge(stock.Config().ConvertCost)) return;
  // A tuple of references swaps what they refer to.
  workOfA.swap(workOfB);
  const bool bound = a.Bound == items::boundToOwner || b.Bound == items::boundToOwner;
  BindIfMixed(a, bound);
  BindIfMixed(b, bound);

  work.answer = "SmithyUpdate";
  work.reply.Set("Forger", items::Craft::Convert).Set("YSuccess", 1);
  work.Changed(first, "1", "Item1");
  work.Changed(second, "2", "Item2");
}

}  // namespace craterwind::practice
