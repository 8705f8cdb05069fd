// The full socket fighter: a body on three wheels that the player drives in the turn battle, the
// city and the real-time scene, and that sends its shots, skills and items to the backend.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "avatar/fighter_rig.h"
#include "battle_protocol/vocabulary.h"
#include "common/power_bar.h"
#include "engine/physics/body.h"
#include "engine/physics/wheel_joint.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "fighter_presentation/battle_items.h"
#include "session/presence/network_identity.h"
#include "socket_modes/fighter/fighter_rules.h"
#include "socket_modes/fighter/records.h"
#include "socket_modes/mode_hud.h"

namespace craterwind::socket_modes {

// Every copy in the scene carries one; only the controlled copy wires the HUD and sends. The
// others only show what their managers tell them.
// <PlayerManager BattleType="1" teamMember="1" weaponId="5" weaponLevel="1" WeaponType="1"
//                speedX="1000" WholeSP="300"/>
class PlayerManager : public Behaviour {
 public:
  // What the presses read and the rules change: SP, shot modifiers and the state flags.
  FighterState state;
  int teamMember = 1;
  int mountId = 0;
  int weaponLevel = 1;
  int genderId = 1;
  int dnaVoice = 0;
  int CurrentRound = 0, Currentturn = 0;
  int WalkFrame = 0;
  bool facingRight = true;
  int EnumState = 1, EnumStatex = 1;
  float lastRotation = 0;
  float currentAngle = 0;
  float ShootAngle = 0;
  int Freeze = 0;         // turns of ice left in the turn battle
  float ShieldTime = 10;  // seconds, or turns in the turn battle
  std::string MyId;       // what the backend's stop echo names the fighter by
  std::string ShieldId, inviId;
  bool inWalk = false;

  BattleType Mode() const { return state.BattleType; }
  bool IsControlling() const { return networkIdentity->IsControlling(); }
  const BulletData& LastShot() const { return bulletData; }
  const FighterPrices& Prices() const { return state.prices; }

  // The controls.
  void WalkLeft() { Walk(false); }
  void WalkRight() { Walk(true); }
  void StopMoving();
  // The walk buttons' releases: a stop, unless the other way is held.
  void LetGoLeft() { LetGo(false); }
  void LetGoRight() { LetGo(true); }
  void StopMovingx();
  void TurretUp() { Turret(true); }
  void TurretDown() { Turret(false); }
  void TurretStop();
  void StartFire();
  void EndFire();
  void onBShield() { Take(rules.BShield()); }
  void onShield() { Take(rules.DShield()); }
  void onWeaponSkill(int skillId) { Take(rules.WeaponSkill(skillId)); }
  void onTriden() { Take(rules.Triden()); }
  void onDouble() { Take(rules.Double()); }
  void onBomb() { Take(rules.Bomb()); }
  void onJump() { Take(rules.JumpShot()); }
  void onBoost() { Take(rules.Boost()); }
  void onFly() { Take(rules.Fly()); }
  void onEnergize() { Take(rules.Energize()); }
  void onInvi() { Take(rules.Invisibility()); }
  void onBattleItem(int slot);
  void onJumpB3();

  // The managers' side.
  void UnLockPlayer() { state.lockPlayer = false; }
  void LockPlayer() { state.lockPlayer = true; }
  float GetLastRotation() const { return lastRotation; }
  void SetRotation(float Value);
  void BulletReset();
  void DummyShooting();
  // The turn battle's turn is over while FIRE is held: the charge goes unfired, the aim down.
  void DropCharge();
  void MinusSp(float cost);
  void AddSp(float gain);
  void SpReset();
  void SpResetRO();
  void SpResetRT();
  void DisplaySkill(int SkillId);
  void DisplaySkillRo(int SkillId);
  void ClearSkill();
  void DeactivateSkillButton();
  void ActivateSkillButton();
  void PassTurn();
  void OnJumActive(bool active);
  void EnableMoveBtn();
  void DisableMoveBtn();
  void EnableMoveBtnB1();
  void DisableMoveBtnB1();
  void AnimPlayer(int stado);
  void AnimPlayer2(int stado);
  void NormalizedWeapon();
  void ItsTurnOn() { SelectObj->Show(); }
  void ItsTurnOff() { SelectObj->Hide(); }
  void PlayByDead();
  void PlayByHurt();
  void AnimNormalize();
  void FlipPlayer(bool Facing);
  void AlphaPlayer(float alphaP);

  // The shield and invisibility, begun and ended on the backend's word.
  void onShieldActivated(std::string_view nameAnim);
  void StopOnSHieldActivated();
  void StopOnSHieldActivatedB1();
  void onInvictivated();
  void StopOnInviActivated();
  void onSkillActivated(int SkillIdz);
  void onSkillStop(int SkillIdz);
  // The heal item of modes 2 and 3, on the backend's word.
  void SoloHeal(int HpHeal);

  // Status effects of modes 2 and 3: begun by the manager on every copy, timed on the own one,
  // ended by the backend's echo.
  void IceActivated(int IceState, float AffectedTime);
  void IceBombActivated(float AffectedSp, battle_protocol::IceStage IceState, float AffectedTime);
  void WindActivated(float AffectedSp, float AffectedTime);
  void StunActivated(float AffectedTime);
  void PoisonActivated(float AffectedTime);
  void DarkActivated(float AffectedTime);
  // The echo of a stop request, or nothing for a skill that is no status.
  void StatusStop(int skillId);
  void IceBombStopExplode();
  // The turn battle counts the same effects in turns, and shows them with these.
  void StatusOnB1(Status status, float turns);
  void StatusOffB1(Status status);
  // The turns that the manager still counts for a status, in the clock of the status's skill.
  float& StatusTurns(Status status) {
    return clocks.at(static_cast<std::size_t>(SkillOf(status))).time;
  }
  void IceGrow(battle_protocol::IceStage IceState);

  // The wheels and the body's colliders report here.
  void OnTouchMap(int wheelumb);
  void OnUnTouchMap(int wheelumb);
  void CollisionEnter2D(Collider& other);
  void LockConstrain();
  void UnLockConstrain();
  void LockConstrainX();
  void LockRotation();
  void LockConstrainHitz();
  void ImDead();

  // The avatar builder's rig: its barrel, fire point and animators.
  void AssignRig(const avatar::FighterRig& rig);

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void WireHud();
  template <class T>
  T& Hud(std::string_view name) const;
  ui::Button& HudButton(std::string_view name) const { return Hud<ui::Button>(name); }
  void WireHold(std::string_view name, void (PlayerManager::*down)(), void (PlayerManager::*up)());
  void WireClick(std::string_view name, void (PlayerManager::*click)());
  ModeHud* Manager() const;
  mutable Ref<Object> gameMan;

  Routine TimerUpdate();
  void AngleArrowMenu();
  void Walk(bool right);
  void LetGo(bool right);
  Routine WalkTime();
  Routine WalkTimeRT();
  void Drive(float speed, bool motor);
  void StopTurnWalk(bool voice);
  Routine DelayCon();
  Routine DelayCon2();
  void Turret(bool up);
  Routine TurretTime();
  Routine TimerRoutine();
  void checkShooting();
  void checkShooting2();
  void FillShot();
  bool IsGrounded() const;

  void Take(const std::optional<Use>& use);
  void Emit(Emit emit, int skillId);
  void onSkillCall();
  void PostionWeapon();
  void LockSkillBoom(bool lock);
  void LockSkillDark(bool lock);
  void MoveControl(bool enable);
  void MoveButtons(bool enable);
  void SetPowerTop(float top);

  Routine EffectTimer(int skillId, float time);
  void EffectOver(int skillId);
  void RaiseShield(std::string_view pose);
  void StopBoost();
  void StopFly();
  void StopEnergy();
  void StartStatus(Status status, float time);
  void MarkB1(Status status, bool on, float turns);
  void Pose(int body, int fighter);
  void Face(std::string_view face);
  void WalkPose();
  void IdlePose(bool voice);
  void Voice(std::string_view kind) const;
  void Sound(std::string_view clip) const;

  SkillRules rules{state};
  common::PowerBar bar;
  AimPace aimPace{fighterAimWaits};
  AimRange aim;
  float MinusAngle = 30;
  float speedX = 1000, speedXRo = 1000, airSpeed = 5;
  float speed = 0;
  float RoJump = 17.5f, boosjump = 0, boosSpeed = 0, boosAir = 0;
  float BoostSpeedy = 1, BoostJump = 1, BoostAir = 1;
  float boosFly = 0, boosFlying = 15, boosEnergy = 0, boosEnergyFly = 0;
  float boosEnergizeWalk = 1, boosEnergizeFly = 7.5f;
  float BoostTime = 2, FlyTime = 5, EnergyTime = 2, InviTime = 2;
  float CurrentTime = 0, PowerBullet = 0, lastDeep = 0;
  float ShotSpeedMeter = 0.01f, ShotSpeedMeterV2 = 0.02f, JumpSpeedMeter = 0.01f;
  float TimePass = 0, RealCurrentTime = 6;
  float HiyaGo = 0, HiyaStop = 0, lapstimeSound = 3;
  int currentState = 1;
  bool turretDirectionUp = true;
  bool WalkTimeSwitch = false;
  bool itISdelay = false, itISdelay2 = false;
  std::array<bool, 3> whellBool{};
  std::array<EffectClock, skill::iconCount> clocks{};
  BulletData bulletData;
  SpellSoloInvi spellSoloInvi;

  RoutineHandle WalkIE, DelayIE, DelayIE2, TurUp, PowerTime;
  std::array<RoutineHandle, skill::iconCount> effectTimers;

  Bound<session::NetworkIdentity> networkIdentity{this, "fighter"};
  Bound<Body> rb{this, "fighter"};
  Bound<Body> wrb1{this, "wheel1"};
  Bound<Body> wrb2{this, "wheel2"};
  Bound<Body> wrb3{this, "wheel3"};
  Bound<WheelJoint> wj1{this, "wheel1"};
  Bound<WheelJoint> wj2{this, "wheel2"};
  Bound<Object> BackRayPos{this, "BackRayPos"};
  Bound<Object> AimPanel{this, "AimPanel"};
  Bound<Object> ArrowPanel{this, "ArrowPanel"};
  Bound<Object> SkillPosition{this, "SkillPosition"};
  Bound<Object> SelectObj{this, "SelectObj"};
  Bound<Object> Shield1{this, "Shield1"};
  Bound<Object> WingsPos{this, "WingsPos"};
  Bound<Object> ChargeEffectPos{this, "ChargeEffectPos"};
  Bound<Object> DustEffectHolder{this, "DustEffectHolder"};
  Bound<Object> SleepObj{this, "SleepObj"};
  Bound<Object> StunObj{this, "StunObj"};
  Bound<Object> DarkObj{this, "DarkObj"};
  Bound<Object> PoisonObj{this, "PoisonObj"};
  Bound<Animator> IceAnim{this, "IceAnim"};
  Bound<Animator> IceAnim2{this, "IceAnim2"};
  Bound<Object> RadarBase{this, "RadarBase"};
  Bound<Object> PanelName{this, "PanelName"};
  // The template's own, until an avatar builder hands over its rig.
  Ref<Object> barrelPivot, bulletSpawnPoint, ChargePos;
  avatar::FighterRig rig;
  LayerMask groundLayer = LayerBit(0);

  // The controlled copy's HUD.
  Ref<ui::Image> PowerImage, rePowerImage;
  Ref<Object> FillBG;
  Ref<Object> AngleArrow;
  Ref<ui::Text> AngleText;
  Ref<ui::Button> Skillbtn, jumpbtn;
  std::array<Ref<ui::Button>, skill::dShield + 1> skillButtons;
  std::array<Ref<fighter_presentation::BattleItems>, battle_item::slotCount + 1> BattleItemSC;
  Ref<Object> TridenDark, DoubleDark, SkillDark, BoostDark;
};

}  // namespace craterwind::socket_modes
