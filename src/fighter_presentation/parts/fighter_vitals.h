// Shows a fighter's hit points and SP as they change: bars, numbers, hurts and its death.
#pragma once

#include "engine/draw/effects.h"
#include "engine/ui/slider.h"
#include "fighter_presentation/parts/fighter_part.h"
#include "fighter_presentation/parts/fighter_plate.h"

namespace craterwind::fighter_presentation {

class FighterVitals final : public FighterPart {
 private:
  void OnCreate() override;

  void PlayerStartStat(const message::PlayerStartStat& start);
  void DamageHit(const message::DamageHit& hit);
  void DamageCurseHit(const message::DamageCurseHit& hit);
  void HpHeal(const message::OHpHeal& heal);
  void WindEffect(const message::WindEffect& loss);
  void SpUsed(const message::SpUsed& use);

  // What hits and curses share.
  template <class Hit>
  void TakeDamage(const Hit& hit, std::string_view numberKind);
  void Flinch(bool isStartFire) const;
  void Die();

  void SetHp(battle_protocol::Gauge hp);
  void ShowNumber(std::string_view kind, float number);
  // The battle screen, when this fighter has a face there: monsters have none.
  battle_protocol::BattleView* ScreenWithFace(bool isBot) const;

  Bound<ui::Slider> hpSLider{this, "hpSLider"};
  Bound<ui::Slider> spSLider{this, "spSLider"};
  Bound<Object> BaseDamage{this, "BaseDamage"};
  Bound<FighterPlate> Canvas{this, "Canvas"};
  Bound<Object> bloodpos{this, "bloodpos"};
  Bound<Object> HealthPos{this, "HealthPos"};

  bool died = false;
  RisingNumbers rising;
};

}  // namespace craterwind::fighter_presentation
