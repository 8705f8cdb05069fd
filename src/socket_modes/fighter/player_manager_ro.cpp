#include "socket_modes/fighter/player_manager_ro.h"

#include "avatar/avatar_builder.h"
#include "engine/physics/physics.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "fighter_presentation/camera/following_camera.h"
#include "fighter_presentation/parts/fighter_aim.h"

namespace craterwind::socket_modes {
namespace {

constexpr float powerStep = 0.0075f;
constexpr float regenPass = 0.25f;
constexpr float regenerated = 5;
constexpr float walkPass = 0.2f;
constexpr float settling = 0.5f;
constexpr float fallingSpeed = 0.5f;  // while the parachute is open
constexpr float groundRay = 1;
// The body rests with its origin below the ground's top, and a ray that starts inside the ground
// meets nothing: it starts this much higher, inside the fighter's own hull, and reaches as far.
constexpr float groundRayRise = 0.5f;
constexpr int zoneOffset = 100;
constexpr float zoneAngle = 75;
constexpr float wireDrag = 0.75f;

namespace code {
constexpr int released = 0, standing = 1, walking = 2, aiming = 3;
}

void Constrain(Body& body, bool x, bool rotation) {
  body.FreezeX(x);
  body.FreezeRotation(rotation);
}

}  // namespace

void PlayerManagerRO::Read(Attributes& xml) {
  if (xml.Read("WholeSP", sp.WholeSP) && sp.WholeSP <= 0) xml.RejectValue("WholeSP");
  xml.Read("teamMember", teamMember);
  xml.Read("speedX", speedX);
  xml.Read("Parachutez", Parachutez);
  xml.Read("minAngle", aim.minAngle);
  xml.Read("maxAngle", aim.maxAngle);
  if (const auto layers = ReadLayers(xml, "groundLayer")) groundLayer = *layers;
}

void PlayerManagerRO::OnCreate() {
  for (int wheel = 0; wheel < 3; ++wheel) {
    if (const Ref<Object> found = GetObject().FindId(fmt::format("wheel{}", wheel + 1))) {
      wheels.at(static_cast<std::size_t>(wheel)) = found->Find<Body>();
    }
  }
  LockConstrain();
  if (Parachutez == 0) Parachute->Hide();
  // The pose codes go to the avatar's own animator, which its builder announces at each build. At
  // creation the first animator below is the parachute's, and the codes opened it again.
  if (auto* builder = GetObject().Find<avatar::AvatarBuilder>()) {
    builder->rigged.Connect(this, [this](const avatar::FighterRig& rig) { anim = rig.anim; });
  }
  ParaAnim = Parachute->Find<Animator>();
  if (ParaAnim) ParaAnim->SetInteger("State", 1);
}

void PlayerManagerRO::OnStart() {
  if (!IsControlling()) return;
  SpMax = sp.WholeSP;
  Start(SpRegen());
  if (ModeHud* manager = Manager()) manager->Adopt(GetObject());
  SpReset();
  currentAngle = lastRotation = aim.Middle();
  barrelPivot->angle = currentAngle;
  Hud<ui::Button>("Triden").clicked.Connect(this, &PlayerManagerRO::onTriden);
  Hud<ui::Button>("Double").clicked.Connect(this, &PlayerManagerRO::onDouble);
  Hud<ui::Button>("Bomb").clicked.Connect(this, &PlayerManagerRO::onBomb);
  const auto hold = [this](std::string_view name, void (PlayerManagerRO::*down)(),
                           void (PlayerManagerRO::*up)()) {
    auto& button = Hud<ui::Button>(name);
    button.pressed.Connect(this, down);
    button.released.Connect(this, up);
  };
  hold("Button1", &PlayerManagerRO::WalkLeft, &PlayerManagerRO::LetGoLeft);
  hold("Button2", &PlayerManagerRO::WalkRight, &PlayerManagerRO::LetGoRight);
  hold("Button3", &PlayerManagerRO::TurretUp, &PlayerManagerRO::TurretStop);
  hold("Button4", &PlayerManagerRO::TurretDown, &PlayerManagerRO::TurretStop);
  AngleText = &Hud<ui::Text>("Text1");
  AngleArrow = HudObject(GetRuntime(), "ArrowAngle");
  AngleArrowMenu();
  PowerImage = &Hud<ui::Image>("Image1");
  rePowerImage = &Hud<ui::Image>("Image2");
  hold("Button5", &PlayerManagerRO::StartFire, &PlayerManagerRO::EndFire);
}

// Found on first use and kept, as a search walks the whole scene.
ModeHud* PlayerManagerRO::Manager() const {
  if (!gameMan) gameMan = GetRuntime().GetWorld().FindByTag("GameManager");
  return gameMan ? gameMan->Find<ModeHud>() : nullptr;
}

// The real-time scene's camera, on the object tagged "MainCamera", follows the fighter that walks,
// and so takes it back from a drag.
void PlayerManagerRO::FollowMe() {
  if (!cam) cam = GetRuntime().GetWorld().FindByTag("MainCamera");
  if (!cam) return;
  if (auto* camera = cam->Find<fighter_presentation::FollowingCamera>()) {
    camera->targetToFollow = GetObject();
  }
}

template <class T>
T& PlayerManagerRO::Hud(std::string_view name) const {
  const Ref<Object> found = HudObject(GetRuntime(), name);
  if (!found) Fail("the fighter's HUD has no \"{}\"", name);
  return found->Get<T>();
}

void PlayerManagerRO::OnFrame() {
  grounded = Service<Physics>()
                 .Raycast(GetObject().WorldPosition() + Vec2{0, groundRayRise}, {0, -1},
                          groundRay + groundRayRise, groundLayer)
                 .has_value();
  if (Parachutez == 1 && grounded) TurnOfpara();
  if (IsControlling()) AngleArrowMenu();
  // The name reads the right way round, and level, under a mirrored or tilted fighter. An upright
  // canvas already keeps it so, and turning the name round there would mirror it.
  if (const auto* canvas = PanelName->FindAbove<ui::Canvas>(); canvas && canvas->upright) return;
  const float tilt = GetObject().angle;
  const bool mirrored = GetObject().scale.x < 0;
  PanelName->scale.x = mirrored ? -std::abs(PanelName->scale.x) : std::abs(PanelName->scale.x);
  if (tilt != 0) PanelName->angle = mirrored ? tilt : -std::abs(tilt);
}

void PlayerManagerRO::OnPhysicsStep() {
  if (IsControlling() && !lockPlayer) {
    if (variant.zones) {
      stateStatus = EnumStatex + animAdd;
      // A shoot code is left as the fire button set it.
      if (stateStatus % zoneOffset != code::aiming && anim) anim->SetInteger("State", stateStatus);
    }
    rb->SetVelocity({speed, rb->Velocity().y});
  }
  if (Parachutez == 1 && rb->Velocity().Length() > fallingSpeed) {
    const Vec2 velocity = rb->Velocity();
    rb->SetVelocity(velocity * (fallingSpeed / velocity.Length()));
  }
}

void PlayerManagerRO::OnCollisionEnter(Collider& other) {
  if (other.Tag() == "Map" && Parachutez == 1) TurnOfpara();
}

// Zones do not nest: their values are set, not counted.
void PlayerManagerRO::OnTriggerEnter(Collider& other) {
  if (!variant.zones || !IsControlling()) return;
  const std::string& tag = other.Tag();
  if (tag != "Wire" && tag != "Sand") return;
  Log().Info("ENTER WIRE>>>>>>>>>>>>>>>>>>>>>>>>>>>>>.WIRE INSIDE");
  ShootAngleAdd = zoneAngle;
  animAdd = zoneOffset;
  inGapang = 1;
  if (tag == "Wire") DeductSpeed = wireDrag;
}

void PlayerManagerRO::OnTriggerExit(Collider& other) {
  if (!variant.zones || !IsControlling()) return;
  const std::string& tag = other.Tag();
  if (tag != "Wire" && tag != "Sand") return;
  ShootAngleAdd = 0;
  animAdd = 0;
  inGapang = 0;
  if (tag == "Wire") DeductSpeed = 0;
}

void PlayerManagerRO::TurnOfpara() {
  Parachutez = 0;
  if (ParaAnim) ParaAnim->SetInteger("State", 2);
  if (!IsControlling()) return;
  Log().Info("Turn OFF ONCE");
  networkIdentity->GetSocket().Emit("turnOffPara");
}

void PlayerManagerRO::SetState(int code) {
  EnumState = EnumStatex = code;
  stateStatus = animAdd + code;
  if (anim) anim->SetInteger("State", variant.zones ? stateStatus : code);
}

// One press replaces a walk that runs, so that two held buttons cannot leave one behind.
void PlayerManagerRO::Walk(bool right) {
  if (lockPlayer || isShooting) return;
  if (variant.followed) FollowMe();
  if (itISdelay) {
    DelayIE.Stop();
    itISdelay = false;
  }
  UnLockConstrain();
  if (ModeHud* manager = Manager()) manager->DragCancel(true);
  if (facingRight != right) FlipPlayer(right);
  EnumState = EnumStatex = code::walking;
  if (!variant.zones) SetState(code::walking);
  WalkIE.Stop();
  WalkIE = Start(WalkTime());
}

Routine PlayerManagerRO::WalkTime() {
  const float cost = reqSpWalk;
  inWalk = true;
  for (;;) {
    if (!sp.Has(cost) || isShooting) {
      speed = 0;
      inWalk = false;
      StopMovingx();
      co_return;
    }
    if (grounded) {
      const float pace = speedX - DeductSpeed;
      speed = facingRight ? pace : -pace;
    } else {
      GetObject().angle = 0;
      speed = 0;
    }
    if (variant.zones) Log().Info("Pass SpRe");
    MinusSp(cost);
    co_await Seconds(walkPass);
  }
}

// A player turning about presses the new way before letting go of the old: the fighter then goes
// on the way still held, where a stop would halt it under the held button.
void PlayerManagerRO::LetGo(bool right) {
  if (!Hud<ui::Button>(right ? "Button1" : "Button2").Held()) return StopMoving();
  if (!inWalk || facingRight == right) Walk(!right);
}

void PlayerManagerRO::StopMoving() {
  if (lockPlayer) return;
  if (itISdelay) {
    DelayIE.Stop();
    itISdelay = false;
  }
  DelayIE = Start(DelayCon());
  if (!isShooting) {
    if (ModeHud* manager = Manager()) manager->DragCancel(false);
  }
  SetState(code::standing);
  speed = 0;
  if (inWalk) {
    WalkIE.Stop();
    inWalk = false;
  }
}

Routine PlayerManagerRO::DelayCon() {
  itISdelay = true;
  LockConstrainX();
  co_await Seconds(settling);
  LockConstrain();
  itISdelay = false;
}

void PlayerManagerRO::LockConstrain() {
  Constrain(*rb, true, true);
  for (const Ref<Body>& wheel : wheels) {
    if (wheel) Constrain(*wheel, true, true);
  }
}

void PlayerManagerRO::LockConstrainX() {
  UnLockConstrain();
  Constrain(*rb, true, false);
}

void PlayerManagerRO::UnLockConstrain() {
  Constrain(*rb, false, false);
  for (const Ref<Body>& wheel : wheels) {
    if (wheel) Constrain(*wheel, false, false);
  }
}

void PlayerManagerRO::Turret(bool up) {
  if (ModeHud* manager = Manager()) manager->DragCancel(true);
  turretDirectionUp = up;
  TurUp.Stop();
  TurUp = Start(TurretTime());
}

// The sent barrel angle trails by a step: it is taken at the start of the next one.
Routine PlayerManagerRO::TurretTime() {
  const AimPace pace{simpleAimWaits};
  for (int step = 0;; ++step) {
    if (step > 0) lastRotation = currentAngle;
    currentAngle = aim.Step(currentAngle, turretDirectionUp);
    Log().Info("CurrentAngle: {}", currentAngle);
    AngleArrowMenu();
    barrelPivot->angle = currentAngle;
    co_await Seconds(pace.WaitAfter(step));
  }
}

void PlayerManagerRO::TurretStop() {
  TurUp.Stop();
  if (!isShooting) {
    if (ModeHud* manager = Manager()) manager->DragCancel(false);
  }
}

void PlayerManagerRO::StartFire() {
  if (ModeHud* manager = Manager()) manager->DragCancel(true);
  if (lockPlayer || lockShoot) return;
  StartFiring = true;
  PowerTime.Stop();
  PowerTime = Start(TimerRoutine());
  isShooting = true;
  SetState(code::aiming);
  rePowerImage->SetFill(lastDeep);
}

Routine PlayerManagerRO::TimerRoutine() {
  bar = {
      .ShotSpeedMeter = powerStep, .maxRange = 1, .floorAtZero = false, .PowerShot = CurrentTime};
  bar.Start();
  while (bar.Moving()) {
    co_await Seconds(powerStep);
    bar.Tick();
    CurrentTime = bar.PowerShot;
    PowerImage->SetFill(CurrentTime);
  }
}

void PlayerManagerRO::EndFire() {
  if (ModeHud* manager = Manager()) manager->DragCancel(false);
  if (lockPlayer || !StartFiring || lockShoot) return;
  // A shot with nothing bought buys the Bomb, when the SP allows.
  if (SpUsed == 0) onBomb();
  StartFiring = isShooting = false;
  // A walk that runs would go on under the lock, spending SP.
  if (inWalk) {
    WalkIE.Stop();
    inWalk = false;
    speed = 0;
  }
  lockPlayer = true;
  lastDeep = CurrentTime;
  PowerBullet = CurrentTime * variant.powerShare;
  CurrentTime = 0;
  PowerTime.Stop();
  SetState(code::released);
  checkShooting();
  if (ModeHud* manager = Manager()) manager->ShotFired();
}

void PlayerManagerRO::DropCharge() {
  if (!StartFiring) return;
  StartFiring = isShooting = false;
  PowerTime.Stop();
  CurrentTime = 0;
  if (PowerImage) PowerImage->SetFill(0);
  SetState(code::standing);
  if (ModeHud* manager = Manager()) manager->DragCancel(false);
}

void PlayerManagerRO::onTriden() {
  Log().Info("{} >>>>>>>>>>>>>>>>>>>SPMAX: {}", SpUsed + reqSpTriden, SpMax);
  if (lockPlayer || !sp.Has(reqSpTriden) || isTriden != 0 || SpUsed + reqSpTriden > SpMax) return;
  SpUsed += reqSpTriden;
  MinusSp(reqSpTriden);
  isTriden = 1;
}

// Each adds two projectiles: 1, 3, 5 ...
void PlayerManagerRO::onDouble() {
  if (lockPlayer || !sp.Has(reqSpDouble) || SpUsed + reqSpDouble > SpMax) return;
  SpUsed += reqSpDouble;
  MinusSp(reqSpDouble);
  NumberOfShot += 2;
}

void PlayerManagerRO::onBomb() {
  if (lockPlayer || SpUsed + reqSpBomb > SpMax || !sp.Has(reqSpBomb)) return;
  SpUsed += reqSpBomb;
  MinusSp(reqSpBomb);
  NumberOfBomb += 1;
  ++bombsBought;
}

void PlayerManagerRO::SpReset() {
  StartFiring = false;
  PowerBullet = 0;
  NumberOfShot = 1;
  isTriden = 0;
  sp.Refill(sp.WholeSP);
  if (ModeHud* manager = Manager()) manager->UpdateSP(sp.SpPercent, sp.SpCurrent);
  Log().Info(">>>>>>>>>>>>>>>SP RESET:::::7");
}

Routine PlayerManagerRO::SpRegen() {
  for (;;) {
    co_await Seconds(regenPass);
    sp.Add(regenerated);
    if (ModeHud* manager = Manager()) manager->UpdateSP(sp.SpPercent, sp.SpCurrent);
  }
}

void PlayerManagerRO::MinusSp(float cost) {
  sp.Minus(cost);
  if (ModeHud* manager = Manager()) manager->UpdateSP(sp.SpPercent, sp.SpCurrent);
}

void PlayerManagerRO::BulletReset() {
  PowerBullet = 0;
  isTriden = 0;
  SpUsed = 0;
  NumberOfShot = 1;
  NumberOfBomb = 0;
  bombsBought = 0;
}

void PlayerManagerRO::AngleArrowMenu() {
  ShootAngle = RoundHalfEven(barrelPivot->WorldAngle());
  int shown = fighter_presentation::ShownAngle(ShootAngle, facingRight);
  if (ShootAngleAdd > 0) shown += static_cast<int>(ShootAngleAdd);
  if (AngleText) AngleText->SetText(fmt::format("{}°", shown));
  // The arrow beside the angle points the way the barrel does, as the full fighter's does; left
  // alone it pointed to the right whatever the aim.
  if (!AngleArrow) return;
  AngleArrow->scale.x =
      facingRight ? std::abs(AngleArrow->scale.x) : -std::abs(AngleArrow->scale.x);
  AngleArrow->angle = ShootAngle;
}

void PlayerManagerRO::FillShot() {
  FillOrigin(bulletData, {.activator = networkIdentity->GetSocket().ClientID,
                          .from = bulletSpawnPoint->WorldPosition(),
                          .facingRight = facingRight,
                          .triden = isTriden,
                          .ownertag = GetObject().tag,
                          .spremain = sp.SpCurrent,
                          .battletype = static_cast<int>(variant.battleType),
                          .round = CurrentRound,
                          .turn = Currentturn});
}

void PlayerManagerRO::checkShooting() {
  Log().Info("<<<<<<<<<<<<<<<<<<< - SHOOOOOOOOOOOOOOOOOOOOOOT >>>>>>>>>>>>>>> {} {}", CurrentRound,
             Currentturn);
  Log().Info("TAGGG>>>>>>>>>>>>>>>>>{}", GetObject().tag);
  FillShot();
  const float offset = facingRight ? ShootAngleAdd : -ShootAngleAdd;
  bulletData.angleRotation = ShootAngle + offset;
  bulletData.spower = PowerBullet;
  bulletData.numbshot = NumberOfShot;
  bulletData.bombs = bombsBought;
  bulletData.team = teamMember;
  if (variant.zones) bulletData.gapang = inGapang;
  networkIdentity->GetSocket().Emit(variant.shotEvent, bulletData);
}

// It changes nothing of the fighter, and keeps the record's team and zone.
void PlayerManagerRO::DummyShooting() {
  Log().Info("DummySHOOOOOOOOOOOOOOOOOOOOOOT");
  FillShot();
  bulletData.angleRotation = ShootAngle;
  bulletData.spower = PowerBullet;
  bulletData.numbshot = 0;
  bulletData.bombs = 0;  // a pass buys nothing
  networkIdentity->GetSocket().Emit(variant.shotEvent, bulletData);
}

void PlayerManagerRO::FlipPlayer(bool Facing) {
  facingRight = Facing;
  float& x = GetObject().scale.x;
  x = Facing ? std::abs(x) : -std::abs(x);
}

void PlayerManagerRO::AnimPlayer(int stado) {
  if (anim) anim->SetInteger("State", stado);
  if (variant.zones) stateStatus = stado;
}

void PlayerManagerRO::PlayByAnim(std::string_view anima) {
  if (!anim) return;
  if (variant.zones) {
    anim->PlayFromStart(anima);
  } else {
    anim->Play(anima);
  }
}

void PlayerManagerRO::TurnOffPara(int paraxz) {
  if (paraxz == 0) Parachute->Hide();
}

}  // namespace craterwind::socket_modes
