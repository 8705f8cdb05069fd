/*
 * Copies what a shot's origin knows into the fighter's reused shot record, leaving the rest, such
 * as power, weapon and team, for the caller to set before it sends.
 */
#include "socket_modes/fighter/records.h"

#include "common/method_extensions.h"

namespace craterwind::socket_modes {

void FillOrigin(BulletData& shot, const ShotOrigin& origin) {
  using common::MethodExtensions::TwoDecimals;
  shot.activator = origin.activator;
  shot.position = {TwoDecimals(origin.from.x), TwoDecimals(origin.from.y)};
  shot.direction = {0, 0};
  shot.facingRight = origin.facingRight;
  shot.triden = origin.triden;
  shot.ownertag = origin.ownertag;
  shot.spremain = origin.spremain;
  shot.battletype = origin.battletype;
  shot.round = origin.round;
  shot.turn = origin.turn;
}

}  // namespace craterwind::socket_modes
