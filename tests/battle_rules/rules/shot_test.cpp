/*
 * Follows a shot from its strength to its landing: the attack value of what is armed, the limits
 * on released power, what a projectile does on touching each tag, and the power a bot needs to hit
 * a point. Each rule is called directly with literal inputs. The aiming test checks its answer by
 * flying the parabola itself, so it does not depend on how the power was found.
 */
#include "battle_rules/rules/shot.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "battle_rules/rules/bot_aim.h"

namespace craterwind::battle_rules {
namespace {

TEST(AttackValue, FollowsWhatIsArmed) {
  const ServerData data{
      .GeneralBoost = 0.125f, .TridenDeduct = 0.5f, .AddDouble = 0.125f, .AddBomb = 0.25f};
  const Stats stats{.AttackStat = 150, .MattackStat = 350, .DmgStat = 50};
  struct Case {
    const char* what;
    ArmedShot armed;
    bool general;
    float attack;
  };
  // The base is 150 + 50 = 200, or 350 + 50 = 400 for specials and power shots. Bonuses and
  // deductions are summed before multiplying: trident and shell give 200 * (1 + 0.25 - 0.5) = 150,
  // where chained factors would give 125. Near a general it is 200 * (1 + 0.25 + 0.125) = 275. The
  // ice bomb stays at 0 even with that boost.
  const Case cases[] = {
      {"two shells", {.add50 = 2}, false, 300},
      {"two doubles", {.add2 = 2}, false, 150},
      {"trident and shell", {.add50 = 1, .isTriden = true}, false, 150},
      {"special", {.isWeaponEffect = true}, false, 400},
      {"power shot", {.add50 = 1, .isPow = true}, false, 500},
      {"near a general", {.add50 = 1}, true, 275},
      {"ice bomb", {.isTriden = true, .bulletType = BulletType::IceBomb}, true, 0},
  };
  for (const Case& c : cases) {
    const AttackValue value = ComputeAttack(data, stats, c.armed, c.general);
    EXPECT_EQ(value.AttackHit, c.attack) << c.what;
    EXPECT_EQ(value.isDamage, c.attack > 0) << c.what;
  }
  // Halves go to the even neighbour: 12.5 becomes 12, but 13.5 becomes 14.
  EXPECT_EQ(ComputeAttack(data, {.AttackStat = 12.5f}, {}, false).AttackHit, 12);
  EXPECT_EQ(ComputeAttack(data, {.AttackStat = 13.5f}, {}, false).AttackHit, 14);
}

TEST(ReleasedPower, StaysWithinTheWeaponsRange) {
  constexpr float infinity = std::numeric_limits<float>::infinity();
  // Only finite values are clamped to the nearer end. Infinity yields 0 and not the maximum of
  // 0.75, as does NaN, which an ordinary comparison against the limits would not catch.
  for (const auto& [power, clamped] : {std::pair{0.5f, 0.5f},
                                       {2, 0.75f},
                                       {-0.01f, 0},
                                       {-1e30f, 0},
                                       {infinity, 0},
                                       {-infinity, 0},
                                       {std::nanf(""), 0}}) {
    EXPECT_EQ(ClampPower(power, 0.75f), clamped) << power;
  }
}

TEST(Projectile, DecidesByTagWhatItBurstsOn) {
  using enum Contact;
  const Shot plain{.TeamId = 1, .TagId = 1};
  const Shot special{.isWeaponEffect = true, .effectType = EffectType::Dig, .TeamId = 1};
  const Shot ice{.bulletType = BulletType::IceBomb, .ItemId = item::iceBomb, .TeamId = 1};
  struct Case {
    const char* tag;
    Contact byPlain, bySpecial, byIce;
  };
  // All three shots belong to team 1. Shields and players stop them only on the other side, but
  // Ori1 bursts them while Ori2 lets them pass. An enemy shield absorbs just the plain shot. Only
  // the digging special bursts on CannonTower1, and only the ice bomb on AntiCannon1.
  const Case cases[] = {
      {"Map", Explodes, Explodes, Explodes},        {"Ship", Explodes, Explodes, Explodes},
      {"Player1", FliesOn, FliesOn, FliesOn},       {"Player6", Explodes, Explodes, Explodes},
      {"Shield1", FliesOn, FliesOn, FliesOn},       {"Shield2", Absorbed, Explodes, Explodes},
      {"Shield", FliesOn, FliesOn, FliesOn},        {"DeathZone", FliesOn, FliesOn, FliesOn},
      {"Ori1", Explodes, Explodes, Explodes},       {"Ori2", FliesOn, FliesOn, FliesOn},
      {"CannonTower1", FliesOn, Explodes, FliesOn}, {"AntiCannon1", FliesOn, FliesOn, Explodes},
      {"AntiCannon2", FliesOn, FliesOn, FliesOn},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContactWith(plain, c.tag), c.byPlain) << c.tag;
    EXPECT_EQ(ContactWith(special, c.tag), c.bySpecial) << c.tag;
    EXPECT_EQ(ContactWith(ice, c.tag), c.byIce) << c.tag;
  }
}

TEST(BotAim, ItsParabolaPassesThroughTheTarget) {
  constexpr float gravity = 9.81f;
  for (const auto& [target, degrees] :
       {std::pair{Vec2{25, 0}, 45.0f}, {{-50, -3}, 55}, {{10, 4}, 35}, {{-15, -6}, 10}}) {
    const auto power = PowerToHit({}, target, gravity, degrees);
    ASSERT_TRUE(power);
    const Vec2 velocity = Vec2{*power * fullPowerSpeed, 0}.Rotated(degrees);
    // The time to cover the horizontal distance, taken as a length so that targets on the left use
    // the same right-facing arc.
    const float seconds = std::abs(target.x) / velocity.x;
    EXPECT_NEAR(velocity.y * seconds - gravity * seconds * seconds / 2, target.y, 0.01);
  }
}

TEST(BotAim, SkipsWhatItCannotReach) {
  // At 30 degrees the straight line of fire is only about 2.9 high after 5 across, and gravity
  // lowers the path further, so no power reaches 10. With no horizontal distance, the next two
  // targets have no solution either.
  EXPECT_FALSE(PowerToHit({}, {5, 10}, 9.81f, 30));
  EXPECT_FALSE(PowerToHit({}, {0, -2}, 9.81f, 30));
  EXPECT_FALSE(PowerToHit({}, {0, 0}, 9.81f, 30));
}

}  // namespace
}  // namespace craterwind::battle_rules
