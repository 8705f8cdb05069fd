/*
 * Decides when a player's place is worth sending and emits it over that player's socket. OnStart
 * turns a sender off unless this client controls the object; after that a frame or a timed wait
 * calls Look, which compares Now with the last remembered values. When Look says yes, the sender
 * fills its one reused record and emits it. The fighters' Now reads the controller unchecked, so
 * Look must not run before OnStart has found it.
 */
#include "socket_modes/position_senders.h"

#include "common/method_extensions.h"
#include "common/pose_code.h"
#include "session/synced_config.h"
#include "session/user_account_manager.h"

namespace craterwind::socket_modes {
namespace {

constexpr float turnLook = 0.2f;  // seconds
constexpr float campLook = 2;
// Compared with a squared distance, so a move under 0.00001 units counts as standing still.
constexpr float leastMove = 1e-10f;  // squared

float Rounded(float value) { return common::MethodExtensions::TwoDecimals(value); }

}  // namespace

// What every fighter's sender puts in the record alike.
void PositionSender::Describe(Player& player, int state) const {
  const Vec2 at = GetObject().WorldPosition();
  // Rounding happens only in the record. Look compares the raw values, so a tiny move can cause a
  // send whose rounded place is unchanged.
  player.position = {Rounded(at.x), Rounded(at.y)};
  player.facingRight = FacingRight();
  player.enumState = state;
  player.tankRotation = Rounded(GetObject().angle);
  player.barrelRotation = Rounded(Now().barrel);
}

void PositionSender::OnCreate() {
  networkIdentity = &GetObject().Get<session::NetworkIdentity>();
  // Only the place is seeded; a fighter whose watched tilt, barrel or state is not 0 counts as
  // changed at the first look.
  old.position = GetObject().WorldPosition();
}

bool PositionSender::Look() {
  const Watched now = Now();
  const Vec2 moved = now.position - old.position;
  const bool unchanged =
      moved.x * moved.x + moved.y * moved.y < leastMove && (!row.tilt || now.tilt == old.tilt) &&
      (!row.barrel || now.barrel == old.barrel) && (!row.state || now.state == old.state);
  if (unchanged) {
    stillCounter += FrameSeconds();
    if (stillCounter < 1) return false;
    stillCounter = 0;
    return true;
  }
  // Reached only on a change: smaller moves leave the old place alone, so a slow drift adds up
  // until it is sent.
  old = now;
  stillCounter = 0;
  return true;
}

void NetworkTransform::OnStart() {
  controller = GetObject().Find<PlayerManager>();
  if (!controller || !networkIdentity->IsControlling()) return SetEnabled(false);
  if (controller->Mode() == BattleType::Turn) {
    Start(IEUpdate());
  } else {
    Start(IEUpdateRO());
  }
}

Watched NetworkTransform::Now() const {
  return {.position = GetObject().WorldPosition(),
          .tilt = GetObject().angle,
          .barrel = controller->lastRotation,
          .state = controller->EnumStatex};
}

Routine NetworkTransform::IEUpdate() {
  for (;;) {
    co_await Seconds(turnLook);
    if (Look()) sendData();
  }
}

Routine NetworkTransform::IEUpdateRO() {
  Log().Info("RO TRANSFORM Start");
  for (;;) {
    // Read anew on each pass, so a changed interval applies from the next wait.
    co_await Seconds(Service<session::SyncedConfig>().roRunTime);
    if (Look()) sendDataRO();
  }
}

// A locked fighter sends nothing, though what it did is remembered: it goes out with the next
// change or the resend.
void NetworkTransform::sendData() {
  Player& player = Record();
  player.PlayerMove = 0;
  if (controller->state.lockPlayer) return;
  Describe(player, controller->EnumState);
  player.PlayerMove = 1;
  player.CurrentRound = controller->CurrentRound;
  player.Currentturn = controller->Currentturn;
  // Raised only past the lock check, so a skipped send uses up no number.
  player.SyncTurn = ++controller->WalkFrame;
  networkIdentity->GetSocket().Emit("updatePositionTurn", player);
}

void NetworkTransform::sendDataRO() {
  Player& player = Record();
  player.PlayerMove = 0;
  Describe(player, controller->EnumState);
  networkIdentity->GetSocket().Emit("updatePositionRO", player);
}

void NetworkTransformRO::OnStart() {
  controller = GetObject().Find<PlayerManagerRO>();
  if (!controller || !networkIdentity->IsControlling()) SetEnabled(false);
}

Watched NetworkTransformRO::Now() const {
  return {.position = GetObject().WorldPosition(),
          .tilt = GetObject().angle,
          .barrel = controller->lastRotation};
}

void NetworkTransformRO::OnFrame() {
  if (!Look()) return;
  // One flag picks both the state and the event, so the two stay paired.
  const bool scene = controller->variant.zones;
  Player& player = Record();
  Describe(player, scene ? controller->stateStatus : controller->EnumState);
  networkIdentity->GetSocket().Emit(scene ? "updatePosition" : "updatePositionRO", player);
}

void NetworkTransformMP::OnStart() {
  if (!networkIdentity->IsControlling()) return SetEnabled(false);
  if (Service<session::UserAccountManager>().ArenaMapId == 0) return;
  Log().Info("IE UPDATE POSITION>>>>>>>>>>>>>>>>>>>>>>");
  Start(IEUpdate());
}

Routine NetworkTransformMP::IEUpdate() {
  for (;;) {
    co_await Seconds(campLook);
    if (!Look()) continue;
    // Uses the same position that Now watches, not the world position Describe would send; the
    // rotations stay 0.
    const Vec2 at = GetObject().position;
    Player& player = Record();
    player.position = {Rounded(at.x), Rounded(at.y)};
    player.enumState = common::pose::walking;
    player.facingRight = playerMan->facingRight;
    networkIdentity->GetSocket().Emit("updatePosition", player);
  }
}

}  // namespace craterwind::socket_modes
