// What enlarging the bag gives and costs. The configuration has no keys for it, so the dialog and
// the practice backend both take it from here.
#pragma once

namespace craterwind::items {

inline constexpr int bagUpgradeSlots = 10;
inline constexpr int bagUpgradeGems = 100;

}  // namespace craterwind::items
