#include "fighter_presentation/poses.h"

#include "common/pose_code.h"

namespace craterwind::fighter_presentation {
namespace {

namespace pose = common::pose;
using common::WeaponOffset;

// The weapon offsets begin here.
constexpr int baseCodeLimit = 100;

int Gait(bool walking, bool jumping) {
  if (jumping) return pose::jumping;
  return walking ? pose::walking : pose::standing;
}

// The common rule: on foot, a moving fighter has codes of its own.
PoseCodes Moving(int gait, int weaponOffset, bool mounted) {
  if (mounted) return {.body = gait, .fighter = gait + weaponOffset};
  const int onFoot = common::GaitCode(gait, false);
  return {.body = gait, .fighter = onFoot + weaponOffset, .foot = onFoot};
}

}  // namespace

int IdleCode(int weaponType) { return pose::standing + WeaponOffset(weaponType); }

int PoseSet(int weaponType) { return WeaponOffset(weaponType) == 0 ? 1 : weaponType; }

PoseCodes PoseFor(const message::SetState& state, Bearing bearing) {
  // A stance from the wire is the code of its pose.
  const int base = static_cast<int>(state.states);
  const int offset = state.isUseItem ? 0 : WeaponOffset(bearing.weaponType);
  const bool isGait = base == pose::standing || base == pose::walking || base == pose::jumping;

  PoseCodes codes{.body = base};
  if (isGait) {
    codes = Moving(base, offset, bearing.mounted);
  } else if (base < baseCodeLimit) {
    codes.fighter = base + offset;
  }
  if (state.isOnJump) {
    codes.body = pose::jumping;
    if (codes.foot && base == pose::walking) codes.foot = common::GaitCode(pose::jumping, false);
  }
  // A charging fighter keeps its aim while its legs follow.
  if (state.isStartFire) codes.fighter.reset();
  return codes;
}

PoseCodes PoseFor(const message::StartFire& fire, Bearing bearing) {
  const bool casts = fire.effectype == battle_protocol::EffectType::Shield;
  const int offset = fire.isUseItem ? 0 : WeaponOffset(bearing.weaponType);
  PoseCodes codes{.fighter = (casts ? pose::casting : pose::aiming) + offset};
  if (!bearing.mounted) {
    codes.foot = Gait(fire.inWalk, false);
  } else if (!fire.isOnJump) {
    codes.body = Gait(fire.inWalk, false);
  }
  return codes;
}

// Unlike SetState, it gives a walker on foot the plain walking codes.
PoseCodes PoseFor(const message::OStopShoot& stop, Bearing bearing) {
  const int gait = Gait(stop.inWalk, false);
  PoseCodes codes{.body = gait, .fighter = gait + WeaponOffset(bearing.weaponType)};
  if (!bearing.mounted && (stop.inWalk || !bearing.isEnemy)) codes.foot = gait;
  return codes;
}

PoseCodes PoseFor(const message::FreezeEffect& freeze, Bearing bearing) {
  PoseCodes codes = Moving(pose::standing, WeaponOffset(bearing.weaponType), bearing.mounted);
  if (freeze.isStartFire) codes.fighter.reset();
  return codes;
}

// Whoever takes a bomb in mid-air is posed like a rider, with the legs left as they are.
PoseCodes PoseFor(const message::ShowItemBomb& bomb, Bearing bearing) {
  return Moving(Gait(bomb.isWalk, bomb.isOnJump), 0, bearing.mounted || bomb.isOnJump);
}

PoseCodes PoseFor(const message::HideItemBomb& bomb, Bearing bearing) {
  return Moving(Gait(bomb.isWalk, bomb.isOnJump), WeaponOffset(bearing.weaponType),
                bearing.mounted);
}

}  // namespace craterwind::fighter_presentation
