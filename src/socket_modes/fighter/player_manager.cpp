// Set-up, the HUD, the 0.1 s housekeeping, walking on the wheels, the constraints and the body's
// contacts of the full socket fighter.
#include "socket_modes/fighter/player_manager.h"

#include "avatar/avatar_builder.h"
#include "battle_protocol/effect_events.h"
#include "common/pose_code.h"
#include "engine/device/audio.h"
#include "engine/physics/physics.h"
#include "engine/scene/element.h"
#include "engine/scene/world.h"
#include "fighter_presentation/parts/fighter_aim.h"
#include "session/synced_config.h"

namespace craterwind::socket_modes {
namespace {

constexpr float housekeeping = 0.1f;  // seconds
constexpr float walkPass = 0.2f;
constexpr float regenerated = 4;  // SP a pass, in modes 2 and 3
constexpr float fastEnoughToUpright = 0.5f;
constexpr float groundRay = 1;
constexpr int wheelsOfTeamTwo = 21, wheelsOfOtherTeams = 20;
constexpr Vec2 aimPanelOnFoot{-1.62f, -1.45f};

// Which of a body's freedoms a constraint set takes away.
struct Freeze {
  bool x = false;
  bool rotation = false;
};
constexpr Freeze none{}, onlyX{true, false}, onlyRotation{false, true}, both{true, true};

void Constrain(Body& body, Freeze freeze) {
  body.FreezeX(freeze.x);
  body.FreezeRotation(freeze.rotation);
}

}  // namespace

void PlayerManager::Read(Attributes& xml) {
  int type = 1;
  xml.Read("BattleType", type);
  if (type < 1 || type > 3) xml.RejectValue("BattleType");
  state.BattleType = static_cast<BattleType>(type);
  xml.Read("teamMember", teamMember);
  xml.Read("mountId", mountId);
  xml.Read("weaponId", state.weaponId);
  xml.Read("weaponLevel", weaponLevel);
  xml.Read("WeaponType", state.WeaponType);
  if (state.WeaponType < 1 || state.WeaponType > 5) xml.RejectValue("WeaponType");
  xml.Read("speedX", speedX);
  xml.Read("speedXRo", speedXRo);
  xml.Read("airSpeed", airSpeed);
  xml.Read("RoJump", RoJump);
  xml.Read("WholeSP", state.sp.WholeSP);
  if (state.sp.WholeSP <= 0) xml.RejectValue("WholeSP");
  xml.Read("minAngle", aim.minAngle);
  xml.Read("maxAngle", aim.maxAngle);
  if (const auto layers = ReadLayers(xml, "groundLayer")) groundLayer = *layers;
  std::vector<float> itemPrices;
  if (xml.Read("BattleItemSP", itemPrices)) {
    for (std::size_t item = 0; item < itemPrices.size() && item < 10; ++item) {
      state.prices.BattleItemSP[item] = itemPrices[item];
    }
  }
}

void PlayerManager::OnCreate() {
  barrelPivot = &GetObject().Part("barrelPivot");
  bulletSpawnPoint = &GetObject().Part("bulletSpawnPoint");
  ChargePos = &GetObject().Part("ChargePos");
  // The rig comes as it does to the hosted battle's fighters: from whichever builder dresses it,
  // at each build and change of mount.
  if (auto* builder = GetObject().Find<avatar::AvatarBuilder>()) {
    builder->rigged.Connect(this, &PlayerManager::AssignRig);
  }
  LockConstrain();
  aim.minAngle = aim.maxAngle - 35;
  currentAngle = lastRotation = aim.Middle();
  AimPanel->Hide();
  SelectObj->Hide();
  for (WheelJoint* joint : {wj1.Get(), wj2.Get()}) joint->SetMaxTorque(100000);
  const auto& config = Service<session::SyncedConfig>();
  state.jumpower = config.JumpRange;
  state.BshieldPowerMax = config.BshieldRange;
  ShotSpeedMeter = config.ShotSpeedMeter;
  ShotSpeedMeterV2 = config.ShotSpeedMeterV2;
  JumpSpeedMeter = config.JumpSpeedMeter;
  // The backend's answer to a stop request names the fighter it ends an effect on, and reaches
  // every copy of it.
  auto& socket = networkIdentity->GetSocket();
  socket.On("SkillEmitRSkillStop", this, [this](const net::Json& data) {
    const std::string playerId = data.Text("Playerid");
    const int skillId = data.Int("SkillWeapon");
    if (GetObject().name == "Player" + playerId) StatusStop(skillId);
  });
  // So do the answers to its shield, invisibility and heal requests of modes 2 and 3.
  socket.On(battle_protocol::effect_event::on, this, [this](const net::Json& data) {
    const std::string playerId = data.Text("Playerid");
    const int skillId = data.Int("SkillId");
    if (GetObject().name != "Player" + playerId) return;
    if (skillId == skill::dShield) onShieldActivated("DShield1");
    if (skillId == skill::Invisible || skillId == skill::InviItem) onInvictivated();
  });
  socket.On(battle_protocol::effect_event::off, this, [this](const net::Json& data) {
    const std::string playerId = data.Text("Playerid");
    const int skillId = data.Int("SkillId");
    if (GetObject().name != "Player" + playerId) return;
    if (skillId == skill::dShield) StopOnSHieldActivated();
    if (skillId == skill::Invisible) StopOnInviActivated();
  });
  socket.On(battle_protocol::effect_event::heal, this, [this](const net::Json& data) {
    const std::string playerId = data.Text("Playerid");
    const int heal = data.Int("HpHeal");
    if (GetObject().name == "Player" + playerId) SoloHeal(heal);
  });
}

void PlayerManager::OnStart() {
  barrelPivot->angle = currentAngle - MinusAngle;
  ArrowPanel->angle = currentAngle;
  if (IsControlling()) {
    AimPanel->Show();
    if (mountId == avatar::noMount) AimPanel->position = aimPanelOnFoot;
    WireHud();
    if (Mode() == BattleType::Turn) SpReset();
    if (Mode() == BattleType::RealTime) SpResetRT();
    if (Mode() == BattleType::City) {
      SpResetRO();
      state.lockPlayer = false;
      UnLockConstrain();
    }
    AngleArrowMenu();
  } else if (Free(Mode())) {
    rb->SetType(BodyType::Kinematic);
  }
  const int wheels = teamMember == 2 ? wheelsOfTeamTwo : wheelsOfOtherTeams;
  for (Body* wheel : {wrb1.Get(), wrb2.Get(), wrb3.Get()}) wheel->GetObject().layer = wheels;
  Start(TimerUpdate());
  Log().Info("StartFunction Completed");
}

// Found on first use and kept, as a search walks the whole scene.
ModeHud* PlayerManager::Manager() const {
  if (!gameMan) gameMan = GetRuntime().GetWorld().FindByTag("GameManager");
  return gameMan ? gameMan->Find<ModeHud>() : nullptr;
}

template <class T>
T& PlayerManager::Hud(std::string_view name) const {
  const Ref<Object> found = HudObject(GetRuntime(), name);
  if (!found) Fail("the fighter's HUD has no \"{}\"", name);
  if constexpr (std::is_same_v<T, Object>) {
    return *found;
  } else {
    return found->Get<T>();
  }
}

void PlayerManager::WireHold(std::string_view name, void (PlayerManager::*down)(),
                             void (PlayerManager::*up)()) {
  ui::Button& button = HudButton(name);
  button.pressed.Connect(this, down);
  button.released.Connect(this, up);
}

void PlayerManager::WireClick(std::string_view name, void (PlayerManager::*click)()) {
  HudButton(name).clicked.Connect(this, click);
}

// Only the controlled copy finds the HUD. A missing object is an error that names it.
void PlayerManager::WireHud() {
  FillBG = Hud<Object>("FillBG");
  AngleArrow = Hud<Object>("ArrowAngle");
  if (Mode() == BattleType::Turn) {
    WireClick("Pass", &PlayerManager::PassTurn);
    WireClick("Bomb", &PlayerManager::onBomb);
    HudButton("Pass").Hide();
    // No jump button holds the arrows here, so they turn the barrel that the aim buttons draw.
    HudButton("Button3").SetKeys({"Up", "I"});
    HudButton("Button4").SetKeys({"Down", "K"});
  } else {
    HudButton("JumpBtn").pressed.Connect(this, &PlayerManager::onJumpB3);
    WireClick("Boost", &PlayerManager::onBoost);
    WireClick("DragonFly", &PlayerManager::onFly);
    WireClick("Invisible", &PlayerManager::onInvi);
    WireClick("Energize", &PlayerManager::onEnergize);
  }
  WireClick("dShield", &PlayerManager::onShield);
  WireClick("bShield", &PlayerManager::onBShield);
  for (const int skillId : {skill::Freeze, skill::Boomerang, skill::WindStorm, skill::Hammer,
                            skill::DarkWand, skill::Heal, skill::PowerUp}) {
    HudButton(SkillButton(skillId)).clicked.Connect(this, [this, skillId] {
      onWeaponSkill(skillId);
    });
  }
  DeactivateSkillButton();
  ActivateSkillButton();
  TridenDark = Hud<Object>("TridenDark");
  DoubleDark = Hud<Object>("DoubleDark");
  SkillDark = Hud<Object>("SkillDark");
  BoostDark = Hud<Object>("SkillDark2");
  for (Object* dark : {TridenDark.Get(), DoubleDark.Get(), SkillDark.Get(), BoostDark.Get()}) {
    dark->Hide();
  }
  for (int slot = 1; slot <= battle_item::slotCount; ++slot) {
    const std::string name = fmt::format("Slot_Battle{}", slot);
    BattleItemSC[static_cast<std::size_t>(slot)] = &Hud<fighter_presentation::BattleItems>(name);
    HudButton(name).clicked.Connect(this, [this, slot] { onBattleItem(slot); });
  }
  WireClick("Triden", &PlayerManager::onTriden);
  WireClick("Double", &PlayerManager::onDouble);
  jumpbtn = &HudButton("Jump");
  WireClick("Jump", &PlayerManager::onJump);
  WireHold("Button1", &PlayerManager::WalkLeft, &PlayerManager::LetGoLeft);
  WireHold("Button2", &PlayerManager::WalkRight, &PlayerManager::LetGoRight);
  WireHold("Button3", &PlayerManager::TurretUp, &PlayerManager::TurretStop);
  WireHold("Button4", &PlayerManager::TurretDown, &PlayerManager::TurretStop);
  WireHold("Button5", &PlayerManager::StartFire, &PlayerManager::EndFire);
  AngleText = &Hud<ui::Text>("Text1");
  PowerImage = &Hud<ui::Image>("Image1");
  rePowerImage = &Hud<ui::Image>("Image2");
}

void PlayerManager::PassTurn() {
  if (ModeHud* manager = Manager()) manager->PassTurn();
}

// Hidden buttons are not found by name, so the nine are kept.
void PlayerManager::DeactivateSkillButton() {
  for (const int skillId :
       {skill::dShield, skill::bShield, skill::Freeze, skill::Boomerang, skill::WindStorm,
        skill::Hammer, skill::DarkWand, skill::Heal, skill::PowerUp}) {
    Ref<ui::Button>& button = skillButtons.at(static_cast<std::size_t>(skillId));
    if (!button) button = &HudButton(SkillButton(skillId));
    button->Hide();
  }
}

void PlayerManager::ActivateSkillButton() {
  const std::optional<int> own = SkillOfWeapon(state.weaponId);
  // The bShield is a skill of modes 2 and 3 only: the turn battle shows no button for it.
  if (!own || (*own == skill::bShield && !Free(Mode()))) return;
  Skillbtn = skillButtons.at(static_cast<std::size_t>(*own));
  if (!Skillbtn) return;
  Skillbtn->Show();
  // A turn battle's fighter is locked until its first turn, whose controls light it.
  if (Mode() == BattleType::Turn) Skillbtn->SetInteractable(!state.lockPlayer && !state.onPoison);
}

Routine PlayerManager::TimerUpdate() {
  for (;;) {
    co_await Seconds(housekeeping);
    TimePass += housekeeping;
    RealCurrentTime += housekeeping;
    if (!IsControlling()) continue;
    const bool onTheMap = std::ranges::any_of(whellBool, std::identity{});
    const bool offTheMap = !onTheMap && !IsGrounded();
    if (Mode() == BattleType::Turn) {
      state.isfallen = offTheMap;
    } else {
      state.isfallen = offTheMap && !state.onJumpoRo;
    }
    if (state.isfallen) {
      GetObject().angle = 0;
      rb->FreezeRotation(true);
    }
    AngleArrowMenu();
    if (Free(Mode()) && !state.onSleep && !state.onIceBomb) AddSp(regenerated);
    float& tilt = GetObject().angle;
    tilt = TiltRescue(tilt, facingRight);
    // Only one in the air: nothing marks the turn battle's fighter as grounded, and set upright on
    // its wheels ten times a second, a walker stalled where the ground fell away or rose.
    if (Mode() == BattleType::Turn && !state.grounded && !onTheMap &&
        rb->Velocity().Length() > fastEnoughToUpright) {
      tilt = 0;
    }
  }
}

void PlayerManager::AngleArrowMenu() {
  const float barrel = RoundHalfEven(barrelPivot->WorldAngle());
  ShootAngle = facingRight ? barrel + MinusAngle : barrel - MinusAngle;
  int shown = fighter_presentation::ShownAngle(ShootAngle, facingRight);
  if (shown > 360) shown -= 360;
  if (!AngleArrow) return;
  AngleArrow->scale.x =
      facingRight ? std::abs(AngleArrow->scale.x) : -std::abs(AngleArrow->scale.x);
  AngleArrow->angle = ShootAngle;
  AngleText->SetText(fmt::format("{}°", shown));
}

void PlayerManager::OnPhysicsStep() {
  // In the air of modes 2 and 3 the walk steers, at the speed that the walk routine chose.
  if (Free(Mode()) && IsControlling() && !state.grounded) {
    rb->SetVelocity({speed, rb->Velocity().y});
  }
}

// One press replaces a walk that runs: two held buttons must not leave a routine behind.
void PlayerManager::Walk(bool right) {
  Sound("items/tap");
  if (Mode() == BattleType::Turn) {
    if (state.lockPlayer || state.isShooting || state.onFreezer) return;
    DelayIE.Stop();
    itISdelay = false;
    UnLockConstrain();
    if (ModeHud* manager = Manager()) manager->DragCancel(true);
    if (facingRight != right) FlipPlayer(right);
    WalkPose();
    WalkIE.Stop();
    WalkIE = Start(WalkTime());
    return;
  }
  if (state.onFreezer || state.lockPlayer || state.isDead || state.onIceBomb) return;
  if (facingRight != right) FlipPlayer(right);
  if (Mode() == BattleType::RealTime) {
    if (ModeHud* manager = Manager()) manager->DragCancel(true);
  }
  if (state.grounded) WalkPose();
  WalkIE.Stop();
  WalkIE = Start(WalkTimeRT());
}

void PlayerManager::Drive(float motorSpeed, bool motor) {
  for (WheelJoint* joint : {wj1.Get(), wj2.Get()}) {
    joint->SetMotorSpeed(motorSpeed);
    joint->UseMotor(motor);
  }
}

Routine PlayerManager::WalkTime() {
  const float cost = state.prices.reqSpWalk;
  WalkTimeSwitch = inWalk = true;
  for (;;) {
    if (!state.sp.Has(cost) || state.isShooting) {
      WalkTimeSwitch = inWalk = false;
      StopMovingx();
      co_return;
    }
    Drive(facingRight ? speedX : -speedX, true);
    MinusSp(cost);
    co_await Seconds(walkPass);
  }
}

Routine PlayerManager::WalkTimeRT() {
  WalkTimeSwitch = inWalk = true;
  for (;;) {
    if (state.onFreezer || state.isDead || state.onIceBomb) {
      WalkTimeSwitch = inWalk = false;
      speed = 0;
      co_return;
    }
    UnLockConstrain();
    speed = 0;
    const float motor = speedXRo + boosSpeed;
    Drive(facingRight ? motor : -motor, true);
    if (!state.grounded) {
      rb->FreezeRotation(true);
      speed = facingRight ? airSpeed + boosAir : -(airSpeed + boosAir);
      if (rig.anim) rig.anim->Play("JumpSwing");
    }
    co_await Seconds(walkPass);
  }
}

// A player turning about presses the new way before letting go of the old: the fighter then goes
// on the way still held, where a stop would halt it under the held button.
void PlayerManager::LetGo(bool right) {
  if (!HudButton(right ? "Button1" : "Button2").Held()) return StopMoving();
  if (!inWalk || facingRight == right) Walk(!right);
}

void PlayerManager::StopMoving() {
  Log().Info("INWALK>>>> Stop()");
  if (Mode() == BattleType::Turn) return StopTurnWalk(!state.isDead && !state.onIceBomb);
  if (state.StartFiring) {
    if (rig.anim) rig.anim->SetInteger("State", common::pose::standing);
  } else {
    IdlePose(!state.isDead && !state.lockPlayer && !state.onIceBomb);
  }
  speed = 0;
  // The wheels keep their motors, at speed 0, and so brake.
  Drive(0, true);
  if (state.grounded) LockConstrainX();
  WalkIE.Stop();
  inWalk = false;
}

void PlayerManager::StopMovingx() {
  Log().Info("INWALK>>>> Stopx()");
  if (Mode() == BattleType::Turn) return StopTurnWalk(true);
  if (state.grounded) LockConstrainX();
  IdlePose(true);
  speed = 0;
  Drive(0, false);
  WalkIE.Stop();
  inWalk = false;
}

// The turn battle's stop, by the button or from code: the body settles and is held, the motors go
// off. A locked fighter has stopped already.
void PlayerManager::StopTurnWalk(bool voice) {
  if (state.lockPlayer) return;
  DelayIE.Stop();
  DelayIE = Start(DelayCon());
  if (!state.isShooting) {
    if (ModeHud* manager = Manager()) manager->DragCancel(false);
  }
  IdlePose(voice);
  Drive(0, false);
  speed = 0;
  WalkIE.Stop();
  inWalk = false;
}

// It lets the body settle with its x held, then holds it whole.
Routine PlayerManager::DelayCon() {
  itISdelay = true;
  LockConstrainX();
  co_await Seconds(0.01f);
  LockConstrain();
  itISdelay = false;
}

Routine PlayerManager::DelayCon2() {
  constexpr float settling = 0.5f;
  itISdelay2 = true;
  Constrain(*rb, onlyX);
  for (Body* wheel : {wrb1.Get(), wrb2.Get(), wrb3.Get()}) Constrain(*wheel, onlyRotation);
  co_await Seconds(settling);
  if (state.grounded) LockConstrain();
  itISdelay2 = false;
}

void PlayerManager::LockConstrainHitz() {
  DelayIE2.Stop();
  itISdelay2 = false;
  DelayIE2 = Start(DelayCon2());
}

void PlayerManager::LockConstrain() {
  for (Body* body : {rb.Get(), wrb1.Get(), wrb2.Get(), wrb3.Get()}) Constrain(*body, both);
}

void PlayerManager::UnLockConstrain() {
  for (Body* body : {rb.Get(), wrb1.Get(), wrb2.Get(), wrb3.Get()}) Constrain(*body, none);
}

void PlayerManager::LockConstrainX() {
  Constrain(*rb, onlyX);
  for (Body* wheel : {wrb1.Get(), wrb2.Get(), wrb3.Get()}) Constrain(*wheel, none);
}

void PlayerManager::LockRotation() { Constrain(*rb, onlyRotation); }

bool PlayerManager::IsGrounded() const {
  return Service<Physics>()
      .Raycast(BackRayPos->WorldPosition(), {0, -1}, groundRay, groundLayer)
      .has_value();
}

void PlayerManager::OnTouchMap(int wheelumb) {
  whellBool.at(static_cast<std::size_t>(wheelumb)) = true;
}

void PlayerManager::OnUnTouchMap(int wheelumb) {
  whellBool.at(static_cast<std::size_t>(wheelumb)) = false;
}

void PlayerManager::onJumpB3() {
  Sound("items/tap");
  if (!rules.MayJump()) return;
  MinusSp(state.prices.spJumpRequire);
  if (!state.Invisible()) DustEffectHolder->Instantiate("socket_modes/dust_launch");
  state.grounded = false;
  state.onJumpoRo = true;
  LockRotation();
  rb->AddForce({0, RoJump + boosjump});
  const int offset = common::WeaponOffset(state.WeaponType);
  Pose(common::pose::jumping,
       common::GaitCode(common::pose::jumping, mountId != avatar::noMount) + offset);
  Face("Enrage");
}

void PlayerManager::CollisionEnter2D(Collider& other) {
  Log().Info("touch down {}", other.Tag());
  if (other.Tag() == "DeathZone") ImDead();
  if (!Free(Mode()) || !(state.onJumpoRo || state.isfallen) || other.Tag() != "Map") return;
  state.onJumpoRo = false;
  state.grounded = true;
  speed = 0;
  if (!inWalk) LockConstrainX();
  if (inWalk) {
    WalkPose();
  } else if (!state.StartFiring) {
    Pose(common::pose::standing, common::pose::standing + common::WeaponOffset(state.WeaponType));
  }
  Face("Normal");
  if (!state.Invisible()) DustEffectHolder->Instantiate("socket_modes/dust_land");
}

void PlayerManager::ImDead() {
  ModeHud* manager = Manager();
  if (Mode() == BattleType::RealTime && manager != nullptr) manager->FighterDied(GetObject().tag);
  if (!IsControlling()) return;
  Log().Info("UR DEAD");
  if (Mode() == BattleType::Turn && manager != nullptr) manager->Fell();
  if (Mode() == BattleType::RealTime) {
    DisableMoveBtn();
    networkIdentity->GetSocket().Emit("ImDeadB2");
  }
}

void PlayerManager::Sound(std::string_view clip) const { Service<Audio>().Play(clip, 1, this); }

}  // namespace craterwind::socket_modes
