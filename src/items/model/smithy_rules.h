// What the smithy shows before a player asks: rates, costs and the rules that decide which pieces
// and stones go together. The backend rolls with the same numbers.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "items/model/item.h"

namespace craterwind::session {
struct SyncedConfig;
}

namespace craterwind::items {

// The tabs, numbered as View is.
enum class Craft { Forge = 1, Synthesis, Energy, Fusion, Convert, Element };
inline constexpr int craftCount = 6;
// Forge and Fusion take four stones, each in its own holder.
inline constexpr int trayHolders = 4;

inline constexpr int lastForgeLevel = 20;
inline constexpr float fusionRate = 80;
inline constexpr float certain = 100;

// The element gems, as their texts say: one gives a piece an element or raises its level, the
// other changes the element of a piece that has one.
inline constexpr int elementGem = 16;
inline constexpr int changeElementGem = 17;
inline constexpr int lastElement = 9;
inline constexpr int lastElementLevel = 2;

// The chance of a forge in percent, from the piece's level and the levels of its stones (0 for an
// empty holder). Without a piece nothing can succeed.
float ForgeRate(bool hasPiece, int pieceLevel, std::span<const int> stoneLevels);
// The forge experience after a try; a try that reaches `certain` cannot fail.
float ForgeExperience(float levelExp, float rate);

// 0 where that gem does nothing to such a piece.
float ElementRate(int gemId, int element, int elementLevel);

// Four stones fuse when they are one kind of one grade that can still grow.
bool FusionMatches(std::span<const Item> stones);

// The prices, or none for a level that the tables do not reach.
std::optional<int> ForgeCost(const session::SyncedConfig& config, int pieceLevel);
std::optional<int> SynthesisCost(const session::SyncedConfig& config, int stoneLevel);
std::optional<int> EvolutionCost(const session::SyncedConfig& config, int stoneLevel, int count);
std::optional<int> FusionCost(const session::SyncedConfig& config, int stoneLevel);

// Whether the player must confirm first, because the work would bind a tradable piece. A
// `Bound` other than 0 and 1 always asks.
bool BindsPiece(int pieceBound, std::span<const int> materialBounds);
bool BindsEither(int firstBound, int secondBound);

// "-" and "I" to "VI" for the evolution levels 0 to 6; empty for any other.
std::string_view EvolutionNumeral(int energyLevel);

}  // namespace craterwind::items
