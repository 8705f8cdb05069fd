/*
 * Starts, times and ends what afflicts a fighter, and tells the clients of each change. Plain
 * marks are bare timers, while burn and poison also hurt on a beat through the fighter's
 * CurseDmgCall. That call may kill, and the death asks CurserOf for the one to credit, so a curser
 * has to be stored before its damage is dealt. Tick moves everything on by the fighter's fixed
 * step; a hit can end ice or freezing sooner through BreakIce and End.
 */
#include "battle_rules/fighter/status_effects.h"

#include <utility>

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/hazards/fire_burn.h"

namespace craterwind::battle_rules {
namespace {

using battle_protocol::IceStage;

constexpr float plainMarkSeconds = 10;  // sleep, confusion and the target mark
constexpr float fireProofSeconds = 2;
// Stepping into a fire hurts this many times as much as one beat of its burn.
constexpr float smallFireFactor = 2;
constexpr float bigFireFactor = 3;
constexpr float iceHalf = 7;  // seconds left when the block cracks

}  // namespace

void StatusEffects::FreezeEffect(float seconds) {
  Begin(Mark::Freeze, seconds);
  fighter.legs.Halt();
  fighter.playerMan->Send(presentation::FreezeEffect{fighter.arms.isStartFire});
}

void StatusEffects::StunEffect(float seconds) {
  Begin(Mark::Stun, seconds);
  fighter.playerMan->Send(presentation::StunEffect{});
  fighter.Tell(motor::StunTarget{});
}

void StatusEffects::SleepEffect() {
  Begin(Mark::Sleep, plainMarkSeconds);
  fighter.playerMan->Send(presentation::SleepEffect{});
}

void StatusEffects::ConfuseEffect() {
  Begin(Mark::Confuse, plainMarkSeconds);
  fighter.playerMan->Send(presentation::ConfuseEffect{});
}

void StatusEffects::DarkEffect() {
  Begin(Mark::Dark, At(fighter.Data().CurseDuration, fighter.arms.InHand().level));
  fighter.playerMan->Send(presentation::DarkEffect{});
}

void StatusEffects::TargetEffect() {
  Begin(Mark::Target, plainMarkSeconds);
  fighter.playerMan->Send(presentation::TargetEffect{});
}

void StatusEffects::BurnEffect(float amount, float seconds, std::string curser) {
  // The latest burn takes the credit, even if an earlier one was still running.
  burner = std::move(curser);
  burn.Apply(amount, seconds);
  // Being set alight, by whatever means, also keeps standing fire from hurting for the next two
  // seconds.
  fireProof.Start(fireProofSeconds);
  fighter.playerMan->Send(presentation::BurnEffect{});
}

void StatusEffects::PoisonEffect(float amount, float seconds, std::string curser) {
  poisoner = std::move(curser);
  poison.Apply(amount, seconds);
  fighter.playerMan->Send(presentation::PoisonEffect{});
}

void StatusEffects::SolidIce(float seconds) {
  ice.Start(seconds);
  // Cleared for each new block, or a second one would never show its crack.
  iceHalfPlay = false;
  fighter.playerMan->Send(presentation::IceBombActivated{IceStage::Encased});
  fighter.arms.isStartFire = false;
  fighter.arms.isClearShot = true;
  fighter.legs.Stand();
  fighter.arms.fireingReset(false);
  // The shields end on the next tick of the specials, which also tells the clients.
  fighter.specials.DropShields();
}

void StatusEffects::StandInFire(const FireValues& fire) {
  // Contact with a fire is reported again and again; without this pause each report would deal the
  // direct hit anew.
  if (fireProof) return;
  // Stored ahead of the damage, because a deadly hit looks up the burner at once. With a burn
  // damage of 40, a small fire takes 80 and a big one 120 before the fighter's stats are counted
  // in.
  burner = fire.cid;
  fighter.CurseDmgCall(fire.burnDmg * (fire.isBigFire ? bigFireFactor : smallFireFactor),
                       Curse::Burn);
  if (!fighter.isDead) BurnEffect(fire.burnDmg, fire.burnDuration, fire.cid);
}

void StatusEffects::Tick() {
  const float step = fighter.TimeMinus();
  TickIce(step);
  // The loop follows the order of Mark, and markCount is taken from Target, so a new mark has to
  // be added before that one.
  for (int mark = 0; mark < markCount; ++mark) {
    if (At(marks, mark).Advance(step)) ShowEnd(static_cast<Mark>(mark));
  }
  if (Suffer(burn, Curse::Burn, step)) fighter.playerMan->Send(presentation::UnBurnEffect{});
  if (Suffer(poison, Curse::Poison, step)) {
    ForgetPoison();
    fighter.playerMan->Send(presentation::UnPoisonEffect{});
  }
  fireProof.Advance(step);
}

void StatusEffects::TickIce(float step) {
  if (!ice) return;
  const bool melted = ice.Advance(step);
  // A block that starts with 7 seconds or less cracks on its first tick. The exchange keeps the
  // message from being sent again on later ticks.
  if (ice.Left() <= iceHalf && !std::exchange(iceHalfPlay, true)) {
    fighter.playerMan->Send(presentation::IceBombActivated{IceStage::Cracked});
  }
  if (melted) fighter.playerMan->Send(presentation::IceBombActivated{IceStage::Melted});
}

bool StatusEffects::Suffer(DamageOverTime& affliction, Curse curse, float step) {
  if (!affliction.time) return false;
  // Kept before the damage, since a death stops the poison's timer. The beat is still counted on
  // the last step, so a hit that falls due there is dealt.
  const bool over = affliction.time.Advance(step);
  // A burn runs on after death without hurting, so that its end is still shown.
  if (affliction.beat.Advance(step) && !fighter.isDead) {
    fighter.CurseDmgCall(affliction.amount, curse);
  }
  return over;
}

void StatusEffects::End(Mark mark) {
  // A mark that is not running sends nothing, so this may be called on any hit.
  if (At(marks, static_cast<int>(mark)).Stop()) ShowEnd(mark);
}

void StatusEffects::ShowEnd(Mark mark) const {
  const auto& playerMan = *fighter.playerMan;
  switch (mark) {
    case Mark::Freeze:
      return playerMan.Send(presentation::UnFreezeEffect{});
    case Mark::Stun:
      playerMan.Send(presentation::UnStunEffect{});
      return fighter.Tell(motor::UnStunTarget{});
    case Mark::Sleep:
      return playerMan.Send(presentation::UnSleepEffect{});
    case Mark::Confuse:
      return playerMan.Send(presentation::UnConfuseEffect{});
    case Mark::Dark:
      return playerMan.Send(presentation::UnDarkEffect{});
    case Mark::Target:
      return playerMan.Send(presentation::UnTargetEffect{});
  }
}

void StatusEffects::BreakIce() {
  // Stopping the timer here keeps TickIce from reporting the same block as melted later.
  if (ice.Stop()) fighter.playerMan->Send(presentation::IceBombActivated{IceStage::Smashed});
}

void StatusEffects::ForgetPoison() {
  poison.time.Stop();
  // The next poison then counts its beat from the start instead of taking over a half-finished
  // one.
  poison.beat.Reset();
}

std::string StatusEffects::CurserOf(Curse curse) const {
  if (curse == Curse::Poison) return poisoner;
  // A hazard has nobody behind it, so such a death is recorded under this fixed word.
  return curse == Curse::Burn ? burner : "NoKiller";
}

}  // namespace craterwind::battle_rules
