/*
 * Pins down the rules that turn messages into pose codes, an aiming angle into text and a hiding
 * message into opacity. PoseFor, AngleText and AlphaFor are called directly with plain values, so
 * no server, client or scene is needed. Each test compares results with literal expectations.
 */
#include <gtest/gtest.h>

#include "fighter_presentation/parts/fighter_aim.h"
#include "fighter_presentation/parts/fighter_visibility.h"
#include "fighter_presentation/poses.h"

namespace craterwind::fighter_presentation {
namespace {

using battle_protocol::EffectType;
using battle_protocol::Stance;
using namespace message;

// An empty code: the message sets nothing new for that part of the figure.
constexpr auto kept = std::nullopt;

Bearing OnFoot(int weaponType) { return {.weaponType = weaponType}; }
Bearing Riding(int weaponType) { return {.weaponType = weaponType, .mounted = true}; }

TEST(Poses, EachMessageSetsItsOwnCodes) {
  // In the fighter's code, weapon types from 2 up add (type - 1) * 100 to the action: type 3
  // walking on foot gives 200 + 52 = 252. Using an item or showing an item bomb drops that share,
  // leaving 52. Mounted rows leave the foot's code empty.
  const struct {
    PoseCodes got;
    PoseCodes bodyFighterFoot;
  } cases[] = {
      {PoseFor(SetState{Stance::Stand}, OnFoot(3)), {1, 201, 1}},
      {PoseFor(SetState{Stance::Walk}, OnFoot(3)), {2, 252, 52}},
      {PoseFor(SetState{.states = Stance::Walk, .isOnJump = true}, OnFoot(3)), {22, 252, 72}},
      {PoseFor(SetState{.states = Stance::Stand, .isOnJump = true}, OnFoot(3)), {22, 201, 1}},
      {PoseFor(SetState{Stance::Jump}, OnFoot(3)), {22, 272, 72}},
      {PoseFor(SetState{Stance::Jump}, Riding(3)), {22, 222, kept}},
      {PoseFor(SetState{.states = Stance::Walk, .isUseItem = true}, OnFoot(5)), {2, 52, 52}},
      {PoseFor(SetState{.states = Stance::Walk, .isStartFire = true}, OnFoot(2)), {2, kept, 52}},
      {PoseFor(SetState{Stance::Shoot}, OnFoot(2)), {3, 103, kept}},

      {PoseFor(StartFire{.effectype = EffectType::Shield}, OnFoot(2)), {kept, 107, 1}},
      {PoseFor(StartFire{.inWalk = true, .isUseItem = true}, OnFoot(2)), {kept, 3, 2}},
      {PoseFor(StartFire{.inWalk = true}, Riding(4)), {2, 303, kept}},
      {PoseFor(StartFire{.isOnJump = true}, Riding(0)), {kept, 3, kept}},

      {PoseFor(OStopShoot{.inWalk = true}, OnFoot(2)), {2, 102, 2}},
      {PoseFor(OStopShoot{}, Riding(3)), {1, 201, kept}},
      {PoseFor(OStopShoot{}, {.weaponType = 4, .isEnemy = true}), {1, 301, kept}},

      {PoseFor(FreezeEffect{}, OnFoot(3)), {1, 201, 1}},
      {PoseFor(FreezeEffect{.isStartFire = true}, Riding(5)), {1, kept, kept}},

      {PoseFor(ShowItemBomb{.isWalk = true}, OnFoot(3)), {2, 52, 52}},
      {PoseFor(HideItemBomb{.isWalk = true}, OnFoot(3)), {2, 252, 52}},
      {PoseFor(ShowItemBomb{.isWalk = true, .isOnJump = true}, OnFoot(2)), {22, 22, kept}},
      {PoseFor(HideItemBomb{.isWalk = true, .isOnJump = true}, OnFoot(2)), {22, 172, 72}},
      {PoseFor(HideItemBomb{}, Riding(5)), {1, 401, kept}},
  };
  for (int row = 0; const auto& [got, wanted] : cases) EXPECT_EQ(got, wanted) << "row " << row++;
}

// Halves go to the even neighbour, so 44.5 gives 44 and 45.5 gives 46. Rounding counts before the
// wrap: 269.5 becomes 270 and reads -90, while 269.4 stays 269. Facing left mirrors the angle, so
// 45 reads -45 and 300 reads 60; 89.5 reads 270, not -90.
TEST(AngleText, RoundsHalvesToEvenAndFollowsTheFacing) {
  const std::tuple<float, bool, const char*> cases[] = {
      {44.5f, true, "44°"}, {45.5f, true, "46°"},   {269.4f, true, "269°"}, {269.5f, true, "-90°"},
      {359.7f, true, "0°"}, {45.0f, false, "-45°"}, {89.5f, false, "270°"}, {300.0f, false, "60°"}};
  for (const auto& [angle, facingRight, text] : cases) {
    EXPECT_EQ(AngleText(angle, facingRight), text) << angle;
  }
}

TEST(Visibility, FriendsSeeAGhostButAKingHasNone) {
  // Fighter 2 of team 1 hides. A viewer on team 1 sees it at half opacity, one on team 2 not at
  // all.
  const oAlphaPlayer hides{.myTeam = 1, .tag = 2};
  EXPECT_EQ(AlphaFor(hides, 1, 3), 0.5f);
  EXPECT_EQ(AlphaFor(hides, 2, 4), 0);
  const oAlphaPlayer kingHides{.myTeam = 1, .isKing = true, .tag = 2};
  // A hidden king is invisible even to fighter 3 of his own team; only the viewer with his own
  // tag, 2, gets the half opacity.
  EXPECT_EQ(AlphaFor(kingHides, 1, 3), 0);
  EXPECT_EQ(AlphaFor(kingHides, 1, 2), 0.5f);
  // Once hiding is done, even the other team sees full opacity.
  EXPECT_EQ(AlphaFor({.myTeam = 1, .isDone = true}, 2, 4), 1);
}

}  // namespace
}  // namespace craterwind::fighter_presentation
