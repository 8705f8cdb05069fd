// SP, skills, battle items and the own timed effects of the full socket fighter.
#include "common/pose_code.h"
#include "engine/core/error.h"
#include "engine/scene/world.h"
#include "socket_modes/fighter/hp_life.h"
#include "socket_modes/fighter/player_manager.h"

namespace craterwind::socket_modes {

void PlayerManager::MinusSp(float cost) {
  state.sp.Minus(cost);
  if (ModeHud* manager = Manager()) manager->UpdateSP(state.sp.SpPercent, state.sp.SpCurrent);
}

void PlayerManager::AddSp(float gain) {
  state.sp.Add(gain);
  if (ModeHud* manager = Manager()) manager->UpdateSP(state.sp.SpPercent, state.sp.SpCurrent);
}

// At creation and at each own turn start. Icons and bombs stay: the manager clears the icons.
void PlayerManager::SpReset() {
  WalkFrame = 0;
  PowerBullet = 0;
  StartOwnTurn(state);
  if (ModeHud* manager = Manager()) manager->UpdateSP(state.sp.SpPercent, state.sp.SpCurrent);
  if (FillBG) FillBG->scale.x = 1;
}

void PlayerManager::SpResetRO() {
  state.sp.Refill(state.sp.WholeSP);
  if (ModeHud* manager = Manager()) manager->UpdateSP(state.sp.SpPercent, state.sp.SpCurrent);
}

void PlayerManager::SpResetRT() {
  state.StartFiring = false;
  PowerBullet = 0;
  state.shot.NumberOfShot = 1;
  state.shot.isTriden = 0;
  state.sp.Refill(state.sp.WholeSP);
  if (ModeHud* manager = Manager()) manager->UpdateSP(state.sp.SpPercent, state.sp.SpCurrent);
}

// What a taken press shows and sends; its price and modifiers are paid and armed already.
void PlayerManager::Take(const std::optional<Use>& use) {
  if (!use) return;
  if (ModeHud* manager = Manager()) manager->UpdateSP(state.sp.SpPercent, state.sp.SpCurrent);
  if (use->splash) {
    const std::string_view button =
        use->skill == skill::Boost ? std::string_view{"Boost"} : SkillButton(use->skill);
    if (!button.empty()) {
      if (const Ref<Object> pressed = HudObject(GetRuntime(), button)) {
        pressed->Instantiate("battle_client/splash");
      }
    }
  }
  Sound(use->itemSound ? "fighter/pickup" : "fighter/power");
  if (use->resetPower) {
    SetPowerTop(use->powerTop);
    if (state.shot.FlyBomb == 1 && jumpbtn) jumpbtn->SetInteractable(false);
  }
  if (use->display) DisplaySkill(use->skill);
  if (use->icon) DisplaySkillRo(use->skill);
  for (int pose = 0; pose < use->skillPoses; ++pose) {
    if (!use->display || pose > 0) onSkillCall();
  }
  Emit(use->emit, use->skill);
  switch (use->skill) {
    case skill::Boost:
      boosSpeed = BoostSpeedy;
      boosjump = BoostJump;
      boosAir = BoostAir;
      Face("Talk");
      Voice("shout");
      if (rig.anim) rig.anim->Play("Charge");
      ChargeEffectPos->Instantiate("battle/fighter/fx/charge");
      effectTimers[skill::Boost] = Start(EffectTimer(skill::Boost, BoostTime));
      break;
    case skill::DragonFly:
      boosFly = boosFlying;
      if (rig.anim) rig.anim->Play("Charge");
      WingsPos->Instantiate("socket_modes/wings");
      effectTimers[skill::DragonFly] = Start(EffectTimer(skill::DragonFly, FlyTime));
      break;
    case skill::Energize:
      boosEnergy = boosEnergizeWalk;
      boosEnergyFly = boosEnergizeFly;
      if (rig.anim) rig.anim->Play("Rearing");
      ChargeEffectPos->Instantiate("battle/fighter/fx/charge");
      effectTimers[skill::Energize] = Start(EffectTimer(skill::Energize, EnergyTime));
      break;
    default:
      break;
  }
}

void PlayerManager::Emit(socket_modes::Emit emit, int skillId) {
  auto& socket = networkIdentity->GetSocket();
  switch (emit) {
    case Emit::None:
      return;
    case Emit::SkillEmit:
      return socket.Emit("SkillEmit", SkillInfo{.activator = socket.ClientID,
                                                .ownertag = GetObject().tag,
                                                .round = CurrentRound,
                                                .turn = Currentturn,
                                                .WalkFrame = WalkFrame,
                                                .SkillId = skillId});
    case Emit::SkillEmitRo:
      return socket.Emit("SkillEmitRo", SkillInfoRo{skillId});
    case Emit::SkillEmitRo2:
      return socket.Emit("SkillEmitRo2", SkillInfoRo{skillId});
    case Emit::SoloHealEmit:
    case Emit::SoloInviEmit:
      spellSoloInvi = {.activator = socket.ClientID,
                       .ownertag = GetObject().tag,
                       .round = CurrentRound,
                       .turn = Currentturn,
                       .WalkFrame = WalkFrame};
      return socket.Emit(emit == Emit::SoloHealEmit ? "SoloHealEmit" : "SoloInviEmit",
                         spellSoloInvi);
  }
}

void PlayerManager::onBattleItem(int slot) {
  const Ref<fighter_presentation::BattleItems>& items =
      BattleItemSC.at(static_cast<std::size_t>(slot));
  if (!items) return;
  // A heal at full HP would bring nothing: the slot and the SP stay for later. A turn table keeps
  // every seat's HP and says why it refuses, so it is asked all the same. This fighter meets modes
  // 2 and 3 only on the practice field, where no backend keeps its HP and its own bar is the word.
  const HpLife* life = GetObject().Find<HpLife>();
  if (items->ItemId == battle_item::heal && life != nullptr && life->CurrentHp >= life->WholeHp) {
    if (Mode() != BattleType::Turn) {
      if (ModeHud* manager = Manager()) manager->Declined("Your HP is already full");
      return;
    }
    FighterState probe = state;
    if (SkillRules(probe).BattleItem(items->ItemId)) Emit(Emit::SoloHealEmit, skill::HealItem);
    return;
  }
  const std::optional<Use> use = rules.BattleItem(items->ItemId);
  if (use && use->emptySlot) items->EmptyItem();
  Take(use);
}

void PlayerManager::DisplaySkillRo(int SkillId) {
  if (SkillId <= 0 || SkillId >= skill::iconCount) Fail("{} has no skill icon", SkillId);
  SkillPosition->Instantiate("socket_modes/skill_icon", {{"picture", SkillPicture(SkillId)}});
  if (SkillId == skill::IceBombItem) {
    PostionWeapon();
    if (state.WeaponType == common::bowType) state.shot.addEnum = 1;
  }
}

void PlayerManager::DisplaySkill(int SkillId) {
  if (SkillId <= 0 || SkillId >= skill::iconCount) Fail("{} has no skill icon", SkillId);
  if (SkillId >= skill::Freeze && SkillId <= skill::PowerUp) {
    onSkillCall();
    state.shot.onChargez = true;
  }
  if (SkillId == skill::dShield) {
    RaiseShield("DShield1");
    ShieldTime = 2;  // turns
  }
  // The icon, and with the ice bomb the potion in hand.
  DisplaySkillRo(SkillId);
}

void PlayerManager::onSkillCall() {
  Face("Talk");
  if (rig.panim) {
    rig.panim->SetInteger("State", common::pose::calling + common::WeaponOffset(state.WeaponType));
  }
  if (!inWalk && !state.onJumpoRo && rig.anim) rig.anim->Play("Hurt");
  Voice("jump");
}

void PlayerManager::ClearSkill() { SkillPosition->DestroyChildren(); }

void PlayerManager::PostionWeapon() {
  if (rig.WeaponArm) rig.WeaponArm->Hide();
}

void PlayerManager::NormalizedWeapon() {
  if (rig.WeaponArm) rig.WeaponArm->Show();
}

void PlayerManager::OnJumActive(bool active) {
  if (jumpbtn) jumpbtn->SetInteractable(active);
}

namespace {

void SetInteractable(const Ref<ui::Button>& button, bool on) {
  if (button) button->SetInteractable(on);
}

}  // namespace

void PlayerManager::DisableMoveBtn() {
  Log().Info("-DISABLE BUTTON-");
  MoveButtons(false);
}

void PlayerManager::EnableMoveBtn() { MoveButtons(true); }

// Modes 2 and 3: death locks the fighter and its action buttons; the next turn frees them.
void PlayerManager::MoveButtons(bool enable) {
  state.lockPlayer = !enable;
  for (const char* name :
       {"Button2", "Button1", "Button5", "JumpBtn", "Boost", "Triden", "Double"}) {
    HudButton(name).SetInteractable(enable);
  }
  SetInteractable(Skillbtn, enable);
}

// Bomb goes off with the trident and the double beside it: lit there, it looked ready to a press
// that the lock refused.
void PlayerManager::DisableMoveBtnB1() {
  for (const char* name : {"Button2", "Button1", "Button5", "Triden", "Double", "Jump", "Bomb"}) {
    HudButton(name).SetInteractable(false);
  }
  // The barrel and the items wait for the turn as the shot does: lit out of turn they looked
  // ready to a press that the lock refused.
  for (const char* name : {"Button3", "Button4"}) HudButton(name).SetInteractable(false);
  for (int slot = 1; slot <= battle_item::slotCount; ++slot) {
    HudButton(fmt::format("Slot_Battle{}", slot)).SetInteractable(false);
  }
  SetInteractable(Skillbtn, false);
}

// What a status locks stays locked under its shade: ice the walk and the jump, poison the skill,
// darkness the trident and the double. The jump shot also waits its three turns, at whose end the
// manager frees it.
void PlayerManager::EnableMoveBtnB1() {
  for (const char* name : {"Button2", "Button1"}) {
    HudButton(name).SetInteractable(!state.onFreezer);
  }
  HudButton("Jump").SetInteractable(!state.onFreezer && state.JumpTimer == 0);
  HudButton("Button5").SetInteractable(true);
  for (const char* name : {"Triden", "Double"}) HudButton(name).SetInteractable(!state.onDarkest);
  SetInteractable(Skillbtn, !state.onPoison);
  HudButton("Bomb").SetInteractable(!state.onPoison);
  for (const char* name : {"Button3", "Button4"}) HudButton(name).SetInteractable(true);
  for (int slot = 1; slot <= battle_item::slotCount; ++slot) {
    HudButton(fmt::format("Slot_Battle{}", slot)).SetInteractable(true);
  }
}

void PlayerManager::LockSkillBoom(bool lock) {
  if (SkillDark) SkillDark->Show(lock);
  if (BoostDark) BoostDark->Show(lock);
  SetInteractable(Skillbtn, !lock);
  HudButton(Free(Mode()) ? "Boost" : "Bomb").SetInteractable(!lock);
}

void PlayerManager::LockSkillDark(bool lock) {
  if (TridenDark) TridenDark->Show(lock);
  if (DoubleDark) DoubleDark->Show(lock);
  HudButton("Triden").SetInteractable(!lock);
  HudButton("Double").SetInteractable(!lock);
}

void PlayerManager::MoveControl(bool enable) {
  for (const char* name : {"Button2", "Button1", "JumpBtn"}) {
    if (const Ref<Object> found = HudObject(GetRuntime(), name)) {
      if (auto* button = found->Find<ui::Button>()) button->SetInteractable(enable);
    }
  }
}

// Every timed effect: the own ones of this fighter and the statuses. It ends the effect, or sends
// the stop request of one that the backend ends.
Routine PlayerManager::EffectTimer(int skillId, float time) {
  EffectClock& clock = clocks.at(static_cast<std::size_t>(skillId));
  clock = {.time = time, .step = EffectStep(skillId)};
  while (clock.Running()) {
    co_await Seconds(clock.step);
    clock.elapsed += clock.step;
    Log().Info("{} > {}: {}", clock.time, skillId, clock.elapsed);
  }
  EffectOver(skillId);
}

void PlayerManager::EffectOver(int skillId) {
  auto& socket = networkIdentity->GetSocket();
  switch (skillId) {
    case skill::Boost:
      return StopBoost();
    case skill::DragonFly:
      return StopFly();
    case skill::Energize:
      return StopEnergy();
    case skill::dShield:
      return socket.Emit("SkillEmitRoStop", SkillInfoRoStop{skill::dShield, ShieldId});
    case skill::Invisible:
      return socket.Emit("SkillEmitRoStop", SkillInfoRoStop{skill::Invisible, inviId});
    default:
      if (StatusOfSkill(skillId)) {
        socket.Emit("SkillEmitRSkillStop", SkillInfoRoStop{skillId, MyId});
      }
  }
}

// Boost and Energize share the place of their effect, so either's end takes both away.
void PlayerManager::StopBoost() {
  ChargeEffectPos->DestroyChildren();
  networkIdentity->GetSocket().Emit("SkillEmitRo2Stop", SkillInfoRo{skill::Boost});
  boosAir = boosSpeed = boosjump = 0;
  state.onBoosted = false;
}

void PlayerManager::StopFly() {
  WingsPos->DestroyChildren();
  networkIdentity->GetSocket().Emit("SkillEmitRo2Stop", SkillInfoRo{skill::DragonFly});
  boosFly = 0;
  state.onFlying = false;
}

void PlayerManager::StopEnergy() {
  ChargeEffectPos->DestroyChildren();
  networkIdentity->GetSocket().Emit("SkillEmitRo2Stop", SkillInfoRo{skill::Energize});
  boosEnergyFly = boosEnergy = 0;
  state.onEnergy = false;
}

// The dome, the figure's pose and the voice, in either kind of battle.
void PlayerManager::RaiseShield(std::string_view pose) {
  if (rig.panim && !pose.empty()) rig.panim->Play(pose);
  Shield1->Show();
  if (auto* shield = Shield1->Find<Animator>()) {
    shield->SetInteger("State", weaponLevel);
    shield->Play("Shieldmove");
  }
  if (rig.anim) rig.anim->Play("Hurt");
  Voice("jump");
  state.onShieldraw = true;
}

void PlayerManager::onShieldActivated(std::string_view nameAnim) {
  if (!Free(Mode())) return;
  Log().Info("Shield Activated = ");
  Sound("fighter/power");
  RaiseShield(nameAnim);
  effectTimers[skill::dShield].Stop();
  // Only the own copy times it and asks for its end.
  if (IsControlling()) {
    effectTimers[skill::dShield] = Start(EffectTimer(skill::dShield, ShieldTime));
  }
}

void PlayerManager::StopOnSHieldActivated() {
  state.onShieldraw = false;
  if (auto* shield = Shield1->Find<Animator>()) {
    shield->Play("EndShield");
    shield->SetInteger("State", 0);
  }
}

void PlayerManager::StopOnSHieldActivatedB1() {
  StopOnSHieldActivated();
  ShieldTime = 0;
}

void PlayerManager::onInvictivated() {
  if (!Free(Mode())) return;
  Log().Info("Invi Activated = ");
  Sound("fighter/power");
  Face("Enrage");
  effectTimers[skill::Invisible].Stop();
  state.onInvited = true;
  if (IsControlling()) {
    effectTimers[skill::Invisible] = Start(EffectTimer(skill::Invisible, InviTime));
  }
  AlphaPlayer(IsControlling() ? 0.5f : 0);
}

void PlayerManager::StopOnInviActivated() {
  state.onInvited = false;
  AlphaPlayer(1);
}

void PlayerManager::SoloHeal(int HpHeal) {
  if (Mode() == BattleType::RealTime) Log().Info("Solo Heal 2 ");
  GetObject().Get<HpLife>().HpHealz(HpHeal, static_cast<int>(Mode()));
}

void PlayerManager::AlphaPlayer(float alphaP) {
  GetObject().alpha = alphaP;
  RadarBase->Show(alphaP > 0);
}

void PlayerManager::onSkillActivated(int SkillIdz) {
  if (SkillIdz == skill::DragonFly) WingsPos->Instantiate("socket_modes/wings");
  if (SkillIdz == skill::Boost) {
    if (rig.anim) rig.anim->Play("Charge");
    Face("Talk");
    Voice("shout");
    ChargeEffectPos->Instantiate("battle/fighter/fx/charge");
  }
  if (SkillIdz >= skill::Freeze && SkillIdz <= skill::PowerUp) onSkillCall();
  if (SkillIdz == skill::IceBombItem) {
    PostionWeapon();
    if (state.WeaponType == common::bowType) state.shot.addEnum = 1;
  }
  state.shot.onChargez = true;
}

void PlayerManager::onSkillStop(int SkillIdz) {
  if (SkillIdz == skill::DragonFly) WingsPos->DestroyChildren();
  if (SkillIdz == skill::Boost) ChargeEffectPos->DestroyChildren();
}

}  // namespace craterwind::socket_modes
