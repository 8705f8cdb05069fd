/*
 * Shows the health and sp of the fighters on their faces, and the player's own also on the large
 * gauges. News goes through ShowOnFace, which keeps the latest values by tag number, so that a
 * face added later can catch up. Faces are found by tag number, but the player's own fighter by
 * character id. The player's death also hides the controls and stops the camera.
 */
#include "battle_client/hud/fighter_status.h"

#include "battle_client/camera/cameraman.h"
#include "engine/core/text.h"
#include "engine/device/device.h"
#include "engine/scene/world.h"
#include "session/hub/player_switches.h"

namespace craterwind::battle_client {
namespace {

using battle_protocol::Gauge;

// A fifth exactly still counts as low: 150 of 1000 is low, 250 is not.
bool IsLow(Gauge hp) { return hp.Fraction() <= 0.2f; }

// A curse can take a fighter below zero.
std::string Reading(Gauge gauge) {
  return Shortest(std::max(gauge.current, 0.0f)) + "/" + Shortest(gauge.whole);
}

}  // namespace

void FighterStatus::Addface(const Face& face, int tagNumber, std::string cid) {
  if (!InRange(iconFace, tagNumber)) return Log().Warn("No face has the number {}", tagNumber);
  // Numbers 0 and 1 share the place P1, but number 0 does not make it visible.
  Object& place = GetObject().Part(fmt::format("P{}", std::max(tagNumber, 1)));
  if (tagNumber > 0) place.Show();

  Ref<IconFace>& icon = At(iconFace, tagNumber);
  // The old face goes first, or a second call for the same number would leave two in one place.
  if (icon) icon->GetObject().Destroy();
  icon = place.Instantiate("battle_client/face").Get<IconFace>();
  icon->GetObject().tag = fmt::format("FP{}", tagNumber);
  icon->cid = std::move(cid);
  icon->LoadFace(face);
  // Replays what was told before this face existed. It comes after LoadFace, once the face has its
  // content.
  Show(*icon, At(told, tagNumber));
}

// Merges the news into what is kept: an absent gauge leaves the old value, and a fall, once told,
// stays. The face on view gets just the news itself.
void FighterStatus::ShowOnFace(int tagNumber, const FaceNews& news) {
  if (!InRange(told, tagNumber)) return;
  FaceNews& kept = At(told, tagNumber);
  if (news.hp) kept.hp = news.hp;
  if (news.sp) kept.sp = news.sp;
  kept.fallen = kept.fallen || news.fallen;
  if (const Ref<IconFace>& icon = At(iconFace, tagNumber)) Show(*icon, news);
}

// A fall is passed on only together with health, so news of a fall has to carry hp as well, as
// PlayerQuit's does.
void FighterStatus::Show(IconFace& face, const FaceNews& news) {
  if (news.hp) face.HpDamagez(*news.hp, news.fallen);
  if (news.sp) face.SpDisplay(*news.sp);
}

void FighterStatus::PlayerStartStat(const FighterId& fighter, Gauge hp, Gauge sp) {
  ShowOnFace(fighter.tagNumber, {.hp = hp.Fraction()});
  if (IsOwn(fighter)) ShowOwnHp(hp);
  // SpUsed fills the face and, for the own fighter, the large gauge, so sp needs no separate
  // start.
  SpUsed(fighter, sp);
}

void FighterStatus::DamageHit(const FighterId& fighter, Gauge hp, bool isDied) {
  ShowOnFace(fighter.tagNumber, {.hp = hp.Fraction(), .fallen = isDied});
  if (!IsOwn(fighter)) return;
  ShowOwnHp(hp);
  HeartBeat->Show(IsLow(hp));
  if (IsLow(hp) && session::IsSwitchedOn(Service<Settings>(), session::switches::vibration)) {
    Service<Device>().Vibrate();
  }
  // Has to follow the HeartBeat line above: a fatal hit that leaves health low switches the edges
  // on, and ShowOwnDeath hides them again.
  if (isDied) ShowOwnDeath();
}

void FighterStatus::HpHeal(const FighterId& fighter, Gauge hp) {
  ShowOnFace(fighter.tagNumber, {.hp = hp.Fraction()});
  if (!IsOwn(fighter)) return;
  ShowOwnHp(hp);
  // Healing above a fifth ends the pulse; a smaller heal keeps it, without vibrating.
  HeartBeat->Show(IsLow(hp));
}

void FighterStatus::SpUsed(const FighterId& fighter, Gauge sp) {
  ShowOnFace(fighter.tagNumber, {.sp = sp.Fraction()});
  if (!IsOwn(fighter)) return;
  SpImage->Set(sp.Fraction());
  SpText->SetText(Reading(sp));
}

void FighterStatus::PlayerQuit(int tagNumber) { ShowOnFace(tagNumber, {.hp = 0, .fallen = true}); }

void FighterStatus::UpdateHP(float hpbar, float hpremain) {
  HpImage->Set(hpbar);
  HpText->SetText(Shortest(hpremain));
}

void FighterStatus::UpdateSP(float spbar, float spremain) {
  SpImage->Set(spbar);
  SpText->SetText(Shortest(spremain));
}

void FighterStatus::AsignTurn(int playerNum, const std::string& tag) const {
  // Addface tags faces "FP" and the number, so the fighter tag "P3" leads to "FP3". No such face
  // means no turn number is shown.
  const Ref<Object> face = GetRuntime().GetWorld().FindByTag("F" + tag);
  if (auto* icon = face ? face->Find<IconFace>() : nullptr) icon->turnNumberValue(playerNum);
}

// Bots have no character id, and neither has the player before signing in.
bool FighterStatus::IsOwn(const FighterId& fighter) const {
  // Without the first test, two empty ids would match, and a bot's damage would move the player's
  // own gauges.
  return !fighter.cid.empty() && fighter.cid == screen->MyCid;
}

void FighterStatus::ShowOwnHp(Gauge hp) {
  HpImage->Set(hp.Fraction());
  HpText->SetText(Reading(hp));
}

void FighterStatus::NameAhead() {
  if (auto* panel = DeadPanel->Find<ui::Widget>()) panel->NameAhead(popLeast, popMost);
  // The edges that pulse red at low health stand hidden until then, as large as the window is high.
  if (auto* edges = HeartBeat->Find<ui::Widget>()) edges->NameAhead();
  for (const Ref<IconFace>& face : iconFace) {
    if (face) face->NameAhead(popLeast, popMost);
  }
}

void FighterStatus::ShowOwnDeath() {
  HeartBeat->Hide();
  ControllPanel->Hide();
  DeadPanel->Show();
  screen->cameraman->StopFollowing();
}

}  // namespace craterwind::battle_client
