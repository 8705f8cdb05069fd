// Shows the mount's special and the two shields for as long as they last.
#pragma once

#include "fighter_presentation/parts/fighter_part.h"

namespace craterwind::fighter_presentation {

class FighterSpecials final : public FighterPart {
 private:
  void OnCreate() override;

  void MountSpecial();
  void UnmountSpecial();
  Object& MountAnchor() const;
  void DshieldEffect();
  void UnDshieldEffect();
  void UnVshieldEffect();

  Bound<Object> MountEffectPos{this, "MountEffectPos"};
  Bound<Object> vfxpos{this, "vfxpos"};
  Bound<Animator> sanim{this, "ShieldMain"};
};

}  // namespace craterwind::fighter_presentation
