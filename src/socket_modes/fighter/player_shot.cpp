// Aiming, the power bar and the shot packet of the full socket fighter.
#include "common/pose_code.h"
#include "socket_modes/fighter/player_manager.h"

namespace craterwind::socket_modes {
namespace {

// Half-width of the even random spread on a stunned fighter's power: a charge of 0.6 leaves
// somewhere between 0.35 and 0.85.
constexpr float stunJitter = 0.25f;

}  // namespace

// Turns the barrel only. currentAngle keeps the own aim, so the next turret step goes on from
// there.
void PlayerManager::SetRotation(float Value) { barrelPivot->angle = Value - MinusAngle; }

// One press replaces an aim that runs, so two held buttons cannot leave the barrel turning.
void PlayerManager::Turret(bool up) {
  Sound("items/tap");
  if (ModeHud* manager = Manager()) manager->DragCancel(true);
  turretDirectionUp = up;
  TurUp.Stop();
  TurUp = Start(TurretTime());
}

// The loop has no end of its own and runs until TurUp is stopped. The step count restarts at 0
// with each press, and aimPace derives the wait from it.
Routine PlayerManager::TurretTime() {
  if (state.onIceBomb) co_return;
  for (int step = 0;; ++step) {
    Sound("battle/draw");
    currentAngle = aim.Step(currentAngle, turretDirectionUp);
    // The barrel hangs MinusAngle below the aim while the arrow shows the aim itself: at an aim of
    // 40 and a MinusAngle of 10, the barrel stands at 30 and the arrow at 40.
    barrelPivot->angle = currentAngle - MinusAngle;
    ArrowPanel->angle = currentAngle;
    co_await Seconds(aimPace.WaitAfter(step));
    // The position sender so reads the angle of the step before the one now shown.
    lastRotation = currentAngle;
  }
}

void PlayerManager::TurretStop() {
  TurUp.Stop();
  // During a charge the drag stays cancelled, and EndFire gives it back.
  if (Mode() == BattleType::Turn && !state.isShooting) {
    if (ModeHud* manager = Manager()) manager->DragCancel(false);
  }
}

void PlayerManager::StartFire() {
  const int offset = common::WeaponOffset(state.WeaponType);
  if (Mode() == BattleType::Turn) {
    if (ModeHud* manager = Manager()) manager->DragCancel(true);
    if (state.lockPlayer) return;
    Sound("items/tap");
    if (state.shot.onChargez && ChargePos) ChargePos->Instantiate("battle/fighter/fx/charge");
    state.StartFiring = true;
    // A second press is not turned away in this branch, so the old timer must stop first or two
    // routines would move one bar.
    PowerTime.Stop();
    PowerTime = Start(TimerRoutine());
    if (ModeHud* manager = Manager()) manager->ShotStarted();
    state.isShooting = true;
    Pose(common::pose::aiming, common::pose::aiming + state.shot.addEnum + offset);
    Face("OnShoot");
    rePowerImage->SetFill(lastDeep);
    return;
  }
  if (state.lockPlayer || state.onIceBomb) return;
  Sound("items/tap");
  // A repeated press during a charge changes nothing, and the bar runs on.
  if (state.StartFiring) return;
  if (state.shot.onChargez && ChargePos) ChargePos->Instantiate("battle/fighter/fx/charge");
  Log().Info("Start Firing ");
  state.StartFiring = true;
  PowerTime.Stop();
  PowerTime = Start(TimerRoutine());
  state.isShooting = true;
  const bool shield = state.shot.SkillWeapon == skill::bShield;
  const int body = shield ? common::pose::casting : common::pose::aiming;
  const int fighter = (shield ? common::pose::casting : common::pose::aiming + state.shot.addEnum);
  // While walking, the body takes the code one below its standing one; the figure's code does not
  // depend on the walk.
  Pose(inWalk ? body - 1 : body, fighter + offset);
  Face("Enrage");
  rePowerImage->SetFill(lastDeep);
}

// Up once to its top and back down to 0 or just below, where it stays until the release.
Routine PlayerManager::TimerRoutine() {
  // The step serves as both the bar's rate and the wait between ticks. A jump shot overrides the
  // step and the top, even those of an armed shield.
  float step = Free(Mode()) && !state.shot.onChargez ? ShotSpeedMeterV2 : ShotSpeedMeter;
  float top = state.shot.SkillWeapon == skill::bShield ? state.BshieldPowerMax : 1.0f;
  if (state.shot.FlyBomb == 1) {
    step = JumpSpeedMeter;
    top = state.jumpower;
  }
  Log().Info("ShotspeedMeter:---------{}", step);
  bar = {.ShotSpeedMeter = step, .maxRange = top, .floorAtZero = false, .PowerShot = CurrentTime};
  bar.Start();
  while (bar.Moving()) {
    Sound(bar.firingBlock ? "battle/power_down" : "battle/power_up");
    co_await Seconds(step);
    bar.Tick();
    // EndFire reads CurrentTime and not the bar, so each tick must be copied out here.
    CurrentTime = bar.PowerShot;
    PowerImage->SetFill(CurrentTime);
  }
}

void PlayerManager::EndFire() {
  if (Mode() == BattleType::Turn) {
    // This comes before the checks because StartFire cancels the drag even for a press that the
    // lock then refuses.
    if (ModeHud* manager = Manager()) manager->DragCancel(false);
    if (state.lockPlayer || !state.StartFiring) return;
    // A walk that runs must stop before the lock, which would leave its motors on and its SP
    // draining.
    if (inWalk) StopMovingx();
    state.StartFiring = false;
    state.lockPlayer = true;
    state.isShooting = false;
  } else {
    Log().Info("{}SpCurrent", state.StartFiring);
    if (!state.StartFiring) return;
    if (state.shot.onChargez && ChargePos) ChargePos->DestroyChildren();
    state.StartFiring = state.isShooting = false;
  }
  // The jitter goes in before the copies below, so the packet and the mark of the last shot agree.
  if (state.onStun) {
    CurrentTime += GetRuntime().Rng().Float(-stunJitter, stunJitter);
    Log().Info("RandumStun Power: {}", CurrentTime);
    PowerImage->SetFill(CurrentTime);
  }
  // PowerBullet goes into the packet and lastDeep marks this power on the next charge. Both are
  // copied before CurrentTime is cleared, which lets the next bar start from 0.
  PowerBullet = lastDeep = CurrentTime;
  CurrentTime = 0;
  PowerTime.Stop();
  if (Mode() == BattleType::Turn) {
    checkShooting();
    if (ModeHud* manager = Manager()) manager->ShotFired();
    Sound("battle/release");
    return;
  }
  if (inWalk) {
    WalkPose();
  } else {
    IdlePose(false);
  }
  // Under an ice bomb no packet goes out, yet the charge and the armed modifiers are still used
  // up.
  if (!state.onIceBomb) {
    checkShooting2();
    Sound("battle/release");
  }
  // This must follow the packet, as FillShot reads the modifiers and the power that are cleared
  // here.
  BulletReset();
}

// The armed modifiers and lastDeep stay, so the next charge still has its skill and shows the mark
// of the last real shot.
void PlayerManager::DropCharge() {
  if (!state.StartFiring) return;
  state.StartFiring = state.isShooting = false;
  PowerTime.Stop();
  bar.Stop();
  CurrentTime = 0;
  PowerImage->SetFill(0);
  IdlePose(false);
}

// What both shot packets take from the fighter alike.
void PlayerManager::FillShot() {
  FillOrigin(bulletData, {.activator = networkIdentity->GetSocket().ClientID,
                          .from = bulletSpawnPoint->WorldPosition(),
                          .facingRight = facingRight,
                          .triden = state.shot.isTriden,
                          .ownertag = GetObject().tag,
                          .spremain = state.sp.SpCurrent,
                          .battletype = static_cast<int>(Mode()),
                          .round = CurrentRound,
                          .turn = Currentturn});
  bulletData.angleRotation = ShootAngle;
  bulletData.spower = PowerBullet;
  bulletData.numbshot = state.shot.NumberOfShot;
  bulletData.team = teamMember;
  bulletData.weaponId = state.weaponId;
  bulletData.wLevelId = weaponLevel;
  bulletData.IceBomb = state.shot.iceBomb;
  bulletData.SkillWeapon = state.shot.SkillWeapon;
}

void PlayerManager::checkShooting() {
  FillShot();
  bulletData.WalkFrame = WalkFrame;
  bulletData.FlyBomb = state.shot.FlyBomb;
  // The record lives on between shots, so a field that FillShot leaves alone keeps its old value
  // unless written here.
  bulletData.Suicide = 0;
  Log().Info("At Fire SHOT ANGLE {}", ShootAngle);
  networkIdentity->GetSocket().Emit("fireBullet", bulletData);
}

// `id`, `gapang`, `WalkFrame`, `FlyBomb` and `Suicide` stay as the record holds them.
void PlayerManager::checkShooting2() {
  FillShot();
  Log().Info("ShotPower==========================================>>>>{}", PowerBullet);
  networkIdentity->GetSocket().Emit("fireBulletRO", bulletData);
}

// The turn battle's pass: the backend learns of it as a shot without projectiles. It keeps the
// record's team and armed skill.
void PlayerManager::DummyShooting() {
  // FillShot overwrites both fields, so they are saved before it and put back after.
  const int team = bulletData.team;
  const int armed = bulletData.SkillWeapon;
  FillShot();
  bulletData.team = team;
  bulletData.SkillWeapon = armed;
  bulletData.battletype = static_cast<int>(BattleType::Turn);
  bulletData.WalkFrame = WalkFrame;
  bulletData.numbshot = 0;
  bulletData.IceBomb = bulletData.FlyBomb = bulletData.Suicide = 0;
  networkIdentity->GetSocket().Emit("fireBullet", bulletData);
}

void PlayerManager::BulletReset() {
  // Every modifier not named here falls back to its default, which disarms the skill and the
  // charge.
  state.shot = {.NumberOfBomb = 0};
  PowerBullet = 0;
  if (FillBG) FillBG->scale.x = 1;
  ClearSkill();
  NormalizedWeapon();
}

// Resizes only the drawn bar: a top of 0.5 gives a background scale of 0.525. The limit of the
// charge itself is chosen in TimerRoutine.
void PlayerManager::SetPowerTop(float top) {
  constexpr float margin = 0.025f;
  if (FillBG) FillBG->scale.x = top + margin;
  if (PowerImage) PowerImage->SetFill(0);
  if (rePowerImage) rePowerImage->SetFill(0);
  // The old mark was measured against another top, so the next charge starts without one.
  lastDeep = 0;
}

}  // namespace craterwind::socket_modes
