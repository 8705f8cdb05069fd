/*
 * Fights duels between a red and a blue fighter to check weapon specials, the power shot, mount
 * specials, battle items and status marks. A test builds a Duel from loadouts, sends motor
 * messages through Do, lets red hit blue with RedHitsBlue and moves time on with Run. The outcome
 * is then read from the fighters' state, from the messages a player heard, or from what was
 * reported or left in the world. Many waits and expected numbers are taken from duel.Data(), which
 * a test may also change before the shot that depends on it.
 */
#include "tests/battle_rules/duel.h"

namespace craterwind::battle_rules {
namespace {

using battle_protocol::IceStage;
using presentation::DamageCurseHit;
using referee_message::ExplosionCallObs;

// The special has to be chosen before the shot, since it is carried by the shell that is armed at
// that moment and RedHitsBlue fires it.
void SpecialOnBlue(Duel& duel) {
  duel.Do(duel.red, motor::WeaponSpecial{});
  duel.RedHitsBlue();
}

// The damage is the difference between two readings of blue's life: from 1000 down to 700 gives
// 300. An absorbed shot gives 0, and life lost to a running mark during the call would be counted
// in as well.
float ShellOnBlue(Duel& duel) {
  const float before = duel.blue->Life;
  duel.Do(duel.red, motor::AddShell{});
  duel.RedHitsBlue();
  return before - duel.blue->Life;
}

// A balance that comes in mid-battle, once the control link is back, leaves running timers alone.
TEST(Marks, AndFiresKeepTheStepOfTheBalanceThatTheyBeganWith) {
  Duel duel(Red(weapon::fireBow));
  SpecialOnBlue(duel);
  duel.blue->status.SleepEffect();
  // The mark and the fire have both begun by now, so the larger step comes too late for them. If
  // running timers read the balance again on each tick, they would run down fifty times as fast
  // and both checks below would fail.
  duel.Data().TimeMinus *= 50;
  duel.Run(1);
  EXPECT_TRUE(duel.blue->status.Has(Mark::Sleep));
  EXPECT_EQ(duel.Named("ArrowFire").size(), 1U);
}

TEST(WeaponSpecial, TheFireBowBurnsAndLeavesAFireThatGoesOut) {
  Duel duel(Red(weapon::fireBow));
  SpecialOnBlue(duel);
  EXPECT_EQ(duel.Named("ArrowFire").size(), 1U);
  // The wait spans the burn time and the burn duration with 1 to spare, because the checks need
  // both the burn to have ended and the fire on the ground to be gone.
  duel.Run(duel.Data().BurnTime[0] + duel.Data().BurnDuration[0] + 1);

  EXPECT_EQ(duel.blue.Heard().Last<DamageCurseHit>().typeCurse, Curse::Burn);
  EXPECT_GE(duel.blue.Heard().Count<presentation::UnBurnEffect>(), 1);
  EXPECT_TRUE(duel.Named("ArrowFire").empty());
}

TEST(WeaponSpecial, TheAxesPoisonKillsInItsOwnersName) {
  Duel duel(Red(weapon::axe));
  SpecialOnBlue(duel);
  // Life is lowered only after the hit, so that the blow itself cannot kill and the death has to
  // come from the poison. The report must still name red as the killer.
  duel.blue->Life = 1;
  duel.Run(2);

  EXPECT_TRUE(duel.blue.Heard().Last<DamageCurseHit>().isDied);
  EXPECT_EQ(duel.Reported("DiedRecords").at(0).Text("killer"), duel.red.cid);
}

TEST(WeaponSpecial, TheMaceForbidsJumpsAndShakesTheAim) {
  Duel duel(Red(weapon::mace));
  SpecialOnBlue(duel);
  duel.Do(duel.blue, motor::onJump{}, motor::AddShell{}, motor::StartFire{}, motor::EndFire{0.75f});

  EXPECT_FALSE(duel.blue->legs.OnJump());
  const float power = duel.blue.Heard().Last<motor::ForceChange>().force;
  // The power must be altered, but by no more than 0.25 either way: with 0.75 sent, 0.6 passes,
  // while 0.75 itself and 0.4 fail.
  EXPECT_NE(power, 0.75f);
  EXPECT_NEAR(power, 0.75f, 0.25f);
  duel.Run(duel.Data().StunDuration[0]);
  EXPECT_EQ(duel.blue.Heard().Count<motor::UnStunTarget>(), 1);
}

TEST(WeaponSpecial, TheHammerDigsDeeper) {
  // Each call digs in a fresh duel, so the two craters don't add up. The result is a height, so a
  // deeper crater gives a smaller number: if the plain shell leaves the ground at 1.0, the hammer
  // must bring it below 0.7.
  const auto craterFloor = [](auto arm) {
    Duel duel(Red(weapon::hammer));
    duel.Do(duel.red, arm);
    duel.Shoot(duel.red, {14, duel.GroundAt(14)});
    return duel.GroundAt(14);
  };
  EXPECT_LT(craterFloor(motor::WeaponSpecial{}), craterFloor(motor::AddShell{}) - 0.3f);
}

TEST(WeaponSpecial, TheSpearBlowsSpAway) {
  Duel duel(Red(weapon::spear));
  SpecialOnBlue(duel);
  const auto wind = duel.blue.Heard().Last<presentation::WindEffect>();
  EXPECT_GT(wind.damage, 50);
  // Blue starts with 300 SP, so a wind that shows 80 must leave exactly 220.
  EXPECT_EQ(duel.blue->spEnergy, 300 - wind.damage);
}

// The number that floats up is the SP that went, not what the blow could have taken.
TEST(WeaponSpecial, TheSpearShowsNoMoreSpLostThanThereWas) {
  Duel duel(Red(weapon::spear));
  // The test above expects the blow to take more than 50, so 20 is less than it could take and the
  // loss has to stop at zero.
  duel.blue->spEnergy = 20;
  SpecialOnBlue(duel);
  const auto wind = duel.blue.Heard().Last<presentation::WindEffect>();
  EXPECT_EQ(wind.damage, 20);
  EXPECT_EQ(wind.sp.current, 0);
  EXPECT_EQ(duel.blue->spEnergy, 0);
}

// A blow that fells its target leaves no burn, poison, stun, wind or freeze on the corpse.
TEST(WeaponSpecial, AKillingBlowLeavesTheCorpseWithoutItsEffect) {
  // With 1 life left the hit is sure to kill. The sum counts effect messages of all five kinds, so
  // an effect of the wrong kind would be caught too.
  const auto marksOnCorpse = [](int weaponOrEffect) {
    Duel duel(Red(weaponOrEffect));
    duel.blue->Life = 1;
    SpecialOnBlue(duel);
    EXPECT_TRUE(duel.blue->isDead);
    const auto& heard = duel.blue.Heard();
    return heard.Count<presentation::BurnEffect>() + heard.Count<presentation::PoisonEffect>() +
           heard.Count<presentation::StunEffect>() + heard.Count<presentation::WindEffect>() +
           heard.Count<presentation::FreezeEffect>();
  };
  // Red takes weapon ids and effect types alike as an int; the cast gives the list the single
  // element type that it needs.
  for (const int weaponOrEffect : {weapon::fireBow, weapon::axe, weapon::mace, weapon::spear,
                                   static_cast<int>(EffectType::Freeze)}) {
    EXPECT_EQ(marksOnCorpse(weaponOrEffect), 0) << weaponOrEffect;
  }
}

TEST(WeaponSpecial, AFreezeHoldsUntilTheNextHit) {
  Duel duel(Red(static_cast<int>(EffectType::Freeze)));
  SpecialOnBlue(duel);
  duel.Do(duel.blue, motor::WalkRight{});
  EXPECT_EQ(Duel::Refusal(duel.blue), ErrorCode::MovementDisabled);

  // This shell is fired to break the freeze, so its damage is ignored. The same walk that was
  // refused before must now succeed.
  ShellOnBlue(duel);
  duel.Do(duel.blue, motor::WalkRight{});
  EXPECT_TRUE(duel.blue->legs.IsWalking());
}

TEST(WeaponSpecial, TheBatHealsItsShooterByAShareOfTheDamage) {
  Duel duel(Red(static_cast<int>(EffectType::Bat)));
  duel.red->Life = 100;
  SpecialOnBlue(duel);
  EXPECT_GT(duel.red->Life, 100);
  // Blue began with 1000 life, so the bracket is the damage dealt. With 250 damage and a share of
  // 0.5, red would go from 100 to 225; fractions are rounded down.
  EXPECT_EQ(duel.red->Life, 100 + std::floor((1000 - duel.blue->Life) * duel.Data().BatLife[0]));
}

TEST(WeaponSpecial, TheBatDoesNotSaveAShooterWhomItsOwnHitFells) {
  Duel duel(Red(static_cast<int>(EffectType::Bat)));
  duel.red->Life = 50;
  // A power of 0 drops the shot onto red itself. The share it would win back from its own damage
  // must not lift it above death.
  duel.Do(duel.red, motor::WeaponSpecial{}, motor::StartFire{}, motor::EndFire{0});
  duel.Run(2);
  EXPECT_TRUE(duel.red->isDead);
}

TEST(WeaponSpecial, TheWandStrikesWithItsMagicAttackAndThenCoolsDown) {
  auto wizard = Red(weapon::lightWand);
  // The raised magic attack is what must push the damage past 300, so a strike that used another
  // stat would leave blue above 700.
  wizard.weapons[0].stats.matk = 1000;
  Duel duel(wizard);
  SpecialOnBlue(duel);
  EXPECT_LT(duel.blue->Life, 700);

  // This second request comes during the cooldown and must leave the shell unarmed. Once
  // SkillWeaponTime has run, with one beep heard for each unit of it, the same request works
  // again.
  duel.Do(duel.red, motor::WeaponSpecial{});
  EXPECT_FALSE(duel.red->arms.armed.isWeaponEffect);
  duel.Run(duel.Data().SkillWeaponTime);
  EXPECT_EQ(duel.red.Heard().Count<motor::weaponSkillBeep>(), duel.Data().SkillWeaponTime);
  duel.Do(duel.red, motor::WeaponSpecial{});
  EXPECT_TRUE(duel.red->arms.armed.isWeaponEffect);
}

TEST(WeaponSpecial, ThoseWithoutAnEffectOnlyHurt) {
  for (const int weaponId : {0, 2, 9, 10}) {
    Duel duel(Red(weaponId));
    // Onto one side of the knoll, which the flattest of these weapons cannot clear.
    duel.blue->GetObject().position = std::exchange(duel.red->GetObject().position, {-19.5f, 1});
    // Gives both fighters time to settle after they were moved, before the shot is aimed.
    duel.Run(2);
    SpecialOnBlue(duel);
    const float life = duel.blue->Life;
    EXPECT_LT(life, 1000) << weaponId;
    for (const Mark mark :
         {Mark::Freeze, Mark::Stun, Mark::Sleep, Mark::Confuse, Mark::Dark, Mark::Target}) {
      EXPECT_FALSE(duel.blue->status.Has(mark)) << weaponId;
    }
    // Burn and poison are not in the list of marks above. They would show here instead, as life
    // that goes on falling after the hit.
    duel.Run(3);
    EXPECT_EQ(duel.blue->Life, life) << weaponId;
  }
}

TEST(Marks, ThoseThatNoWeaponGivesAreShownAndRunOut) {
  Duel duel;
  StatusEffects& status = duel.blue->status;
  // The baseline has to be measured before any mark is set. If a plain shell takes 100, the one
  // that hits the marked blue must take more than 120.
  const float plain = ShellOnBlue(duel);
  status.SleepEffect();
  status.ConfuseEffect();
  status.DarkEffect();
  status.TargetEffect();
  EXPECT_GT(ShellOnBlue(duel), plain * 1.2f);
  duel.Run(std::max(10.0f, duel.Data().CurseDuration[0]));
  // Read from what red heard about blue, so this also checks that the end of a mark reaches the
  // opponent and not just its bearer.
  const test::Inbox& heard = duel.red.HeardOf(*duel.blue.Fighter());
  EXPECT_EQ(heard.Count<presentation::UnSleepEffect>(), 1);
  EXPECT_EQ(heard.Count<presentation::UnConfuseEffect>(), 1);
  EXPECT_EQ(heard.Count<presentation::UnDarkEffect>(), 1);
  EXPECT_EQ(heard.Count<presentation::UnTargetEffect>(), 1);
}

TEST(WeaponSpecial, CirclingShieldsAbsorbSomePlainShots) {
  auto giant = Blue(weapon::shieldAndSword);
  giant.weapons[0].stats.hp = 100'000;
  Duel duel(Red(), giant);
  // The longer shield, the raised SP limit and the refill before each shot keep all eight shots
  // alike. Otherwise the shield could run out, or red could be unable to fire, before the loop
  // ends.
  duel.Data().DShieldDuration[0] = 60;
  duel.Data().SpMaxUsed = 1000;
  duel.Do(duel.blue, motor::WeaponSpecial{});
  int absorbed = 0;
  for (int shot = 0; shot < 8; ++shot) {
    duel.red->spEnergy = 300;
    if (ShellOnBlue(duel) == 0) ++absorbed;
  }
  EXPECT_GE(absorbed, 2);
  // Ties the count to the explosions: with 3 shots absorbed, the referee must have called exactly
  // 5. A shot that simply missed could not pass for an absorbed one and still explode.
  EXPECT_EQ(duel.blue.FromReferee().Count<ExplosionCallObs>(), 8 - absorbed);
}

TEST(WeaponSpecial, TheBigShieldIsShownForItsDuration) {
  Duel duel(Red(weapon::bigShieldAndSword));
  duel.Do(duel.red, motor::WeaponSpecial{});
  EXPECT_EQ(duel.red.Heard().Count<presentation::OVshieldEffect>(), 1);
  duel.Run(duel.Data().DShieldDuration[0]);
  EXPECT_EQ(duel.red.Heard().Count<presentation::OUnVshieldEffect>(), 1);
}

TEST(WeaponSpecial, ABurningWallStopsOnlyTheOtherTeam) {
  for (const int team : {redTeam, blueTeam}) {
    Duel duel;
    const Vec2 spot = PlaceOf(duel.red) + Vec2{-5, 3};
    // Hands the referee a finished collision, so the wall can belong to either team without anyone
    // having to fire it. It stands 5 to the left of red, across the path it then walks.
    duel.Referee().BulletCollision(
        {.shot = {.isWeaponEffect = true, .effectType = EffectType::Shield, .TeamId = team},
         .position = spot});
    duel.Do(duel.red, motor::WalkLeft{});
    duel.Run(6);
    // Red gets past the spot only if the wall is its own; for a blue wall both sides of the
    // comparison must be false.
    EXPECT_EQ(PlaceOf(duel.red).x < spot.x, team == redTeam);
  }
}

TEST(PowerShot, NeedsAFullGaugeAndAddsToOneShot) {
  Duel duel;
  const float plain = ShellOnBlue(duel);
  duel.red->specials.SetPower(1);
  duel.Do(duel.red, motor::Pow{});
  EXPECT_EQ(duel.red->specials.PowS(), 0);
  EXPECT_GT(ShellOnBlue(duel), plain * 1.2f);
  // The flag must be down again after one shot, or the bonus would carry over to the next.
  EXPECT_FALSE(duel.red->arms.armed.isPow);
}

TEST(MountSpecial, HorsesDashAndTheFireDragonLeaps) {
  // The start is read after the special is switched on and before the move, so only ground covered
  // by the move counts. It is the straight distance between start and end.
  const auto reach = [](int mountId, bool special, auto move) {
    Duel duel(Mounted(Red(), mountId));
    if (special) duel.Do(duel.red, motor::mountSpecial{});
    const Vec2 start = PlaceOf(duel.red);
    duel.Do(duel.red, move);
    duel.Run(0.8f);
    return Distance(start, PlaceOf(duel.red));
  };
  for (const int horse : {mount::horse, mount::warHorse}) {
    EXPECT_GT(reach(horse, true, motor::WalkLeft{}), reach(horse, false, motor::WalkLeft{}) + 0.5f);
  }
  EXPECT_GT(reach(mount::fireDragon, true, motor::onJump{}),
            reach(mount::fireDragon, false, motor::onJump{}) + 1.5f);
}

TEST(Mount, DoesNotShelterItsRiderFromAHitOnTheHead) {
  Duel onFoot;
  Duel mounted(Red(), Mounted(Blue(), mount::horse));
  // A mount may take off a little but not much: if the hit costs 100 on foot, the rider must lose
  // more than 70.
  EXPECT_GT(ShellOnBlue(mounted), ShellOnBlue(onFoot) * 0.7f);
}

TEST(MountSpecial, CamouflageOutlastsAHit) {
  Duel duel(Red(), Mounted(Blue(), mount::emeraldDragon));
  duel.Do(duel.blue, motor::mountSpecial{});
  ShellOnBlue(duel);
  EXPECT_FALSE(duel.blue.Heard().Last<presentation::oAlphaPlayer>().isDone);
  duel.Run(duel.Data().MountDuration[mount::emeraldDragon]);
  EXPECT_TRUE(duel.blue.Heard().Last<presentation::oAlphaPlayer>().isDone);
}

TEST(MountSpecial, TheTopazDragonSparesTheGroundAndWardsOffBombs) {
  Duel duel(Carrying(Red(), {item::iceBomb}), Mounted(Blue(), mount::topazDragon));
  duel.Do(duel.blue, motor::mountSpecial{});
  EXPECT_GT(ShellOnBlue(duel), 0);
  // Blue is hurt, yet no explosion call goes out, which is how the test sees that the ground was
  // spared.
  EXPECT_EQ(duel.red.FromReferee().Count<ExplosionCallObs>(), 0);

  duel.Do(duel.red, motor::useItem{0});
  duel.RedHitsBlue();
  EXPECT_FALSE(duel.blue->status.InIce());
}

TEST(MountSpecial, HardSkinSoftensHitsAndCostsWhatTheLastMountDoes) {
  Duel duel(Red(), Mounted(Blue(), mount::blackDragon));
  const float plain = ShellOnBlue(duel);
  duel.Do(duel.blue, motor::mountSpecial{});
  // The price is the last entry of the cost table, whatever the table's length.
  EXPECT_EQ(duel.blue->spEnergy, 300 - duel.Data().MountSkillCost.back());
  EXPECT_LT(ShellOnBlue(duel), plain * 0.7f);
}

TEST(BattleItem, IceDisarmsUntilAHitSmashesItOrItMelts) {
  Duel duel(Carrying(Red(), {item::iceBomb, item::iceBomb}));
  const auto stages = [&] {
    std::vector<IceStage> seen;
    for (const auto& ice : duel.blue.Heard().All<presentation::IceBombActivated>()) {
      seen.push_back(ice.IceState);
    }
    // Clearing the inbox makes each call return just the stages since the one before, so the
    // second bomb is judged apart from the first.
    duel.blue.Heard().Clear();
    return seen;
  };
  // Blue is caught with a loaded shell and a shot begun, so the ice has something to disarm.
  duel.Do(duel.blue, motor::AddShell{}, motor::StartFire{});
  duel.Do(duel.red, motor::useItem{0});
  duel.RedHitsBlue();
  EXPECT_EQ(duel.blue->arms.armed.spUsedHit, 0) << "the limit outlasted the disarming";
  duel.Do(duel.blue, motor::AddShell{});
  // The bomb itself does no damage; the life lost later comes from the shell that smashes the ice.
  EXPECT_EQ(duel.blue->Life, 1000);
  EXPECT_FALSE(duel.blue->arms.armed.CanFire());
  ShellOnBlue(duel);
  EXPECT_EQ(stages(), (std::vector{IceStage::Encased, IceStage::Smashed}));

  duel.Do(duel.red, motor::useItem{1});
  duel.RedHitsBlue();
  duel.Run(duel.Data().IceDuration);
  EXPECT_EQ(stages(), (std::vector{IceStage::Encased, IceStage::Cracked, IceStage::Melted}));
}

TEST(BattleItem, ThePotionHealsUpToFullLifeAndIsReported) {
  Duel duel(Carrying(Red(), {item::none, item::heal, item::heal}));
  duel.red->Life = 300;
  // Slot 2 is used before slot 1. The first potion gives its full 500, from 300 to 800, and the
  // second only the 200 missing up to 1000.
  duel.Do(duel.red, motor::useItem{2}, motor::useItem{1});

  const auto heals = duel.red.Heard().All<presentation::OHpHeal>();
  ASSERT_EQ(heals.size(), 2U);
  EXPECT_EQ(heals[0].heal, 500);
  EXPECT_EQ(heals[1].heal, 200);
  EXPECT_EQ(duel.Reported("RegisterItem").at(0).Int("slot"), 2);
  EXPECT_EQ(duel.red.Heard().Last<motor::ItemDelete>().slotId, 1);
}

TEST(BattleItem, TheCloakEndsWithAHit) {
  Duel duel(Red(), Carrying(Blue(), {item::invisibility}));
  duel.Do(duel.blue, motor::useItem{0});
  EXPECT_FALSE(duel.blue.Heard().Last<presentation::oAlphaPlayer>().isDone);
  ShellOnBlue(duel);
  EXPECT_TRUE(duel.blue.Heard().Last<presentation::oAlphaPlayer>().isDone);
}

TEST(BattleItem, BombsBurnAndStunAndGoWithNoShell) {
  Duel duel(Carrying(Red(), {item::fireBomb, item::siegeBomb}),
            Carrying(Blue(), {item::fireBomb, item::heal}));
  // The shell is loaded first, so the bomb is refused and stays in its slot, while the potion
  // after it works and leaves a 0.
  duel.Do(duel.blue, motor::AddShell{}, motor::useItem{0}, motor::useItem{1});
  EXPECT_EQ(duel.blue->specials.itemData, (std::array{item::fireBomb, 0, 0}));

  duel.Do(duel.red, motor::useItem{0});
  duel.RedHitsBlue();
  EXPECT_EQ(duel.Named("BombFire").size(), 1U);
  EXPECT_GE(duel.blue.Heard().Count<presentation::BurnEffect>(), 1);
  duel.Do(duel.red, motor::useItem{1});
  duel.RedHitsBlue();
  EXPECT_TRUE(duel.blue->status.Has(Mark::Stun));
}

}  // namespace
}  // namespace craterwind::battle_rules
