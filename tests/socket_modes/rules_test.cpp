/*
 * Checks the rules of a socket fighter as plain functions on values, without building a scene. The
 * skill tests fill a FighterState, hand it to SkillRules and read both the returned use and the
 * state, because a use that is taken changes the SP and the shot in place, while a refused one
 * must leave the SP alone. The later tests cover the arithmetic beside them: the SP pool, the
 * aim's range and pace, the righting of a tipped fighter, the link between statuses and skills,
 * and the stacking of name plates.
 */
#include <gmock/gmock.h>

#include "engine/core/error.h"
#include "socket_modes/camp/name_plate_rows.h"
#include "socket_modes/fighter/fighter_rules.h"

namespace craterwind::socket_modes {
namespace {

FighterState Fighter(BattleType type, float sp) {
  FighterState state{.BattleType = type, .weaponId = 5};
  state.sp.Refill(sp);
  return state;
}

// The price is checked before anything changes: Freeze in the City mode takes 100 SP down to 0,
// but at 99 it is refused, the 99 stay and SkillWeapon remains 0.
TEST(SkillRules, ChargeAndArmWeaponSkillsByMode) {
  constexpr auto turn = BattleType::Turn, city = BattleType::City, scene = BattleType::RealTime;
  const struct {
    BattleType type;
    int skill;
    float sp;
    bool taken;
    float left;
    Emit emit;
  } cases[] = {
      {city, skill::Freeze, 100, true, 0, Emit::SkillEmitRo2},
      {city, skill::Freeze, 99, false, 99, Emit::None},
      {scene, skill::DarkWand, 50, true, 50, Emit::SkillEmitRo2},  // free in modes 2 and 3
      {city, skill::Heal, 0, true, 0, Emit::SkillEmitRo2},
      {city, skill::PowerUp, 0, true, 0, Emit::SkillEmitRo2},
      {turn, skill::DarkWand, 50, false, 50, Emit::None},
      {turn, skill::Hammer, 150, true, 50, Emit::SkillEmit},
  };
  for (const auto& c : cases) {
    FighterState state = Fighter(c.type, c.sp);
    const auto use = SkillRules(state).WeaponSkill(c.skill);
    EXPECT_EQ(use.has_value(), c.taken) << c.skill << " with " << c.sp;
    EXPECT_EQ(state.sp.SpCurrent, c.left) << c.skill;
    EXPECT_EQ(state.shot.SkillWeapon, c.taken ? c.skill : 0) << c.skill;
    // A refused use holds no value, so its emit may be read only behind this check.
    if (use) {
      EXPECT_EQ(use->emit, c.emit) << c.skill;
    }
  }
}

TEST(SkillRules, RefuseWhatTheStateForbids) {
  // Each row spoils a fighter in one way only. With 300 SP at hand, a refusal comes from that
  // state and not from the price.
  const struct {
    const char* what;
    void (*set)(FighterState&);
    int skill;
  } cases[] = {
      {"poisoned, even Heal", [](FighterState& s) { s.onPoison = true; }, skill::Heal},
      {"ice-bombed", [](FighterState& s) { s.onIceBomb = true; }, skill::Freeze},
      {"one armed already", [](FighterState& s) { s.shot.SkillWeapon = skill::Hammer; },
       skill::Freeze},
      {"charging", [](FighterState& s) { s.StartFiring = true; }, skill::Freeze},
  };
  for (const auto& c : cases) {
    FighterState state = Fighter(BattleType::City, 300);
    c.set(state);
    EXPECT_FALSE(SkillRules(state).WeaponSkill(c.skill)) << c.what;
    EXPECT_EQ(state.sp.SpCurrent, 300) << c.what;
  }
  FighterState iced = Fighter(BattleType::City, 300);
  iced.onIceBomb = true;
  EXPECT_TRUE(SkillRules(iced).WeaponSkill(skill::Heal)) << "Heal minds only poison";
  FighterState locked = Fighter(BattleType::Turn, 300);
  locked.lockPlayer = true;
  EXPECT_FALSE(SkillRules(locked).WeaponSkill(skill::Boomerang)) << "after the turn's shot";
  // An id that WeaponSkill does not handle throws instead of being refused, and does so even for a
  // locked fighter.
  EXPECT_THROW(SkillRules(locked).WeaponSkill(skill::Triden), Error);
}

// In the turn battle four presses of Double spend 300 of the 350 SP and end at four shots. In the
// City mode the order matters: Double is refused after Triden or another Double, yet Triden is
// still taken after a Double.
TEST(SkillRules, ModifiersStackInTheTurnBattleAndExcludeEachOtherElsewhere) {
  FighterState turn = Fighter(BattleType::Turn, 350);
  SkillRules turnRules(turn);
  for (int press = 0; press < 4; ++press) turnRules.Double();
  EXPECT_EQ(turn.shot.NumberOfShot, 4);
  EXPECT_EQ(turn.sp.SpCurrent, 50);

  FighterState city = Fighter(BattleType::City, 300);
  SkillRules cityRules(city);
  EXPECT_TRUE(cityRules.Triden());
  EXPECT_FALSE(cityRules.Double()) << "Double after Triden";
  // A fresh state, because the first one already carries a Triden.
  FighterState other = Fighter(BattleType::City, 300);
  SkillRules otherRules(other);
  EXPECT_TRUE(otherRules.Double());
  EXPECT_FALSE(otherRules.Double()) << "a second Double";
  EXPECT_TRUE(otherRules.Triden()) << "Triden after Double";

  FighterState dark = Fighter(BattleType::Turn, 300);
  dark.onDarkest = true;
  EXPECT_FALSE(SkillRules(dark).Triden());
  EXPECT_FALSE(SkillRules(dark).Double());
}

// The jump shot costs 150 of the 300 SP and sets JumpTimer to 3. The 150 left would pay for
// another, so the second refusal comes from the running timer.
TEST(SkillRules, TheJumpShotAndTheBombAreTheTurnBattlesOnly) {
  FighterState city = Fighter(BattleType::City, 300);
  EXPECT_FALSE(SkillRules(city).JumpShot());
  EXPECT_FALSE(SkillRules(city).Bomb());
  EXPECT_EQ(city.sp.SpCurrent, 300);

  FighterState turn = Fighter(BattleType::Turn, 300);
  SkillRules rules(turn);
  const auto jump = rules.JumpShot();
  ASSERT_TRUE(jump);
  EXPECT_TRUE(jump->resetPower);
  EXPECT_EQ(turn.shot.FlyBomb, 1);
  EXPECT_EQ(turn.JumpTimer, 3);
  EXPECT_EQ(turn.sp.SpCurrent, 150);
  EXPECT_FALSE(rules.JumpShot()) << "until its three turns are over";
  EXPECT_FALSE(rules.BattleItem(battle_item::iceBomb)) << "no ice bomb on a jump shot";
}

TEST(SkillRules, BattleItemsAskTheirEventsAndAreUsedUp) {
  const struct {
    BattleType type;
    int item;
    Emit emit;
    int skill;
  } cases[] = {
      {BattleType::Turn, battle_item::iceBomb, Emit::SkillEmit, skill::IceBombItem},
      {BattleType::Turn, battle_item::heal, Emit::SoloHealEmit, skill::HealItem},
      {BattleType::Turn, battle_item::invisibility, Emit::SoloInviEmit, skill::InviItem},
      {BattleType::City, battle_item::iceBomb, Emit::SkillEmitRo2, skill::IceBombItem},
      {BattleType::City, battle_item::heal, Emit::SkillEmitRo, skill::HealItem},
      {BattleType::RealTime, battle_item::invisibility, Emit::SkillEmitRo, skill::InviItem},
  };
  for (const auto& c : cases) {
    FighterState state = Fighter(c.type, 100);
    // Prices are looked up by item id. They differ, so charging for the wrong item shows up in the
    // SP: an item with id 2 costs 60 and leaves 40.
    state.prices.BattleItemSP = {0, 40, 60, 80};
    const auto use = SkillRules(state).BattleItem(c.item);
    ASSERT_TRUE(use) << c.item;
    EXPECT_EQ(use->emit, c.emit) << c.item;
    EXPECT_EQ(use->skill, c.skill) << c.item;
    EXPECT_TRUE(use->emptySlot);
    EXPECT_EQ(state.sp.SpCurrent, 100 - state.prices.BattleItemSP.at(c.item));
  }
  FighterState armed = Fighter(BattleType::City, 100);
  armed.shot.SkillWeapon = skill::Freeze;
  EXPECT_FALSE(SkillRules(armed).BattleItem(battle_item::iceBomb)) << "beside a weapon skill";
  FighterState hidden = Fighter(BattleType::City, 100);
  hidden.onInvited = true;
  EXPECT_FALSE(SkillRules(hidden).BattleItem(battle_item::invisibility));
  // The empty item is refused quietly, whereas an unknown id throws.
  EXPECT_FALSE(SkillRules(hidden).BattleItem(battle_item::empty));
  EXPECT_THROW(SkillRules(hidden).BattleItem(10), Error) << "an id from the wire";
}

// Half of 125 is 62.5, which rounds to the even 62. Taking 100 stops at 0 and adding 500 stops at
// WholeSP; SpPercent is a fraction, so a full pool reads 1. With floorAtZero off, 50 less 70 goes
// down to -20.
TEST(SpPool, FloorsOnlyWhereItShouldAndRefillsHalfAsleep) {
  common::SpPool full{.WholeSP = 125};
  full.Refill(RoundHalfEven(125 * 0.5f));
  EXPECT_EQ(full.SpCurrent, 62);
  full.Minus(100);
  EXPECT_EQ(full.SpCurrent, 0);
  full.Add(500);
  EXPECT_EQ(full.SpCurrent, 125);
  EXPECT_EQ(full.SpPercent, 1);

  common::SpPool simple{.WholeSP = 100, .floorAtZero = false};
  simple.Refill(50);
  simple.Minus(70);
  EXPECT_EQ(simple.SpCurrent, -20);
}

// The middle rounds halves to even as well: 57.5 gives 58, but 42.5 gives 42. Twenty steps are
// more than the way up needs, so the angle must stay at exactly 75.
TEST(AimRange, StartsInTheMiddleAndStopsAtItsEnds) {
  const AimRange fighter{40, 75};
  EXPECT_EQ(fighter.Middle(), 58);
  float angle = fighter.Middle();
  for (int step = 0; step < 20; ++step) angle = fighter.Step(angle, true);
  EXPECT_EQ(angle, 75);
  EXPECT_EQ((AimRange{15, 70}.Middle()), 42);

  const AimPace pace{simpleAimWaits};
  EXPECT_EQ(pace.WaitAfter(0), 0.2f);
  EXPECT_EQ(pace.WaitAfter(8), 0.025f);
  // A count far beyond the table of waits keeps the shortest one.
  EXPECT_EQ(pace.WaitAfter(500), 0.025f);
}

// Facing left, tilts of 120 to 260 are set to 45 while 110 and 261 stay; facing right, 101 to 240
// become 315 while 100 and 250 stay. The two ranges are not mirror images, so each side has rows
// at its own limits.
TEST(TiltRescue, SetsAFighterOnItsBackLeaningTheWayItFaces) {
  const struct {
    float tilt;
    bool right;
    float after;
  } cases[] = {
      {180, false, 45},  {180, true, 315}, {120, false, 45},  {260, false, 45},
      {261, false, 261}, {100, true, 100}, {101, true, 315},  {240, true, 315},
      {250, true, 250},  {0, true, 0},     {110, false, 110},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TiltRescue(c.tilt, c.right), c.after) << c.tilt << (c.right ? " right" : " left");
  }
}

TEST(Status, EverySkillOfAStatusFindsItAndNoOtherDoes) {
  // An empty result never equals a status, so this also fails if the lookup finds nothing.
  for (const Status status : statuses) EXPECT_EQ(StatusOfSkill(SkillOf(status)), status);
  for (const int other : {0, 1, 7, 11, 20, 22, 99, -1}) EXPECT_FALSE(StatusOfSkill(other));
}

// A span gives left, right, top and height, then the drop of the last frame and whether the plate
// is the player's own. Drops come back in the order of the input, whatever order the plates were
// placed in.
TEST(PlateDrops, APlateHangsUnderThoseInItsWayAndKeepsItsPlace) {
  const auto drops = [](std::vector<PlateSpan> plates) { return PlateDrops(plates); };
  // Apart, side by side, all stay up.
  EXPECT_THAT(drops({{0, 2, 0, 1}, {2.2f, 4, 0, 1}}), testing::ElementsAre(0, 0));
  // The own plate stays up, whoever stood there first.
  EXPECT_THAT(drops({{0, 2, 0, 1}, {1, 3, 0, 0.5f, 0, true}}), testing::ElementsAre(0.5f, 0));
  // A passer-by keeps its place below one who stands, though it is now further left.
  EXPECT_THAT(drops({{1, 3, 0, 1}, {0, 2, 0, 0.5f, 1}}), testing::ElementsAre(0, 1));
  // A third hangs under both; one between two that stand apart, under the two.
  EXPECT_THAT(drops({{0, 2, 0, 1}, {1, 3, 0, 1}, {1.5f, 2.5f, 0, 0.5f}}),
              testing::ElementsAre(0, 1, 2));
  // The middle plate hung at 2 before, but only its order is kept: with both neighbours at 0 and 1
  // high, it moves up to 1.
  EXPECT_THAT(drops({{0, 1, 0, 1}, {0.5f, 3, 0, 0.5f, 2}, {2, 4, 0, 1}}),
              testing::ElementsAre(0, 1, 0));
  // One that stands further back hangs higher, so it drops the more; one that clears it stays.
  EXPECT_THAT(drops({{0, 2, 0, 1, 0, true}, {1, 3, 0.5f, 1}}), testing::ElementsAre(0, 1.5f));
  // Its lower edge, 1 less 1, just touches the other's top at 0, and touching is no overlap.
  EXPECT_THAT(drops({{0, 2, 0, 1, 0, true}, {1, 3, 1, 1}}), testing::ElementsAre(0, 0));
}

// The seventh value is the drop that lifts a plate over the head, negative because up is against
// the drop. With the floor at -2.5, a drop of 1 puts the lower edge at -2 and fits; a drop of 2
// puts it at -3, so the plate goes to -3 instead. The next one up there stacks upwards, to -4.
TEST(PlateDrops, APlateThatWouldHangBelowTheFloorGoesOverItsAvatarsHead) {
  const auto drops = [](std::vector<PlateSpan> plates, float floor) {
    return PlateDrops(plates, floor);
  };
  const PlateSpan own{0, 2, 0, 1, 0, true, -3};
  const PlateSpan first{0, 2, 0, 1, 0, false, -3};
  const PlateSpan second{1, 3, 0, 1, 0, false, -3};
  // The first row under the own plate is clear of the floor, the second is not.
  EXPECT_THAT(drops({own, first, second}, -2.5f), testing::ElementsAre(0, 1, -3));
  // A fourth hangs over the one over the heads.
  EXPECT_THAT(drops({own, first, second, {1.5f, 3.5f, 0, 1, 0, false, -3}}, -2.5f),
              testing::ElementsAre(0, 1, -3, -4));
  // Each keeps its row from frame to frame, though the one over the heads is placed last.
  EXPECT_THAT(drops({own, {1, 3, 0, 1, -3, false, -3}, {0, 2, 0, 1, 1, false, -3}}, -2.5f),
              testing::ElementsAre(0, -3, 1));
  // A plate's own floor, where something taller stands under it, holds as the floor of all does.
  PlateSpan overButtons = first;
  // A drop of 1 would reach down to -2, past this floor, so the plate goes up and leaves its row
  // free for the second.
  overButtons.floor = -1.5f;
  EXPECT_THAT(drops({own, overButtons, second}, -10), testing::ElementsAre(0, -3, 1));
  // Without the floor in the way, or a place over the head, none goes up.
  EXPECT_THAT(drops({own, first, second}, -10), testing::ElementsAre(0, 1, 2));
  // With no place over the head given, the third plate stays at 2 even though its lower edge
  // passes the floor.
  EXPECT_THAT(drops({own, {0, 2, 0, 1}, {1, 3, 0, 1}}, -2.5f), testing::ElementsAre(0, 1, 2));
}

}  // namespace
}  // namespace craterwind::socket_modes
