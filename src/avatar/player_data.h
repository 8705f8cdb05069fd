// The layered figure: it dresses the bones of the template "avatar/figure" after a Look.
#pragma once

#include <array>
#include <string_view>

#include "avatar/look.h"
#include "engine/scene/behaviour.h"

namespace craterwind::inline engine {
class Animator;
}

namespace craterwind::avatar {

// Which weapons a figure carries.
enum class WeaponUse {
  Evolved,  // both, each at its evolution level
  Plain,    // the primary one alone, at its first level
  Ornate,   // the primary one alone, at its last level
};

// It stands on its origin, faces right and is about 2.6 units tall. Write `look`, then call
// LoadChar or the loader of the part that changed.
class PlayerData : public Behaviour {
 public:
  Look look;
  bool IsMasking = false;  // a portrait: its eyes hold still
  bool isNetwork = false;  // the battle server's copy, which is always male
  WeaponUse weaponUse = WeaponUse::Evolved;

  // The weapon and its second part (a shield or an arrow). They outlive a change of weapon.
  std::array<Ref<Object>, 2> primaryWeapon, secondaryWeapon;
  // The tips of the two weapons, where charge effects hang.
  Ref<Object> ChargePos, ChargePos2;

  void LoadChar();
  void EyeLoad();
  void HairLoad();
  void CupLoad();
  void ArmorLoad();
  void PrimaryWeapon();
  void SecondaryWeapon();
  void WeaponLoad() { PrimaryWeapon(); }
  void CapaLoad();
  void FlagLoad();
  void HideCupx();
  void HideCapex();
  void WeaponSwitch(bool isPrimary);

  // A rider's legs stay in the stirrups whatever the animator's parameters say.
  void SetMounted(bool isMounted);

 private:
  void OnCreate() override;
  void OnFrame() override;

  void Paint(std::string_view part, std::string_view picture);
  void PaintHair();
  void Arm(const std::array<Ref<Object>, 2>& held, Object& tip, int id, int level, int type);
  std::string_view Gait() const;

  Ref<Animator> body, legs;
  bool mounted = false;
  bool helmetShown = true;
};

}  // namespace craterwind::avatar
