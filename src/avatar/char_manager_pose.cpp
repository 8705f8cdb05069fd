/*
 * Shows characters in panels, either as a posed figure that can be animated or as a still
 * portrait. On creation the builder makes sure that a driver sits on its object and connects it to
 * rigged, so each emitted rig rebinds the driver's animators. Poses asked of the driver before the
 * first rig are ignored. ShowFigure and ShowPortrait clear the stage and fill it from a template.
 */
#include "avatar/char_manager_pose.h"

#include "avatar/name_plate.h"
#include "common/pose_code.h"
#include "engine/core/error.h"
#include "engine/scene/element.h"

namespace craterwind::avatar {
namespace {

namespace pose = common::pose;
using common::WeaponOffset;

// A weapon type comes from a peer; one without states of its own stands like type 0.
int KnownType(int weaponType) {
  // An offset of 0 marks a type as unknown, except for type 1, which is accepted outright. The
  // result becomes part of a state's name, so an unknown type ends up as Idle0 or Pose0.
  return WeaponOffset(weaponType) != 0 || weaponType == 1 ? weaponType : 0;
}

}  // namespace

void PlayerManagerPO::AssignAnim(Ref<Animator> mount, Ref<Animator> body, Ref<Animator> face) {
  anim = std::move(mount);
  panim = std::move(body);
  manim = std::move(face);
}

void PlayerManagerPO::AnimPlayer(int state) {
  if (!anim) return;
  anim->SetInteger("State", state);
  panim->SetInteger("State", state + WeaponOffset(WeaponType));
}

void PlayerManagerPO::AnimPlayerRear(int state) {
  if (!anim) return;
  panim->Play(fmt::format("Idle{}", KnownType(WeaponType)));
  anim->Play("Rearing");
  panim->SetInteger("State", state + WeaponOffset(WeaponType));
  manim->Play("Greedy");
}

void PlayerManagerPO::AnimProperPose() {
  if (!anim) return;
  panim->Play(fmt::format("Idle{}", KnownType(WeaponType)));
  AnimPlayer(pose::standing);
  // The animators are looked at again when the second has passed: the face is tested here, and
  // AnimPlayer makes its own test.
  After(1, [this] {
    if (manim) manim->Play("Greedy");
    AnimPlayer(pose::proud);
  });
}

void PlayerManagerPO::FlipPlayer(bool facingRight) {
  for (const NamePlate* plate : GetObject().FindAllBelow<NamePlate>()) {
    float& scale = plate->GetObject().scale.x;
    // Only the sign is set and the size is kept, so repeated calls do not flip the plate back: 0.8
    // facing left becomes -0.8 and stays there.
    scale = std::copysign(scale, facingRight ? 1.0f : -1.0f);
  }
}

void CharManagerPose::Read(Attributes& xml) { xml.Read("isShield", isShield); }

void CharManagerPose::OnCreate() {
  // A driver that is already on the object is kept, together with its settings.
  if (GetObject().Find<PlayerManagerPO>() == nullptr) GetObject().Add<PlayerManagerPO>();
  rigged.Connect(this, [this](const FighterRig& built) {
    Driver().AssignAnim(built.anim, built.panim, built.manim);
  });
}

const FighterRig& CharManagerPose::IStart(int mountId, const Look& look, int level) {
  WritePlate(level);
  if (NamePlate* plate = Plate(); plate != nullptr && !isShield) {
    plate->ShowGender(look.GenderId);
    plate->ShowLevelShield(level);
  }
  DeletePet();
  Build(mountId, look);
  // The driver adds the offset of this weapon to each state, so it is told before listeners of
  // rigged can ask for a pose.
  Driver().weaponId = look.GunId;
  Driver().WeaponType = look.WeaponType;
  rigged.Emit(rig);
  return rig;
}

void CharManagerPose::IStartPose(int mountId) { Manim = HangMount(mountId).Get<Animator>(); }

CharManagerPose& ShowFigure(Object& stage, const Look& look, int mountId, int petId) {
  stage.DestroyChildren();
  auto& posed = stage.Instantiate("avatar/doll").Get<CharManagerPose>();
  posed.IStart(mountId, look, 1);
  // IStart deletes the pet, so a pet can be given only after it.
  posed.ChangePet(petId);
  posed.Driver().AnimPlayer(pose::standing);
  return posed;
}

PlayerData& ShowPortrait(Object& stage, const Look& look) {
  stage.DestroyChildren();
  auto& figure = stage.Instantiate("avatar/portrait").Part<PlayerData>("PlayerFightData");
  figure.look = look;
  // Set before LoadChar, so that the figure is loaded with the mask on.
  figure.IsMasking = true;
  figure.LoadChar();
  Object& object = figure.GetObject();
  object.Part("GunPos").Hide();
  object.Part("ShieldHolder").Hide();
  auto& body = object.Get<Animator>();
  body.Play(fmt::format("Pose{}", KnownType(look.WeaponType)));
  // Stops the animator, which holds the body in the pose just chosen.
  body.speed = 0;
  return figure;
}

}  // namespace craterwind::avatar
