// The bands, colours and marks by which an item's worth is shown.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/color.h"
#include "items/model/item.h"

namespace craterwind::items {

// Chests and stones come in three families of five grades, numbered on from id 1.
inline constexpr int gradeCount = 5;
inline constexpr int lastGradedId = 3 * gradeCount;
// Both count from 0.
constexpr int FamilyOf(int id) { return (id - 1) / gradeCount; }
constexpr int GradeOf(int id) { return (id - 1) % gradeCount; }

// From 1 to 6; 0 for a level that is out of range.
int ItemTier(int level);
int MountTier(int level);
Color TierColor(int tier);

// A weapon's follows its evolution.
int ShownQuality(const Item& item);

// The tag of a quality, for the card and for pets.
struct QualityTag {
  std::string_view name;
  std::string_view color;
};
inline constexpr std::array<QualityTag, 6> qualityTags{{{"Plain", "#A9855C"},
                                                        {"Common", "#8E89A0"},
                                                        {"Fine", "#4FAE38"},
                                                        {"Rare", "#2E9BDB"},
                                                        {"Epic", "#A24FDD"},
                                                        {"Legendary", "#F5A114"}}};

struct Mark {
  std::string_view text;
  Color color;
};
// Without text for a weapon that has not evolved.
Mark EvolutionMark(int energyLevel);

}  // namespace craterwind::items
