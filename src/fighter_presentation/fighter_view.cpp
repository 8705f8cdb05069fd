/*
 * Binds a fighter's shared state to the body it is given and fits the dressing to that body. A
 * player's figure arrives by the builder's signal, and Assign copies its rig and weapons before it
 * places, sizes and marks by them. A beast comes through AssignBody instead, which fills only the
 * body's animator. Poses then go out through Strike, and an animator that is still empty ignores
 * them.
 */
#include "fighter_presentation/fighter_view.h"

#include "avatar/name_plate.h"
#include "engine/scene/element.h"
#include "fighter_presentation/figure_foresight.h"
#include "fighter_presentation/parts/fighter_markers.h"
#include "fighter_presentation/parts/sfx_proj_man.h"
#include "fighter_presentation/rig_steps.h"

namespace craterwind::fighter_presentation {
namespace {

// With room for big hair and helmets. The dressing is drawn for a fighter on foot.
constexpr float heightOnFoot = 2.9f;
constexpr float heightMounted = 3.8f;

}  // namespace

void FighterView::Read(Attributes& xml) {
  xml.Read("isEnemy", isEnemy);
  xml.Read("isNoFighter", isNoFighter);
  xml.Read("DeathType", DeathType);
}

void FighterView::OnCreate() {
  dressing->Part("ShieldObj").Show(!isEnemy);
  // Assign can run more than once, as the signal comes with each figure built.
  builder->rigged.Connect(this, &FighterView::Assign);
}

void FighterView::Assign(const avatar::FighterRig& built) {
  // Has to come first: the two calls below, the hand and GetBearing all read the rig kept here.
  rig = built;
  AssignAnim();
  AssignVfx();
  weaponId = builder->weaponId;
  weaponId2 = builder->weaponId2;
  WeaponType = builder->WeaponType;

  // On a rebuild the next line overwrites the reference, after which nothing here could remove the
  // earlier hand.
  if (hand) hand->Destroy();
  hand = rig.WeaponHand->Instantiate("battle/fighter/hand");
  PlaceFirePoint(GetObject().Part("bulletSpawnPoint"), rig.mountId);
  SetHeight(GetBearing().mounted ? heightMounted : heightOnFoot);
  if (builder->CaravanId > 0) {
    dressing->Get<FighterMarkers>().ShowLoad(battle_protocol::Load{builder->CaravanId});
  }
  Sounds().TimerStart();
  RadarOn(builder->TeamId);
  // Its moods and its second weapon are made ready while the battle counts down to its start.
  if (rig.manim) {
    // With no playerData the face stands for the whole figure. ForeseeFigure sees that both are
    // the same object and leaves the figure's own tracks out.
    const Object& face = rig.manim->GetObject();
    ForeseeFigure(GetRuntime(), rig.playerData ? rig.playerData->GetObject() : face, face);
  }
}

void FighterView::AssignAnim() {
  anim = OptionalAnimator(rig.anim);
  panim = OptionalAnimator(rig.panim);
  manim = OptionalAnimator(rig.manim);
}

void FighterView::AssignVfx() { rig.mountSoundManager->PlayMan = GetObject(); }

void FighterView::AssignBody(Animator& body, float height, const std::string& name) {
  anim = OptionalAnimator(body);
  SetHeight(height);
  dressing->Part<avatar::NamePlate>("Canvas").SetNames(name, "", "");
  RadarOn(battle_protocol::blueTeam);
}

void FighterView::SetHeight(float height) {
  dressing->Part("Crown").position.y = height;
  dressing->Part("Waist").position.y = height / 2;
  // On foot the growth is 1. Mounted it is 3.8 / 2.9, about 1.31, with the crown at 3.8 and the
  // waist at 1.9.
  const float growth = height / heightOnFoot;
  // Set before the calls below, since ForeseeStretched measures the parts as they stand at that
  // moment.
  dressing->Part("ice").scale = {growth, growth};
  // A freeze's ice, at that height.
  ForeseeStretched(GetRuntime(), dressing->Part("IceAnim"), "fighter/ice_block");
  ForeseeStretched(GetRuntime(), dressing->Part("IceAnim2"), "fighter/freeze");
}

void FighterView::RadarOn(int team) {
  Object& base = dressing->Part("RadarBase");
  // Cleared even when the team turns out to be neither red nor blue, so a repeated call never
  // stacks rings or leaves an old one.
  base.DestroyChildren();
  if (team != battle_protocol::redTeam && team != battle_protocol::blueTeam) return;
  base.Instantiate("battle/fighter/radar",
                   {{"color", team == battle_protocol::redTeam ? "red" : "blue"}});
}

void FighterView::dnaVoice(int variant, int gender) { Sounds().SetVoice(variant, gender); }

void FighterView::AnimNormalize() {
  panim.Play(fmt::format("Idle{}", WeaponType));
  Strike({.fighter = IdleCode(WeaponType)});
}

void FighterView::AimShow() {
  GetObject().Part("AimPanel").Show();
  dressing->Part("PaneltxtAngle").Show();
}

void FighterView::SelectMe() { dressing->Part("ObjSelect").Show(); }

void FighterView::ShowLevelShield() { dressing->Part("ShieldObj").Show(); }

Bearing FighterView::GetBearing() const {
  return {.weaponType = WeaponType, .mounted = rig.mountId > avatar::noMount, .isEnemy = isEnemy};
}

SfxProjMan& FighterView::Sounds() const { return dressing->Get<SfxProjMan>(); }

battle_protocol::BattleView* FighterView::Screen() const {
  return battle_protocol::FindBattleView(GetRuntime());
}

// The foot and fighter codes both drive the figure's animator, under separate parameters, and the
// body code drives the mount or beast. A code without a value leaves its parameter as it was.
void FighterView::Strike(const PoseCodes& codes) const {
  panim.SetInteger("FState", codes.foot);
  panim.SetInteger("State", codes.fighter);
  anim.SetInteger("State", codes.body);
}

}  // namespace craterwind::fighter_presentation
