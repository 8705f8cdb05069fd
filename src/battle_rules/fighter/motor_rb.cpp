/*
 * Runs one fighter through its ticks and contacts, and settles what they do to its SP, its life
 * and its death. A tick moves it, lets the brain act if it has one and is alive, charges for
 * walking, then advances specials and status effects. Hazards and running effects come back
 * through CurseDmgCall, which takes the life itself, while DamageHit reports a loss already made.
 * When no life is left, CurseDmgCall goes through Died, which tells the referee. OnCreate must
 * come first, since the rest relies on the data and playerMan it finds.
 */
#include "battle_rules/fighter/motor_rb.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "battle_rules/fighter/bot_brain.h"
#include "battle_rules/hazards/fire_burn.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "engine/physics/body.h"

namespace craterwind::battle_rules {
namespace {

constexpr float deadlyDamage = 10'000'000;
constexpr float spPerFullPower = 1500;
constexpr float powerPerWholeLife = 1.25f;
constexpr float secondsUntilPose = 2;

}  // namespace

MotorRB::MotorRB() = default;
MotorRB::~MotorRB() = default;

void MotorRB::OnCreate() {
  data = &Service<ServerData>();
  timeMinus = data->TimeMinus;
  playerMan = GetObject().Get<fighter_presentation::PlayerManagement>();
}

void MotorRB::OnTick() {
  legs.Movement();
  if (brain && !isDead) brain->Tick();
  legs.PayForWalking();
  specials.Tick();
  status.Tick();
  legs.RightInTheAir();
}

void MotorRB::OnTriggerEnter(Collider& other) {
  if (other.Tag() != "Portal" || Battle().Mode() != GameMode::Adventure) return;
  // The flag flips on the first portal, so walking back through does not bring the tutorial step
  // up again.
  if (!std::exchange(passedPortal, true)) ShowTutorial(TutorialStep::Arm);
}

void MotorRB::OnTriggerStay(Collider& other) {
  // Comes before the check for death, so the legs go on hearing of contacts after the fighter has
  // died.
  legs.Touch(other);
  if (isDead) return;
  if (other.Tag() == tag::fire) {
    status.StandInFire(other.GetObject().Get<BurnBox>().values);
  } else if (other.Tag() == tag::deathZone || other.Tag() == tag::beamMiddle) {
    Log().Info("Collision DeathZone ");
    CurseDmgCall(deadlyDamage, Curse::Hazard);
  }
}

void MotorRB::OnTriggerExit(Collider& other) { legs.Leave(other); }

void MotorRB::PlayeDistribution() {
  Tell(motor::ItemDistibution{specials.itemData});
  PlayerStartStat();
  arms.ShowAim();
  if (war.igotCaravan) {
    playerMan->SpawnCaravan();
  } else {
    playerMan->UnSpawnCaravan();
  }
}

void MotorRB::PlayerStartStat() const {
  playerMan->Send(presentation::PlayerStartStat{TagNumber(), Hp(), Sp(), Cid()});
}

void MotorRB::BeginRound() {
  // The gauge must take the leftover SP before SpReset overwrites it. 600 SP left give 600 / 1500
  // = 0.4, so a gauge of 0.7 would reach 1.1 and is capped at 1.
  powerRegen();
  SpReset();
  if (brain) brain->Wake();
}

void MotorRB::powerRegen() {
  specials.SetPower(std::min(specials.PowS() + spEnergy / spPerFullPower, 1.0f));
}

void MotorRB::SpReset() {
  energy.WholeSP = stats.SpStat;
  energy.Refill(stats.SpStat);
  ShowSp();
}

// Asking has a side effect: a shortfall sends the owner a refusal. SP equal to the cost is enough.
bool MotorRB::CanAfford(float cost) const {
  if (spEnergy < cost) Refuse(ErrorCode::InsufficientEnergy);
  return spEnergy >= cost;
}

void MotorRB::Spend(float cost) {
  energy.Minus(cost);
  ShowSp();
}

// Like a blow to life, it shows only the SP that there was to lose.
void MotorRB::WindEffect(float spDamage, float distanceFactor) {
  const float before = spEnergy;
  spEnergy = std::max(before - std::nearbyint(spDamage * distanceFactor), 0.0f);
  // Walking may have left the SP below 0. From -5 the line above lifts it to 0, and the loss would
  // come out as -5 without this floor.
  const float loss = std::max(before - spEnergy, 0.0f);
  playerMan->Send(presentation::WindEffect{loss, Sp(), TagNumber(), Cid()});
}

Victim MotorRB::AsVictim() const {
  return {.position = BasePositionDamage(),
          .stats = stats,
          .isTarget = status.Has(Mark::Target),
          .isMshield = specials.HasHardSkin(),
          .iceStatus = status.InIce(),
          .isFreeze = status.Has(Mark::Freeze),
          .isInsideTower = war.isInsideTower,
          .TowerLevel = war.TowerLevel};
}

void MotorRB::DamageHit(Hit hit, bool freezing) {
  playerMan->Send(presentation::DamageHit{hit.damage, isDead, Hp(), TagNumber(), legs.IsWalking(),
                                          arms.isStartFire, hit.critical, Cid(), IsBot()});
  // Losing 200 of 1000 HP adds 200 / 1000 * 1.25 = 0.25. The gauge may pass 1 here; sPow asks only
  // for at least 1 and then empties it.
  specials.SetPower(specials.PowS() + hit.damage / stats.HpStat * powerPerWholeLife);
  specials.EndInvisibility();
  status.BreakIce();
  if (!freezing) status.End(Mark::Freeze);
}

// As with a shot, no more is taken, nor shown, than the life that there was: a hazard's deadly
// blow would read as seven digits.
void MotorRB::CurseDmgCall(float damage, Curse typeCurse) {
  const float taken = std::min(CurseDamage(damage, stats), std::max(Life, 0.0f));
  Life -= taken;
  // Died comes before the message, so that the clients read isDead as true and the life as 0.
  // Callers check isDead beforehand, because a second call would report the same death again.
  if (Life <= 0) Died(status.CurserOf(typeCurse));
  playerMan->Send(presentation::DamageCurseHit{taken, isDead, Hp(), TagNumber(), legs.IsWalking(),
                                               arms.isStartFire, typeCurse, Cid(), IsBot()});
}

void MotorRB::Died(const std::string& killer) {
  Life = 0;
  // Unlock copies isDead into LockPlayer, so a later unlocking cannot free a dead fighter.
  isDead = LockPlayer = true;
  GetObject().layer = layer::dead;
  hitBox->Hide();
  legs.Collapse();
  status.ForgetPoison();
  died.Emit();
  Battle().DiedRecords(Cid(), killer);
  Battle().ending.OneDead(*this);
}

void MotorRB::Heal(float amount) {
  // At 900 of 1000 HP a heal of 500 gives, and shows, 100.
  const float heal = std::min(amount, stats.HpStat - Life);
  Life += heal;
  playerMan->Send(presentation::OHpHeal{heal, Hp(), TagNumber(), Cid()});
}

// A shooter whom that very hit has felled is not marked as dead yet.
void MotorRB::BatHeal(float addLife) {
  if (Life > 0) Heal(addLife);
}

void MotorRB::ResetAnim() {
  // The stance is put together when the delay is over, so it carries the jump and the armed item
  // of that moment.
  After(secondsUntilPose, [this] { ShowStance(Stance::Stand); });
}

void MotorRB::ShowStance(Stance stance) const {
  playerMan->Send(
      presentation::SetState{stance, arms.isStartFire, legs.OnJump(), arms.armed.IsUseItem()});
}

void MotorRB::ShowTutorial(TutorialStep step) const {
  if (Owner()) Battle().port.SendTo(Owner(), referee_message::ShowTutorial{static_cast<int>(step)});
}

void MotorRB::ShowSp() const {
  playerMan->Send(presentation::SpUsed{Sp(), TagNumber(), Cid(), IsBot()});
}

// In the royal arena each fighter is its own side, told apart by tag number instead of team.
int MotorRB::Side() const { return Battle().IsRoyal() ? TagNumber() : Team(); }

GameplayManager& MotorRB::Battle() const { return *gameplayManager; }

}  // namespace craterwind::battle_rules
