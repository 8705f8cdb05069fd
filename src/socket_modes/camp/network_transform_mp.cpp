/*
 * A routine looks at the own avatar every two seconds and emits updatePosition when it has left
 * the last place sent or its still counter has run up to 1. ArenaMapId is tested once, at start,
 * so it must be set by then; at 0 the routine never runs.
 */
#include "socket_modes/camp/network_transform_mp.h"

#include "avatar/pose_code.h"
#include "common/method_extensions.h"
#include "session/user_account_manager.h"
#include "socket_modes/player_record.h"

namespace craterwind::socket_modes {
namespace {

constexpr float lookSeconds = 2;
constexpr float leastMove = 0.00001f;

}  // namespace

void NetworkTransformMP::OnStart() {
  if (networkIdentity->IsControlling() && Service<session::UserAccountManager>().ArenaMapId != 0) {
    Start(IEUpdate());
  }
}

Routine NetworkTransformMP::IEUpdate() {
  Vec2 oldPosition = GetObject().position;
  // It grows by one frame's time at each look, so a still avatar is sent every two minutes.
  float stillCounter = 0;
  for (;;) {
    co_await Seconds(lookSeconds);
    const Vec2 position = GetObject().position;
    stillCounter += FrameSeconds();
    // oldPosition changes only with a send, so steps shorter than leastMove add up over several
    // looks until they count as a move.
    if (Distance(position, oldPosition) < leastMove && stillCounter < 1) continue;
    oldPosition = position;
    stillCounter = 0;
    Send();
  }
}

void NetworkTransformMP::Send() const {
  using common::MethodExtensions::TwoDecimals;
  const Vec2 at = GetObject().position;
  networkIdentity->GetSocket().Emit("updatePosition",
                                    Player{.position = {TwoDecimals(at.x), TwoDecimals(at.y)},
                                           .enumState = avatar::pose::walking,
                                           .facingRight = playerMan->facingRight});
}

}  // namespace craterwind::socket_modes
