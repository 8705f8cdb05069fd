/*
 * Checks two rules for war units by plain calls, with no battle running: how much damage a shot
 * does to a unit, and at which angles an engine counts as tipped over.
 */
#include "battle_rules/war/unit_rules.h"

#include <gtest/gtest.h>

namespace craterwind::battle_rules {
namespace {

TEST(UnitRules, DamageFollowsDefenceBonusesAndShelter) {
  ServerData data;
  data.HammerAdd.fill(1);
  data.PowDamage.fill(0.5f);
  data.TowerDef.fill(0.25f);
  data.Accuracy = 0.25f;
  data.WeaponEMin.fill(10);
  data.WeaponEMax.fill(20);

  constexpr AttackValue attack{.AttackHit = 400};
  const Shot bow{.attack = attack, .WeaponId = weapon::fireBow};
  const Shot hammer{.attack = attack, .WeaponId = weapon::hammer};
  const Shot digging{.attack = attack, .isWeaponEffect = true, .effectType = EffectType::Dig};
  const Shot powerHammer{.attack = attack, .isPow = true, .WeaponId = weapon::hammer};
  // The expected values fit 400 * 100 / (100 + defence): 200 at a defence of 100, and 133.3 at
  // 200, which the factor 0.1 turns into 13. HammerAdd doubles 200 to 400, and PowDamage adds half
  // of that again for 600. A target at 15 lies between 10 and 20, so 200 grows by a quarter to
  // 250.
  const struct {
    const char* name;
    Shot shot;
    UnitTarget target;
    float factor;
    std::optional<float> damage;
  } cases[] = {
      {"a defence of 100 halves it", hammer, {{}, 100, {}}, 1, 200},
      {"the rim, rounded down", bow, {{}, 200, {}}, 0.1f, 13},
      {"the hammer's special", digging, {{}, 100, {}}, 1, 400},
      {"its power shot has both bonuses", powerHammer, {{}, 100, {}}, 1, 600},
      {"in the weapon's best range", bow, {{15, 0}, 100, {}}, 1, 250},
      {"a shelter spares the bonus", bow, {{15, 0}, 100, 2}, 1, 200},
      {"a hammer does not reach into it", hammer, {{}, 100, 2}, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UnitDamage(data, c.shot, c.target, c.factor), c.damage) << c.name;
  }
}

TEST(UnitRules, AnEngineHasTippedOverOnEitherSideButNotOnItsHead) {
  // The limits 80 and 280 themselves count as tipped, and -90 must be judged like 270.
  for (const float angle : {80.0f, 160.0f, 200.0f, 280.0f, -90.0f}) {
    EXPECT_TRUE(HasTippedOver(angle)) << angle;
  }
  for (const float angle : {0.0f, 79.9f, 180.0f, 280.1f})
    EXPECT_FALSE(HasTippedOver(angle)) << angle;
}

}  // namespace
}  // namespace craterwind::battle_rules
