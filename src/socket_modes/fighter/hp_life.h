// The HP bar over a socket fighter, its floating numbers, and the wheel sensors that tell the
// fighter when a wheel touches the map.
#pragma once

#include "engine/draw/effects.h"
#include "engine/ui/slider.h"
#include "session/presence/network_identity.h"
#include "socket_modes/fighter/hit_bomb.h"
#include "socket_modes/fighter/player_manager.h"

namespace craterwind::socket_modes {

// The backend decides every value; the managers pass hits and heals on. The own fighter's bar is
// also shown on the mode's HUD.
// <HpLife WholeHp="1000"/>
class HpLife : public Behaviour {
 public:
  float WholeHp = 1000;
  float CurrentHp = 1000;
  float HpPercent = 0;
  Ref<HitBomb> HtBomb;  // the fighter's map marker, when it has one

  // A battle type other than 1, 2 or 3 changes the bar and forwards nothing.
  void HpDamagex(int Damage, int CRT, int battletype);
  void HpHealz(int HpHeal, int battletype);
  void SpMinusPref(int SpMana);
  void PlayerOn(int battletype);

 private:
  void Read(Attributes& xml) override;
  void OnStart() override { HtBomb = GetObject().Find<HitBomb>(); }
  void Forward(int battletype, float shown) const;
  void Number(std::string_view kind, int value);
  // The height in the world of the top of the plate over the fighter; unbounded below without one.
  float PlateTop() const;

  Bound<session::NetworkIdentity> networkIdentity{this, "fighter"};
  Bound<ui::Slider> hpSLider{this, "hpSLider"};
  Bound<Object> BaseDamage{this, "BaseDamage"};
  Bound<Object> bloodpos{this, "bloodpos"};
  Bound<Object> HealthPos{this, "HealthPos"};
  Bound<Object> Canvas{this, "Canvas"};
  RisingNumbers rising;
};

// On each wheel. <DeathZone wheelNumber="0"/>
class DeathZone : public Behaviour {
 private:
  void Read(Attributes& xml) override;
  void OnCollisionEnter(Collider& other) override;
  void OnCollisionExit(Collider& other) override;

  Ref<PlayerManager> playerMan;
  int wheelNumber = 1;
};

// On a child collider of a full fighter: its contacts go to the fighter. A wheel's passes on only
// what it runs into, so that the deadly zone is met once, by the hull.
// <ColiderBridge triggers="true"/>
class ColiderBridge : public Behaviour {
 private:
  void Read(Attributes& xml) override;
  // Only where a contact starts matters to the fighter.
  void OnCollisionEnter(Collider& other) override;
  void OnTriggerEnter(Collider& other) override;
  // Null on a simple fighter's wheel, which has no full fighter to tell.
  PlayerManager* Fighter() const { return GetObject().FindAbove<PlayerManager>(); }

  bool triggers = true;
};

}  // namespace craterwind::socket_modes
