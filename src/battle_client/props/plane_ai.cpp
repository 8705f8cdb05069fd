/*
 * Flies a plane through two paths that meet in its angle: the routine Fly changes the pitch step
 * by step, and OnFrame turns whatever angle stands into a velocity. Fly waits for each half loop,
 * dive and correction to end before it goes on, so they never overlap. A half loop leaves
 * facingRightx as it was, and OverTheTop records that the plane now flies the other way. While
 * diev is set the velocity is no longer renewed, though Fly runs on.
 */
#include "battle_client/props/plane_ai.h"

#include <array>

#include "engine/device/audio.h"
#include "engine/physics/body.h"
#include "engine/scene/element.h"

namespace craterwind::battle_client {
namespace {

constexpr std::array cruiseOffsets{0.5f, 0.8f, 1.0f, 1.2f, 1.5f};
constexpr std::array<float, 8> turnBackDistances{10, 13, 16, 18, 19, 21, 24, 26};
constexpr std::array<float, 8> diveDistances{12, 13, 15, 17, 19, 21, 24, 26};
constexpr float pitchStep = 15;
constexpr float onItsBack = 180;
constexpr float stepSeconds = 0.1f;
constexpr float ceiling = 4;
constexpr float lowestOnItsBack = 6;
constexpr float highestOnItsBack = 8;

}  // namespace

void PlaneAI::Read(Attributes& xml) {
  xml.Read("facingRightx", facingRightx);
  xml.Read("UpAndDown", UpAndDown);
  xml.Read("BabaPlane", BabaPlane);
  xml.Read("speedX", speedX);
  xml.Read("guardxposition", guardxposition);
  xml.Read("Stif", Stif);
  xml.Read("SDive", SDive);
}

void PlaneAI::OnFrame() {
  if (!diev) MovePlayer();
}

void PlaneAI::MovePlayer() {
  // Facing left at a speed of 5 gives (-5, 0), which an angle of 180 turns into (5, 0).
  const Vec2 ahead{facingRightx ? speedX : -speedX, 0};
  GetObject().Get<Body>().SetVelocity(ahead.Rotated(GetObject().angle));
}

Routine PlaneAI::Fly() {
  facingRightx ? WalkRight() : WalkLeft();
  Random& random = GetRuntime().Rng();
  float turnBackAt = random.Pick(turnBackDistances);
  float diveAt = random.Pick(diveDistances);
  for (;;) {
    const float cruise = BabaPlane + random.Pick(cruiseOffsets);
    // Say it guards 0 and faces right. At 14 with a turnBackAt of 13 it half loops and flies left
    // on its back, and at -16 with a diveAt of 15 it dives and flies right again.
    const float gap = std::abs(guardxposition - GetObject().position.x);
    if (!OverTheTop && HeadsAway() && gap > turnBackAt) {
      turnBackAt = random.Pick(turnBackDistances);
      co_await HalfLoop();
    }
    // On its back it flies against its facing.
    if (OverTheTop && !HeadsAway() && gap > diveAt) {
      diveAt = random.Pick(diveDistances);
      co_await Dive();
    }
    co_await KeepHeight(cruise);
    co_await Seconds(0.5f);
  }
}

Routine PlaneAI::HalfLoop() {
  Service<Audio>().PlayAt(GetObject().WorldPosition(), Stif);
  // Twelve steps, from 15 to 180 degrees, take 1.2 seconds.
  for (float pitch = pitchStep; pitch <= onItsBack; pitch += pitchStep) {
    WalkUp(pitch);
    co_await Seconds(stepSeconds);
    OverTheTop = true;
  }
}

Routine PlaneAI::Dive() {
  Service<Audio>().PlayAt(GetObject().WorldPosition(), SDive);
  // It goes on round from 195 to 345 degrees, and the last step is written as 0 and not 360, so
  // the next loop starts afresh.
  for (float pitch = onItsBack + pitchStep; pitch < 2 * onItsBack; pitch += pitchStep) {
    WalkUp(pitch);
    co_await Seconds(stepSeconds);
  }
  WalkUp(0);
  co_await Seconds(0.15f);
  OverTheTop = false;
}

Routine PlaneAI::KeepHeight(float cruise) {
  // This is a reference, so the second test in each branch sees the height after a first
  // correction has flown its second.
  const float& height = GetObject().position.y;
  if (OverTheTop) {
    // Past the top the pitches work the other way: 165 degrees climbs and 195 sinks.
    if (height < lowestOnItsBack) co_await Correct(onItsBack - pitchStep, onItsBack);
    if (height > highestOnItsBack) co_await Correct(onItsBack + pitchStep, onItsBack);
  } else {
    if (height < cruise) co_await Correct(pitchStep, 0);
    if (height >= (UpAndDown ? cruise : ceiling)) co_await Correct(-pitchStep, 0);
  }
}

Routine PlaneAI::Correct(float pitch, float level) {
  WalkUp(pitch);
  co_await Seconds(1);
  WalkUp(level);
}

void PlaneAI::Head(bool right) {
  facingRightx = right;
  // The picture faces left, so facing right takes a negative scale. Only the sign is set, which
  // keeps the size and lets a repeated call change nothing.
  GetObject().scale.x = std::copysign(GetObject().scale.x, right ? -1.0f : 1.0f);
}

// The sign follows the facing, so a positive pitch lifts the nose on either side.
void PlaneAI::WalkUp(float degrees) { GetObject().angle = facingRightx ? degrees : -degrees; }

bool PlaneAI::HeadsAway() const {
  return (GetObject().position.x > guardxposition) == facingRightx;
}

}  // namespace craterwind::battle_client
