// The numbers that the "State" and "FState" parameters of a figure's and a mount's animators take.
// A battle's stances travel as these codes (battle_protocol::Stance), so they are declared here,
// beneath both the figure and the wire.
#pragma once

namespace craterwind::common {

namespace pose {
inline constexpr int standing = 1;
inline constexpr int walking = 2;
inline constexpr int aiming = 3;
inline constexpr int casting = 7;
inline constexpr int proud = 10;
inline constexpr int jumping = 22;
// A skill called: no figure state takes it, so the figure keeps the pose it had.
inline constexpr int calling = 23;
// Added to walking and jumping when there is no mount.
inline constexpr int onFoot = 50;
}  // namespace pose

// Weapon types.
inline constexpr int bowType = 2;
inline constexpr int wandType = 4;

// A figure's code of a gait: without a mount, walking and jumping have codes of their own.
constexpr int GaitCode(int gait, bool mounted) {
  const bool moving = gait == pose::walking || gait == pose::jumping;
  return moving && !mounted ? gait + pose::onFoot : gait;
}

// Added to a figure's code, never to a mount's.
constexpr int WeaponOffset(int weaponType) {
  return weaponType >= 2 && weaponType <= 5 ? (weaponType - 1) * 100 : 0;
}

}  // namespace craterwind::common
