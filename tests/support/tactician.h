// Plays one fighter as a fair player would: it turns to the nearest foe, walks until it has a clear
// shot, allows for the wind, and misjudges the power a little. It looks at the battle server's own
// state, but acts only by the commands of a client.
#pragma once

#include <optional>

#include "battle_protocol/fighter_commands.h"
#include "battle_rules/fighter/motor_rb.h"

namespace craterwind::test {

struct Skill {
  float aimError = 0.02f;  // the most by which it misses the right power, either way
  float thinkSeconds = 1;  // between two shots, beside the time that the bar takes to fill
};

// The power that takes a shot from the fighter's muzzle to `target` in the current wind, whether or
// not its weapon has that much.
std::optional<float> PowerFor(const battle_rules::MotorRB& fighter, Vec2 target);

// Add it to the fighter's object on the battle server: `object.Add<Tactician>(commands, skill)`.
class Tactician final : public Behaviour {
 public:
  Tactician(Ref<battle_protocol::FighterCommands> commands, Skill skill)
      : commands(std::move(commands)), skill(skill) {}

 private:
  void OnCreate() override;
  Routine Play();
  Routine Approach(float x);
  Routine Walk(bool right, float seconds);
  Routine Shoot(Ref<battle_rules::MotorRB> foe);
  void Arm();
  Ref<battle_rules::MotorRB> NearestFoe() const;
  bool HasClearShot(Vec2 target) const;
  bool IsSafeAhead(bool right) const;

  Ref<battle_protocol::FighterCommands> commands;
  Skill skill;
  Ref<battle_rules::MotorRB> fighter;
  Random random{0};
};

}  // namespace craterwind::test
