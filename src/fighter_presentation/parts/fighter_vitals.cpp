#include "fighter_presentation/parts/fighter_vitals.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/draw/effects.h"
#include "engine/scene/world.h"
#include "fighter_presentation/parts/sfx_proj_man.h"

namespace craterwind::fighter_presentation {
namespace {

using battle_protocol::Curse;

constexpr float secondsToFall = 0.45f;

Color HpColor(float fraction) {
  if (fraction > 0.5f) return palette::leaf;
  return fraction > 0.2f ? palette::gold : palette::red;
}

std::string_view NumberKindOf(Curse curse) {
  if (curse == Curse::Hazard) return "critical";
  return curse == Curse::Burn ? "burn" : "poison";
}

}  // namespace

void FighterVitals::OnCreate() {
  port.On(this, &FighterVitals::PlayerStartStat);
  port.On(this, &FighterVitals::DamageHit);
  port.On(this, &FighterVitals::DamageCurseHit);
  port.On(this, &FighterVitals::HpHeal);
  port.On(this, &FighterVitals::WindEffect);
  port.On(this, &FighterVitals::SpUsed);
}

void FighterVitals::PlayerStartStat(const message::PlayerStartStat& start) {
  SetHp(start.hp);
  spSLider->Set(start.sp.Fraction());
  if (auto* screen = ScreenWithFace(false)) {
    screen->PlayerStartStat({start.tag, start.cid}, start.hp, start.sp);
  }
}

template <class Hit>
void FighterVitals::TakeDamage(const Hit& hit, std::string_view numberKind) {
  ShowNumber(numberKind, hit.damage);
  SetHp(hit.hp);
  if (auto* screen = ScreenWithFace(hit.isBot)) {
    screen->DamageHit({hit.tag, hit.cid}, hit.hp, hit.isDied);
  }
  if (hit.isDied) return Die();
  Flinch(hit.isStartFire);
}

void FighterVitals::DamageHit(const message::DamageHit& hit) {
  Attach(*bloodpos, GetRuntime().Rng().Int(0, 2) == 0 ? "hit_stars" : "hit_sparks");
  TakeDamage(hit, hit.isCritical ? "critical" : "damage");
  if (hit.isDied) return;
  if (View().GetBearing().mounted && !hit.isWalk) View().anim.Play("Hurt");
  View().Sounds().damageVoiceCall();
}

void FighterVitals::DamageCurseHit(const message::DamageCurseHit& hit) {
  if (hit.isDied && hit.typeCurse == Curse::Hazard) View().diedToHazard = true;
  TakeDamage(hit, NumberKindOf(hit.typeCurse));
}

void FighterVitals::Flinch(bool isStartFire) const {
  const FighterView& fighter = View();
  if (fighter.isNoFighter) return fighter.anim.Play("Hurt");
  if (!isStartFire) fighter.panim.PlayFromStart(fmt::format("Hurt{}", PoseSet(fighter.WeaponType)));
}

// Once: a repeated word of the death would fell the figure again, and the screen would mourn twice.
void FighterVitals::Die() {
  if (std::exchange(died, true)) return;
  const FighterView& fighter = View();
  const char* const fall = fighter.GetBearing().mounted ? "Dead" : "FDead";
  fighter.panim.PlayFromStart(fmt::format("{}{}", fall, fighter.WeaponType));
  fighter.Strike({.foot = static_cast<int>(battle_protocol::Stance::Stand)});
  fighter.Sounds().deadVoiceCall();
  fighter.anim.Play("Dead");
  After(secondsToFall, [this] { View().Sounds().BodyFallSound(); });

  // The figure falls where it is, whatever becomes of the mount under it.
  const Ref<Object>& figure = fighter.Rig().PlayerFighter;
  if (figure) {
    fighter.Rig().sortingGroup->SetEnabled(true);
    figure->SetParent(nullptr, Keep::World);
    figure->name = "t_" + fighter.GetObject().name;
  }
  if (auto* screen = fighter.Screen()) {
    screen->DeadCall(fighter.GetObject(), figure, fighter.DeathType);
  }
}

void FighterVitals::HpHeal(const message::OHpHeal& heal) {
  SetHp(heal.hp);
  Attach(*HealthPos, "heal");
  ShowNumber("heal", heal.heal);
  if (auto* screen = View().Screen()) screen->HpHeal({heal.tag, heal.cid}, heal.hp);
}

// The message does not say whether this is a bot, so a bot's face misses this loss.
void FighterVitals::WindEffect(const message::WindEffect& loss) {
  ShowNumber("sp", loss.damage);
  SpUsed({.sp = loss.sp, .tag = loss.tag, .cid = loss.cid});
}

void FighterVitals::SpUsed(const message::SpUsed& use) {
  spSLider->Set(use.sp.Fraction());
  if (auto* screen = ScreenWithFace(use.isBot)) screen->SpUsed({use.tag, use.cid}, use.sp);
}

void FighterVitals::SetHp(battle_protocol::Gauge hp) {
  hpSLider->Set(hp.Fraction());
  hpSLider->barTint = HpColor(hp.Fraction());
}

// At the anchor, or higher where the plate stands taller than the anchor: a guild's name, a
// badge or a neighbour's plate under it lift the plate, and a number that started inside it lay
// over the name.
void FighterVitals::ShowNumber(std::string_view kind, float number) {
  const bool plate = Canvas->GetObject().Active() && Canvas->GetObject().Shown();
  rising.Show(GetRuntime().GetWorld(), fmt::format("battle/fighter/fx/number_{}", kind),
              Here(BaseDamage->WorldPosition()), number,
              plate ? Canvas->Top() : -std::numeric_limits<float>::infinity());
}

battle_protocol::BattleView* FighterVitals::ScreenWithFace(bool isBot) const {
  return isBot || !View().isEnemy ? View().Screen() : nullptr;
}

}  // namespace craterwind::fighter_presentation
