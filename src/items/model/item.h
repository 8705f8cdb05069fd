// An item as a value: in the bag, worn, or only on show. Its fields are named as on the wire.
#pragma once

#include <vector>

#include "avatar/item_kind.h"
#include "net/record.h"

namespace craterwind::session {
struct SyncedConfig;
}

namespace craterwind::items {

using Kind = avatar::ItemKind;
using avatar::Number;

constexpr bool IsWeapon(Kind kind) { return kind == Kind::Weapon || kind == Kind::LongWeapon; }
constexpr bool IsEquipment(Kind kind) { return kind >= Kind::Weapon && kind < Kind::Egg; }
constexpr bool IsFashion(Kind kind) { return kind >= Kind::Frame && kind <= Kind::Eyes; }
constexpr bool IsWearable(Kind kind) { return IsEquipment(kind) || IsFashion(kind); }

// The values of Item::Bound, which says the opposite of its name.
inline constexpr int boundToOwner = 0;
inline constexpr int tradable = 1;

// The values of Item::Function.
namespace serves {
enum : int { forge = 1, synthesis, energy, element, elementChange };
}

inline constexpr int synthesisLines = 5;

struct SynthesisLine {
  int code = 0;  // the stat; 0 for an empty line
  int value = 0;
  int max = 0;
  CRATERWIND_KEYS(code, value, max);
  friend bool operator==(const SynthesisLine&, const SynthesisLine&) = default;
};

struct Item {
  Kind TypeClass = Kind::None;
  int EquipmenId = 0;  // within the kind
  int Quantity = 0;
  int Quality = 0;
  int Bound = boundToOwner;
  int Gender = 0;
  int ItemId = 0;  // the colour of a cape or of hair
  int Type = 0;    // how a worn weapon is held
  int Equip = 0;   // 1 while it is worn
  int Numb = 0;    // its slot in the bag

  int level = 0;  // from the forge
  float levelExp = 0;
  int EnergyLvl = 0;  // a weapon's evolution
  int EnergyExp = 0;
  int EnergyMx = 0;
  int Element = 0;
  int ElementLevel = 0;
  std::vector<SynthesisLine> Synthesis{};  // a missing line is an empty one

  // What a material does at the smithy.
  int Function = 0;
  float FunctionPer = 0;
  int CanCombine = 0;
  int CombineLvl = 0;
  int CombineLvlMax = 0;

  CRATERWIND_KEYS(TypeClass, EquipmenId, Quantity, Quality, Bound, Gender, ItemId, Type, Equip,
                  Numb, level, levelExp, EnergyLvl, EnergyExp, EnergyMx, Element, ElementLevel,
                  Synthesis, Function, FunctionPer, CanCombine, CombineLvl, CombineLvlMax);

  // Of a bag slot, whatever its other fields hold.
  bool Occupied() const { return EquipmenId > 0; }
  bool Worn() const { return Equip == 1; }
  friend bool operator==(const Item&, const Item&) = default;
};

// Hair, and all but the finer capes.
bool TakesDye(const Item& item);

// Under which kind's entries of the configuration's quality table ("quality_<kind>_<id>") an
// item's quality is found. Kinds that share ids share qualities, but every screen draws that line
// in its own place, so each passes its own mapping.
using QualityClass = Kind (*)(Kind kind);
namespace quality {
// Every kind its own entries: the reward and task screens.
Kind OwnKind(Kind kind);
// The long weapon reads the weapon's, the armour the helmet's, earring and necklace the ring's.
Kind Loot(Kind kind);
// As Loot, and hair, eyes and the kinds between the wedding ring and the egg read the cape's: the
// bag, the shop and whatever is known only by kind and id.
Kind Catalogue(Kind kind);
// The other player's profile: as Loot, but the long weapon keeps its own.
Kind Profile(Kind kind);
}  // namespace quality

// What a prize or a find shows when the configuration has no quality for it: the frame of the
// commonest grade rather than the ungraded one.
inline constexpr int defaultQuality = 1;

// The one lookup of an item's quality: `fallback` when the configuration has no number there.
int ItemQuality(const session::SyncedConfig& config, Kind kind, int id,
                QualityClass mapping = quality::OwnKind, int fallback = 0);

// An item known only by kind and id, such as loot or a reward, with the quality that the
// configuration gives it (0 without an entry).
Item CatalogueItem(const session::SyncedConfig& config, Kind kind, int id, int quantity = 1);
// The same, as the loot screen shows it: hair and eyes do not take the quality of a cape there, and
// a kind without an entry has the default quality.
Item LootItem(const session::SyncedConfig& config, Kind kind, int id, int quantity = 1);

}  // namespace craterwind::items
