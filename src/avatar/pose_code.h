// The numbers that the "State" and "FState" parameters of a figure's and a mount's animators take.
#pragma once

namespace craterwind::avatar {

namespace pose {
inline constexpr int standing = 1;
inline constexpr int walking = 2;
inline constexpr int aiming = 3;
inline constexpr int casting = 7;
inline constexpr int proud = 10;
inline constexpr int jumping = 22;
// Added to walking and jumping when there is no mount.
inline constexpr int onFoot = 50;
}  // namespace pose

// Weapon types.
inline constexpr int bowType = 2;
inline constexpr int wandType = 4;

// Added to a figure's code, never to a mount's.
constexpr int WeaponOffset(int weaponType) {
  return weaponType >= 2 && weaponType <= 5 ? (weaponType - 1) * 100 : 0;
}

}  // namespace craterwind::avatar
