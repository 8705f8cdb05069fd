// The refusals that every item screen understands, under the names by which clients know them.
#pragma once

#include <string_view>

namespace craterwind::practice::refusal {

// "Unknown Items!": what the request names is not the player's, or not where it says.
inline constexpr std::string_view unknownItem = "DataNotCorrect";
// "Insufficient Funds!", which lifts the block of any item screen.
inline constexpr std::string_view funds = "FundsErrorMount";
// "Maximum Level!"
inline constexpr std::string_view atMost = "FullEvolution";
// "Nothing to Convet Same All Data!": the work would change nothing.
inline constexpr std::string_view nothingToChange = "NothingToChange";
// "Bag is Full!", as the smithy says it.
inline constexpr std::string_view noRoom = "NoBag";

}  // namespace craterwind::practice::refusal
