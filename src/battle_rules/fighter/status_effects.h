// What can afflict a fighter for a while: marks, burn, poison and the block of ice.
#pragma once

#include <array>
#include <string>

#include "battle_rules/names.h"
#include "battle_rules/rules/timers.h"

namespace craterwind::battle_rules {

class MotorRB;
struct FireValues;

// An effect that is nothing but a flag for a time.
enum class Mark { Freeze, Stun, Sleep, Confuse, Dark, Target };

class StatusEffects {
 public:
  explicit StatusEffects(MotorRB& fighter) : fighter(fighter) {}

  void FreezeEffect(float seconds);
  void StunEffect(float seconds);
  void SleepEffect();
  void ConfuseEffect();
  void DarkEffect();
  void TargetEffect();
  // `curser` is the character id that a death by it is credited to.
  void BurnEffect(float amount, float seconds, std::string curser);
  void PoisonEffect(float amount, float seconds, std::string curser);
  void SolidIce(float seconds);
  // A direct hit and a fresh burn, unless it has only just been set alight.
  void StandInFire(const FireValues& fire);

  void Tick();
  void End(Mark mark);
  void BreakIce();
  void ForgetPoison();

  bool Has(Mark mark) const { return static_cast<bool>(At(marks, static_cast<int>(mark))); }
  bool InIce() const { return static_cast<bool>(ice); }
  bool Immobile() const { return InIce() || Has(Mark::Freeze); }
  std::string CurserOf(Curse curse) const;

 private:
  static constexpr int markCount = static_cast<int>(Mark::Target) + 1;

  void Begin(Mark mark, float seconds) { At(marks, static_cast<int>(mark)).Start(seconds); }
  void ShowEnd(Mark mark) const;
  void TickIce(float step);
  // Whether it has run out.
  bool Suffer(DamageOverTime& affliction, Curse curse, float step);

  MotorRB& fighter;
  std::array<Timer, markCount> marks;
  DamageOverTime burn;
  DamageOverTime poison;
  std::string burner;
  std::string poisoner;
  Timer fireProof;
  Timer ice;
  bool iceHalfPlay = false;
};

}  // namespace craterwind::battle_rules
