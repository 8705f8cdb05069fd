// Status effects, poses, voices, facing and the avatar's rig of the full socket fighter.
#include "avatar/player_data.h"
#include "common/pose_code.h"
#include "engine/device/audio.h"
#include "engine/ui/canvas.h"
#include "socket_modes/fighter/player_manager.h"

namespace craterwind::socket_modes {
namespace {

constexpr int voiceVariants = 3;

}  // namespace

// On every copy the manager starts the look; only the own copy holds the flag, times the effect
// and sends its stop request.
void PlayerManager::StartStatus(Status status, float time) {
  const int id = SkillOf(status);
  effectTimers.at(static_cast<std::size_t>(id)).Stop();
  Flag(state, status) = true;
  effectTimers.at(static_cast<std::size_t>(id)) = Start(EffectTimer(id, time));
}

void PlayerManager::IceActivated(int /*IceState*/, float AffectedTime) {
  Log().Info("IceActivated ---- 1  ");
  IceAnim2->Play("IceGrow");
  if (!IsControlling()) return;
  StartStatus(Status::Freeze, AffectedTime);
  StopMovingx();
  MoveControl(false);
}

void PlayerManager::IceBombActivated(float AffectedSp, battle_protocol::IceStage IceState,
                                     float AffectedTime) {
  Log().Info("IceGrow");
  IceAnim->SetInteger("State", static_cast<int>(IceState));
  if (!IsControlling()) return;
  MinusSp(AffectedSp);
  StartStatus(Status::IceBomb, AffectedTime);
  StopMovingx();
  MoveControl(false);
}

void PlayerManager::WindActivated(float AffectedSp, float AffectedTime) {
  if (IsControlling()) MinusSp(AffectedSp);
  SleepObj->Show();
  if (IsControlling()) StartStatus(Status::Sleep, AffectedTime);
}

void PlayerManager::StunActivated(float AffectedTime) {
  StunObj->Show();
  if (IsControlling()) StartStatus(Status::Stun, AffectedTime);
}

void PlayerManager::PoisonActivated(float AffectedTime) {
  PoisonObj->Show();
  if (!IsControlling()) return;
  LockSkillBoom(true);
  StartStatus(Status::Poison, AffectedTime);
}

void PlayerManager::DarkActivated(float AffectedTime) {
  DarkObj->Show();
  if (!IsControlling()) return;
  StartStatus(Status::Dark, AffectedTime);
  LockSkillDark(true);
}

// The echo reaches every copy. Only the own one has found the HUD, so only it touches buttons;
// the others clear their marks and flags.
void PlayerManager::StatusStop(int skillId) {
  const std::optional<Status> status = StatusOfSkill(skillId);
  if (!status) return;
  const bool own = IsControlling();
  Flag(state, *status) = false;
  switch (*status) {
    case Status::Freeze:
      IceAnim2->Play("IceMelt");
      if (own && !state.onIceBomb) MoveControl(true);
      break;
    case Status::IceBomb:
      IceAnim->SetInteger("State", static_cast<int>(battle_protocol::IceStage::Smashed));
      if (own && !state.onFreezer) MoveControl(true);
      break;
    case Status::Sleep:
      SleepObj->Hide();
      break;
    case Status::Stun:
      StunObj->Hide();
      break;
    case Status::Poison:
      PoisonObj->Hide();
      if (own) LockSkillBoom(false);
      break;
    case Status::Dark:
      DarkObj->Hide();
      if (own) LockSkillDark(false);
      break;
  }
}

// A hit breaks the block at once, and no stop request goes out.
void PlayerManager::IceBombStopExplode() {
  if (state.onIceBomb) effectTimers[skill::IceBombItem].Stop();
  StatusStop(skill::IceBombItem);
}

void PlayerManager::StatusOnB1(Status status, float turns) { MarkB1(status, true, turns); }

void PlayerManager::StatusOffB1(Status status) { MarkB1(status, false, 0); }

// The turn battle's manager counts the turns; the fighter only shows the mark and holds the flag.
void PlayerManager::MarkB1(Status status, bool on, float turns) {
  const bool own = IsControlling();
  switch (status) {
    case Status::Freeze:
      IceAnim2->Play(on ? "IceGrow" : "IceMelt");
      break;
    case Status::IceBomb:
      break;
    case Status::Sleep:
      SleepObj->Show(on);
      break;
    case Status::Stun:
      StunObj->Show(on);
      break;
    case Status::Poison:
      PoisonObj->Show(on);
      if (on) {
        Log().Info("PoisonTime: {}", turns);
      } else {
        Log().Info("PoisonTime Deactvated: {}", turns);
      }
      if (own) LockSkillBoom(on);
      break;
    case Status::Dark:
      DarkObj->Show(on);
      if (own) LockSkillDark(on);
      break;
  }
  clocks.at(static_cast<std::size_t>(SkillOf(status))).time = turns;
  if (own) Flag(state, status) = on;
}

void PlayerManager::IceGrow(battle_protocol::IceStage IceState) {
  Log().Info("IceGrow");
  IceAnim->SetInteger("State", static_cast<int>(IceState));
}

void PlayerManager::Pose(int body, int fighter) {
  EnumState = body;
  EnumStatex = fighter;
  if (rig.anim) rig.anim->SetInteger("State", body);
  if (rig.panim) rig.panim->SetInteger("State", fighter);
}

void PlayerManager::Face(std::string_view face) {
  if (rig.manim) rig.manim->Play(face);
}

void PlayerManager::Voice(std::string_view kind) const {
  if (!rig.PlayerFighter) return;
  Service<Audio>().Play(fmt::format("fighter/voice/{}_{}_{}", kind,
                                    genderId == 1 ? "male" : "female", dnaVoice % voiceVariants),
                        1, this);
}

// An unmounted walker's figure takes the foot's walk code.
void PlayerManager::WalkPose() {
  Pose(common::pose::walking, common::GaitCode(common::pose::walking, mountId != avatar::noMount) +
                                  common::WeaponOffset(state.WeaponType));
  if (RealCurrentTime - HiyaGo > lapstimeSound) {
    HiyaGo = RealCurrentTime;
    Face("Talk");
    Voice("hiyah");
  } else {
    Face("Enrage");
  }
}

void PlayerManager::IdlePose(bool voice) {
  Pose(common::pose::standing, common::pose::standing + common::WeaponOffset(state.WeaponType));
  if (!voice) return;
  if (RealCurrentTime - HiyaStop > lapstimeSound) {
    Face("Ltalk");
    Voice("stop");
    HiyaStop = RealCurrentTime;
  } else {
    Face("Normal");
  }
}

void PlayerManager::AnimPlayer(int stado) {
  if (stado != currentState) {
    if (currentState == common::pose::walking && stado == common::pose::standing) {
      IdlePose(true);
    }
    if (stado == common::pose::jumping) Face("Enrage");
    if (currentState == common::pose::standing && stado == common::pose::walking) WalkPose();
    currentState = stado;
  }
  AnimPlayer2(stado);
  if (stado == common::pose::aiming && rig.panim && state.WeaponType == common::bowType) {
    rig.panim->SetInteger("State", EnumStatex + state.shot.addEnum);
  }
  if (stado == common::pose::aiming && state.shot.onChargez && ChargePos) {
    ChargePos->Instantiate("battle/fighter/fx/charge");
  }
}

void PlayerManager::AnimPlayer2(int stado) {
  Pose(stado, common::GaitCode(stado, mountId != avatar::noMount) +
                  common::WeaponOffset(state.WeaponType));
  if (stado == common::pose::aiming) Face("OnShoot");
}

void PlayerManager::PlayByDead() {
  state.isDead = true;
  if (rig.panim) {
    rig.panim->Play(
        fmt::format("{}{}", mountId == avatar::noMount ? "FDead" : "Dead", state.WeaponType));
  }
  Face("Talk");
  Voice("died");
  if (Mode() != BattleType::City && rig.PlayerFighter) {
    if (rig.anim) rig.anim->Play("Dead");
    if (rig.sortingGroup) rig.sortingGroup->SetEnabled(true);
    rig.PlayerFighter->SetParent(nullptr, Keep::World);
    rig.PlayerFighter->name = "t_" + GetObject().name;
  }
  if (Free(Mode()) && IsControlling()) StopMovingx();
}

void PlayerManager::PlayByHurt() {
  Log().Info("Hurting");
  if (rig.anim) rig.anim->Play("Hurt");
  Face("Talk");
  Voice("damage");
  if (rig.panim) rig.panim->Play(fmt::format("Hurt{}", state.WeaponType));
}

void PlayerManager::AnimNormalize() {
  if (rig.panim) rig.panim->Play(fmt::format("Idle{}", state.WeaponType));
  AnimPlayer2(common::pose::standing);
  state.isDead = false;
}

void PlayerManager::FlipPlayer(bool Facing) {
  facingRight = Facing;
  if (rig.mountSoundManager) rig.mountSoundManager->facingRight = Facing;
  float& x = GetObject().scale.x;
  x = Facing ? std::abs(x) : -std::abs(x);
  // The name reads the right way round under a mirrored fighter. An upright canvas already keeps it
  // so, and turning the name round there would mirror it.
  if (const auto* canvas = PanelName->FindAbove<ui::Canvas>(); canvas && canvas->upright) return;
  PanelName->scale.x = x < 0 ? -1.0f : 1.0f;
}

// The one way in for both avatar builders: the figure's pivot, torso, fire point and animators.
void PlayerManager::AssignRig(const avatar::FighterRig& built) {
  rig = built;
  mountId = built.mountId;
  // The voice is the figure's, as the hosted battle's fighters take theirs from their look.
  if (built.playerData) genderId = built.playerData->look.GenderId;
  if (built.barrelPivot) barrelPivot = built.barrelPivot;
  if (built.FirePos) {
    bulletSpawnPoint = built.FirePos;
    bulletSpawnPoint->position = avatar::FirePoint(mountId != avatar::noMount);
  }
  if (built.ChargePos) ChargePos = built.ChargePos;
  barrelPivot->angle = currentAngle - MinusAngle;
  Pose(common::pose::standing, common::pose::standing + common::WeaponOffset(state.WeaponType));
}

}  // namespace craterwind::socket_modes
