/*
 * Builds the circular stamps for every radius in ShapeStart, so that Choose only picks an entry: a
 * battle item decides first, then the digging special, then weapon and level.
 */
#include "terrain/crater_tables.h"

#include <algorithm>

#include "engine/core/error.h"

namespace craterwind::terrain {
namespace {

constexpr int diggingWeapon = 7;

Crater MakeCrater(int radius) {
  // Clamped first, so that the stored radius matches the stamps. A radius of 30 gets an outline of
  // 22.
  radius = std::clamp(radius, 0, Shape::maxRadius);
  return {radius, Shape::GenerateShapeCircle(radius),
          Shape::GenerateShapeCircle(radius - Crater::rimWidth)};
}

template <class Table>
const Crater* Entry(const Table& table, int index) {
  return InRange(table, index) ? &At(table, index) : nullptr;
}

}  // namespace

void CraterTables::ShapeStart(const CraterRadii& radii) {
  for (int level = 0; level < weaponLevelCount; ++level) {
    const auto& byWeapon = At(radii.PolyScaleX, std::max(level - 1, 0));
    std::ranges::transform(byWeapon, At(shots, level).begin(), MakeCrater);
  }
  std::ranges::transform(radii.DigScale, digs.begin(), MakeCrater);
  std::ranges::transform(radii.ItemScale, items.begin(), MakeCrater);
}

const Crater* CraterTables::Choose(Blast blast) const {
  // An item beyond the table gives null, without falling back to the weapon.
  if (blast.itemId >= 1) return Entry(items, blast.itemId);
  // Guards both lookups below, as shots and digs are indexed by level alike.
  if (!InRange(shots, blast.weaponLevel)) return nullptr;
  if (blast.weaponId == diggingWeapon && blast.isWeaponEffect) return &At(digs, blast.weaponLevel);
  return Entry(At(shots, blast.weaponLevel), blast.weaponId);
}

}  // namespace craterwind::terrain
