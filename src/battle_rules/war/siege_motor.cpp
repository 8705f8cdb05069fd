/*
 * Rolls a siege engine along for a limited time, and takes it away once it is wrecked or tipped
 * over. RunSiege starts or restarts the run, OnTick advances it, and Stop ends it. Both ends go
 * through SetMoving, so that the flag, the speed its riders see and the locks change together.
 */
#include "battle_rules/war/siege_motor.h"

#include "net/multiplayer/network_manager.h"

namespace craterwind::battle_rules {
namespace {

constexpr float MaxTimeRun = 10;
constexpr float LandSpeed = 2;

constexpr float wreckSeconds = 3.25f;
constexpr float tippedWreckSeconds = 2.25f;
constexpr float tippedBlastSeconds = 0.5f;

}  // namespace

void SiegeMotor::RunSiege() {
  TimeRun = 0;
  SetMoving(true);
  port.Send(war_message::RunAnim{1});
}

void SiegeMotor::sLoadStart(const Ref<net::Connection>& client, int myteam) const {
  port.SendTo(client, war_message::SiegeLoadStart{.unit = State(), .myteam = myteam});
}

void SiegeMotor::OnConfigured() {
  timeMinus = Data().TimeMinus;
  SetMoving(false);
}

void SiegeMotor::OnTick() {
  Object& object = GetObject();
  if (!IsDead() && HasTippedOver(object.angle)) {
    Fall();
    Stop();
    port.Send(war_message::sDeath{tippedBlastSeconds});
    RemoveAfter(tippedWreckSeconds);
  }
  if (!isMove) return;
  TimeRun += timeMinus;
  // The tick that reaches the limit no longer moves it: with a step of 0.5, the 20th tick stops it
  // after 19 moves.
  if (TimeRun >= MaxTimeRun) return Stop();
  object.position += Vec2{LandSpeed * net::NetworkManager::tickSeconds, 0}.Rotated(object.angle);
}

void SiegeMotor::DamageHit(const war_message::sDamageHit& hit) {
  if (hit.isDead) {
    Stop();
    RemoveAfter(wreckSeconds);
  }
  port.Send(hit);
}

void SiegeMotor::SetMoving(bool moving) {
  isMove = moving;
  GetObject().Get<SiegeDeck>().speed = moving ? LandSpeed : 0;
  moving ? UnLockConstrain() : LockConstrain();
}

void SiegeMotor::Constrain(bool locked) const {
  auto& body = GetObject().Get<Body>();
  // Only sideways movement and turning are locked; height is left free even at rest.
  body.FreezeX(locked);
  body.FreezeRotation(locked);
}

void SiegeMotor::Stop() {
  if (!isMove) return;
  SetMoving(false);
  port.Send(war_message::RunAnim{0});
}

}  // namespace craterwind::battle_rules
