// The simple socket fighters: the city's and the real-time scene's. One class, told apart by a
// variant record: the scene's fighter adds wheels, ground zones and its own shot event.
#pragma once

#include <string_view>

#include "common/power_bar.h"
#include "common/sp_pool.h"
#include "engine/animation/animator.h"
#include "engine/physics/body.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "session/presence/network_identity.h"
#include "socket_modes/fighter/fighter_rules.h"
#include "socket_modes/fighter/records.h"
#include "socket_modes/mode_hud.h"

namespace craterwind::socket_modes {

struct SimpleFighter {
  BattleType battleType;
  std::string_view shotEvent;
  float powerShare;  // of the bar's value that the shot carries
  bool zones;        // "Wire" and "Sand" raise the angle and slow the walk
  bool followed;     // the camera follows it while it walks
};
inline constexpr SimpleFighter cityFighter{BattleType::City, "fireBulletRO", 0.5f, false, false};
inline constexpr SimpleFighter sceneFighter{BattleType::RealTime, "fireBulletRT", 1, true, true};

// <PlayerManagerRO WholeSP="300" teamMember="1" speedX="3" Parachutez="1"/>
class PlayerManagerRO : public Behaviour {
 public:
  explicit PlayerManagerRO(const SimpleFighter& variant = cityFighter) : variant(variant) {}

  const SimpleFighter& variant;
  common::SpPool sp{.floorAtZero = false};
  float SpMax = 0;
  float SpUsed = 0;
  float reqSpTriden = 100, reqSpDouble = 100, reqSpBomb = 70, reqSpWalk = 5;
  int isTriden = 0;
  int NumberOfShot = 1;
  int NumberOfBomb = 1;
  int bombsBought = 0;  // since the last shot: NumberOfBomb starts at 1 before any
  int teamMember = 1;
  int CurrentRound = 0, Currentturn = 0;
  bool facingRight = true;
  bool grounded = false;
  bool lockPlayer = false;
  bool lockShoot = false;
  bool inWalk = false;
  bool isShooting = false;
  bool StartFiring = false;
  int Parachutez = 1;
  int EnumState = 1, EnumStatex = 1;
  int stateStatus = 0;  // with the zone's offset
  float currentAngle = 0, lastRotation = 0, ShootAngle = 0;
  float PowerBullet = 0, lastDeep = 0, CurrentTime = 0;
  // Inside a zone.
  float ShootAngleAdd = 0;
  int animAdd = 0;
  int inGapang = 0;
  float DeductSpeed = 0;

  const BulletData& LastShot() const { return bulletData; }
  bool IsControlling() const { return networkIdentity->IsControlling(); }

  void WalkLeft() { Walk(false); }
  void WalkRight() { Walk(true); }
  void StopMoving();
  // The walk buttons' releases: a stop, unless the other way is held.
  void LetGoLeft() { LetGo(false); }
  void LetGoRight() { LetGo(true); }
  void StopMovingx() { StopMoving(); }
  void TurretUp() { Turret(true); }
  void TurretDown() { Turret(false); }
  void TurretStop();
  void StartFire();
  void EndFire();
  // A charge that will not be fired, as its fighter has fallen: the bar empties, and the fighter
  // that stands again walks and charges anew.
  void DropCharge();
  void onTriden();
  void onDouble();
  void onBomb();
  void SpReset();
  void BulletReset();
  void LockPlayer() { lockPlayer = true; }
  void UnLockPlayer() { lockPlayer = false; }
  // Their names run opposite to what they do, as the scenes that call them expect.
  void UnLockShoot() { lockShoot = true; }
  void LockShoot() { lockShoot = false; }
  void AnimPlayer(int stado);
  void PlayByAnim(std::string_view anima);
  void TurnOffPara(int paraxz);
  void SetRotation(float Value) const { barrelPivot->angle = Value; }
  float GetLastRotation() const { return lastRotation; }
  void FlipPlayer(bool Facing);
  void DummyShooting();

 private:
  void Read(Attributes& xml) override;
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnCollisionEnter(Collider& other) override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void Walk(bool right);
  void LetGo(bool right);
  Routine WalkTime();
  Routine DelayCon();
  void Turret(bool up);
  Routine TurretTime();
  Routine TimerRoutine();
  Routine SpRegen();
  void AngleArrowMenu();
  void checkShooting();
  void FillShot();
  void MinusSp(float cost);
  void TurnOfpara();
  void SetState(int code);
  void LockConstrain();
  void LockConstrainX();
  void UnLockConstrain();
  ModeHud* Manager() const;
  void FollowMe();
  mutable Ref<Object> gameMan;
  Ref<Object> cam;
  template <class T>
  T& Hud(std::string_view name) const;

  common::PowerBar bar;
  AimRange aim{15, 70};
  float speedX = 3;
  float speed = 0;
  BulletData bulletData;
  LayerMask groundLayer = LayerBit(0);
  bool itISdelay = false;
  bool turretDirectionUp = true;
  RoutineHandle WalkIE, DelayIE, TurUp, PowerTime;

  Bound<session::NetworkIdentity> networkIdentity{this, "fighter"};
  Bound<Body> rb{this, "fighter"};
  Bound<Object> barrelPivot{this, "barrelPivot"};
  Bound<Object> bulletSpawnPoint{this, "bulletSpawnPoint"};
  Bound<Object> Parachute{this, "Parachute"};
  Bound<Object> PanelName{this, "PanelName"};
  Ref<Animator> anim, ParaAnim;
  std::array<Ref<Body>, 3> wheels;
  Ref<ui::Image> PowerImage, rePowerImage;
  Ref<ui::Text> AngleText;
  Ref<Object> AngleArrow;
};

// <PlayerManagerRT/>: the real-time scene's.
class PlayerManagerRT final : public PlayerManagerRO {
 public:
  PlayerManagerRT() : PlayerManagerRO(sceneFighter) {}
};

}  // namespace craterwind::socket_modes
