#include "session/tiers.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/core/error.h"

namespace craterwind::session {
namespace {

// Counts from 1. A level past the last band is no real level, and falls back to the first.
int Band(int level, std::span<const int> lastLevels) {
  const auto band = std::ranges::lower_bound(lastLevels, level);
  return band == lastLevels.end() ? 1 : static_cast<int>(band - lastLevels.begin()) + 1;
}

}  // namespace

int LevelTier(int level) { return Band(level, std::array{10, 20, 40, 60, 80, 100, 110, 120}); }

int TierWeaponz(int weaponLevel) { return Band(weaponLevel, std::array{4, 8, 11, 14, 17, 19, 20}); }

Color TierColor(int tier) {
  constexpr Color grey{169, 169, 169};
  constexpr Color gold{255, 215, 0};
  constexpr std::array<Color, 9> colors{
      {grey, grey, {20, 255, 20}, {0, 129, 231}, {231, 0, 220}, {231, 24, 0}, gold, gold, gold}};
  return AtOr(colors, tier, grey);
}

// In the inks of the game's palette, like everything else on the screen: the channels are lobby,
// team, guild, world, private, reply and the guild's notices.
Color ChatColor(int messageType) {
  constexpr std::array<Color, 7> colors{{palette::white, palette::blue, palette::leaf,
                                         palette::gold, palette::red, palette::red, palette::leaf}};
  Color color = AtOr(colors, messageType, palette::white);
  color.a = 200;
  return color;
}

}  // namespace craterwind::session
