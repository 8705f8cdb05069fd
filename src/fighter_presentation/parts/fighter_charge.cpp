#include "fighter_presentation/parts/fighter_charge.h"

#include "engine/scene/assets.h"
#include "fighter_presentation/parts/sfx_proj_man.h"

namespace craterwind::fighter_presentation {
namespace {

namespace item = battle_protocol::item;
namespace weapon = battle_protocol::weapon;

constexpr float powerChargeScale = 2;
constexpr std::string_view briefIconSeconds = "2.5";

}  // namespace

void FighterCharge::OnCreate() {
  port.On(this, &FighterCharge::StartFire);
  port.On(this, &FighterCharge::ClearChargeFx);
  port.On<message::PowUse>(this, &FighterCharge::PowUse);
  port.On<message::UnPowUse>(this, &FighterCharge::UnPowUse);

  port.On<message::ONormalSkill>([this](message::ONormalSkill skill) {
    ShowSkill("normal", static_cast<int>(skill.SkillId), true);
  });
  port.On<message::OItemSkill>([this](message::OItemSkill skill) {
    const int id = skill.SkillId;
    ShowSkill("item", id, id != item::heal && id != item::invisibility);
  });
  port.On<message::OWeaponSkill>([this](message::OWeaponSkill skill) {
    const int id = skill.SkillId;
    ShowSkill("weapon", id, id != weapon::shieldAndSword && id != weapon::bigShieldAndSword);
  });
  port.On<message::OClearSkill>([this] { SkillPosition->DestroyChildren(); });
}

void FighterCharge::StartFire(const message::StartFire& fire) {
  View().manim.Play("Enrage");
  const Ref<Object> tip = Tip(fire.isPrimary);
  if (!tip || !(fire.isWeaponEffect || fire.isPow)) return;

  const int weaponId = fire.isPrimary ? View().weaponId : View().weaponId2;
  const auto& chargeVfx = GetRuntime().GetAssets().Xml("tables/charge_effects").children;
  if (!InRange(chargeVfx, weaponId)) return WarnUnknown("weapon", weaponId);
  const Parameters& look = At(chargeVfx, weaponId).attributes;
  if (fire.isWeaponEffect) Attach(*tip, "charge", look);
  if (fire.isPow) Attach(*tip, "charge", look).scale = {powerChargeScale, powerChargeScale};
}

void FighterCharge::ClearChargeFx(const message::ClearChargeFx& clear) {
  if (const Ref<Object> tip = Tip(clear.isPrimary)) tip->DestroyChildren();
}

void FighterCharge::PowUse() {
  View().Sounds().ShoutCall();
  View().anim.Play("Charge");
  ShowFlame(true);
  Attach(*ScreamPos, "scream");
}

void FighterCharge::UnPowUse() {
  ShowFlame(false);
  ScreamPos->DestroyChildren();
}

void FighterCharge::ShowSkill(std::string_view kind, int skillId, bool waitsForShot) {
  View().Sounds().hiyaVoiceCall();
  const std::string picture = fmt::format("fighter/skill/{}_{}", kind, skillId);
  if (!GetRuntime().GetAssets().HasPicture(picture)) return WarnUnknown("skill", skillId);
  SkillPosition->Instantiate(
      "battle/fighter/skill_icon",
      {{"picture", picture}, {"life", std::string(waitsForShot ? "0" : briefIconSeconds)}});
}

Ref<Object> FighterCharge::Tip(bool isPrimary) const {
  return isPrimary ? View().Rig().ChargePos : View().Rig().ChargePos2;
}

void FighterCharge::ShowFlame(bool show) const {
  if (const Ref<Object>& hand = View().Hand()) hand->Part("FireEffect").Show(show);
}

}  // namespace craterwind::fighter_presentation
