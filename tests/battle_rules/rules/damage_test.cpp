/*
 * Checks the arithmetic of a hit with small invented balance figures, so expected values can be
 * worked out by hand. One table starts from a plain hit of 200 and changes one circumstance per
 * row, which ties a wrong result to a single modifier. The other tests pin down the edges of that
 * sum: the critical roll, the distance bands, the blast radius, reach into towers and the rounding
 * of curses. No server or battle runs here; the rule functions are called directly.
 */
#include "battle_rules/rules/damage.h"

#include <functional>

#include <gtest/gtest.h>

namespace craterwind::battle_rules {
namespace {

// The fractions are quarters and halves, which binary floats hold exactly, so the tests can
// compare damage with EXPECT_EQ.
ServerData Balance() {
  ServerData data;
  data.WeapondRange.fill(3);
  data.WeaponmRange.fill(0.25f);
  data.ItemRange.fill(5);
  data.CannonRange = 6;
  data.WeaponEMin.fill(20);
  data.WeaponEMax.fill(30);
  data.Accuracy = 0.25f;
  data.PowDamage.fill(0.5f);
  data.CursePercent.fill(0.5f);
  data.IceImpact = 1;
  data.FreezeImpact.fill(0.25f);
  data.TowerAtk.fill(0.5f);
  data.TowerDef.fill(0.25f);
  data.MaxLuck = 1000;
  data.MaxLuckChance = 0.5f;
  return data;
}

TEST(Damage, EachModifierChangesAPlainHitOf200) {
  struct Case {
    const char* what;
    std::function<void(Shot&, Victim&)> change;
    float damage;
  };
  // The expected values follow from the plain 200. Magic defence gives 400 * 100 / (100 + 260 +
  // 40) = 100, and a power shot adds half to that, 150. Hard skin triples both defence and
  // DmrStat: 400 * 100 / (100 + 300) = 100. Frost adds a quarter and ice doubles; with both set
  // the result is 400 and not 500, so they do not stack.
  const Case cases[] = {
      {"nothing", [](Shot&, Victim&) {}, 200},
      {"a special meets the magic defence", [](Shot& s, Victim&) { s.isWeaponEffect = true; }, 100},
      {"so does a power shot", [](Shot& s, Victim&) { s.isPow = true; }, 150},
      {"darkness", [](Shot& s, Victim&) { s.isDark = true; }, 100},
      {"target mark", [](Shot&, Victim& v) { v.isTarget = true; }, 300},
      {"hard skin triples the defence", [](Shot&, Victim& v) { v.isMshield = true; }, 100},
      {"frozen", [](Shot&, Victim& v) { v.isFreeze = true; }, 250},
      {"ice counts instead of frost", [](Shot&, Victim& v) { v.isFreeze = v.iceStatus = true; },
       400},
      {"near end of the best range", [](Shot&, Victim& v) { v.position = {20, 0}; }, 250},
      {"far end of the best range", [](Shot&, Victim& v) { v.position = {30, 0}; }, 250},
      {"beyond the best range", [](Shot&, Victim& v) { v.position = {30.1f, 0}; }, 200},
      {"from a tower", [](Shot& s, Victim&) { s.isInsideTower = true; }, 300},
      {"into a tower", [](Shot&, Victim& v) { v.isInsideTower = true; }, 150},
      {"rounded down", [](Shot& s, Victim&) { s.attack.AttackHit = 401.9f; }, 200},
  };
  for (const Case& c : cases) {
    // The unmodified hit is 400 * 100 / (100 + 60 + 40) = 200. A fresh pair for each row keeps one
    // change from leaking into the next.
    Shot shot{.attack = {.AttackHit = 400}};
    Victim victim{.stats = {.DefStat = 60, .MdefStat = 260, .DmrStat = 40}};
    c.change(shot, victim);
    // A distance factor of 1 leaves the damage alone, and a roll of 999 with no luck keeps it from
    // being critical.
    EXPECT_EQ(FighterDamage(Balance(), shot, victim, 1, 999).damage, c.damage) << c.what;
  }
}

TEST(Damage, LuckDecidesCriticalsUpToItsCap) {
  struct Case {
    float luck;
    int roll;
    bool critical;
  };
  // The roll is critical up to and including the threshold. Luck 500 of 1000 at a top chance of
  // 0.5 gives 250 in a thousand; luck 9000 is held to the cap's 500. Even without luck a roll of 0
  // is critical.
  for (const Case c : {Case{0, 0, true},
                       {0, 1, false},
                       {500, 250, true},
                       {500, 251, false},
                       {9000, 500, true},
                       {9000, 501, false}}) {
    const Shot shot{.attack = {.AttackHit = 100, .damageAdd = 1, .damageReduction = 0.5f},
                    .stats = {.CrtStat = 80, .LuckStat = c.luck}};
    const Hit hit = FighterDamage(Balance(), shot, {.stats = {.ResStat = 100}}, 0.5f, c.roll);
    EXPECT_EQ(hit.critical, c.critical) << c.luck << " " << c.roll;
    // The plain 50 is 100 doubled by damageAdd, halved by damageReduction and halved again by the
    // distance factor of 0.5.
    EXPECT_EQ(hit.damage, c.critical ? 80 : 50);
  }
}

TEST(Damage, BandsIncludeTheirUpperBound) {
  for (const auto& [distance, factor] : {std::pair{0.0f, 1.0f},
                                         {1, 1},
                                         {1.01f, 0.9f},
                                         {2, 0.7f},
                                         {3, 0.5f},
                                         {0.9f * 4, 0.3f},
                                         {3.61f, 0.1f}}) {
    EXPECT_EQ(DistanceFactor(distance, 4), factor) << distance;
  }
}

TEST(Damage, CannonRadiusBeatsItemRadiusBeatsWeaponRadius) {
  // Weapon range grows with level: 3 + 4 * 0.25 = 4. An item replaces that sum with its own 5, and
  // a cannon's 6 overrides even an item.
  EXPECT_EQ(BlastRadius(Balance(), {.Weaponlevel = 4}), 4);
  EXPECT_EQ(BlastRadius(Balance(), {.ItemId = item::fireBomb, .Weaponlevel = 4}), 5);
  EXPECT_EQ(BlastRadius(Balance(), {.ItemId = item::fireBomb, .cannon = true}), 6);
}

TEST(Damage, OnlyLongRangeWeaponsBombsAndCannonsReachIntoTowers) {
  for (int id = 0; id < battle_protocol::weaponCount; ++id) {
    EXPECT_EQ(ReachesIntoTowers({.WeaponId = id}), id == 1 || id == 2 || id >= 11) << id;
  }
  EXPECT_TRUE(ReachesIntoTowers({.ItemId = item::iceBomb}));
  EXPECT_TRUE(ReachesIntoTowers({.cannon = true}));
}

TEST(Damage, CursesAreResistedAndRounded) {
  EXPECT_EQ(CurseDamage(10, {.MdefStat = 30, .DmrStat = 20}), 7);
  // 5 * 100 / 200 is 2.5 and becomes 2, while the 6.67 above becomes 7: curses round to the
  // nearest whole, unlike hits, which round down.
  EXPECT_EQ(CurseDamage(5, {.MdefStat = 100}), 2);
}

}  // namespace
}  // namespace craterwind::battle_rules
