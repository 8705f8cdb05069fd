/*
 * Makes items from the configuration and the value tables, keeps each character's bag and outfit,
 * and adds up what is worn for battles. BagOf fills a bag on its first use, and the other methods
 * reach the bag through it, so none of them needs a setup call. The Look and the outfit hold the
 * same gear twice: OutfitOf reads the Look once to build the outfit, and from then on Dress copies
 * the outfit back. Code that changes worn gear therefore has to call Dress or ShowWorn afterwards.
 */
#include "practice/items/items.h"

#include <array>

#include "avatar/look.h"
#include "items/model/grades.h"
#include "items/model/stats.h"
#include "practice/battle/battles.h"
#include "practice/features/configuration.h"
#include "practice/features/town.h"
#include "session/item_names.h"
#include "session/synced_values.h"

namespace craterwind::practice {
namespace {

using items::Item;
using items::Kind;

// Where a Look keeps the id and the colour of a class.
struct ShownClass {
  Kind kind;
  int Look::* id;
  // Null for a class without a colour in the Look.
  int Look::* color = nullptr;
};

// Read in both directions, by OutfitOf and by Dress. A class left out here would neither be taken
// from the Look nor shown in it. The mount and the pet are handled apart.
constexpr ShownClass shownClasses[] = {
    {Kind::Weapon, &Look::gunId},
    {Kind::LongWeapon, &Look::gunId2},
    {Kind::Helmet, &Look::cupId},
    {Kind::Armour, &Look::dressId},
    {Kind::Cape, &Look::capaId, &Look::capaColor},
    {Kind::Frame, &Look::FrameId},
    {Kind::Hair, &Look::headId, &Look::hairColor},
    {Kind::Eyes, &Look::eyeId},
};

session::SyncedConfig ReadConfig(const net::Json& tables) {
  session::SyncedConfig config;
  // Each value pairs a key with a pointer to a field of this config, and the visit fills that
  // field whatever its type.
  for (const session::SyncedValue& value : session::SyncedValues(config)) {
    std::visit([&](auto* field) { net::Fill(*field, tables.Find(value.key)); }, value.field);
  }
  return config;
}

// Each family of stones serves one function of the smithy; so does each element gem after them.
void DescribeMaterial(Item& stone, const ValueTable& table) {
  const int id = stone.EquipmenId;
  if (id > items::lastGradedId) {
    // The first id after the graded stones gets the element function itself, the next one that
    // plus 1, and so on.
    stone.Function = items::serves::element + (id - items::lastGradedId - 1);
  } else {
    stone.Function = items::serves::forge + items::FamilyOf(id);
    stone.CombineLvl = items::GradeOf(id) + 1;
    stone.CombineLvlMax = items::gradeCount;
    // Stones combine until their level, the grade plus one, reaches the number of grades.
    stone.CanCombine = stone.CombineLvl < stone.CombineLvlMax ? 1 : 0;
  }
  stone.FunctionPer = table.Float("MaterialPower_", id);
}

FighterStats ForBattle(const items::Totals& totals) {
  using enum items::Stat;
  return {.hp = totals[Hp],
          .def = totals[Def],
          .mdef = totals[Mdef],
          .atk = totals[Atk],
          .matk = totals[Matk],
          .agi = totals[Agi],
          .res = totals[Res],
          .luck = totals[Luck],
          .sp = totals.sp,
          .crt = totals[Crt],
          .dmr = totals[Dmr],
          .dmg = totals[Dmg]};
}

}  // namespace

Items::Items(Backend& backend)
    : Feature(backend), config(ReadConfig(backend.Get<Configuration>().UpdateData(0))) {
  // The callback keeps a bare pointer to this object, which must outlive the battles that call it.
  backend.Get<Battles>().buildFighter = std::bind_front(&Items::BuildFighter, this);
}

Item Items::Make(Kind kind, int id, int quantity) const {
  const ValueTable& table = backend.Table("items");
  Item item = items::CatalogueItem(config, kind, id, quantity);
  item.Quality = std::max(item.Quality, 1);
  if (items::IsWeapon(kind)) {
    item.Type = At(session::WeaponAtype, id);
    // Right for a weapon without evolution. Whoever raises EnergyLvl later has to set EnergyMx
    // again, as OutfitOf and AddKit do.
    item.EnergyMx = EvolutionNeeds(0);
  } else if (kind == Kind::Hair || kind == Kind::Eyes) {
    // They all give the same stats, and the configuration only lends them the capes' qualities.
    item.Quality = 1;
  } else if (kind == Kind::Material) {
    DescribeMaterial(item, table);
  } else if (kind == Kind::MountFood || kind == Kind::PetFood) {
    // The experience that one piece brings, which MealOf multiplies by the quantity.
    item.FunctionPer = table.Float("FoodPower_", id);
  }
  return item;
}

Currency WalletCounterOf(const Item& item) {
  // By the supply's id.
  constexpr std::array<Currency, 3> counters{nullptr, &Wallet::Trumphet, &Wallet::Energy};
  // Energy shares the kind Trumpet and differs by id: 1 counts trumpets and 2 energy. Id 0 has no
  // counter.
  return item.TypeClass == items::Kind::Trumpet ? AtOr(counters, item.EquipmenId) : nullptr;
}

bool Items::Give(Character& character, Item item) const {
  // Gender 0 stands for not set yet.
  if (item.Gender == 0) item.Gender = character.look.gender;
  Bag& bag = BagOf(character);
  // Passed without a move, because the item is still needed for the waiting list when no slot
  // takes it.
  if (bag.Add(item) > 0) return true;
  bag.waiting.push_back(std::move(item));
  return false;
}

Bag& Items::BagOf(Character& character) const {
  Bag& bag = character.data.Get<Bag>();
  // Empty slots mark a bag not yet filled, so "BagSlots" must be above 0, or each call would fill
  // it again.
  if (!bag.slots.empty()) return bag;

  const ValueTable& table = backend.Table("items");
  bag.slots.resize(static_cast<std::size_t>(table.Int("BagSlots")));
  bag.worn = OutfitOf(character.look);
  if (character.look.mount > 0) bag.mounts.push_back(character.look.mount);
  // Characters without an account get their outfit but no kit.
  if (character.accountId != 0) {
    const bool seasoned = character.level >= table.Int("VeteranLevel");
    AddKit(bag, seasoned ? "veteran" : "starter", character.look.gender);
  }
  return bag;
}

items::Outfit Items::OutfitOf(const Look& look) const {
  items::Outfit outfit{.MountId = look.mount,
                       .MountLevel = look.mount > 0 ? 1 : 0,
                       .PetId = look.petId,
                       .PetLevel = look.petId > 0 ? 1 : 0};
  for (const auto& [kind, id, color] : shownClasses) {
    if (look.*id <= 0) continue;
    // The reference is to the outfit's own entry, so what is set below lands in the outfit.
    Item& piece = outfit[kind] = Make(kind, look.*id);
    piece.Equip = 1;
    piece.Gender = look.gender;
    if (color != nullptr) piece.ItemId = look.*color;
  }
  // The Look gives a level and an evolution for the first weapon, while the long one stays as Make
  // left it.
  outfit[Kind::Weapon].level = look.weaponlevel;
  outfit[Kind::Weapon].EnergyLvl = look.energylevel;
  outfit[Kind::Weapon].EnergyMx = EvolutionNeeds(look.energylevel);
  return outfit;
}

void Items::AddKit(Bag& bag, std::string_view kit, int gender) const {
  const ValueTable& table = backend.Table("items");
  // Rows are read from keys such as "starter0kind" and "starter1kind" up to the first number
  // missing, so a gap in the table hides the rows after it.
  for (int row = 0; table.Has(fmt::format("{}{}kind", kit, row)); ++row) {
    const auto field = [&](std::string_view name) {
      return table.Int(fmt::format("{}{}{}", kit, row, name));
    };
    Item item = Make(static_cast<Kind>(field("kind")), field("id"), field("quantity"));
    item.Gender = gender;
    item.Bound = field("tradable");
    item.level = field("level");
    item.EnergyLvl = field("evolution");
    if (items::IsWeapon(item.TypeClass)) item.EnergyMx = EvolutionNeeds(item.EnergyLvl);
    item.Element = field("element");
    item.ElementLevel = item.Element > 0 ? 1 : 0;
    if (item.TypeClass == Kind::Hair) item.ItemId = table.Int("KitHairColor");
    // Unlike Give, nothing is left waiting here: a kit larger than the bag is an error in the
    // tables.
    if (bag.Add(std::move(item)) == 0) Fail("the {} kit does not fit into a bag", kit);
  }
}

int Items::EvolutionNeeds(int energyLevel) const {
  // The last level needs what the one before it did, and a full bar shows it.
  const int last = avatar::lastEvolution - 1;
  // The level lastEvolution reads the entry of the level before it, and a negative level reads
  // entry 0.
  return backend.Table("smithy").Int("EvolutionExp_", std::clamp(energyLevel, 0, last));
}

void Items::Dress(Character& character) const {
  const items::Outfit& worn = BagOf(character).worn;
  Look& look = character.look;
  // A class with nothing worn is copied too, which clears a piece that was taken off.
  for (const auto& [kind, id, color] : shownClasses) {
    look.*id = worn[kind].EquipmenId;
    if (color != nullptr) look.*color = worn[kind].ItemId;
  }
  // Has to follow the loop, which sets the two gun ids read here.
  look.weaponType = At(session::WeaponAtype, look.gunId);
  look.weaponType2 = At(session::WeaponAtype, look.gunId2);
  look.weaponlevel = worn[Kind::Weapon].level;
  look.energylevel = worn[Kind::Weapon].EnergyLvl;
  look.mount = worn.MountId;
}

void Items::ShowWorn(Character& character, Kind kind) const {
  // The outfit must already hold the change, since both the Look and the event below are taken
  // from it.
  Dress(character);
  const Item& piece = BagOf(character).worn[kind];
  backend.Get<Town>().TellFellows(character, "UpdateFellow",
                                  net::Json::Object({{"class", kind},
                                                     {"eid", piece.EquipmenId},
                                                     {"elevel", piece.EnergyLvl},
                                                     {"color", piece.ItemId}}));
}

FighterBuild Items::BuildFighter(Character& character) const {
  const items::Outfit& worn = BagOf(character).worn;
  const auto with = [&](Kind weapon) {
    // The whole outfit is added up once for each weapon, as the totals depend on which one is in
    // hand.
    return ForBattle(items::TotalStats(config, character.level, worn, weapon));
  };
  // The first weapon's stats come first and the long weapon's second.
  return {.stats = {with(Kind::Weapon), with(Kind::LongWeapon)},
          .energylevel2 = worn[Kind::LongWeapon].EnergyLvl};
}

}  // namespace craterwind::practice
