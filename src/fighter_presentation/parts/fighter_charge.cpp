/*
 * Plays the messages that lead up to a shot. On client start the skill icons' pictures are
 * announced to Foreshow at the sizes they will be drawn. Later a skill message puts such an icon
 * over the fighter, a fire message hangs a glow on the weapon's tip, and a power message lights
 * the hand and fills the scream anchor. Icons, glows and screams are children of their anchors, so
 * the clearing messages just empty the anchor.
 */
#include "fighter_presentation/parts/fighter_charge.h"

#include "engine/device/input.h"
#include "engine/draw/camera.h"
#include "engine/draw/foreshow.h"
#include "engine/draw/placing.h"
#include "engine/scene/assets.h"
#include "engine/ui/canvas.h"
#include "fighter_presentation/parts/sfx_proj_man.h"

namespace craterwind::fighter_presentation {
namespace {

namespace item = battle_protocol::item;
namespace weapon = battle_protocol::weapon;

constexpr std::string_view briefIconSeconds = "2.5";
// As battle/fighter/skill_icon has them: its size in the plate's units, and the range of scale that
// it pops through (animators/fighter/pop) to rest at 1.
constexpr float iconSize = 46;
constexpr float iconLeast = 0.2f;
constexpr float iconMost = 1.3f;
constexpr std::string_view skillPictures = "pictures/fighter/skill";

}  // namespace

void FighterCharge::OnCreate() {
  port.On(this, &FighterCharge::StartFire);
  port.On(this, &FighterCharge::ClearChargeFx);
  // This handler takes no message, so its type is named here; the two above give theirs by their
  // parameter.
  port.On<message::PowUse>(this, &FighterCharge::PowUse);
  port.On<message::UnPowUse>(this, &FighterCharge::UnPowUse);

  port.On<message::ONormalSkill>([this](message::ONormalSkill skill) {
    ShowSkill("normal", static_cast<int>(skill.SkillId), true);
  });
  port.On<message::OItemSkill>([this](message::OItemSkill skill) {
    const int id = skill.SkillId;
    // Heal and invisibility wait for no shot, so their icons get a life of 2.5 instead of 0.
    ShowSkill("item", id, id != item::heal && id != item::invisibility);
  });
  port.On<message::OWeaponSkill>([this](message::OWeaponSkill skill) {
    const int id = skill.SkillId;
    ShowSkill("weapon", id, id != weapon::shieldAndSword && id != weapon::bigShieldAndSword);
  });
  port.On<message::OClearSkill>([this] { SkillPosition->DestroyChildren(); });
}

void FighterCharge::OnStartClient() {
  auto* foreshow = GetRuntime().FindService<Foreshow>();
  const Ref<Camera> camera = Camera::Main(GetRuntime());
  // The size is a divisor below; the negated test turns away zero, negatives and NaN alike.
  if (foreshow == nullptr || !camera || !(camera->size > 0)) return;
  // The icons stand in the plate's canvas, so many of its units to the world unit.
  const Object* holder = &*SkillPosition;
  while (holder != nullptr && holder->Find<ui::Canvas>() == nullptr) holder = holder->Parent();
  if (holder == nullptr) return;
  // The view is twice the camera's size high: 1080 pixels at size 5 make 108 to the world unit.
  const float pixelsPerUnit = Service<Input>().window.y / (2 * camera->size);
  const float pixels = iconSize * pixelsPerUnit * holder->WorldTransform().yAxis.Length() /
                       holder->Find<ui::Canvas>()->unit;
  // Which skills a fighter has is not known ahead, and each icon is small.
  for (const std::string& name : GetRuntime().GetAssets().List(skillPictures, ".svg")) {
    const Picture* picture = FindPicture(GetRuntime(), fmt::format("fighter/skill/{}", name));
    if (picture == nullptr) continue;
    // A resting width of 50 pixels is announced as 10 to 65.
    foreshow->AddWidths(*picture, pixels * iconLeast, pixels * iconMost, Foreshow::Motion::Snaps);
    // And at rest, where it stays until its shot is over.
    const float scale = pixels / picture->size.x;
    // Scaled by the width alone, so the picture keeps its proportions: 50 pixels from one 100 wide
    // is a scale of 0.5.
    foreshow->Add({.picture = picture,
                   .box = {{}, picture->size},
                   .transform = {{scale, 0}, {0, scale}, {}}});
  }
}

void FighterCharge::StartFire(const message::StartFire& fire) {
  View().manim.Play("Enrage");
  const Ref<Object> tip = Tip(fire.isPrimary);
  if (!tip || !(fire.isWeaponEffect || fire.isPow)) return;

  const int weaponId = fire.isPrimary ? View().weaponId : View().weaponId2;
  const auto& chargeVfx = GetRuntime().GetAssets().Xml(effects).children;
  if (!InRange(chargeVfx, weaponId)) return WarnUnknown("weapon", weaponId);
  // A row is found by its position, so one inserted into the table shifts the look of the weapons
  // after it.
  const Parameters& look = At(chargeVfx, weaponId).attributes;
  if (fire.isWeaponEffect) Attach(*tip, "charge", look);
  // With both flags set two glows hang on the tip, one of them doubled in size; ClearChargeFx
  // removes both.
  if (fire.isPow) Attach(*tip, "charge", look).scale = {powerScale, powerScale};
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
  // A skill without a picture still gets its voice call, but no icon.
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
