/*
 * Moves an avatar in one of two ways: Walk sets Movement for OnPhysicsStep to apply, or a routine
 * interpolates the position toward a reported goal. Poses go through AnimPlayer, which keeps the
 * bare code in EnumState so that a new rig can take it up again. Only the controlling avatar gets
 * gameMan and the button handlers in OnStart, so Walk and LetGo need that to have run.
 */
#include "socket_modes/camp/player_manager_mp.h"

#include "avatar/name_plate.h"
#include "common/pose_code.h"
#include "engine/scene/world.h"
#include "socket_modes/camp/game_manager_mp.h"

namespace craterwind::socket_modes {
namespace {

namespace pose = common::pose;

constexpr float minAngle = 15;
constexpr float maxAngle = 25;

}  // namespace

// A new mount or weapon brings new animators or another pose; a walk goes on through the change.
void PlayerManagerMP::OnCreate() {
  if (avatar::NamePlate* found = charManager->Plate()) {
    plate = found->GetObject();
    // Read before any drop, since DropPlate measures from this height each time and drops
    // therefore never add up.
    plateRest = plate->position.y;
  }
  charManager->rigged.Connect(this, [this](const avatar::FighterRig&) {
    EnumState == pose::walking ? AnimPlayer(pose::walking) : Halt();
  });
}

void PlayerManagerMP::OnStart() {
  if (!networkIdentity->IsControlling()) return;
  SelectPanel->Show();
  // The own avatar is never hidden in a crowd.
  GetObject().Get<SortingGroup>().order = 1;
  gameMan = GetRuntime().GetWorld().FindByTag("GameManagerMp")->Get<GameManagerMP>();
  gameMan->Welcome(GetObject());
  // Halfway between the two angles: (15 + 25) / 2 = 20.
  lastRotation = static_cast<float>(RoundToInt((minAngle + maxAngle) / 2));
  SetRotation(lastRotation);

  gameMan->Button1->pressed.Connect(this, &PlayerManagerMP::WalkLeft);
  gameMan->Button2->pressed.Connect(this, &PlayerManagerMP::WalkRight);
  gameMan->Button1->released.Connect(this, &PlayerManagerMP::LetGo);
  gameMan->Button2->released.Connect(this, &PlayerManagerMP::LetGo);
}

void PlayerManagerMP::DropPlate(float drop) {
  plateDrop = drop;
  if (plate) plate->position.y = plateRest - drop;
}

void PlayerManagerMP::OnPhysicsStep() {
  if (Movement == 0 || lockPlayer) return;
  Object& body = GetObject();
  // At 0.02 seconds a frame this is 3 * 0.02 = 0.06 units, turned along the body's angle before x
  // is held within the street.
  const Vec2 step{static_cast<float>(Movement) * speedX * FrameSeconds(), 0};
  body.position += step.Rotated(body.angle);
  body.position.x =
      std::clamp(body.position.x, -GameManagerMP::halfWidth, GameManagerMP::halfWidth);
}

void PlayerManagerMP::Walk(int direction) {
  if (lockPlayer || isShooting) return;
  facingRight = direction > 0;
  FlipPlayer(facingRight);
  gameMan->soundManager->StandardClip(SoundManager::walkClip);
  Movement = direction;
  AnimPlayer(pose::walking);
}

// On a keyboard the next key is often down before the last is up.
void PlayerManagerMP::LetGo() {
  if (gameMan->Button1->Held()) return WalkLeft();
  if (gameMan->Button2->Held()) return WalkRight();
  StopMoving();
}

void PlayerManagerMP::StopMoving() {
  if (lockPlayer) return;
  Movement = 0;
  Halt();
}

void PlayerManagerMP::Halt() {
  AnimPlayer(pose::standing);
  // Must follow AnimPlayer, which has just set this animator to "Enrage".
  Rig().manim->Play("Normal");
}

void PlayerManagerMP::AnimPlayer(int stado) {
  const avatar::FighterRig& rig = Rig();
  EnumState = stado;
  // Only an avatar on foot drives FState, where walking alone takes the onFoot offset. The
  // weapon's offset goes to panim's State and never into EnumState, which is compared with the
  // bare codes.
  if (rig.mountId == avatar::noMount) {
    rig.panim->SetInteger("FState", stado == pose::walking ? stado + pose::onFoot : stado);
  }
  rig.anim->SetInteger("State", stado);
  rig.panim->SetInteger("State", stado + common::WeaponOffset(rig.playerData->look.WeaponType));
  rig.manim->Play("Enrage");
}

// The name plate keeps itself upright.
void PlayerManagerMP::FlipPlayer(bool Facing) {
  Rig().mountSoundManager->facingRight = Facing;
  float& width = GetObject().scale.x;
  // The sign carries the side and the magnitude the size, so repeating a side changes nothing:
  // -1.2 facing right becomes 1.2, and stays so.
  width = Facing ? std::abs(width) : -std::abs(width);
}

void PlayerManagerMP::StarWalkingAuto(Vec2 goalPosition, bool facing) {
  // The old walk has to end first, or two routines would write the position in turn.
  WalkIE.Stop();
  AnimPlayer(pose::walking);
  WalkIE = Start(WalkTo(goalPosition, facing));
}

// The time comes from the horizontal distance alone; the height follows in proportion.
Routine PlayerManagerMP::WalkTo(Vec2 goal, bool facing) {
  const Vec2 start = GetObject().position;
  // Six units across take 6 / 3 = 2 seconds. With no horizontal distance the loop is skipped,
  // which also avoids dividing by zero, and the avatar only turns and halts.
  const float duration = std::abs(goal.x - start.x) / speedX;
  FlipPlayer(start.x <= goal.x);
  for (float elapsed = 0; elapsed < duration;) {
    co_await NextFrame();
    elapsed += FrameSeconds();
    GetObject().position = Lerp(start, goal, elapsed / duration);
  }
  FlipPlayer(facing);
  Halt();
}

Routine PlayerManagerMP::PositionSmoothing2(Vec2 goalPosition, bool facing, int enumState) {
  constexpr int steps = 40;
  constexpr float stepSeconds = 0.05f;  // a glide of two seconds
  const Vec2 start = GetObject().position;
  FlipPlayer(facing);
  for (int step = 1; step <= steps; ++step) {
    // Set again at each step, so a pose changed during the glide, as by a new rig, gives way to
    // enumState at the next one.
    AnimPlayer(enumState);
    co_await Seconds(stepSeconds);
    GetObject().position = Lerp(start, goalPosition, static_cast<float>(step) / steps);
  }
  StopMovingLerp();
}

void PlayerManagerMP::StopMovingLerp() { AnimPlayer(pose::standing); }

}  // namespace craterwind::socket_modes
