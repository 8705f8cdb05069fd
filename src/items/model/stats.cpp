/*
 * Computes stats as lists of Bonus values. A piece starts from the tables of its kind, may be
 * scaled by quality or evolution in Graded, and then grows by forge level in Grown; mounts, pets
 * and the character's own base take the Grown step alone. TotalStats gathers these lists into four
 * Sums, for base, gear, element and flat, and rounds as it joins them. The order arrays translate
 * table positions and received codes into Stat, so a change to that enum has to be carried into
 * the tables here.
 */
#include "items/model/stats.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/geometry.h"
#include "session/synced_config.h"

namespace craterwind::items {
namespace {

using session::SyncedConfig;
using enum Stat;

struct StatName {
  std::string_view key;  // in the configuration
  std::string_view label;
};

// Indexed by the value of Stat, so the rows must stay in the order of the enum.
constexpr std::array<StatName, statCount> names{{
    {"atk", "N.Atk"},
    {"matk", "S.Atk"},
    {"def", "N.Def"},
    {"mdef", "S.Def"},
    {"dmg", "Dmg"},
    {"dmr", "Dmr"},
    {"agi", "Agi"},
    {"crt", "Crt"},
    {"luck", "Luck"},
    {"res", "Res"},
    {"hp", "Hp"},
}};

// The backend numbers the stats in three ways. Synthesis codes start at 1.
constexpr std::array baseOrder{Atk, Def, Matk, Mdef, Dmg, Dmr, Luck, Crt, Hp, Agi, Res};
// Code 3 is Def here, at index 2, while index 2 of the base order is Matk; the arrays are not
// interchangeable.
constexpr std::array synthesisOrder{Atk, Matk, Def, Mdef, Dmg, Dmr, Luck, Crt, Res, Hp, Agi};
// Counted from 0, unlike the synthesis codes: attribute 6 is Hp.
constexpr std::array elementOrder{Atk, Def, Matk, Mdef, Dmg, Dmr, Hp, Agi, Crt, Luck, Res};

// Hp has no weapon table. The order of the rows is the order in which a weapon's bonuses come out.
constexpr std::pair<Stat, SyncedConfig::ByWeapon SyncedConfig::*> weaponTables[] = {
    {Atk, &SyncedConfig::WeaponAtk},   {Matk, &SyncedConfig::WeaponMatk},
    {Def, &SyncedConfig::WeaponDef},   {Mdef, &SyncedConfig::WeaponMdef},
    {Dmr, &SyncedConfig::WeaponDmr},   {Dmg, &SyncedConfig::WeaponDmg},
    {Agi, &SyncedConfig::WeaponAgi},   {Crt, &SyncedConfig::WeaponCrt},
    {Luck, &SyncedConfig::WeaponLuck}, {Res, &SyncedConfig::WeaponRes},
};

constexpr int weddingJewel = 10;
// Far above any real level; it keeps a received one from stalling the frame.
constexpr int mostLevels = 1000;

class Sums {
 public:
  // Adds up repeated stats, so a list may name the same one more than once.
  void Add(const Bonuses& bonuses) {
    for (const auto& [stat, value] : bonuses) At(values, static_cast<int>(stat)) += value;
  }
  float operator[](int stat) const { return At(values, stat); }

 private:
  std::array<float, statCount> values{};
};

// Step by step and not as a power: the rounding of each step shows in the totals.
Bonuses Grown(Bonuses bonuses, float rate, int levels) {
  // Growth compounds: 100 at a rate of 0.1 over 2 levels becomes 110, then 121. A level count of 0
  // or less changes nothing.
  for (Bonus& bonus : bonuses) {
    for (int n = std::min(levels, mostLevels); n > 0; --n) bonus.value += bonus.value * rate;
  }
  return bonuses;
}

// Grows in a straight line, unlike Grown: 100 at a rate of 0.1 over 3 steps becomes 130. Negative
// steps lower the value.
Bonuses Graded(Bonuses bonuses, float rate, float steps) {
  for (Bonus& bonus : bonuses) bonus.value += rate * steps * bonus.value;
  return bonuses;
}

// A key missing from the table still yields a bonus of 0, so the result has one entry per
// requested stat, in the order asked. With the prefix "3_" the key for Atk is "3_atk".
Bonuses LookUp(const session::Dictionary<int>& table, std::string_view prefix,
               std::initializer_list<Stat> stats) {
  Bonuses bonuses;
  for (const Stat stat : stats) {
    const int* value =
        table.Find(fmt::format("{}{}", prefix, At(names, static_cast<int>(stat)).key));
    bonuses.push_back({stat, value != nullptr ? static_cast<float>(*value) : 0});
  }
  return bonuses;
}

std::string Row(int id) { return fmt::format("{}_", id); }

Bonuses WeaponStats(const SyncedConfig& config, const Item& weapon) {
  Bonuses bonuses;
  for (const auto& [stat, table] : weaponTables) {
    bonuses.push_back({stat, static_cast<float>(AtOr(config.*table, weapon.EquipmenId))});
  }
  // A weapon is graded by its evolution level and not by its Quality, whatever the name of the
  // rate suggests.
  return Graded(bonuses, config.WeaponQuality, static_cast<float>(weapon.EnergyLvl));
}

Bonuses JewelStats(const SyncedConfig& config, const Item& jewel) {
  const bool wedding = jewel.TypeClass == Kind::WeddingRing;
  const auto isOneOf = [&](std::initializer_list<int> ids) {
    return std::ranges::find(ids, jewel.EquipmenId) != ids.end();
  };
  // A wedding ring reads row 10 whatever its own id; other jewels read the row of their id.
  const std::string row = Row(wedding ? weddingJewel : jewel.EquipmenId);
  // The id picks which stats are looked up, not their values. An id in none of the three lists
  // gives no stats, even if the table has a row for it.
  if (wedding || isOneOf({6, 7, 11, 12, 13})) {
    return LookUp(config.JewelStat, row, {Matk, Atk, Hp, Dmg});
  }
  if (isOneOf({1, 3, 4, 8, 14, 15, 16})) return LookUp(config.JewelStat, row, {Dmr, Hp, Mdef, Def});
  if (isOneOf({2, 9})) return LookUp(config.JewelStat, row, {Agi, Crt, Luck, Hp});
  return {};
}

Bonuses UnforgedStats(const SyncedConfig& config, const Item& piece) {
  // Quality 1 is the plain grade and takes no steps; quality 3 takes 2.
  const float grades = static_cast<float>(piece.Quality) - 1;
  switch (piece.TypeClass) {
    using enum avatar::ItemKind;
    case Weapon:
    case LongWeapon:
      return WeaponStats(config, piece);
    case Helmet:
    case Armour:
      return Graded(LookUp(config.ArmorStat, Row(AtOr(config.ArmorType, piece.EquipmenId)),
                           {Def, Mdef, Dmr, Agi, Crt, Luck, Res}),
                    config.ArmorQuality, grades);
    case Cape:
      return Graded(LookUp(config.CapaStat, "", {Def, Mdef, Dmr, Agi, Luck, Res}),
                    config.CapaQuality, grades);
    case Ring:
    case Earring:
    case Necklace:
    case WeddingRing:
      return JewelStats(config, piece);
    case Hair:
    case Eyes:
      return LookUp(config.FashionStat, "", {Def, Mdef, Hp, Luck, Atk, Matk});
    default:
      return {};
  }
}

// Growth per forge level, not the chance of success that the other ForgeRate returns. Kinds that
// are no equipment get 0, which leaves their values unchanged in Grown.
float ForgeRate(const SyncedConfig& config, Kind kind) {
  if (IsWeapon(kind)) return config.WeaponLevel;
  if (kind == Kind::Helmet || kind == Kind::Armour) return config.ArmorLevel;
  if (kind == Kind::Cape) return config.CapaLevel;
  return IsEquipment(kind) ? config.JewelLevel : 0;
}

Bonuses BaseStats(const SyncedConfig& config, int level) {
  Bonuses bonuses;
  for (int index = 0; const Stat stat : baseOrder) {
    bonuses.push_back({stat, static_cast<float>(At(config.BaseStat, index++))});
  }
  // Level 1 is the table's own value, so level 5 grows 4 times; anything below 1 counts as 1.
  return Grown(bonuses, config.BaseLevel, std::max(level, 1) - 1);
}

Bonuses SynthesisStats(const Item& piece) {
  Bonuses bonuses;
  for (const SynthesisLine& line : piece.Synthesis) {
    // The code comes with the item and becomes an array index, so one outside 1 to 11 is passed
    // over.
    if (line.code < 1 || line.code > statCount) continue;
    bonuses.push_back({At(synthesisOrder, line.code - 1), static_cast<float>(line.value)});
  }
  return bonuses;
}

Bonuses WornStats(const SyncedConfig& config, const Outfit& outfit, Kind kind) {
  const Item& piece = outfit[kind];
  // Without a primary weapon one still fights with the knife, which is weapon 0.
  if (!piece.Worn()) return kind == Kind::Weapon ? WeaponStats(config, piece) : Bonuses{};

  const bool ofSet = (kind == Kind::Helmet || kind == Kind::Armour) &&
                     outfit[Kind::Helmet].EquipmenId == outfit[Kind::Armour].EquipmenId;
  // The set bonus is one further growth step on top of forging, given to the helmet and to the
  // armour when their ids agree.
  return Grown(PieceStats(config, piece), config.ArmorPlus, ofSet ? 1 : 0);
}

}  // namespace

std::string_view Label(Stat stat) { return At(names, static_cast<int>(stat)).label; }

Bonuses PieceStats(const SyncedConfig& config, const Item& piece) {
  return Grown(UnforgedStats(config, piece), ForgeRate(config, piece.TypeClass), piece.level);
}

Bonuses ElementStats(const SyncedConfig& config, const Item& piece) {
  const int kind = Number(piece.TypeClass);
  // The class number indexes all four element tables, so they have to be of the same length.
  if (kind < 1 || !InRange(config.ElementAttri1, kind)) return {};

  const float factor = piece.ElementLevel == 2 ? config.ElementTwo : 1;
  Bonuses bonuses;
  const auto add = [&](int attribute, int value) {
    // An attribute outside the order adds nothing, so a class can have fewer than two element
    // stats.
    if (!InRange(elementOrder, attribute)) return;
    bonuses.push_back({At(elementOrder, attribute), factor * static_cast<float>(value)});
  };
  add(At(config.ElementAttri1, kind), At(config.ElementValue1, kind));
  add(At(config.ElementAttri2, kind), At(config.ElementValue2, kind));
  // Element values grow with the piece's forge level at the same rate as its own stats.
  return Grown(bonuses, ForgeRate(config, piece.TypeClass), piece.level);
}

Bonuses MountStats(const SyncedConfig& config, int mountId, int level) {
  // An id of 0 means no mount, and gives an empty list instead of a row of zeros.
  if (mountId <= 0) return {};
  return Grown(LookUp(config.MountnStat, Row(mountId), {Atk, Matk, Def, Mdef, Dmg, Dmr, Hp, Agi}),
               config.MountLevel, std::max(level, 1) - 1);
}

Bonuses PetStats(const SyncedConfig& config, int species, int level) {
  if (species <= 0) return {};
  return Grown(LookUp(config.PetnStat, Row(species), {Hp, Luck, Atk, Matk}), config.PetLevel,
               std::max(level, 1) - 1);
}

Totals TotalStats(const SyncedConfig& config, int level, const Outfit& outfit, Kind inHand) {
  Sums base, gear, element, flat;
  base.Add(BaseStats(config, level));
  for (int number = 1; number <= lastClass; ++number) {
    const auto kind = static_cast<Kind>(number);
    // Weapons are left out of the loop because the one in hand is added after it; adding them here
    // would count it twice.
    if (!IsWeapon(kind)) gear.Add(WornStats(config, outfit, kind));
    if (outfit.ElementActivated(kind)) element.Add(ElementStats(config, outfit[kind]));
    // Synthesis goes into the flat sum, which is joined after the floor, so its values are not
    // rounded with the rest.
    if (kind <= Kind::WeddingRing && outfit[kind].Worn()) flat.Add(SynthesisStats(outfit[kind]));
  }
  gear.Add(MountStats(config, outfit.MountId, outfit.MountLevel));
  gear.Add(PetStats(config, outfit.PetId, outfit.PetLevel));
  gear.Add(WornStats(config, outfit, inHand));
  flat.Add({{Agi, static_cast<float>(config.AgiStat)}, {Hp, static_cast<float>(config.HpStat)}});

  Totals totals;
  for (int stat = 0; stat < statCount; ++stat) {
    // The floor falls before the flat part is added: element 0.4, gear 10.3 and base 5.5 make
    // 16.2, which drops to 16, and a flat 3 gives 19. Keep the grouping, since float sums can
    // differ with the order of adding.
    At(totals.values, stat) =
        TruncateToInt(std::floor(element[stat] + (gear[stat] + base[stat])) + flat[stat]);
  }
  // Needs the finished Agi, so it follows the loop, and the test avoids dividing by 0. Agi 57 with
  // SpValue 10 gives 5.
  if (config.SpValue > 0) {
    totals.sp = TruncateToInt(std::floor(static_cast<float>(totals[Agi]) / config.SpValue));
  }
  return totals;
}

}  // namespace craterwind::items
