// Shows the next shot being readied: armed skills, the power aura and the glow on the weapon.
#pragma once

#include "fighter_presentation/parts/fighter_part.h"

namespace craterwind::fighter_presentation {

class FighterCharge final : public FighterPart {
 public:
  // The glow on a weapon's tip is the template battle/fighter/fx/charge with the weapon's row of
  // this table as its parameters, by the weapon's id, and this much larger for a power shot.
  static constexpr std::string_view effects = "tables/charge_effects";
  static constexpr float powerScale = 2;

 private:
  void OnCreate() override;
  // Names ahead the icons of the skills that may pop up over the fighter (Foreshow).
  void OnStartClient() override;

  void StartFire(const message::StartFire& fire);
  void ClearChargeFx(const message::ClearChargeFx& clear);
  void PowUse();
  void UnPowUse();
  // A skill that does not wait for a shot takes its icon away by itself.
  void ShowSkill(std::string_view kind, int skillId, bool waitsForShot);

  Ref<Object> Tip(bool isPrimary) const;
  void ShowFlame(bool show) const;

  Bound<Object> SkillPosition{this, "SkillPosition"};
  Bound<Object> ScreamPos{this, "ScreamPos"};
};

}  // namespace craterwind::fighter_presentation
