// The ready-made crater stamps of every weapon, level and item, and the choice among them.
#pragma once

#include <array>

#include "terrain/shape.h"

namespace craterwind::terrain {

inline constexpr int weaponCount = 13;
inline constexpr int weaponLevelCount = 7;
inline constexpr int craterItemCount = 6;

// In pixels of the ground, as the backend sends them to clients and to battle servers.
struct CraterRadii {
  // PolyScaleX[k] is "PolyScaleX<k + 1>", by weapon id. Levels 0 and 1 share the first row.
  std::array<std::array<int, weaponCount>, weaponLevelCount - 1> PolyScaleX{};
  std::array<int, weaponLevelCount> DigScale{};  // of the digging special, by weapon level
  std::array<int, craterItemCount> ItemScale{};  // by battle item
};

struct Crater {
  // The outline's hole is this much smaller than the crater, which leaves a dark rim.
  static constexpr int rimWidth = 8;

  int radius = 0;
  Shape destroy;
  Shape outline;
};

// What decides the size of an explosion's crater.
struct Blast {
  int weaponId = 0;
  int weaponLevel = 0;
  int itemId = 0;  // 0 for none
  bool isWeaponEffect = false;
};

// A service of both the client and the battle server. Its craters are empty until ShapeStart.
class CraterTables {
 public:
  // Replaces every stamp, so that a battle only looks them up.
  void ShapeStart(const CraterRadii& radii);

  // Null when the weapon, the level or the item that decides lies outside the tables.
  const Crater* Choose(Blast blast) const;

 private:
  std::array<std::array<Crater, weaponCount>, weaponLevelCount> shots;
  std::array<Crater, weaponLevelCount> digs;
  std::array<Crater, craterItemCount> items;
};

}  // namespace craterwind::terrain
