// A fighter as a client shows it. This is what the battle screen sets up; the messages are played
// by the parts in the template battle/fighter/dressing, which share what is kept here.
#pragma once

#include <string>

#include "avatar/char_manager.h"
#include "battle_protocol/battle_view.h"
#include "fighter_presentation/optional_animator.h"
#include "fighter_presentation/poses.h"

namespace craterwind::fighter_presentation {

class SfxProjMan;

// <FighterView isEnemy="false" isNoFighter="false" DeathType="0"/>
//
// It binds itself to the figure whenever the CharManagerDm beside it has built one, and takes the
// team, the weapons and the caravan from there.
class FighterView final : public Behaviour {
 public:
  bool isEnemy = false;      // the battle server steers it
  bool isNoFighter = false;  // a beast: all body, no figure
  int DeathType = 0;
  // Felled by the beam or the field's edge, which take a life with no shot to be seen.
  bool diedToHazard = false;
  int WeaponType = 0;
  int weaponId = 0;
  int weaponId2 = 0;

  // Mount or beast, figure, and face.
  OptionalAnimator anim, panim, manim;

  // Set-up after the figure is built; the last two are for the player's own fighter.
  void dnaVoice(int variant, int gender);
  void AnimNormalize();
  void AimShow();
  void SelectMe();
  // A bot shows its level like a player; other enemies do not.
  void ShowLevelShield();
  // Set-up of a beast. Its plate and markers sit `height` units above its feet.
  void AssignBody(Animator& body, float height, const std::string& name);

  // Its references are empty until the figure is built.
  const avatar::FighterRig& Rig() const { return rig; }
  // The template battle/fighter/hand in the figure's weapon hand, or empty.
  const Ref<Object>& Hand() const { return hand; }
  Bearing GetBearing() const;
  SfxProjMan& Sounds() const;
  // Null while there is none.
  battle_protocol::BattleView* Screen() const;

  void Strike(const PoseCodes& codes) const;

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;
  void Assign(const avatar::FighterRig& built);
  void AssignAnim();
  void AssignVfx();
  void SetHeight(float height);
  void RadarOn(int team);

  avatar::FighterRig rig;
  Ref<Object> hand;
  Bound<avatar::CharManagerDm> builder{this, "Fighter"};
  Bound<Object> dressing{this, "dressing"};
};

}  // namespace craterwind::fighter_presentation
