/*
 * Makes the decisions of a fighter without a player. Tick counts down to the next search; then an
 * enemy of the players hunts the nearest fighter, while a friend marches to the right and moves
 * the waves on. A hunt starts ShotAi, a routine that outlasts the tick: it waits, aims, arms,
 * waits again and fires through Arms. `CloseEnemy` is shared by the search and the routine, so the
 * routine looks at it anew after each wait.
 */
#include "battle_rules/fighter/bot_brain.h"

#include <cmath>
#include <limits>

#include "battle_rules/fighter/motor_rb.h"
#include "battle_rules/map/map_connector.h"
#include "battle_rules/referee/gameplay_manager.h"
#include "battle_rules/rules/bot_aim.h"
#include "engine/physics/physics.h"

namespace craterwind::battle_rules {
namespace {

constexpr int botRange = 30;
constexpr float aimingError = 0.075f;  // of the power, either way
// Together with the charge, 0.85 seconds from search to release. The time between searches has to
// stay above that, as Hunt starts a routine without asking whether the last one has ended.
constexpr float reactionSeconds = 0.35f;
constexpr float chargeSeconds = 0.5f;

// The values of a kind's `nskill` beyond the plain shell.
constexpr int armsDouble = 3;
// Draws between the double shot and the shell each time.
constexpr int armsEither = 5;

// `distanceTo` gives infinity for a fighter that does not count.
Ref<MotorRB> Nearest(const std::vector<Ref<MotorRB>>& fighters, const auto& distanceTo) {
  Ref<MotorRB> nearest;
  float least = std::numeric_limits<float>::infinity();
  for (const Ref<MotorRB>& fighter : fighters) {
    // Starting from infinity, this test also drops the fighters that do not count. Of two at the
    // same distance the first in the list wins.
    if (!fighter || distanceTo(*fighter) >= least) continue;
    least = distanceTo(*fighter);
    nearest = fighter;
  }
  return nearest;
}

}  // namespace

// A bot ignores the kind's gait and range: it stands, and shoots as far as `botRange`. The kind is
// kept by reference and must outlive the brain.
BotBrain::BotBrain(MotorRB& fighter, const battle_server::MonsterKind& type)
    : fighter(fighter),
      type(type),
      AI(fighter.IsBot() ? Gait::Stands : static_cast<Gait>(type.ai)),
      wrange(static_cast<float>(fighter.IsBot() ? botRange : type.wrange)),
      // Staggered, so that a wave does not fire as one.
      isCloseTime(static_cast<float>(type.to + fighter.GetRuntime().Rng().Int(-2, 2))),
      isBotStart(!fighter.IsBot()) {}

void BotBrain::Tick() {
  // The gait is cast from a plain number, hence the comparison: anything below -1 is inert, too.
  if (AI <= Gait::Inert || !isBotStart) return;
  isCloseTime -= fighter.TimeMinus();
  if (isCloseTime >= 0) return;
  isCloseTime = static_cast<float>(type.to);
  // For a friend the gait means something else: with Stands it marches, with any other it does
  // nothing here.
  if (!fighter.IsFriend()) {
    Hunt();
  } else if (AI == Gait::Stands) {
    March();
  }
}

void BotBrain::FaceClosestEnemy() {
  const Ref<MotorRB> enemy = FindClosestEnemy();
  // Only a turn to the left is ever needed, as a fighter starts out facing right.
  if (!enemy || OffsetOf(*enemy) >= 0) return;
  // Face and not FlipPlayer, which would depend on energy and on being able to move.
  fighter.legs.Face(false);
  // A turn takes a whole search; skipping that would bring the first shot forward.
  isCloseTime += static_cast<float>(type.to);
}

Ref<MotorRB> BotBrain::FindClosestEnemy() const {
  return Nearest(fighter.Battle().roster.motorRb,
                 [this](const MotorRB& other) { return std::abs(OffsetOf(other)); });
}

Ref<MotorRB> BotBrain::FindRightEnemy() const {
  return Nearest(fighter.Battle().roster.emotorRb, [this](const MotorRB& other) {
    // Fighters behind, or at the very same place, are put at infinity and so never chosen.
    return OffsetOf(other) > 0 ? OffsetOf(other) : std::numeric_limits<float>::infinity();
  });
}

float BotBrain::OffsetOf(const MotorRB& other) const {
  return other.GetObject().position.x - fighter.GetObject().position.x;
}

// Unlike a player's stop, it is silent.
void BotBrain::WalkStopAi() const { fighter.legs.Stand(); }

void BotBrain::Hunt() {
  CloseEnemy = FindClosestEnemy();
  // Without this stop a walker would never fire: TakeAim turns down a fighter that is still
  // walking.
  if (!CloseEnemy || std::abs(OffsetOf(*CloseEnemy)) < wrange) WalkStopAi();
  if (CloseEnemy) fighter.Start(ShotAi());
}

// A friend never shoots: it waits for the players to clear the road.
void BotBrain::March() {
  CloseEnemy = FindRightEnemy();
  // An enemy within 1 unit does not hold it up. With a range of 5, one at 3 stops the march and
  // one at 0.5 is walked past.
  if (CloseEnemy && OffsetOf(*CloseEnemy) > 1 && OffsetOf(*CloseEnemy) < wrange) {
    return WalkStopAi();
  }
  fighter.legs.sWalkRight();
  if (!CloseEnemy) PassPortals();
}

void BotBrain::PassPortals() const {
  GameplayManager& referee = fighter.Battle();
  Spawner& spawner = referee.spawner;
  const auto passed = [this](const Ref<Object>& portal) {
    return portal->WorldPosition().x < fighter.GetObject().position.x;
  };
  if (spawner.OnLastWave()) {
    if (passed(referee.Map().WinPortal)) referee.ending.WinPortalCondition();
    return;
  }
  // Several portals may lie behind it since the last search, so it catches up wave by wave.
  // OnLastWave is asked first, or the portal of a wave after the last would be looked up. The loop
  // relies on NextWaveType1 to raise the current wave.
  while (!spawner.OnLastWave() && passed(referee.Map().WavePortal(spawner.CurrentWave() + 1))) {
    spawner.NextWaveType1();
  }
}

Routine BotBrain::ShotAi() {
  co_await Seconds(reactionSeconds);
  if (fighter.isDead || !CloseEnemy || !TakeAim()) co_return;
  Runtime& runtime = fighter.GetRuntime();
  // Aimed at where the target stands now; if it moves during the charge, the shot may miss. No
  // value means no shot, and nothing has been paid for yet.
  auto power = PowerToHit(
      fighter.playerMan->bulletSpawnPoint->WorldPosition(), CloseEnemy->GetObject().position,
      runtime.Service<Physics>().Gravity().Length(), fighter.arms.CurrentAngle());
  if (!power) co_return;
  *power += runtime.Rng().Float(-aimingError, aimingError);
  Arm();

  co_await Seconds(chargeSeconds);
  if (fighter.isDead || !CloseEnemy) co_return;
  // Set by hand, because sEndFire drops a release without it. The lock, volleys, ice and the
  // weapon's range are still checked there.
  fighter.arms.isStartFire = true;
  fighter.arms.sEndFire(*power);
}

// Whether it stands ready to shoot; if not, it may have turned or set out.
bool BotBrain::TakeAim() {
  Locomotion& legs = fighter.legs;
  const float offset = OffsetOf(*CloseEnemy);
  const float distance = std::abs(offset);
  const bool toTheRight = offset > 0;
  if (offset != 0 && toTheRight != legs.FacingRight()) {
    legs.FlipPlayer(toTheRight);
    return false;
  }
  // With a range of 8 and a `wmrange` of 15, a target at 12 sets it walking, and one at 20 leaves
  // it where it is.
  if (AI == Gait::Walks && distance > wrange && distance <= static_cast<float>(type.wmrange)) {
    toTheRight ? legs.sWalkRight() : legs.sWalkLeft();
  }
  return !legs.IsWalking() && distance <= wrange;
}

// A `nskill` of 3 adds a double shot, 1, 2 or 4 a shell, 5 draws one of these, and 0 adds nothing.
// If Arms refuses, the shot goes out without the extra.
void BotBrain::Arm() {
  const int choice =
      type.nskill == armsEither ? fighter.GetRuntime().Rng().Int(1, armsDouble + 1) : type.nskill;
  if (choice == armsDouble) {
    fighter.arms.sDoubleSHot();
  } else if (choice >= 1 && choice < armsEither) {
    fighter.arms.sAddShell();
  }
  if (type.sskill >= 1) fighter.specials.sWeaponSpecial();
}

}  // namespace craterwind::battle_rules
