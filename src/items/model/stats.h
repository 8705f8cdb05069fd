// The stat calculator: what one piece gives, and what a whole character adds up to.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "items/model/outfit.h"

namespace craterwind::items {

enum class Stat { Atk, Matk, Def, Mdef, Dmg, Dmr, Agi, Crt, Luck, Res, Hp };
inline constexpr int statCount = 11;

// "N.Atk"
std::string_view Label(Stat stat);

// Not rounded: a character's stats are floored only after they have been added up.
struct Bonus {
  Stat stat{};
  float value = 0;
  friend bool operator==(const Bonus&, const Bonus&) = default;
};
using Bonuses = std::vector<Bonus>;

// The stats that its kind has, after quality, evolution and forging, in the order of its card.
Bonuses PieceStats(const session::SyncedConfig& config, const Item& piece);
// What its element gives once it is activated.
Bonuses ElementStats(const session::SyncedConfig& config, const Item& piece);
Bonuses MountStats(const session::SyncedConfig& config, int mountId, int level);
// Of the pet taken along, by its species.
Bonuses PetStats(const session::SyncedConfig& config, int species, int level);

struct Totals {
  std::array<int, statCount> values{};
  int sp = 0;

  int operator[](Stat stat) const { return values.at(static_cast<std::size_t>(stat)); }
  friend bool operator==(const Totals&, const Totals&) = default;
};

// Only the weapon `inHand` gives its own stats; the synthesis and element of both count.
Totals TotalStats(const session::SyncedConfig& config, int level, const Outfit& outfit,
                  Kind inHand = Kind::Weapon);

}  // namespace craterwind::items
