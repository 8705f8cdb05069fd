/*
 * Keeps a fighter's HP and passes its wheels' and colliders' contacts on to the fighter. A hit or
 * a heal clamps CurrentHp, derives HpPercent for the slider, shows an effect and a floating
 * number, and last forwards the result to the mode's HUD. The contact sensors share no state with
 * the bar and only call the PlayerManager above them.
 */
#include "socket_modes/fighter/hp_life.h"

#include <algorithm>
#include <limits>

#include "engine/draw/effects.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget.h"

namespace craterwind::socket_modes {

void HpLife::Read(Attributes& xml) {
  // WholeHp divides in every percentage, so zero or less is refused.
  if (xml.Read("WholeHp", WholeHp) && WholeHp <= 0) xml.RejectValue("WholeHp");
  CurrentHp = WholeHp;
}

void HpLife::PlayerOn(int battletype) {
  HpPercent = CurrentHp / WholeHp;
  hpSLider->SetSilently(HpPercent);
  Forward(battletype, WholeHp);
}

void HpLife::HpDamagex(int Damage, int CRT, int battletype) {
  Log().Info(">>>>>>>>>>>>>HP LIFE DAMAGE CALLL>>>>>>>> 1");
  // The bar stops at 0 but the number shows the whole hit: 300 on 200 HP leaves 0 and floats 300.
  CurrentHp = std::max(CurrentHp - static_cast<float>(Damage), 0.0f);
  HpPercent = CurrentHp / WholeHp;
  hpSLider->SetSilently(HpPercent);
  bloodpos->Instantiate(GetRuntime().Rng().Int(0, 2) == 0 ? "socket_modes/blood2"
                                                          : "socket_modes/blood3");
  Number(CRT == 1 ? "battle/fighter/fx/number_critical" : "battle/fighter/fx/number_damage",
         Damage);
  Forward(battletype, CurrentHp);
}

void HpLife::HpHealz(int HpHeal, int battletype) {
  // Capped at WholeHp: with 900 of 1000, a heal of 200 gives 1000 and still floats 200.
  CurrentHp = std::min(CurrentHp + static_cast<float>(HpHeal), WholeHp);
  HpPercent = CurrentHp / WholeHp;
  hpSLider->SetSilently(HpPercent);
  HealthPos->Instantiate("battle/fighter/fx/heal");
  Number("battle/fighter/fx/number_heal", HpHeal);
  Forward(battletype, CurrentHp);
}

void HpLife::SpMinusPref(int SpMana) { Number("battle/fighter/fx/number_sp", SpMana); }

// Floating numbers are put in the scene, so that they stay upright under a mirrored fighter. They
// start above the plate: its skills and a long name's second line stand it taller than the anchor.
void HpLife::Number(std::string_view kind, int value) {
  rising.Show(GetRuntime().GetWorld(), kind, {.position = BaseDamage->WorldPosition()},
              static_cast<float>(value), PlateTop());
}

float HpLife::PlateTop() const {
  const auto* canvas = Canvas->Find<ui::Canvas>();
  // Without a visible plate the result is minus infinity, which is below any anchor.
  if (canvas == nullptr || !Canvas->Active() || !Canvas->Shown() || Canvas->Children().empty()) {
    return -std::numeric_limits<float>::infinity();
  }
  auto* plate = Canvas->Children().front()->Find<ui::Widget>();
  if (plate == nullptr) return -std::numeric_limits<float>::infinity();
  // It stands on the canvas, and sinks where a corner of the screen would cover it.
  const float height = plate->Measure({ui::unbounded, ui::unbounded}).y - plate->layout.offset.y;
  // Dividing by the canvas unit turns interface lengths into world ones: a height of 120 at 100 to
  // the unit adds 1.2.
  return Canvas->WorldPosition().y + height / canvas->unit;
}

void HpLife::Forward(int battletype, float shown) const {
  // Other players' fighters stop here, so their HP never overwrites the HUD's own bar.
  if (!networkIdentity->IsControlling() || battletype < 1 || battletype > 3) return;
  const Ref<Object> gameMan = GetRuntime().GetWorld().FindByTag("GameManager");
  if (ModeHud* manager = gameMan ? gameMan->Find<ModeHud>() : nullptr) {
    manager->UpdateHP(HpPercent, shown);
  }
}

void DeathZone::Read(Attributes& xml) { xml.Read("wheelNumber", wheelNumber); }

void DeathZone::OnCollisionEnter(Collider& other) {
  if (!playerMan) playerMan = GetObject().FindAbove<PlayerManager>();
  // The number indexes the fighter's wheel flags through at(), so one out of range throws.
  // TimerUpdate reads those flags to tell whether the fighter has left the map.
  if (other.Tag() == "Map" && playerMan) playerMan->OnTouchMap(wheelNumber);
}

void DeathZone::OnCollisionExit(Collider& other) {
  if (other.Tag() == "Map" && playerMan) playerMan->OnUnTouchMap(wheelNumber);
}

void ColiderBridge::Read(Attributes& xml) { xml.Read("triggers", triggers); }

void ColiderBridge::OnCollisionEnter(Collider& other) {
  if (PlayerManager* fighter = Fighter()) fighter->CollisionEnter2D(other);
}

void ColiderBridge::OnTriggerEnter(Collider& other) {
  if (triggers) OnCollisionEnter(other);
}

}  // namespace craterwind::socket_modes
